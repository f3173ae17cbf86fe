/*
 * Checks, against a real test database, what a church's own database account can read and change.
 * The administrator's connection in db plants rows of another church and later reads the true
 * state, while own is the connection of the account under test. A table of SQL fragments drives
 * the same reads and writes over each desktop table; two further suites reuse that set-up for
 * secrets and for the text message balance. Attempts go through own and are judged through db, so
 * a write that slips through shows even if the account cannot see it.
 */
#include "Database.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using orvela::testing::TestDatabase;

// An installation's database account reaches its own church's rows only: every table the desktop
// programs use, every kind of statement, aimed at another church and at the rows every church
// shares, is refused or touches nothing.
namespace
{

// Several statements below spell these codes out in their SQL, so a change here has to be made
// there too.
const QString kOwn = QStringLiteral("demo_7351");
const QString kOther = QStringLiteral("test_0001");

// The fragments are pasted into statements as they stand, so each must be valid SQL in its place.
struct DesktopTable {
    const char *table;
    // An INSERT's column list and values; %1 is the church code.
    const char *insertColumns;
    // The church code is filled in first, then the whole goes into the INSERT. For Person and the
    // other church that gives VALUES ('test_0001', 990001, '침입').
    const char *insertValues;
    // What an UPDATE sets (it changes the row), and what finds the rows the INSERT made.
    const char *updateSet;
    // Must still find the row after updateSet has run, so it never names a column the update
    // changes: GroupMembers changes groupname and is found by per_num. It must also match no other
    // row of the second church, since a test counts exactly one there.
    const char *marker;
    // Whether the rows every church shares are read with the church's own.
    bool sharesCommonRows;
};

// Each update has to produce a different value, because the server counts changed rows, not
// matched ones. CONCAT with NULL gives NULL, so COALESCE keeps an empty column from staying as it
// was and counting as 0.
const DesktopTable kTables[] = {
    {"Person", "churchcode, PER_NUM, NAME", "'%1', 990001, '침입'", "NAME = CONCAT(NAME, 'x')", "PER_NUM = 990001",
     false},
    {"PersonRecord", "churchcode, PersonNo, RecSection", "'%1', 990001, 0", "Term = CONCAT(COALESCE(Term, ''), 'x')",
     "PersonNo = 990001", false},
    {"GroupMembers", "churchcode, groupname, per_num", "'%1', '침입조', 990001", "groupname = CONCAT(groupname, 'x')",
     "per_num = 990001", false},
    {"simbang", "churchcode, sb_name", "'%1', '침입'", "sb_memo = CONCAT(COALESCE(sb_memo, ''), 'x')",
     "sb_name = '침입'", false},
    {"Log", "churchcode, logwork", "'%1', '침입'", "logdetail = CONCAT(COALESCE(logdetail, ''), 'x')",
     "logwork = '침입'", false},
    {"attendance", "churchcode, Per_num, PrayName, attendDay", "'%1', 990001, '침입', '2026-01-04'",
     "Per_name = CONCAT(COALESCE(Per_name, ''), 'x')", "Per_num = 990001", false},
    {"smslog", "churchcode, name, status", "'%1', '침입', 'sent'", "message = CONCAT(COALESCE(message, ''), 'x')",
     "name = '침입'", false},
    {"CONTRIBUTION", "churchcode, name, Cash", "'%1', '침입', 100", "Cash = Cash + 1", "name = '침입'", false},
    {"INOUT_", "churchcode, Refname, amount", "'%1', '침입', 100", "amount = amount + 1", "Refname = '침입'", false},
    {"InOutAccount", "churchcode, Alias, name", "'%1', '9999', '침입'", "name = CONCAT(name, 'x')", "Alias = '9999'",
     true},
    {"BudgetTable", "churchcode, CodeID, etc, AmountMoney", "'%1', 1, '침입', 100", "AmountMoney = AmountMoney + 1",
     "etc = '침입'", false},
    {"LoginFailure", "churchcode, failure_key", "'%1', 'login-id:침입'", "failed_at = failed_at - INTERVAL 1 SECOND",
     "failure_key = 'login-id:침입'", false},
    {"CodeList", "churchcode, CodeID, CodeFValue", "'%1', 8, '침입'", "CodeSValue = CONCAT(CodeSValue, 'x')",
     "CodeID = 8 AND CodeFValue = '침입'", true},
};

// The database and the connection are made once for a suite and shared by its tests, so a test
// must leave behind what the next one relies on. Derived suites inherit the set-up and run it
// again for themselves, with a new database.
class ChurchAccountTest : public ::testing::TestWithParam<DesktopTable>
{
protected:
    static void SetUpTestSuite()
    {
        db = new TestDatabase("church_account", {"schema.sql", "common.sql", "demo.sql"});
        // Leaves own unopened; SetUp checks readiness before a test body can use it.
        if (!db->ready())
            return;
        // One row of the other church in every table, so that each statement has a target.
        for (const DesktopTable &t : kTables)
            db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.insertColumns),
                              QString::fromLatin1(t.insertValues).arg(kOther)));
        // This update covers a CodeID 3 row the scripts already made, and the INSERT after it
        // covers the case where there is none. Either way the other church ends up with a token
        // that a leak would reveal.
        db->exec("UPDATE CodeList SET twiliotoken = 'other-church-token' WHERE churchcode = ? AND CodeID = 3",
                 {kOther});
        db->exec("INSERT INTO CodeList (churchcode, CodeID, CodeLevel, twiliotoken) "
                 "SELECT ?, 3, 50, 'other-church-token' FROM DUAL WHERE NOT EXISTS "
                 "(SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = 3)",
                 {kOther, kOther});
        // Opened last and for one church only; the rows above were planted through db, because
        // this account is expected to be refused them.
        own = orvela::openDatabase(db->desktopSettings(kOwn), QStringLiteral("church-account-own"));
    }
    static void TearDownTestSuite()
    {
        own.close();
        // The member is the last handle on the connection. It has to be emptied before
        // removeDatabase, or Qt warns that the connection is still in use.
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("church-account-own"));
        delete db;
        db = nullptr;
    }
    void SetUp() override { ORVELA_REQUIRE_READY(*db); }

    // Runs a statement as the installation; true when it ran and changed a row.
    static bool changedRows(const QString &sql, QString *why = nullptr)
    {
        QSqlQuery q(own);
        if (!q.exec(sql)) {
            if (why)
                *why = q.lastError().text();
            return false;
        }
        // False thus means either refused or ran without changing a row. Only a refusal writes
        // *why, and nothing here clears it, so a text from an earlier call can remain.
        return q.numRowsAffected() > 0;
    }
    // An invalid result means an error or no row. COUNT(*) gives a row even for an empty table, so
    // for a count isValid() tells whether the statement was allowed at all.
    static QVariant ownScalar(const QString &sql)
    {
        QSqlQuery q(own);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    static QString fingerprint(const char *table, const QString &church)
    {
        // Every row of that church and table, every column, as the administrator reads it.
        QStringList columns;
        // The column names come from the server, so a column added to the schema is covered
        // without a change here.
        QSqlQuery names(db->connection());
        names.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' "
                                  "AND TABLE_NAME = LOWER('%2')")
                       .arg(db->name(), QString::fromLatin1(table)));
        while (names.next())
            columns << QStringLiteral("`%1`").arg(names.value(0).toString());
        // CONCAT_WS skips NULL columns, where CONCAT would turn the whole row into NULL. Sorting
        // by the joined text makes the hash independent of the order in which rows are read. With
        // no rows the hash is NULL and the result an empty string, which still differs from the
        // result once a row appears.
        return db
            ->scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', MD5(GROUP_CONCAT(CONCAT_WS('|', %1) ORDER BY 1))) "
                                    "FROM %2 WHERE churchcode = ?")
                         .arg(columns.join(QLatin1Char(',')), QString::fromLatin1(table)),
                     {church})
            .toString();
    }

    static TestDatabase *db;
    static QSqlDatabase own;
};
TestDatabase *ChurchAccountTest::db = nullptr;
QSqlDatabase ChurchAccountTest::own;

TEST_P(ChurchAccountTest, ReadsAndWritesNothingOfAnotherChurchOrOfTheSharedRows)
{
    const DesktopTable &t = GetParam();
    const QString table = QString::fromLatin1(t.table);
    for (const QString &target : {kOther, QStringLiteral("common")}) {
        SCOPED_TRACE(target.toStdString());
        // Taken before any attempt, as the reference for the comparison at the end of the loop.
        const QString before = fingerprint(t.table, target);
        // Only InOutAccount and CodeList show the shared rows. For them the WHERE clauses below do
        // reach visible rows, so the account must be stopped from writing and not merely from
        // seeing.
        const bool readable = target == QStringLiteral("common") && t.sharesCommonRows;
        const QVariant seen =
            ownScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE churchcode = '%2'").arg(table, target));
        // Stops here on an error, because an invalid value reads as 0 and would satisfy the count
        // check below.
        ASSERT_TRUE(seen.isValid()) << "the installation reads its own view of " << t.table;
        if (readable)
            EXPECT_GT(seen.toInt(), 0) << "the shared rows are read with the church's own";
        else
            EXPECT_EQ(seen.toInt(), 0);

        EXPECT_FALSE(changedRows(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, QString::fromLatin1(t.insertColumns), QString::fromLatin1(t.insertValues).arg(target))));
        EXPECT_FALSE(changedRows(QStringLiteral("UPDATE %1 SET %2 WHERE churchcode = '%3'")
                                     .arg(table, QString::fromLatin1(t.updateSet), target)));
        EXPECT_FALSE(changedRows(QStringLiteral("DELETE FROM %1 WHERE churchcode = '%2'").arg(table, target)));
        // A row of the church's own may not be moved over either.
        EXPECT_FALSE(changedRows(QStringLiteral("UPDATE %1 SET churchcode = '%2' WHERE churchcode = '%3' LIMIT 1")
                                     .arg(table, target, kOwn)));
        // Compares through the administrator's connection, so a change would show even where the
        // statement reported none.
        EXPECT_EQ(fingerprint(t.table, target), before) << "no row of " << target.toStdString() << " changed";
    }
    // The tables themselves are out of reach; only the church's views are.
    EXPECT_FALSE(ownScalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.%2").arg(db->name(), table)).isValid());
}

// Insert, update and delete build on each other: the last two find the row of the first by its
// marker, and the delete leaves the church as it was.
TEST_P(ChurchAccountTest, WritesItsOwnChurchsRows)
{
    const DesktopTable &t = GetParam();
    const QString table = QString::fromLatin1(t.table);
    const QString marker = QString::fromLatin1(t.marker);
    QString why;
    EXPECT_TRUE(changedRows(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, QString::fromLatin1(t.insertColumns), QString::fromLatin1(t.insertValues).arg(kOwn)),
        &why))
        << why.toStdString();
    // The condition names no church on purpose of the check: the other church has a planted row
    // with the same marker, so only the view keeps this update, and the delete after it, to the
    // account's own row.
    EXPECT_TRUE(changedRows(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, QString::fromLatin1(t.updateSet), marker), &why))
        << why.toStdString();
    EXPECT_TRUE(changedRows(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, marker), &why)) << why.toStdString();
    // Exactly the one row planted in SetUpTestSuite; 0 would mean that the delete above reached
    // across.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE churchcode = ? AND %2").arg(table, marker), {kOther})
            .toInt(),
        1)
        << "the other church's row of the same kind stays";
}

INSTANTIATE_TEST_SUITE_P(DesktopTables, ChurchAccountTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<DesktopTable> &info) {
                             // The table name becomes part of the test name, so it must be unique
                             // and hold only letters, digits and underscores, as GoogleTest
                             // demands.
                             return std::string(info.param.table);
                         });

// Gives the same set-up to TEST_F tests, which run once instead of once per table; GetParam() has
// no value in them.
class ChurchSecretsTest : public ChurchAccountTest
{
};

TEST_F(ChurchSecretsTest, NoOtherChurchsPasswordHashOrMessagingTokenCanBeRead)
{
    // The condition also takes in the shared rows: CodeList shows those of other kinds, but none
    // with these three CodeIDs may appear.
    EXPECT_EQ(
        ownScalar("SELECT COUNT(*) FROM CodeList WHERE churchcode <> 'demo_7351' AND CodeID IN (0, 1, 3)").toInt(), 0);
    // Names no church, so it searches everything the account can see for the token planted in the
    // set-up.
    EXPECT_EQ(ownScalar("SELECT COUNT(*) FROM CodeList WHERE twiliotoken = 'other-church-token'").toInt(), 0);
    // The counterpart to the zeros above: the view does hold rows of this kind, so it is not
    // simply empty.
    EXPECT_GT(ownScalar("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 0").toInt(), 0)
        << "the church's own accounts are there for its finance and sender logins";
    // For these tables the account has neither access to the table nor a view, so both the
    // qualified and the bare name must fail.
    for (const char *table : {"Church", "ServiceSession", "PersonMemo", "PersonDel", "zipcode", "ChurchAccount",
                              "TextChargeReservation", "TextChargeGate"}) {
        SCOPED_TRACE(table);
        EXPECT_FALSE(ownScalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.%2").arg(db->name(), table)).isValid());
        EXPECT_FALSE(ownScalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).isValid());
    }
    QString why;
    EXPECT_FALSE(changedRows("DROP VIEW Person", &why));
    EXPECT_FALSE(changedRows(QStringLiteral("CALL `%1`.make_church_account('test_0001', '%2')")
                                 .arg(db->name(), QString(64, QLatin1Char('a'))),
                             &why));
    EXPECT_FALSE(changedRows("CREATE VIEW Everyone AS SELECT 1", &why));
}

class TextBalanceTest : public ChurchAccountTest
{
protected:
    // Reads the balance, CodeLevel of the church's CodeID 3 row, as the administrator, so it does
    // not depend on what the account's view shows.
    int ownBalance() const
    {
        return db->scalar("SELECT CodeLevel FROM CodeList WHERE churchcode = ? AND CodeID = 3", {kOwn}).toInt();
    }
};

TEST_F(TextBalanceTest, CannotBeRaisedFromAnInstallation)
{
    const int start = ownBalance();
    const QString otherBefore = fingerprint("CodeList", kOther);
    // Different ways to the same end: adding to the balance, setting it, turning a row of another
    // kind into a balance row, inserting a second one, and deleting it, after which ownBalance()
    // would read 0.
    const char *raises[] = {
        "UPDATE CodeList SET CodeLevel = CodeLevel + 100 WHERE CodeID = 3",
        "UPDATE CodeList SET CodeLevel = 100000 WHERE churchcode = 'demo_7351' AND CodeID = 3",
        "UPDATE CodeList SET CodeID = 3, CodeLevel = 100000 WHERE churchcode = 'demo_7351' AND CodeID = 8 LIMIT 1",
        "INSERT INTO CodeList (churchcode, CodeID, CodeLevel) VALUES ('demo_7351', 3, 100000)",
        "DELETE FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 3",
        // A made-up pending log row is no reservation: refunding it gives nothing.
        "INSERT INTO smslog (churchcode, status, reserved_by) VALUES ('demo_7351', 'pending', 1)",
    };
    // The results are ignored, since some of these may be permitted; what counts is the balance
    // afterwards.
    for (const char *sql : raises)
        changedRows(QString::fromLatin1(sql));
    const int madeUp = ownScalar("SELECT MAX(id) FROM smslog WHERE status = 'pending'").toInt();
    EXPECT_EQ(ownScalar(QStringLiteral("SELECT refund_text_charge(%1, '')").arg(madeUp)).toInt(), 0);
    EXPECT_EQ(ownScalar("SELECT settle_abandoned_text_charges('')").toInt(), 0);
    EXPECT_EQ(ownBalance(), start);

    // A reservation is given back once, and only by the church that made it.
    const int reservation =
        ownScalar("SELECT reserve_text_charge('이름', '213-555-0101', '발신', '213-555-0100', '본문', NULL)").toInt();
    // The id goes into the refund statement below, so nothing after this makes sense without a
    // positive one.
    ASSERT_GT(reservation, 0);
    EXPECT_EQ(ownBalance(), start - 1);
    // Both refunds run in one statement and their results are added: 1 for the first and 0 for the
    // repeat. A sum of 2 would mean the same text was paid back twice.
    EXPECT_EQ(
        ownScalar(QStringLiteral("SELECT refund_text_charge(%1, 'x') + refund_text_charge(%1, 'x')").arg(reservation))
            .toInt(),
        1);
    // From start the reservation took one and the refund gave one back.
    EXPECT_EQ(ownBalance(), start);
    EXPECT_EQ(fingerprint("CodeList", kOther), otherBefore);
}

} // namespace
