// The service across a database restart: every worker connection dies, sessions are no longer
// remembered, and signed-in requests must still be answered as before, not signed out; a request
// whose connection is lost is run again only when nothing of it can have been stored.
#include "ScriptHelpers.h"
#include "ServiceTestSupport.h"

#include <QDir>
#include <QFile>
#include <httplib.h>

using namespace orvela::service;
using namespace orvela::service::testing;

namespace
{

class DatabaseRestartTest : public ServiceSuite<DatabaseRestartTest>
{
public:
    static constexpr const char *kDatabase = "service_database_restart";

protected:
    // An instance on the suite's settings that checks every token in the table, as any instance
    // does once its memory of a session has run out.
    static std::unique_ptr<ServiceServer> uncachedInstance(int threads)
    {
        ServiceSettings settings = fixture->server().settings();
        settings.port = 0;
        settings.threads = threads;
        settings.sessions.cached = std::chrono::seconds(0);
        auto server = std::make_unique<ServiceServer>(settings, allScripts());
        QString error;
        EXPECT_TRUE(server->start(&error)) << error.toStdString();
        return server;
    }

    // Each request on a connection of its own, as the desktop clients send them.
    static Reply getFrom(const ServiceServer &server, const QString &target, const QString &token)
    {
        httplib::SSLClient client("127.0.0.1", server.port());
        client.set_ca_cert_path(fixture->certificateFile().toStdString().c_str());
        client.enable_server_certificate_verification(true);
        const auto result = client.Get(encodeWholeAddress(target).toStdString(),
                                       httplib::Headers{{"Authorization", "Bearer " + token.toStdString()}});
        Reply r;
        if (result) {
            r.status = result->status;
            r.bytes = QByteArray::fromStdString(result->body);
            r.body = QString::fromUtf8(r.bytes);
        }
        return r;
    }

    // What a restart of MariaDB does to the service: every connection of its account to this
    // suite's database is gone. Returns how many were ended.
    static int endServiceConnections()
    {
        const orvela::DatabaseSettings service = fixture->database().serviceSettings();
        QSqlQuery ids = adminQuery("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = ? AND DB = ?",
                                   {service.user, fixture->database().name()});
        int ended = 0;
        while (ids.next()) {
            QSqlQuery kill(fixture->database().connection());
            if (kill.exec(QStringLiteral("KILL CONNECTION %1").arg(ids.value(0).toLongLong())))
                ++ended;
        }
        return ended;
    }
};

TEST_F(DatabaseRestartTest, SignedInReadsAndPhotosAreServedAfterTheWorkersLoseTheirConnections)
{
    constexpr int kThreads = 3;
    const auto server = uncachedInstance(kThreads);
    const QString token = tokenOf("demo1");
    ASSERT_FALSE(token.isEmpty());
    const QString number = scalar("SELECT MIN(PER_NUM) FROM Person WHERE churchcode = 'demo_7351'").toString();
    const QString photoName = "demo_7351_face" + number + ".jpg";
    const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(3000, 'r');
    const QString folder = server->settings().photoRoot + "/demo_7351";
    QDir().mkpath(folder);
    QFile file(folder + "/" + photoName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo);
    file.close();

    const QString read = "/orvelacloudus/SearchPersonNumber.php?churchcode=demo_7351&personcode=" + number;
    const QString photoPath = "/orvelacloudus/person/demo_7351/" + photoName;
    const Reply before = getFrom(*server, read, token);
    ASSERT_EQ(before.status, 200);
    ASSERT_EQ(rowTexts(before.body).size(), 1);
    // Every worker holds a connection before the restart (requests are dealt to the threads in turn).
    for (int i = 0; i < 2 * kThreads; ++i)
        ASSERT_EQ(getFrom(*server, read, token).status, 200);
    ASSERT_GE(endServiceConnections(), kThreads);

    // Each worker meets its dead connection on a session look-up, for a script and for a photo.
    for (int i = 0; i < 2 * kThreads; ++i) {
        const bool photoRequest = i % 2 == 1;
        const Reply r = getFrom(*server, photoRequest ? photoPath : read, token);
        EXPECT_EQ(r.status, 200) << (photoRequest ? "photo " : "read ") << i << ": " << r.body.left(100).toStdString();
        if (photoRequest)
            EXPECT_EQ(r.bytes, photo) << i;
        else
            EXPECT_EQ(r.body, before.body) << i;
    }
}

TEST_F(DatabaseRestartTest, ARequestIsRunAgainAfterALostConnectionOnlyWhenNothingOfItWasStored)
{
    struct Case {
        const char *what;
        bool writeBeforeLoss;
        bool readAfterLoss; // else the write is the first statement on the lost connection
        bool inTransaction;
        const char *answer;
    };
    const std::vector<Case> cases = {
        {"write committed before the loss", true, true, false, "ERROR DB"},
        {"write in a transaction never committed", true, true, true, "OK"},
        {"loss found by a read before any write", false, true, false, "OK"},
        {"loss found by a read before any write in a transaction", false, true, true, "OK"},
        {"loss found by the write itself", false, false, false, "OK"},
    };
    for (const Case &c : cases) {
        int attempts = 0;
        ScriptRegistry scripts;
        // Stores one log row and loses its connection on the first run, at the case's point.
        scripts.add({QStringLiteral("lose.php"), Access::Public, [&](ScriptContext &ctx) {
                         ++attempts;
                         std::optional<SqlTransaction> transaction;
                         if (c.inTransaction)
                             transaction.emplace(ctx.db);
                         const auto store = [&] {
                             runQuery(ctx.db,
                                      QStringLiteral("INSERT INTO Log (churchcode, logwork, logdetail)"
                                                     " VALUES ('demo_7351', 'lost-connection', ?)"),
                                      {QString::fromUtf8(c.what)});
                         };
                         if (c.writeBeforeLoss)
                             store();
                         if (attempts == 1) {
                             QSqlQuery id = runQuery(ctx.db, QStringLiteral("SELECT CONNECTION_ID()"), {});
                             id.next();
                             exec(QStringLiteral("KILL CONNECTION %1").arg(id.value(0).toLongLong()));
                         }
                         if (c.readAfterLoss)
                             runQuery(ctx.db, QStringLiteral("SELECT COUNT(*) FROM Log WHERE churchcode = 'demo_7351'"),
                                      {});
                         if (!c.writeBeforeLoss)
                             store();
                         if (transaction)
                             transaction->commit();
                         return textAnswer(QStringLiteral("OK"));
                     }});
        ServiceServer server(fixture->server().settings(), std::move(scripts));
        ScriptRequest request;
        request.script = QStringLiteral("lose.php");
        const Answer answer = server.dispatch(request);
        EXPECT_EQ(answer.body, c.answer) << c.what;
        EXPECT_EQ(adminCount("SELECT COUNT(*) FROM Log WHERE logwork = 'lost-connection' AND logdetail = ?",
                             {QString::fromUtf8(c.what)}),
                  1)
            << c.what;
    }
}

} // namespace
