#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace orvela
{

namespace
{
void setConnectionCharacterSet(QSqlDatabase &db)
{
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci")))
        throw DatabaseError(
            QStringLiteral("데이터베이스 문자 집합을 설정할 수 없습니다: %1").arg(names.lastError().text()));
}
} // namespace

QSqlDatabase openDatabase(const DatabaseSettings &settings, const QString &connectionName)
{
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (!db.isValid())
        throw DatabaseError(
            QStringLiteral("MySQL 드라이버(QMYSQL)를 찾을 수 없습니다. libqt6sql6-mysql 패키지를 설치하십시오."));
    // The connector takes the socket only for the host "localhost" (for an address it goes over TCP
    // whatever socket is named), and for "localhost" without a socket it ignores the port and takes
    // the default socket: so a named socket goes with "localhost", TCP always with an address.
    if (!settings.socket.isEmpty())
        db.setHostName(QStringLiteral("localhost"));
    else
        db.setHostName(settings.host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5");
    if (!settings.socket.isEmpty())
        options += QStringLiteral(";UNIX_SOCKET=") + settings.socket;
    db.setConnectOptions(options);
    if (!db.open()) {
        const QString reason = db.lastError().text();
        const QString where =
            settings.socket.isEmpty() ? QStringLiteral("%1:%2").arg(db.hostName()).arg(settings.port) : settings.socket;
        throw DatabaseError(
            QStringLiteral("데이터베이스에 연결할 수 없습니다 (%1, %2).\n%3").arg(where, settings.name, reason));
    }
    setConnectionCharacterSet(db);
    return db;
}

bool connectionLost(const QSqlError &error)
{
    // Client errors of MariaDB Connector/C (server gone away, lost, cannot connect, connection
    // killed or timed out by the server) and the server's own "connection was killed".
    static const QStringList lostCodes = {QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2006"),
                                          QStringLiteral("2013"), QStringLiteral("2055"), QStringLiteral("1927"),
                                          QStringLiteral("4031")};
    return error.type() == QSqlError::ConnectionError || lostCodes.contains(error.nativeErrorCode());
}

void reopenDatabase(QSqlDatabase &db)
{
    db.close();
    if (!db.open())
        throw DatabaseError(QStringLiteral("데이터베이스에 다시 연결할 수 없습니다 (%1).\n%2")
                                .arg(db.databaseName(), db.lastError().text()));
    setConnectionCharacterSet(db);
}

} // namespace orvela
