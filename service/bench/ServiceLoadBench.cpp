// Load figures of the web service against MariaDB itself, in one run: a church of 50,000 members,
// the service program started as its own process over HTTPS on loopback, and for 1, 16, 64 and
// 256 keep-alive clients each workload measured twice: through the service, and as the same
// SELECT on MariaDB's C API, prepared once on a connection per client. Prints one table (markdown) with requests per
// second both ways, their ratio, latency percentiles, clients that got no answer, and the service's peak memory. Not a
// test: figures depend on the machine and what else runs on it.
//
// A third side shows how much of the gap any HTTPS front must leave: the least such front
// (orvela-least-https-front: TLS, HTTP, the same statement on the C API, the rows as XML, nothing
// else) on the same threads as the service, measured in the same rounds.
//
// Run (docs/scaling.md): ORVELA_STACK_DIR=<test stack> service_load_bench [seconds per run] [workload] [clients]
#include "Database.h"
#include "MemberGenerator.h"
#include "RawStatement.h"
#include "ServiceProcess.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <emmintrin.h>
#include <httplib.h>
#include <random>
#include <string_view>
#include <thread>

namespace
{

// ORVELA_BENCH_MEMBERS sets another size (the whole church at 200,000, say).
const int kMembers = qEnvironmentVariableIntValue("ORVELA_BENCH_MEMBERS") > 0
                         ? qEnvironmentVariableIntValue("ORVELA_BENCH_MEMBERS")
                         : 50000;
constexpr int kFirstMember = 100000;
const QString kChurch = QStringLiteral("demo_7351");
// A client whose request stays unanswered this long counts as not served.
constexpr int kNoAnswerSeconds = 8;
// The service's threads, each with its database connection.
constexpr int kServiceThreads = 16;
// Turns each side takes per row of the table.
constexpr int kRounds = 3;

struct Workload {
    const char *name;
    QString script;
    QString sql;
    QStringList keys; // one value per request, cycled through
    std::vector<int> clientCounts = {1, 16, 64, 256};
    bool readsEveryField = false; // the service's answer is read field by field as it arrives
    QString queryFor(const QString &key) const
    {
        return script == QLatin1String("SearchPersonNumber.php")
                   ? QStringLiteral("churchcode=demo_7351&personcode=") + key
                   : QStringLiteral("churchcode=demo_7351&personname=%1&gbcode=0").arg(key);
    }
    // The address of request i: the script with the i-th key (cycled) in its query.
    std::string target(int i) const
    {
        return ("/orvelacloudus/" + script.toUtf8() + '?' +
                QUrl::toPercentEncoding(queryFor(keys[i % keys.size()]), "&="))
            .toStdString();
    }
};

struct Figures {
    double perSecond = 0;
    double p50 = 0, p95 = 0, p99 = 0, worst = 0;
    int unanswered = 0;  // clients with a request that got no answer
    int slowClients = 0; // clients that waited more than 1 s for some answer
};

Figures summarise(std::vector<std::vector<double>> &perClient, double seconds, const std::vector<char> &failed)
{
    Figures f;
    std::vector<double> all;
    for (std::size_t c = 0; c < perClient.size(); ++c) {
        const auto &ms = perClient[c];
        all.insert(all.end(), ms.begin(), ms.end());
        if (failed[c])
            ++f.unanswered;
        if (failed[c] || (!ms.empty() && *std::max_element(ms.begin(), ms.end()) > 1000))
            ++f.slowClients;
    }
    if (all.empty())
        return f;
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all[std::min(all.size() - 1, std::size_t(q * double(all.size())))]; };
    f.perSecond = double(all.size()) / seconds;
    f.p50 = at(0.50);
    f.p95 = at(0.95);
    f.p99 = at(0.99);
    f.worst = all.back();
    return f;
}

// N clients at once for `seconds`, each running `request` in a loop; a false return is a request
// without an answer, which ends that client.
template <typename MakeClient> Figures load(int clients, double seconds, MakeClient makeClient)
{
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<char> failed(static_cast<std::size_t>(clients), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto request = makeClient(c);
            ++ready;
            while (ready < clients)
                std::this_thread::yield();
            for (int i = c * 7919; !stop; ++i) {
                QElapsedTimer timer;
                timer.start();
                if (!request(i)) {
                    failed[std::size_t(c)] = 1;
                    break;
                }
                latencies[std::size_t(c)].push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        });
    }
    while (ready < clients)
        QThread::msleep(5);
    QElapsedTimer wall;
    wall.start();
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    stop = true;
    for (auto &t : threads)
        t.join();
    return summarise(latencies, double(wall.nsecsElapsed()) / 1e9, failed);
}

// The raw side of the comparison: the same statement on MariaDB's C API, prepared once on a
// connection of each client's own, every value of every row read out. No driver layer and no
// shared pool: the fastest honest way to get the same rows, so the ratio says what the service
// itself costs.
Figures direct(const orvela::DatabaseSettings &database, const Workload &w, int clients, double seconds)
{
    const std::string sql = w.sql.toStdString();
    const std::string church = kChurch.toStdString();
    std::vector<std::string> keys;
    for (const QString &key : w.keys)
        keys.push_back(key.toStdString());
    return load(clients, seconds, [&](int) {
        auto connection = std::make_shared<orvela::rawsql::RawConnection>(database);
        auto statement = std::make_shared<orvela::rawsql::RawStatement>(*connection, sql);
        return [connection, statement, &church, &keys](int i) {
            return statement->run({church, keys[size_t(i) % keys.size()]}) >= 0;
        };
    });
}

// A kept-alive HTTPS client of the service that checks its certificate, as the membership client does.
std::shared_ptr<httplib::SSLClient> serviceClient(int port, const QString &certificate)
{
    auto client = std::make_shared<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(certificate.toStdString().c_str());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_read_timeout(kNoAnswerSeconds, 0);
    client->set_connection_timeout(kNoAnswerSeconds, 0);
    return client;
}

Figures service(int port, const QString &certificate, const QString &token, const Workload &w, int clients,
                double seconds)
{
    return load(clients, seconds, [&](int) {
        auto client = serviceClient(port, certificate);
        const httplib::Headers headers = {{"Authorization", "Bearer " + token.toStdString()}};
        return [client, headers, &w](int i) {
            const std::string target = w.target(i);
            const auto result = client->Get(target, headers);
            return result && result->status == 200 && result->body.rfind("<?xml", 0) == 0;
        };
    });
}

// Reads a row document as it arrives, every field's text taken out and its entities decoded, in
// buffers kept from one answer to the next: what the raw side does with the rows, so the two sides
// do the same work, and no more, for the same fields.
class FieldReader
{
public:
    void start()
    {
        m_inTag = m_inField = m_ended = m_hasEntity = false;
        m_rows = m_fields = 0;
        m_bytes = 0;
        m_tag.clear();
        m_text.clear();
    }

    // A field's text is read where it arrived; only a text or tag cut by the end of a piece is
    // copied, to be completed by the next piece. The markup is found sixteen bytes at a time.
    void feed(const char *data, std::size_t size)
    {
        const char *p = data;
        const char *const end = data + size;
        m_spanStart = data;
        const __m128i open = _mm_set1_epi8('<'), close = _mm_set1_epi8('>'), entity = _mm_set1_epi8('&');
        for (; end - p >= 16; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            auto marks = unsigned(
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, close)),
                                               _mm_cmpeq_epi8(bytes, entity))));
            for (; marks != 0; marks &= marks - 1)
                markAt(p + __builtin_ctz(marks));
        }
        for (; p < end; ++p)
            if (*p == '<' || *p == '>' || *p == '&')
                markAt(p);
        if (m_inTag)
            m_tag.append(m_spanStart, end);
        else if (m_inField)
            m_text.append(m_spanStart, end);
    }

    bool complete() const { return m_ended && !m_inTag; }
    long long rows() const { return m_rows; }
    long long fields() const { return m_fields; }
    unsigned long long bytes() const { return m_bytes; }

private:
    // A '<' ends a text and starts a tag, a '>' ends the tag (texts carry '<' and '>' as entities);
    // an '&' in a text says it has entities to decode.
    void markAt(const char *at)
    {
        if (*at == '&') {
            m_hasEntity = m_hasEntity || !m_inTag;
            return;
        }
        const std::string_view span(m_spanStart, std::size_t(at - m_spanStart));
        if (!m_inTag && *at == '<') {
            if (m_inField)
                m_value = m_text.empty() ? span : std::string_view(m_text.append(span));
            m_inTag = true;
            m_spanStart = at + 1;
        } else if (m_inTag && *at == '>') {
            m_inTag = false;
            endTag(m_tag.empty() ? span : std::string_view(m_tag.append(span)));
            m_tag.clear();
            m_spanStart = at + 1;
        }
    }

    void endTag(std::string_view tag)
    {
        if (tag.empty() || tag[0] == '?')
            return;
        if (tag[0] == '/') {
            if (m_inField)
                takeField(m_value);
            else if (tag == "/row")
                ++m_rows;
            else if (tag == "/result")
                m_ended = true;
            m_inField = false;
        } else if (tag.back() == '/') { // <TAG/>: an empty field
            takeField({});
        } else {
            m_inField = true;
            m_value = {};
        }
        m_text.clear();
        m_hasEntity = false;
    }

    void takeField(std::string_view text)
    {
        ++m_fields;
        if (!m_hasEntity) {
            m_bytes += text.size();
            return;
        }
        static const std::pair<std::string_view, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        m_decoded.clear();
        for (std::size_t at = 0; at < text.size();) {
            bool replaced = false;
            if (text[at] == '&') {
                for (const auto &[entity, c] : entities) {
                    if (text.substr(at, entity.size()) == entity) {
                        m_decoded += c;
                        at += entity.size();
                        replaced = true;
                        break;
                    }
                }
            }
            if (!replaced)
                m_decoded += text[at++];
        }
        m_bytes += m_decoded.size();
    }

    bool m_inTag = false, m_inField = false, m_ended = false, m_hasEntity = false;
    long long m_rows = 0, m_fields = 0;
    unsigned long long m_bytes = 0;
    std::string m_tag, m_text, m_decoded; // a tag or text cut by the end of a piece, a decoded text
    std::string_view m_value;
    const char *m_spanStart = nullptr;
};

// The service's side of a workload whose answers are read field by field (the whole church): the
// body is taken in as it arrives and never held whole, as the raw side reads row by row.
Figures serviceFieldByField(int port, const QString &certificate, const QString &token, const Workload &w, int clients,
                            double seconds)
{
    return load(clients, seconds, [&](int) {
        auto client = serviceClient(port, certificate);
        const httplib::Headers headers = {{"Authorization", "Bearer " + token.toStdString()}};
        auto reader = std::make_shared<FieldReader>();
        return [client, headers, reader, &w](int i) {
            const std::string target = w.target(i);
            reader->start();
            const auto result = client->Get(
                target, headers, [](const httplib::Response &r) { return r.status == 200; },
                [&](const char *data, std::size_t size) {
                    reader->feed(data, size);
                    return true;
                });
            return result && reader->complete() && reader->rows() > 0;
        };
    });
}

QStringList column(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    QStringList out;
    if (q.exec(sql))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 3.0;
    orvela::testing::TestDatabase db(QStringLiteral("service_load_bench"), {"schema.sql", "common.sql", "demo.sql"});
    if (!db.ready()) {
        std::fprintf(stderr, "service_load_bench: %s\n", qPrintable(db.unavailableReason()));
        return 1;
    }
    QElapsedTimer setup;
    setup.start();
    if (!orvela::service::bench::addMembers(db.connection(), kChurch, kMembers, kFirstMember))
        return 1;
    std::fprintf(stderr, "service_load_bench: %d members added in %lld ms\n", kMembers, setup.elapsed());
    // 256 clients on each side at once, beside the service's own connections.
    QSqlQuery(db.connection()).exec(QStringLiteral("SET GLOBAL max_connections = 1000"));

    // The service as its own process, so its memory is its own.
    // Another build of the service can be measured against the same baseline (ORVELA_BENCH_SERVICE=path).
    const QString program = qEnvironmentVariable("ORVELA_BENCH_SERVICE", QStringLiteral(ORVELA_SERVICE_PROGRAM));
    orvela::service::bench::ServiceProcess serviceProcess(program, db.serviceSettings(), kServiceThreads);
    QString failure;
    if (!serviceProcess.start(&failure)) {
        std::fprintf(stderr, "service_load_bench: %s\n", qPrintable(failure));
        return 1;
    }
    const orvela::DatabaseSettings database = db.serviceSettings();
    const int port = serviceProcess.port();
    const QString certificate = serviceProcess.certificateFile();
    httplib::SSLClient login("127.0.0.1", port);
    login.set_ca_cert_path(certificate.toStdString().c_str());
    login.enable_server_certificate_verification(true);
    QString token;
    for (int attempt = 0; attempt < 50 && token.isEmpty(); ++attempt) {
        QThread::msleep(100);
        if (const auto r = login.Get("/orvelacloudus/loginRfull.php?id1=demo1&passwd1=orvela7351")) {
            const auto body = QString::fromStdString(r->body);
            const qsizetype from = body.indexOf(QLatin1String("<token>")), to = body.indexOf(QLatin1String("</token>"));
            if (from >= 0 && to > from)
                token = body.mid(from + 7, to - from - 7);
        }
    }
    if (token.isEmpty()) {
        std::fprintf(stderr, "service_load_bench: demo1 could not sign in\n");
        return 1;
    }

    const QString nameSelect = QStringLiteral(
        "SELECT p.NAME, p.KYOGU, p.GUYUK, p.HOME_TEL, p.HAND_PHONE, p.EMAIL, p.REGISTDAY, p.BIRTHDAY, p.SEX, "
        "p.SINGUB, p.JIKBUN, p.PART_CODE, p.JOB, p.OFFICE_TEL, p.OFFICE_NAME, p.ADDRESS, p.PER_NUM, p.STATE, "
        "p.FAMILY_CODE, p.faceimagepath, p.FAMILYIMAGEPATH, p.Leader, p.major, p.lunar_sun, p.wedding, p.post_num, "
        "p.relation, p.leader_tel, p.youa_day, p.baptday, p.school, p.youa_man, p.lastschool, p.church, p.carnum, "
        "p.prechurch, p.etc, p.lon, p.lat, p.IsKyoguLeader, p.IsGuyukLeader, p.Marday, p.Studay FROM Person p "
        "WHERE p.churchcode = ? AND p.NAME LIKE CONCAT(?, '%') ESCAPE '\\\\' ORDER BY p.NAME, p.PER_NUM");
    const QString numberSelect = QStringLiteral(
        "SELECT p.NAME, p.KYOGU, p.GUYUK, p.HOME_TEL, p.HAND_PHONE, p.EMAIL, p.REGISTDAY, p.BIRTHDAY, p.SEX, "
        "p.SINGUB, p.JIKBUN, p.PART_CODE, p.JOB, p.OFFICE_TEL, p.OFFICE_NAME, p.ADDRESS, p.PER_NUM, p.STATE, "
        "p.FAMILY_CODE, p.faceimagepath, p.FAMILYIMAGEPATH, p.RecID, p.support_part, p.Leader, p.major, "
        "p.lunar_sun, p.wedding, p.post_num, p.relation, p.leader_tel, p.appointday, p.youa_day, p.baptday, "
        "p.school, p.youa_man, p.lastschool, p.church, p.carnum, p.prechurch, p.etc, p.lon, p.lat, "
        "p.IsKyoguLeader, p.IsGuyukLeader, p.Marday, p.Studay FROM Person p WHERE p.churchcode = ? AND p.PER_NUM = ?");
    QSqlDatabase admin = db.connection();
    const QStringList names = column(admin, QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' "
                                                           "AND PER_NUM >= 100000 ORDER BY RAND(7351) LIMIT 2000"));
    QStringList prefixes;
    for (const QString &name : names)
        prefixes << name.left(2);
    QStringList numbers;
    std::mt19937 random(7351);
    for (int i = 0; i < 2000; ++i)
        numbers << QString::number(kFirstMember + int(random() % kMembers));
    const std::vector<Workload> workloads = {
        {"SearchPersonName (full name)", QStringLiteral("SearchPersonName.php"), nameSelect, names},
        {"SearchPersonName (2-letter prefix)", QStringLiteral("SearchPersonName.php"), nameSelect, prefixes},
        {"SearchPersonNumber", QStringLiteral("SearchPersonNumber.php"), numberSelect, numbers},
        // Every member of the church in one answer (an empty name): the largest read the service makes.
        {"SearchPersonName (whole church)",
         QStringLiteral("SearchPersonName.php"),
         nameSelect,
         {QString()},
         {1, 16},
         true},
    };

    // The least front, on the service's threads, with the same two statements.
    orvela::service::bench::ServiceProcess leastFront(QStringLiteral(ORVELA_LEAST_FRONT_PROGRAM), db.serviceSettings(),
                                                      kServiceThreads);
    leastFront.setArguments({QStringLiteral("personcode=") + numberSelect, QStringLiteral("personname=") + nameSelect});
    if (!leastFront.start(&failure))
        std::fprintf(stderr, "service_load_bench: the least front is left out: %s\n", qPrintable(failure));

    std::printf("| script | clients | service req/s | MariaDB req/s | ratio (median of %d, range) | least HTTPS front "
                "ratio | service p50/p95/p99 ms | MariaDB p50/p95/p99 ms | service worst ms | clients unanswered (>%d "
                "s) | clients waiting >1 s | service peak RSS so far MB |\n",
                kRounds, kNoAnswerSeconds);
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // A second argument measures only the workloads whose name contains it ("prefix", "Number").
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // A third measures only these numbers of clients ("16", "1,16").
    QList<int> onlyClients;
    if (argc > 3)
        for (const QString &count : QString::fromLocal8Bit(argv[3]).split(QLatin1Char(',')))
            onlyClients << count.toInt();
    for (const Workload &w : workloads) {
        if (!QString::fromLatin1(w.name).contains(only))
            continue;
        for (int clients : w.clientCounts) {
            if (!onlyClients.isEmpty() && !onlyClients.contains(clients))
                continue;
            // The two sides take turns, so a change in the machine's load falls on both; each
            // round's ratio compares neighbours, and the median round is the one reported.
            struct Round {
                Figures raw, svc, least;
                double ratio = 0, leastRatio = 0;
            };
            std::vector<Round> rounds;
            std::vector<double> leastRatios;
            // The least front answers a whole church only from memory, which is not what it stands for.
            const bool withLeast = !w.readsEveryField && leastFront.running();
            for (int r = 0; r < kRounds; ++r) {
                Round round;
                round.raw = direct(database, w, clients, seconds);
                round.svc = w.readsEveryField ? serviceFieldByField(port, certificate, token, w, clients, seconds)
                                              : service(port, certificate, token, w, clients, seconds);
                round.ratio = round.raw.perSecond > 0 ? round.svc.perSecond / round.raw.perSecond : 0.0;
                if (withLeast) {
                    round.least = service(leastFront.port(), leastFront.certificateFile(), token, w, clients, seconds);
                    round.leastRatio = round.raw.perSecond > 0 ? round.least.perSecond / round.raw.perSecond : 0.0;
                    leastRatios.push_back(round.leastRatio);
                }
                rounds.push_back(round);
            }
            std::sort(rounds.begin(), rounds.end(), [](const Round &a, const Round &b) { return a.ratio < b.ratio; });
            std::sort(leastRatios.begin(), leastRatios.end());
            const Round &median = rounds[rounds.size() / 2];
            const Figures &svc = median.svc, &raw = median.raw;
            char least[96] = "—";
            if (withLeast)
                std::snprintf(least, sizeof least, "%.2f (%.2f–%.2f)", leastRatios[leastRatios.size() / 2],
                              leastRatios.front(), leastRatios.back());
            std::printf("| %s | %d | %.0f | %.0f | %.2f (%.2f–%.2f) | %s | %.2f / %.2f / %.2f | %.2f / %.2f / %.2f | "
                        "%.0f | %d | %d | %lld |\n",
                        w.name, clients, svc.perSecond, raw.perSecond, median.ratio, rounds.front().ratio,
                        rounds.back().ratio, least, svc.p50, svc.p95, svc.p99, raw.p50, raw.p95, raw.p99, svc.worst,
                        svc.unanswered, svc.slowClients,
                        orvela::service::bench::statusKilobytes(serviceProcess.processId(), "VmHWM:") / 1024);
            std::fflush(stdout);
        }
    }
    std::printf("\nservice peak RSS: %lld MB (after the runs: %lld MB)\n",
                orvela::service::bench::statusKilobytes(serviceProcess.processId(), "VmHWM:") / 1024,
                orvela::service::bench::statusKilobytes(serviceProcess.processId(), "VmRSS:") / 1024);
    return 0;
}
