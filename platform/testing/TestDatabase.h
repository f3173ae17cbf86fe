#pragma once

#include "InstallationSettings.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QTemporaryDir;

namespace orvela::testing
{

// A fresh database on the test run's MariaDB for one test suite, made from the installation's own
// SQL files and dropped again when the object goes. The server comes from the local stack that
// ./test.sh starts ($ORVELA_STACK_DIR, its admin.ini); a suite skips when no server is there.
class TestDatabase
{
public:
    // Makes the database and loads the given files of service/db/ in order ("schema.sql", ...).
    explicit TestDatabase(const QString &suiteName, const QStringList &sqlFiles = {QStringLiteral("schema.sql")});
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Why the database could not be made (no stack, server down); empty when it is ready.
    const QString &unavailableReason() const { return m_unavailable; }
    bool ready() const { return m_unavailable.isEmpty(); }

    const QString &name() const { return m_name; }
    // Connection parameters of the administrative account, pointed at this database.
    const DatabaseSettings &adminSettings() const { return m_admin; }
    // Connection parameters of one church's installation: that church's own account, which reaches
    // only its church's rows through the church schema of this database. The church gets a row in the
    // church registry when it has none, since accounts are made for registered churches only.
    DatabaseSettings desktopSettings(const QString &church = QStringLiteral("demo_7351"));
    // The schema the installations' accounts work in.
    QString churchSchema() const { return m_name + QStringLiteral("_church"); }
    // Connection parameters of the web service's account, with its grants on this database.
    DatabaseSettings serviceSettings() const;
    // An open connection of the administrative account (opened on first use, same name every time).
    QSqlDatabase connection();

    // A statement with bound values on the administrative connection; a failure fails the test.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row of such a statement (an invalid QVariant when no row).
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    // Runs a file of service/db/ through the mariadb client; returns what it printed (warnings
    // included). Throws std::runtime_error when the client fails.
    QString loadFile(const QString &fileName);
    // Runs SQL text through the mariadb client, with warnings shown; returns what it printed.
    QString runSql(const QString &sql);

    static QString sqlFolder();
    // Set by ./test.sh: a missing database is then a failure, not a skip.
    static bool required();

private:
    QString clientDefaultsFile() const;
    DatabaseSettings accountSettings(const QString &stackFile) const;

    QString m_name;
    QString m_unavailable;
    QString m_stackDir;
    DatabaseSettings m_admin;
    std::unique_ptr<QTemporaryDir> m_temp;
    QHash<QString, DatabaseSettings> m_churchAccounts;
};

// Runs scripts/stack.sh `command` ("start", "stop") on a server of the suite's own in `stackDir`
// (database only, no service), for suites that stop and restart their server; true when it succeeded.
bool runOwnStack(const QString &stackDir, const QString &command);

} // namespace orvela::testing

// Skips the test when its database could not be made, or fails it when the run requires one.
#define ORVELA_REQUIRE_READY(db)                                                                                       \
    do {                                                                                                               \
        if (!(db).ready()) {                                                                                           \
            if (::orvela::testing::TestDatabase::required())                                                           \
                FAIL() << (db).unavailableReason().toStdString();                                                      \
            GTEST_SKIP() << (db).unavailableReason().toStdString();                                                    \
        }                                                                                                              \
    } while (false)
