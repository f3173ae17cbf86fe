/*
 * Builds a throwaway MariaDB database for one test suite and hands out connection settings for the
 * accounts that use it. Scripts go through the mariadb command-line client in runSql(), while
 * single statements with bound values go through a Qt connection in exec(). The constructor turns
 * setup errors into a stored reason, so callers check ready() before using the rest. Church
 * accounts are made on demand and remembered; the destructor drops them and then both schemas.
 */
#include "TestDatabase.h"

#include "Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvela::testing
{

namespace
{
// connection() and the destructor must arrive at the same name, or the connection would stay
// registered after the object is gone.
QString connectionNameFor(const QString &db)
{
    return QStringLiteral("test-admin-") + db;
}
} // namespace

QString TestDatabase::sqlFolder()
{
    // The environment variable wins over the folder compiled in.
    const QByteArray source = qgetenv("ORVELA_SOURCE_DIR");
    const QString root = source.isEmpty() ? QStringLiteral(ORVELA_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(source);
    return root + QStringLiteral("/service/db");
}

bool TestDatabase::required()
{
    return qgetenv("ORVELA_REQUIRE_DB") == "1";
}

TestDatabase::TestDatabase(const QString &suiteName, const QStringList &sqlFiles)
    : m_temp(std::make_unique<QTemporaryDir>())
{
    m_stackDir = QString::fromLocal8Bit(qgetenv("ORVELA_STACK_DIR"));
    const QString adminFile = m_stackDir + QStringLiteral("/admin.ini");
    // Returning here or after a settings error leaves m_name empty, so the destructor sends
    // nothing to the server.
    if (m_stackDir.isEmpty() || !QFile::exists(adminFile)) {
        m_unavailable =
            QStringLiteral("no test database server (ORVELA_STACK_DIR unset or without admin.ini); run ./test.sh");
        return;
    }
    try {
        m_admin = DatabaseSettings::from(InstallationSettings::loadFrom(adminFile));
    } catch (const SettingsError &error) {
        m_unavailable = error.text();
        return;
    }
    QString cleaned = suiteName.toLower();
    cleaned.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    // "Login-Service" in process 812 gives "t_login_service_812", so test processes running side
    // by side do not share a database. The cut at 40 keeps names within MariaDB's 64 characters:
    // with a seven-digit process id the name has 50, and 57 with "_church" added.
    m_name = QStringLiteral("t_%1_%2").arg(cleaned.left(40)).arg(QCoreApplication::applicationPid());
    m_admin.name = m_name;
    try {
        // Process ids come round again, so a database left by an earlier run may have this name
        // and has to go first.
        runSql(
            QStringLiteral(
                "DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;")
                .arg(m_name));
        for (const QString &file : sqlFiles)
            loadFile(file);
        loadFile(QStringLiteral("service-grants.sql"));
        loadFile(QStringLiteral("migrations/010-church-accounts.sql"));
    } catch (const std::exception &error) {
        m_unavailable = QString::fromStdString(error.what());
    }
}

TestDatabase::~TestDatabase()
{
    if (QSqlDatabase::contains(connectionNameFor(m_name))) {
        // The temporary handle ends with this statement. removeDatabase() wants no handle left in
        // use, so do not keep one in a variable here.
        QSqlDatabase::database(connectionNameFor(m_name)).close();
        QSqlDatabase::removeDatabase(connectionNameFor(m_name));
    }
    if (!m_name.isEmpty() && ready()) {
        // An exception leaving a destructor would end the process, so failures are swallowed. The
        // two separate blocks let the schemas be dropped even when removing the accounts failed.
        try {
            // The church accounts are the server's, not the database's: they go first.
            const QString accounts =
                runSql(QStringLiteral("SELECT account FROM `%1`.ChurchAccount;").arg(m_name)).trimmed();
            // In batch mode the client prints the column name first, and mid(1) skips it. Without
            // rows the list is empty and the loop does nothing.
            for (const QString &account : accounts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
                runSql(
                    QStringLiteral("DROP USER IF EXISTS '%1'@'localhost', '%1'@'127.0.0.1';").arg(account.trimmed()));
        } catch (...) {
        }
        try {
            runSql(QStringLiteral("DROP DATABASE IF EXISTS `%1`; DROP DATABASE IF EXISTS `%2`;")
                       .arg(m_name, churchSchema()));
        } catch (...) {
        }
    }
}

// Written on the first call and reused afterwards. Passing the login in a file keeps the password
// out of the client's argument list.
QString TestDatabase::clientDefaultsFile() const
{
    const QString path = m_temp->filePath(QStringLiteral("client.cnf"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the mariadb client defaults file");
        QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\n").arg(m_admin.user, m_admin.password);
        // A configured socket takes precedence. Otherwise protocol=tcp is needed because the
        // client would use a socket for "localhost" and ignore the port.
        if (!m_admin.socket.isEmpty())
            text += QStringLiteral("socket=%1\n").arg(m_admin.socket);
        else
            text += QStringLiteral("host=%1\nport=%2\nprotocol=tcp\n").arg(m_admin.host).arg(m_admin.port);
        text += QStringLiteral("default-character-set=utf8mb4\n");
        file.write(text.toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return path;
}

QString TestDatabase::runSql(const QString &sql)
{
    QProcess client;
    // Errors and warnings arrive in the same text as the results, so the exception below can quote
    // them.
    client.setProcessChannelMode(QProcess::MergedChannels);
    // The client accepts --defaults-file only as its first argument.
    QStringList args{QStringLiteral("--defaults-file=") + clientDefaultsFile(), QStringLiteral("--show-warnings"),
                     QStringLiteral("--batch")};
    // The database cannot be selected before it exists, so a script that contains CREATE DATABASE
    // runs without one.
    if (!m_name.isEmpty() && !sql.contains(QStringLiteral("CREATE DATABASE")))
        args << m_name;
    client.start(QStringLiteral("mariadb"), args);
    if (!client.waitForStarted(10000))
        throw std::runtime_error("the mariadb client could not be started");
    QByteArray script = sql.toUtf8();
    if (!m_name.isEmpty())
        script.replace("@DB@", m_name.toUtf8());
    client.write(script);
    // The client reads its script until end of input; without this it would keep waiting and use
    // up the five minutes below.
    client.closeWriteChannel();
    client.waitForFinished(300000);
    const QString output = QString::fromUtf8(client.readAll());
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        throw std::runtime_error(("mariadb client failed: " + output).toStdString());
    return output;
}

QString TestDatabase::loadFile(const QString &fileName)
{
    QFile file(sqlFolder() + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + file.fileName()).toStdString());
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("@UPDATE_STORE_URL@"), QStringLiteral("https://127.0.0.1:1/store/"));
    return runSql(text);
}

DatabaseSettings TestDatabase::accountSettings(const QString &stackFile) const
{
    // Server address and database stay those of the administrative settings; the stack file
    // supplies just the login.
    DatabaseSettings out = m_admin;
    const DatabaseSettings account =
        DatabaseSettings::from(InstallationSettings::loadFrom(m_stackDir + QLatin1Char('/') + stackFile));
    out.user = account.user;
    out.password = account.password;
    return out;
}

DatabaseSettings TestDatabase::desktopSettings(const QString &church)
{
    // The password is generated below and kept only in this cache, so later calls for the same
    // church must get the remembered settings.
    const auto known = m_churchAccounts.constFind(church);
    if (known != m_churchAccounts.constEnd())
        return *known;
    // Two UUIDs of 16 bytes give 64 hex digits, which need no escaping inside the quoted CALL
    // text.
    const QString password =
        QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex() + QUuid::createUuid().toRfc4122().toHex());
    // IGNORE leaves a church that is already registered as it is.
    exec(QStringLiteral("INSERT IGNORE INTO Church (churchcode, admin_id, church_name) VALUES (?, '', ?)"),
         {church, church});
    // The church code comes from the test itself; the client answers the account under a header line.
    QStringList made;
    try {
        made = runSql(QStringLiteral("CALL make_church_account('%1', '%2');").arg(church, password))
                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } catch (const std::exception &error) {
        ADD_FAILURE() << "no database account was made for " << church.toStdString() << ": " << error.what();
        return {};
    }
    // A good answer has two lines, the header and the account name. The failures here return empty
    // settings without caching them, so another call tries again.
    if (made.size() < 2) {
        ADD_FAILURE() << "no database account was made for " << church.toStdString();
        return {};
    }
    DatabaseSettings out = m_admin;
    // The church account works in the church schema, not in the main database the administrative
    // settings point at.
    out.name = churchSchema();
    out.user = made.at(1).trimmed();
    out.password = password;
    m_churchAccounts.insert(church, out);
    return out;
}

DatabaseSettings TestDatabase::serviceSettings() const
{
    return accountSettings(QStringLiteral("service-db.ini"));
}

QSqlDatabase TestDatabase::connection()
{
    const QString name = connectionNameFor(m_name);
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    return openDatabase(m_admin, name);
}

QSqlQuery TestDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(connection());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // The failure is recorded without stopping the test, and the caller still gets the query. Its
    // next() then yields no row, so scalar() answers an invalid QVariant.
    if (!query.exec())
        ADD_FAILURE() << query.lastError().text().toStdString() << " in " << sql.toStdString();
    return query;
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

bool runOwnStack(const QString &stackDir, const QString &command)
{
    QProcess script;
    // The variables are changed in a copy for the child, so this process keeps its own stack
    // folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVELA_STACK_DIR"), stackDir);
    environment.insert(QStringLiteral("ORVELA_STACK_SERVICE"), QStringLiteral("0"));
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // sqlFolder() ends in service/db, so two steps up lead to the source root.
    script.start(QDir(TestDatabase::sqlFolder()).filePath(QStringLiteral("../../scripts/stack.sh")), {command});
    // A script that does not start, crashes, exits with an error or takes longer than three
    // minutes gives false.
    return script.waitForFinished(180000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

} // namespace orvela::testing
