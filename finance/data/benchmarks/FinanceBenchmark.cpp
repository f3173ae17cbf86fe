// The finance program at the size of a large church: 2,000 families giving over ten years (about
// a million contribution rows), their pledges, and tens of thousands of expense vouchers. For the
// reads behind the screens a treasurer opens most, each round runs the program's read, then the
// very statements it sent (caught once in the server's general log) on MariaDB's C API, every row
// read out: the time is the program's, `raw_ms` the C API's in the same rounds, and `ratio` the raw
// time over the program's (1 is as fast as MariaDB itself).
//
// Run: ORVELA_STACK_DIR=<test stack> finance_benchmark --benchmark_repetitions=3
//      --benchmark_report_aggregates_only=true
// The church is generated at the start of every run (a few minutes).
#include "CashBook.h"
#include "ContributionQueries.h"
#include "FinanceDataModule.h"
#include "FinanceGenerator.h"
#include "FinanceState.h"
#include "FinanceStatisticsData.h"
#include "RawStatement.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

using namespace orvela;
using namespace orvela::finance;

namespace
{

const QString kChurch = QStringLiteral("demo_7351");

testing::TestDatabase *g_database = nullptr;
TDM *g_dm = nullptr;
bench::GeneratedFinance g_church;

// The statements a read sends on the data module's connection, as the server ran them (values in
// place): caught by running the read once with the general log on.
std::vector<std::string> statementsOf(const std::function<void()> &read)
{
    QSqlQuery id(g_dm->database());
    if (!id.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !id.next())
        return {};
    const qlonglong thread = id.value(0).toLongLong();
    QSqlDatabase admin = g_database->connection();
    QSqlQuery(admin).exec(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    QSqlQuery(admin).exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'"));
    QSqlQuery(admin).exec(QStringLiteral("SET GLOBAL general_log = 1"));
    read();
    QSqlQuery(admin).exec(QStringLiteral("SET GLOBAL general_log = 0"));
    QSqlQuery log(admin);
    log.prepare(QStringLiteral("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE thread_id = ? AND "
                               "command_type IN ('Query', 'Execute') ORDER BY event_time"));
    log.addBindValue(thread);
    std::vector<std::string> statements;
    if (log.exec())
        while (log.next())
            statements.push_back(log.value(0).toString().toStdString());
    QSqlQuery(admin).exec(QStringLiteral("TRUNCATE TABLE mysql.general_log"));
    return statements;
}

// One screen's read beside its statements on the C API, the two taking turns every round.
void measureScreen(benchmark::State &state, const std::function<int()> &read)
{
    if (!g_dm) {
        state.SkipWithError("the generated church is not there");
        return;
    }
    int shown = 0;
    const std::vector<std::string> statements = statementsOf([&] { shown = read(); });
    if (statements.empty()) {
        state.SkipWithError("the read's statements were not caught");
        return;
    }
    rawsql::RawConnection raw(g_database->desktopSettings());
    double programSeconds = 0, rawSeconds = 0;
    long long rawRows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shown = read();
        const double program = double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        rawRows = 0;
        for (const std::string &sql : statements) {
            const long long rows = raw.query(sql);
            if (rows < 0) {
                state.SkipWithError(("the raw statement failed: " + raw.error()).c_str());
                return;
            }
            rawRows += rows;
        }
        const double rawTime = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(program);
        programSeconds += program;
        rawSeconds += rawTime;
    }
    state.counters["rows_shown"] = shown;
    state.counters["raw_rows"] = double(rawRows);
    state.counters["statements"] = double(statements.size());
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = programSeconds > 0 ? rawSeconds / programSeconds : 0;
}

int lastYear()
{
    return g_church.lastSunday.year() - 1; // the last whole year
}

void BM_YearOfOneOfferingType(benchmark::State &state)
{
    measureScreen(state, [] {
        ContributionFilter filter{QDate(lastYear(), 1, 1), QDate(lastYear(), 12, 31), SearchField::Type,
                                  QStringLiteral("십일조"), std::nullopt};
        return int(
            searchContributions(*g_dm, filter, ContributionSelect::Records, ContributionOrder::ByDayName).size());
    });
}

void BM_TenYearsOfOneMember(benchmark::State &state)
{
    measureScreen(state, [] {
        ContributionFilter filter{g_church.lastSunday.addYears(-10).addDays(1), g_church.lastSunday, SearchField::None,
                                  QString(), QList<int>{g_church.sampleMember}};
        return int(searchContributions(*g_dm, filter, ContributionSelect::Records, ContributionOrder::ByDay).size());
    });
}

void BM_MemberYearReceiptTotal(benchmark::State &state)
{
    measureScreen(state, [] {
        const QList<int> family{g_church.sampleMember};
        const auto months = receiptMonths(*g_dm, lastYear(), family);
        return months ? 12 : 0;
    });
}

void BM_YearMonthlyStatistics(benchmark::State &state)
{
    measureScreen(state, [] { return int(yearByType(*g_dm, lastYear()).size()); });
}

void BM_YearCashBook(benchmark::State &state)
{
    measureScreen(state, [] {
        const CashBook book =
            buildCashBook(loadCashBookInput(*g_dm, QDate(lastYear(), 1, 1), QDate(lastYear(), 12, 31)));
        return int(book.lines.size());
    });
}

void BM_SundayInputOrderList(benchmark::State &state)
{
    measureScreen(state,
                  [] { return int(g_dm->LoadTodayList(g_church.lastSunday, DayListOrder::ByInputOrder).size()); });
}

} // namespace

BENCHMARK(BM_YearOfOneOfferingType)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenYearsOfOneMember)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberYearReceiptTotal)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearMonthlyStatistics)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearCashBook)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SundayInputOrderList)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testing::TestDatabase database(QStringLiteral("finance_bench"), {"schema.sql", "common.sql", "demo.sql"});
    if (!database.ready()) {
        std::fprintf(stderr, "finance_benchmark: %s\n", qPrintable(database.unavailableReason()));
        return 1;
    }
    g_database = &database;
    QElapsedTimer made;
    made.start();
    if (!bench::addFinance(database.connection(), kChurch, 2000, 10, QDate::currentDate(), 300000, &g_church))
        return 1;
    std::fprintf(stderr, "finance_benchmark: %d families, %lld contributions, %d pledges, %d vouchers made in %lld s\n",
                 g_church.families, static_cast<long long>(g_church.contributions), g_church.pledges, g_church.vouchers,
                 made.elapsed() / 1000);
    TDM dm;
    dm.openConnection(database.desktopSettings());
    glbFinChurchCode = kChurch;
    g_dm = &dm;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dm = nullptr;
    return 0;
}
