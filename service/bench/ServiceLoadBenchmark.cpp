// Load figures of the web service: a church of 50,000 members, the real service over HTTPS on the
// loopback address, N keep-alive clients. Each script is measured next to the statements it runs,
// sent straight to MariaDB through QSqlQuery, so the service's own cost (TLS, session check, answer
// building) shows as the ratio "vs_direct". Every run is bounded by a fixed iteration count.
//
// Run: ORVELA_STACK_DIR=/work/main/.stack-test service_load_benchmark [--benchmark_filter=...]
#include "Database.h"
#include "ServiceFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <httplib.h>
#include <map>
#include <mutex>

using orvela::service::testing::encodeWholeAddress;
using orvela::service::testing::ServiceFixture;

namespace
{

constexpr int kMembers = 50000;
constexpr int kFirstBenchMember = 100000;
constexpr int kServiceThreads = 16;
const QString kChurch = QStringLiteral("demo_7351");

ServiceFixture *g_fixture = nullptr;
QString g_token;

// One measured request: the script with its raw query, and the statements the script runs.
struct Workload {
    const char *name;
    QString script;
    std::function<QString(int)> query; // by iteration number
    std::function<void(QSqlDatabase &, int)> direct;
};

// ---- the church ------------------------------------------------------------------------------

const char *kAddMembers = R"SQL(
INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, SEX, BIRTHDAY, REGISTDAY, HAND_PHONE, EMAIL,
                    JIKBUN, SINGUB, PART_CODE, STATE, FAMILY_CODE, ADDRESS)
SELECT 'demo_7351', %1 + n,
       CONCAT(ELT(1 + n % 20, '김','이','박','최','정','강','조','윤','장','임','한','오','서','신','권','황','안','송','류','홍'),
              ELT(1 + (n DIV 20) % 24, '민','서','지','현','수','영','준','은','하','도','예','승','유','재','성','태','혜','진','우','소','다','동','경','주'),
              ELT(1 + (n DIV 480) % 24, '호','희','연','훈','아','빈','원','석','미','윤','철','숙','규','기','경','선','림','혁','진','정','은','우','민','율')),
       ELT(1 + n % 3, '1교구', '2교구', '3교구'), CONCAT('구역', 1 + n % 12), IF(n % 2 = 0, '남', '여'),
       DATE_ADD('1940-01-01', INTERVAL n % 25000 DAY), DATE_ADD('2000-01-01', INTERVAL n % 9000 DAY),
       CONCAT('213-555-', LPAD(n % 10000, 4, '0')), CONCAT('member', n, '@example.com'),
       ELT(1 + n % 5, '성도', '집사', '권사', '안수집사', '장로'), '세례', ELT(1 + n % 4, '장년부', '청년부', '중고등부', '주일학교'),
       IF(n % 10 = 0, '타교회', '교인'), CAST(%1 + n - n % 4 AS CHAR),
       CONCAT(100 + n % 900, '+S+Western+Ave+Los+Angeles+CA')
  FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d AS n
          FROM bench_digit a, bench_digit b, bench_digit c, bench_digit e, bench_digit f) numbers
 WHERE n < %2
)SQL";

bool run(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "benchmark setup: %s\n", qPrintable(q.lastError().text()));
    return false;
}

bool addMembers(QSqlDatabase db)
{
    QSqlQuery q(db);
    // The && chain keeps the order: the digits must exist before the big insert reads them. Five
    // copies of the table give n from 0 to 99999, so kMembers can be 100000 at most. In the insert
    // arg() fills both %1 marks, then %2; the modulo signs have a space behind them, so arg() does
    // not take them for marks. Member n = 486 becomes number 100486 in family 100484, as four
    // neighbours share a code.
    return run(q, QStringLiteral("CREATE TABLE bench_digit (d INT PRIMARY KEY)")) &&
           run(q, QStringLiteral("INSERT INTO bench_digit VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)")) &&
           run(q, QString::fromUtf8(kAddMembers).arg(kFirstBenchMember).arg(kMembers)) &&
           run(q, QStringLiteral("DROP TABLE bench_digit"));
}

// ---- the statements each script runs ---------------------------------------------------------

void exec(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw orvela::DatabaseError(q.lastError().text());
    // Reading each column of each row makes the direct run pay for fetching the whole result, and
    // DoNotOptimize keeps the compiler from dropping the values. An UPDATE has no rows, so the
    // loop ends at once.
    while (q.next())
        for (int c = 0, n = q.record().count(); c < n; ++c)
            benchmark::DoNotOptimize(q.value(c));
}

void prepared(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw orvela::DatabaseError(q.lastError().text());
    exec(q, values);
}

// The bound text is matched as a prefix. The four backslashes are two in the SQL text, which
// MariaDB reads as one by default. PER_NUM settles the order of members with equal names.
const QString kNameSearch = QStringLiteral(
    "SELECT p.NAME, p.KYOGU, p.GUYUK, p.HOME_TEL, p.HAND_PHONE, p.EMAIL, p.REGISTDAY, p.BIRTHDAY, p.SEX, p.SINGUB, "
    "p.JIKBUN, p.PART_CODE, p.JOB, p.OFFICE_TEL, p.OFFICE_NAME, p.ADDRESS, p.PER_NUM, p.STATE, p.FAMILY_CODE, "
    "p.faceimagepath, p.FAMILYIMAGEPATH, p.Leader, p.major, p.lunar_sun, p.wedding, p.post_num, p.relation, "
    "p.leader_tel, p.youa_day, p.baptday, p.school, p.youa_man, p.lastschool, p.church, p.carnum, p.prechurch, "
    "p.etc, p.lon, p.lat, p.IsKyoguLeader, p.IsGuyukLeader, p.Marday, p.Studay FROM Person p "
    "WHERE p.churchcode = ? AND p.NAME LIKE CONCAT(?, '%') ESCAPE '\\\\' ORDER BY p.NAME, p.PER_NUM");

// Scatters the iterations over the members: 7919 shares no factor with 50000, so 50000 iterations
// in a row meet 50000 different members. Iteration 7 gives 55433, remainder 5433, member 105433.
// The product needs 64 bits: thread 3 starts at iteration 300000, and 300000 * 7919 does not fit
// an int.
int benchMember(int iteration)
{
    return kFirstBenchMember + int((qint64(iteration) * 7919) % kMembers);
}

// For iteration 7 this asks for member 105433, phone 213-555-0007 and house number 107. The member
// number goes into per_num and email alike, since arg() fills both %1 marks. Korean text stays raw
// here; serviceRun encodes the finished address.
QString updateQuery(int iteration)
{
    return QStringLiteral("per_num=%1&name=%2&hand_phone=213-555-%3&email=m%1@example.com&job=회사원"
                          "&address=%4+S+Western+Ave&etc=%5&churchcode=demo_7351")
        .arg(benchMember(iteration))
        .arg(QStringLiteral("김민호"))
        .arg(iteration % 10000, 4, 10, QLatin1Char('0'))
        .arg(100 + iteration % 900)
        .arg(QStringLiteral("부하 시험 %1").arg(iteration));
}

// Two statements per iteration, so the direct time of an update covers two round trips. The values
// have to follow updateQuery, or the two sides would no longer do the same work.
void directUpdate(QSqlDatabase &db, int iteration)
{
    const int member = benchMember(iteration);
    prepared(db, QStringLiteral("SELECT KYOGU, GUYUK FROM Person WHERE churchcode = ? AND PER_NUM = ?"),
             {kChurch, member});
    prepared(db,
             QStringLiteral("UPDATE Person SET NAME = ?, HAND_PHONE = ?, EMAIL = ?, JOB = ?, ADDRESS = ?, etc = ? "
                            "WHERE churchcode = ? AND PER_NUM = ?"),
             {QStringLiteral("김민호"), QStringLiteral("213-555-%1").arg(iteration % 10000, 4, 10, QLatin1Char('0')),
              QStringLiteral("m%1@example.com").arg(member), QStringLiteral("회사원"),
              QStringLiteral("%1+S+Western+Ave").arg(100 + iteration % 900),
              QStringLiteral("부하 시험 %1").arg(iteration), kChurch, member});
}

// Built on the first call and kept for the life of the program. registerBenchmarks hands out
// pointers to the elements, which stay valid because the vector is static and const.
const std::vector<Workload> &workloads()
{
    // PersonInfoUpdate has to stay last: it renames members to 김민호, which both name searches
    // match, so running it earlier would make their answers longer.
    static const std::vector<Workload> all = {
        {"loginRfull", QStringLiteral("loginRfull.php"),
         [](int) { return QStringLiteral("id1=demo1&passwd1=orvela7351"); },
         [](QSqlDatabase &db, int) {
             // Only the account lookup, by the key '0:demo1'. No password is checked here, so the
             // ratio for loginRfull contains the whole cost of the hash.
             prepared(
                 db,
                 QStringLiteral("SELECT CodeUserName, churchcode, CodeLevel, CodeSValue, CodeCharged, CodeCharged2 "
                                "FROM CodeList WHERE acct_key = CONCAT('0:', ?)"),
                 {QStringLiteral("demo1")});
         }},
        {"SearchPersonName_1char", QStringLiteral("SearchPersonName.php"),
         [](int) { return QStringLiteral("churchcode=demo_7351&personname=김&gbcode=0"); },
         [](QSqlDatabase &db, int) {
             // The surname depends on n % 20, so one in 20 of the generated members matches: 50000
             // / 20 = 2500.
             prepared(db, kNameSearch, {kChurch, QStringLiteral("김")});
         }},
        {"SearchPersonName_2char", QStringLiteral("SearchPersonName.php"),
         [](int) { return QStringLiteral("churchcode=demo_7351&personname=김민&gbcode=0"); },
         [](QSqlDatabase &db, int) {
             // Here n must be a multiple of 480, which leaves 105 of the generated members, from n
             // = 0 to n = 49920.
             prepared(db, kNameSearch, {kChurch, QStringLiteral("김민")});
         }},
        {"PersonInfoUpdate", QStringLiteral("PersonInfoUpdate.php"), updateQuery, directUpdate},
    };
    return all;
}

// ---- measuring -------------------------------------------------------------------------------

// Mean latency of the direct runs, by workload and thread count, for the ratio of the service runs.
std::mutex g_directMutex;
std::map<std::pair<std::string, int>, double> g_directMeanMs;

struct Latencies {
    std::vector<double> ms;
    void report(benchmark::State &state) const
    {
        if (ms.empty())
            return;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double q) {
            // Takes the sample at index q * count, cut to the last one: of 300 samples p99 is
            // index 297, of 40 it is index 39, the slowest.
            return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
        };
        // kAvgThreads divides the sum over the threads by their number, so with several threads
        // this is the mean of the per-thread percentiles, not a percentile of all samples.
        state.counters["p50_ms"] = benchmark::Counter(at(0.50), benchmark::Counter::kAvgThreads);
        state.counters["p99_ms"] = benchmark::Counter(at(0.99), benchmark::Counter::kAvgThreads);
        state.SetItemsProcessed(static_cast<int64_t>(ms.size()));
    }
    double mean() const
    {
        double sum = 0;
        for (double v : ms)
            sum += v;
        // No samples give 0, which serviceRun takes as no direct figure to compare with.
        return ms.empty() ? 0 : sum / double(ms.size());
    }
};

void directRun(benchmark::State &state, const Workload *workload)
{
    // Qt keeps connections by name and ties each to the thread that opened it, so the thread index
    // has to be in the name.
    const QString connection = QStringLiteral("bench-%1-%2").arg(workload->name).arg(state.thread_index());
    Latencies latencies;
    {
        // Opened before the state loop, so connecting is not timed. The inner block destroys db
        // before removeDatabase, which Qt wants called only when no QSqlDatabase object of that
        // connection is left.
        QSqlDatabase db = orvela::openDatabase(g_fixture->database().serviceSettings(), connection);
        int iteration = state.thread_index() * 100000;
        for (auto _ : state) {
            QElapsedTimer timer;
            timer.start();
            workload->direct(db, iteration++);
            latencies.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    latencies.report(state);
    std::lock_guard lock(g_directMutex);
    g_directMeanMs[{workload->name, state.threads()}] = latencies.mean();
}

std::unique_ptr<httplib::SSLClient> keepAliveClient()
{
    // The connection opens with the first request and is then reused, so the TLS handshake falls
    // into a thread's first sample and not into each one.
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", g_fixture->server().port());
    client->set_ca_cert_path(g_fixture->certificateFile().toStdString().c_str());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_read_timeout(30, 0);
    return client;
}

void serviceRun(benchmark::State &state, const Workload *workload)
{
    auto client = keepAliveClient();
    const httplib::Headers headers = {{"Authorization", "Bearer " + g_token.toStdString()}};
    Latencies latencies;
    int iteration = state.thread_index() * 100000;
    for (auto _ : state) {
        const QString address =
            QStringLiteral("/orvelacloudus/") + workload->script + QLatin1Char('?') + workload->query(iteration++);
        QElapsedTimer timer;
        timer.start();
        const auto result = client->Get(encodeWholeAddress(address).toStdString(), headers);
        latencies.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The status alone is not enough: business errors such as NOT_FOUND come with status 200
        // and a body that starts with ERROR.
        if (!result || result->status != 200 || result->body.rfind("ERROR", 0) == 0) {
            state.SkipWithError(
                result ? ("answer: " + std::to_string(result->status) + " " + result->body.substr(0, 60)).c_str()
                       : "no answer");
            // After SkipWithError a range-for loop over the state has to be left explicitly.
            break;
        }
    }
    latencies.report(state);
    double directMean = 0;
    {
        std::lock_guard lock(g_directMutex);
        // A pair with no entry reads as 0 and no ratio is reported, as when --benchmark_filter
        // leaves out the direct runs.
        directMean = g_directMeanMs[{workload->name, state.threads()}];
    }
    if (directMean > 0)
        state.counters["vs_direct"] =
            benchmark::Counter(latencies.mean() / directMean, benchmark::Counter::kAvgThreads);
}

int iterationsFor(const Workload &workload)
{
    // A sign-in verifies a deliberately slow password hash, and the one-letter search answers about
    // 2,500 members (~1 MB): fewer rounds keep the run short.
    const QByteArray name(workload.name);
    // Chosen by name, so renaming a workload can change its number of rounds. The count holds for
    // each thread: 300 rounds on 8 threads are 2400 requests.
    return name.endsWith("1char") || name.startsWith("login") ? 40 : 300;
}

void registerBenchmarks()
{
    for (const Workload &workload : workloads()) {
        // Direct comes first because benchmarks run in the order of registration by default, and
        // the service run needs the stored direct mean.
        for (const char *side : {"direct", "service"}) {
            const std::string name = std::string(side) + "/" + workload.name;
            auto *b = std::string(side) == "direct" ? benchmark::RegisterBenchmark(name.c_str(), directRun, &workload)
                                                    : benchmark::RegisterBenchmark(name.c_str(), serviceRun, &workload);
            // Wall time is the measure, since a client thread spends much of a request waiting and
            // its CPU time would leave that out.
            b->Iterations(iterationsFor(workload))
                ->Threads(1)
                ->Threads(4)
                ->Threads(8)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

// The steps depend on one another: the members must be in place before any timing, and g_token is
// set before the benchmark threads start, so they read it without a lock. g_fixture is a plain
// pointer, so each return after its creation deletes it first.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_fixture = new ServiceFixture(QStringLiteral("service_load_bench"), {"schema.sql", "common.sql", "demo.sql"},
                                   kServiceThreads);
    if (!g_fixture->ready()) {
        std::fprintf(stderr, "service_load_benchmark: %s\n", qPrintable(g_fixture->unavailableReason()));
        delete g_fixture;
        return 1;
    }
    QElapsedTimer setup;
    setup.start();
    if (!addMembers(g_fixture->database().connection())) {
        delete g_fixture;
        return 1;
    }
    std::fprintf(stderr, "service_load_benchmark: %d members added in %lld ms\n", kMembers, setup.elapsed());
    g_token = g_fixture->login(QStringLiteral("demo1"));
    if (g_token.isEmpty()) {
        std::fprintf(stderr, "service_load_benchmark: demo1 could not sign in\n");
        delete g_fixture;
        return 1;
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_fixture;
    return 0;
}
