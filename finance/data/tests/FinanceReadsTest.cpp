// The reads kept prepared on the finance connection against the real database: they read every
// value as Qt's driver reads it, serve the next statement when left half read, and survive the
// server's restart; the cash book's carried-over balance across year boundaries; the voucher index
// migration.
#include "BudgetData.h"
#include "CashBook.h"
#include "ContributionQueries.h"
#include "FinanceDataModule.h"
#include "FinanceSql.h"
#include "FinanceState.h"
#include "TestDatabase.h"

#include <QDir>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orvela::finance
{
namespace
{

using orvela::testing::TestDatabase;

const QString kChurch = QStringLiteral("demo_7351");

class FinanceReadsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = new TestDatabase(QStringLiteral("finance_reads")); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        ORVELA_REQUIRE_READY(*s_db);
        for (const char *table : {"CONTRIBUTION", "INOUT_", "CodeList"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        glbFinChurchCode = kChurch;
        dm = std::make_unique<TDM>();
        dm->openConnection(s_db->desktopSettings(kChurch));
    }
    void TearDown() override
    {
        dm.reset();
        glbAccountList.clear();
    }

    void contribution(const QVariant &day, const QVariant &type, const QVariant &cash, const QVariant &name = {},
                      const QString &church = kChurch)
    {
        s_db->exec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash,"
                                  " anonymous) VALUES (?, ?, 7, ?, ?, ?, 0)"),
                   {church, name, day, type, cash});
    }
    void voucher(const QString &recorded, const QString &account, const QString &amount)
    {
        static int sequence = 0;
        s_db->exec(QStringLiteral("INSERT INTO INOUT_ (churchcode, transactid, transactdate, inoutdate, inoutaccountid,"
                                  " amount) VALUES (?, ?, ?, ?, ?, ?)"),
                   {kChurch, recorded + QStringLiteral("-%1").arg(++sequence, 5, 10, QLatin1Char('0')), recorded,
                    recorded, account, amount});
    }
    void offeringType(const QString &type, bool setAside)
    {
        s_db->exec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeSValue, CodeCharged)"
                                  " VALUES (?, 14, ?, ?)"),
                   {kChurch, type, setAside ? QStringLiteral("-1") : QStringLiteral("0")});
    }

    static TestDatabase *s_db;
    std::unique_ptr<TDM> dm;
};

TestDatabase *FinanceReadsTest::s_db = nullptr;

TEST_F(FinanceReadsTest, EveryValueReadsAsQtsDriverReadsIt)
{
    contribution(QStringLiteral("2011-12-31"), QStringLiteral("십일조"), QStringLiteral("123456789012.34"),
                 QStringLiteral("김철수"));
    contribution(QVariant(), QVariant(), QVariant(), QVariant());
    contribution(QStringLiteral("2012-01-01"), QStringLiteral("감사헌금 "), QStringLiteral("-0.05"),
                 QString(250, QChar(0xD55C))); // three-byte letters, read eight times over below
    contribution(QStringLiteral("2012-01-01"), QStringLiteral("선교헌금"), QStringLiteral("0.00"), QString());

    const QString sql = QStringLiteral(
        "SELECT REC_ID, name, per_num, ContriDay, contriName, CAST(Cash AS CHAR), anonymous, per_num * 2,"
        " CAST(SUM(Cash) OVER () AS CHAR), MONTH(ContriDay), CONCAT(REPEAT(name, 8), contriName) FROM CONTRIBUTION"
        " WHERE churchcode = ? ORDER BY REC_ID");
    for (int run = 0; run < 2; ++run) { // the second run uses the kept statement
        SCOPED_TRACE(run);
        QSqlQuery qt = runStatement(dm->database(), sql, {kChurch});
        ReadRows kept = dm->read(sql, {kChurch});
        int rows = 0;
        while (qt.next()) {
            ASSERT_TRUE(kept.next()) << "row " << rows;
            for (int c = 0; c < qt.record().count(); ++c) {
                SCOPED_TRACE(c);
                EXPECT_EQ(kept.isNull(c), qt.value(c).isNull());
                EXPECT_EQ(kept.text(c), columnText(qt, c));
            }
            EXPECT_EQ(kept.number(0), qt.value(0).toLongLong());
            EXPECT_EQ(kept.number(2), qt.value(2).toLongLong());
            EXPECT_EQ(kept.date(3), qt.value(3).toDate());
            EXPECT_EQ(kept.number(9), qt.value(9).toLongLong());
            ++rows;
        }
        EXPECT_FALSE(kept.next());
        EXPECT_EQ(rows, 4);
    }
    EXPECT_EQ(dm->read(sql, {QStringLiteral("other_1")}).next(), false) << "new values on the kept statement";
}

TEST_F(FinanceReadsTest, AReadLeftHalfReadLetsTheNextStatementRun)
{
    for (int day = 1; day <= 30; ++day)
        contribution(QDate(2011, 1, day), QStringLiteral("십일조"), QStringLiteral("10.00"));
    {
        ReadRows rows = dm->read(QStringLiteral("SELECT ContriDay FROM CONTRIBUTION WHERE churchcode = ?"), {kChurch});
        ASSERT_TRUE(rows.next());
        // Another kept read, then a statement through Qt's driver, while rows are still unread.
        EXPECT_EQ(dm->LoadTodayList(QDate(2011, 1, 5), DayListOrder::ByInputOrder).size(), 1);
        EXPECT_EQ(dm->AddContribution(
                      {0, QStringLiteral("이영희"), 8, QDate(2011, 1, 5), QStringLiteral("십일조"), 2'500, false}) > 0,
                  true);
    }
    EXPECT_EQ(dm->LoadTodayList(QDate(2011, 1, 5), DayListOrder::ByInputOrder).size(), 2);
}

// A connection the server ended under the program: a read on its own is run again on a new
// connection; a read inside a transaction is not, so nothing after it is written outside it.
TEST_F(FinanceReadsTest, AReadOnAKilledConnectionRunsAgainOnlyOutsideATransaction)
{
    contribution(QStringLiteral("2011-01-02"), QStringLiteral("십일조"), QStringLiteral("10.00"));
    const auto dayCount = [&] { return dm->LoadTodayList(QDate(2011, 1, 2), DayListOrder::ByInputOrder).size(); };
    const auto kill = [&] {
        QSqlQuery id = runStatement(dm->database(), QStringLiteral("SELECT CONNECTION_ID()"), {});
        ASSERT_TRUE(id.next());
        s_db->exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong()));
    };
    ASSERT_EQ(dayCount(), 1);
    kill();
    EXPECT_EQ(dayCount(), 1);

    {
        FinanceTransaction transaction(*dm);
        dm->exec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE churchcode = ?"), {kChurch});
        kill();
        EXPECT_THROW(dayCount(), DatabaseError);
    }
    EXPECT_EQ(s_db->scalar(QStringLiteral("SELECT COUNT(*) FROM CONTRIBUTION")).toInt(), 1);
    EXPECT_EQ(dayCount(), 1) << "the next read makes the connection again";
}

// Two consecutive years: what the first closes with, the second carries over, whatever lies on the
// days either side of the new year, whatever type is set aside and whatever account is unknown.
TEST_F(FinanceReadsTest, CashBookCarriesTheClosingBalanceOverTheYearBoundary)
{
    offeringType(QStringLiteral("십일조"), false);
    offeringType(QStringLiteral("지정헌금"), true);
    glbAccountList = {{QStringLiteral("인건비"), QStringLiteral("사례비"), QStringLiteral("1001"), 1, 0},
                      {QStringLiteral("수입"), QStringLiteral("예금이자"), QStringLiteral("9001"), 0, 0}};
    contribution(QStringLiteral("2009-06-07"), QStringLiteral("십일조"), QStringLiteral("1000.10"));
    contribution(QStringLiteral("2010-12-31"), QStringLiteral("십일조"), QStringLiteral("200.00"));
    contribution(QStringLiteral("2010-12-31"), QStringLiteral("지정헌금"), QStringLiteral("999.00"));
    contribution(QStringLiteral("2011-01-01"), QStringLiteral("십일조"), QStringLiteral("300.00"));
    contribution(QStringLiteral("2011-01-01"), QStringLiteral("지정헌금"), QStringLiteral("888.00"));
    contribution(QStringLiteral("2011-12-31"), QStringLiteral("십일조"), QStringLiteral("45.55"));
    contribution(QStringLiteral("2012-01-01"), QStringLiteral("십일조"), QStringLiteral("7.00"));
    // Another church's gift and voucher on the same days count nowhere.
    contribution(QStringLiteral("2010-12-31"), QStringLiteral("십일조"), QStringLiteral("5000.00"), {},
                 QStringLiteral("other_1"));
    voucher(QStringLiteral("2010-12-31"), QStringLiteral("1001"), QStringLiteral("100.00"));
    voucher(QStringLiteral("2010-12-31"), QStringLiteral("9001"), QStringLiteral("0.45"));
    voucher(QStringLiteral("2010-12-31"), QStringLiteral("7777"), QStringLiteral("50.00"));
    voucher(QStringLiteral("2011-01-01"), QStringLiteral("1001"), QStringLiteral("60.00"));
    voucher(QStringLiteral("2011-12-31"), QStringLiteral("9001"), QStringLiteral("0.30"));
    voucher(QStringLiteral("2012-01-01"), QStringLiteral("1001"), QStringLiteral("1.00"));
    s_db->exec(QStringLiteral("INSERT INTO INOUT_ (churchcode, transactid, transactdate, inoutaccountid, amount)"
                              " VALUES ('other_1', 'x', '2010-12-31', '1001', 9000)"));

    struct Year {
        int year;
        Cents carriedOver;
        Cents income;
        Cents expense;
    } const years[] = {
        {2010, 100010, 20045, 10000},
        {2011, 110055, 34585, 6000},
        {2012, 138640, 700, 100},
    };
    Cents closingBefore = 0;
    for (const Year &y : years) {
        SCOPED_TRACE(y.year);
        const CashBook book = buildCashBook(loadCashBookInput(*dm, QDate(y.year, 1, 1), QDate(y.year, 12, 31)));
        EXPECT_EQ(book.carriedOver, y.carriedOver);
        EXPECT_EQ(book.periodIncome, y.income);
        EXPECT_EQ(book.periodExpense, y.expense);
        if (y.year > years[0].year)
            EXPECT_EQ(book.carriedOver, closingBefore) << "carried over is what the year before closed with";
        closingBefore = book.closingBalance();
        EXPECT_EQ(book.cumulativeIncome - book.cumulativeExpense, book.closingBalance());
    }
    // A period that starts inside a year carries over the days of that year before it.
    const CashBook fromJanuarySecond = buildCashBook(loadCashBookInput(*dm, QDate(2011, 1, 2), QDate(2011, 12, 31)));
    EXPECT_EQ(fromJanuarySecond.carriedOver, 110055 + 30000 - 6000);
}

// A database made before the voucher day-sum index gets it once, and running the file again changes
// nothing.
TEST_F(FinanceReadsTest, VoucherDaySumMigrationAddsTheIndexOnce)
{
    s_db->runSql(QStringLiteral("ALTER TABLE INOUT_ DROP KEY ix_inout_day_sum;"));
    const QString indexes = QStringLiteral("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME ORDER BY INDEX_NAME) FROM"
                                           " information_schema.STATISTICS WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME ="
                                           " 'inout_' AND INDEX_NAME = 'ix_inout_day_sum'")
                                .arg(s_db->name());
    EXPECT_EQ(s_db->scalar(indexes).toString(), QString());
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(s_db->loadFile(QStringLiteral("migrations/012-voucher-day-sums.sql")).trimmed(), QString()) << run;
        EXPECT_EQ(s_db->scalar(indexes).toString(), QStringLiteral("ix_inout_day_sum")) << run;
    }
}

// The suite restarts its own MariaDB (made by scripts/stack.sh in a folder of its own), so no other
// suite of the test run is disturbed.
class FinanceRestartTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_stack = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvela-finance-restart-XXXXXX"));
        s_previousStack = qgetenv("ORVELA_STACK_DIR");
        s_stackReady = stack(QStringLiteral("start"));
        qputenv("ORVELA_STACK_DIR", s_stack->path().toUtf8());
        if (s_stackReady)
            s_db = new TestDatabase(QStringLiteral("finance_restart"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
        stack(QStringLiteral("stop"));
        qputenv("ORVELA_STACK_DIR", s_previousStack);
        s_stack.reset();
    }

    // The suite's own server; true when the script succeeded.
    static bool stack(const QString &command) { return orvela::testing::runOwnStack(s_stack->path(), command); }

    void SetUp() override
    {
        ASSERT_TRUE(s_stackReady) << "the suite's own MariaDB could not be made";
        ORVELA_REQUIRE_READY(*s_db);
        glbFinChurchCode = kChurch;
        // Through the command-line client: the suite's own admin connection drops with the server.
        s_db->runSql(QStringLiteral("DELETE FROM CONTRIBUTION; INSERT INTO CONTRIBUTION (churchcode, name, per_num,"
                                    " ContriDay, contriName, Cash) VALUES ('demo_7351', '김철수', 1, '2011-03-06',"
                                    " '십일조', 100.25), ('demo_7351', '이영희', 2, '2011-03-06', '감사헌금', 20);"));
        dm = std::make_unique<TDM>();
        dm->openConnection(s_db->desktopSettings(kChurch));
    }

    QStringList dayList()
    {
        QStringList shown;
        for (const ContributionRow &row : dm->LoadTodayList(QDate(2011, 3, 6), DayListOrder::ByInputOrder))
            shown.append(row.name + QLatin1Char(' ') + centsToDecimalText(row.cash));
        return shown;
    }
    QList<int> memberYear()
    {
        QList<int> numbers;
        const ContributionFilter filter{
            QDate(2011, 1, 1), QDate(2011, 12, 31), SearchField::None, {}, QList<int>{1, 2}};
        for (const ContributionRow &row :
             searchContributions(*dm, filter, ContributionSelect::Records, ContributionOrder::ByInputOrder))
            numbers.append(row.perNum);
        return numbers;
    }

    static std::unique_ptr<QTemporaryDir> s_stack;
    static QByteArray s_previousStack;
    static bool s_stackReady;
    static TestDatabase *s_db;
    std::unique_ptr<TDM> dm;
};

std::unique_ptr<QTemporaryDir> FinanceRestartTest::s_stack;
QByteArray FinanceRestartTest::s_previousStack;
bool FinanceRestartTest::s_stackReady = false;
TestDatabase *FinanceRestartTest::s_db = nullptr;

TEST_F(FinanceRestartTest, KeptReadsAnswerAgainAfterTheServerRestarts)
{
    const QStringList before = {QStringLiteral("김철수 100.25"), QStringLiteral("이영희 20.00")};
    ASSERT_EQ(dayList(), before);
    ASSERT_EQ(memberYear(), (QList<int>{1, 2}));

    ASSERT_TRUE(stack(QStringLiteral("stop")));
    // While the server is down a read fails and says so; it is never an empty day.
    EXPECT_THROW(dayList(), DatabaseError);
    ASSERT_TRUE(stack(QStringLiteral("start")));

    // The statements kept on the dropped connection are prepared again on the new one.
    EXPECT_EQ(dayList(), before);
    EXPECT_EQ(memberYear(), (QList<int>{1, 2}));
    // Writes go on over the connection made again, and the kept reads see them.
    EXPECT_GT(
        dm->AddContribution({0, QStringLiteral("박민수"), 3, QDate(2011, 3, 6), QStringLiteral("십일조"), 700, false}),
        0);
    EXPECT_EQ(dayList().size(), 3);
}

TEST_F(FinanceRestartTest, KeptReadsAnswerWhenTheConnectionIsOpenedAgain)
{
    const QStringList before = dayList();
    ASSERT_EQ(before.size(), 2);
    // A second login opens the connection anew under the kept statements.
    dm->openConnection(s_db->desktopSettings(kChurch));
    EXPECT_EQ(dayList(), before);
    QSqlDatabase db = dm->database();
    reopenDatabase(db);
    EXPECT_EQ(dayList(), before);
    EXPECT_EQ(memberYear(), (QList<int>{1, 2}));
}

} // namespace
} // namespace orvela::finance
