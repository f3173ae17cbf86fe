#include "WorkerDatabase.h"

#include "Database.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>

namespace orvela::service
{

namespace
{

// Removes the connection when its thread ends, so a pool that is rebuilt leaks nothing.
struct ThreadConnection {
    QString name;
    ~ThreadConnection()
    {
        if (!name.isEmpty() && QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};

std::atomic<int> g_next{0};

} // namespace

QSqlDatabase workerDatabase(const DatabaseSettings &settings)
{
    thread_local ThreadConnection connection;
    if (connection.name.isEmpty())
        connection.name = QStringLiteral("service-worker-%1").arg(g_next++);
    if (QSqlDatabase::contains(connection.name)) {
        QSqlDatabase db = QSqlDatabase::database(connection.name, false);
        if (db.isOpen()) {
            QSqlQuery ping(db);
            if (ping.exec(QStringLiteral("SELECT 1")))
                return db;
            db.close();
        }
    }
    return openDatabase(settings, connection.name);
}

} // namespace orvela::service
