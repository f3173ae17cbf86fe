#include "WorkerDatabase.h"

#include "Database.h"

#include <QHash>
#include <QSqlError>
#include <atomic>
#include <memory>
#include <vector>

namespace orvela::service
{

namespace
{

// A worker that ran many different statement texts (searches built per request) starts its list
// again rather than holding server-side statements without end.
constexpr qsizetype kMaxKeptStatements = 256;

// Removes the connection when its thread ends, so a pool that is rebuilt leaks nothing.
struct ThreadConnection {
    QString name;
    // The open connection itself: asking Qt's registry of connections by name takes its global
    // lock, which every thread wanted several times a request.
    QSqlDatabase handle;
    QHash<QString, QSqlQuery> statements;
    // The unbuffered reads prepared on this connection (streamedQuery).
    QHash<QString, std::shared_ptr<UnbufferedStatement>> unbuffered;
    // Kept statements handed out during the current request, finished when it ends.
    std::vector<QSqlQuery> handedOut;
    // The current request's journal (startRequestJournal).
    bool inTransaction = false;
    bool writesInTransaction = false;
    bool mayHaveStored = false;
    bool storedBeforeLast = false;
    bool writesInTransactionBeforeLast = false;

    void drop()
    {
        handedOut.clear();
        statements.clear();
        unbuffered.clear(); // before the connection under them closes
        handle = QSqlDatabase();
        if (!name.isEmpty() && QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    ~ThreadConnection() { drop(); }
};

std::atomic<int> g_next{0};

ThreadConnection &threadConnection()
{
    thread_local ThreadConnection connection;
    if (connection.name.isEmpty())
        connection.name = QStringLiteral("service-worker-%1").arg(g_next++);
    return connection;
}

} // namespace

QSqlDatabase workerDatabase(const DatabaseSettings &settings)
{
    ThreadConnection &connection = threadConnection();
    if (connection.handle.isOpen())
        return connection.handle;
    connection.statements.clear();
    connection.unbuffered.clear();
    connection.handle = QSqlDatabase();
    connection.handle = openDatabase(settings, connection.name);
    return connection.handle;
}

namespace
{
bool onlyReads(const QString &sql)
{
    const QString text = sql.trimmed();
    for (const QLatin1String word : {QLatin1String("SELECT"), QLatin1String("SHOW"), QLatin1String("WITH")})
        if (text.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

// A statement handed out is taken as run: a write may have been stored from then on. What was
// true before it is kept, in case it turns out never to have reached the server.
void noteHandedOut(ThreadConnection &connection, const QString &sql)
{
    connection.storedBeforeLast = connection.mayHaveStored;
    connection.writesInTransactionBeforeLast = connection.writesInTransaction;
    if (onlyReads(sql))
        return;
    if (connection.inTransaction)
        connection.writesInTransaction = true;
    else
        connection.mayHaveStored = true;
}
} // namespace

QSqlQuery keptStatement(QSqlDatabase db, const QString &sql)
{
    ThreadConnection &connection = threadConnection();
    const bool kept = db.connectionName() == connection.name;
    if (kept) {
        const auto it = connection.statements.constFind(sql);
        if (it != connection.statements.cend()) {
            QSqlQuery q = *it;
            q.finish();
            connection.handedOut.push_back(q);
            noteHandedOut(connection, sql);
            return q;
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatabaseError(q.lastError().text());
    if (kept) {
        if (connection.statements.size() >= kMaxKeptStatements)
            connection.statements.clear();
        connection.statements.insert(sql, q);
        connection.handedOut.push_back(q);
    }
    noteHandedOut(connection, sql);
    return q;
}

StreamedRows streamedQuery(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    ThreadConnection &connection = threadConnection();
    const bool kept = db.connectionName() == connection.name;
    std::shared_ptr<UnbufferedStatement> statement;
    if (kept) {
        const auto it = connection.unbuffered.constFind(sql);
        if (it != connection.unbuffered.cend() && (*it)->belongsTo(db))
            statement = *it;
    }
    if (!statement) {
        statement = std::make_shared<UnbufferedStatement>(db, sql);
        if (kept) {
            if (connection.unbuffered.size() >= kMaxKeptStatements)
                connection.unbuffered.clear();
            connection.unbuffered.insert(sql, statement);
        }
    }
    noteHandedOut(connection, sql);
    StreamedRows rows(statement);
    statement->execute(values);
    return rows;
}

void finishKeptStatements()
{
    ThreadConnection &connection = threadConnection();
    for (QSqlQuery &q : connection.handedOut)
        q.finish();
    connection.handedOut.clear();
}

void startRequestJournal()
{
    ThreadConnection &connection = threadConnection();
    connection.inTransaction = false;
    connection.writesInTransaction = false;
    connection.mayHaveStored = false;
    connection.storedBeforeLast = false;
    connection.writesInTransactionBeforeLast = false;
}

void noteStatementNotSent()
{
    ThreadConnection &connection = threadConnection();
    connection.mayHaveStored = connection.storedBeforeLast;
    connection.writesInTransaction = connection.writesInTransactionBeforeLast;
}

bool requestMayHaveStored()
{
    return threadConnection().mayHaveStored;
}

void noteTransactionBegun()
{
    threadConnection().inTransaction = true;
}

void noteCommitSent()
{
    ThreadConnection &connection = threadConnection();
    if (connection.writesInTransaction)
        connection.mayHaveStored = true;
}

void noteTransactionEnded()
{
    ThreadConnection &connection = threadConnection();
    connection.inTransaction = false;
    connection.writesInTransaction = false;
}

bool workerConnectionLost()
{
    ThreadConnection &connection = threadConnection();
    if (!QSqlDatabase::contains(connection.name))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection.name, false);
    if (db.isOpen()) {
        QSqlQuery ping(db);
        if (ping.exec(QStringLiteral("SELECT 1")))
            return false;
    }
    connection.drop();
    return true;
}

} // namespace orvela::service
