// Send runs against the real database and the stand-in: what is charged, logged and sent.
#include "MessageRun.h"
#include "MessagingFixture.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>

using namespace orvela::messaging;
using namespace orvela::messaging::testing;

namespace
{

const SendPanelValues kPanel{QStringLiteral("이번 주일은 야외예배입니다."), QStringLiteral("213-555-0110"),
                             QStringLiteral("새빛한인장로교회")};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MessageRunTest : public MessagingTest
{
};

} // namespace

TEST_F(MessageRunTest, ThreeRecipientsGiveThreeRequestsThreeChargesAndThreeLogRows)
{
    auto dm = openDataModule();
    auto client = demoClient();
    MessageRun run(*dm, *client, kChurch);
    // Four entries, but 555-0101 has only seven digits: it is passed over and counted neither as
    // sent nor as failed.
    const QList<Recipient> recipients{{"김성호", "213-373-4253", {}},
                                      {"짧은번호", "555-0101", {}}, // does not count: not sent
                                      {"박정훈", "(213) 555.0108", {}},
                                      {"이영희", "818 555 0128", {}}};
    const RunCounts counts = run.sendAll(recipients, kPanel);
    EXPECT_EQ(counts.sent, 3);
    EXPECT_EQ(counts.failed, 0);

    const QList<ReceivedMessage> received = standin().accepted();
    ASSERT_EQ(received.size(), 3);
    const QStringList expectedTo{"+12133734253", "+12135550108", "+18185550128"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(received[i].to, expectedTo[i]);
        // The text goes out from the account's number; the number typed in the panel appears only
        // in the reply line added to the body.
        EXPECT_EQ(received[i].from, kDemoNumber);
        EXPECT_EQ(received[i].body, QString("이번 주일은 야외예배입니다.\n회신번호: 213-555-0110\n"));
    }
    EXPECT_EQ(balance(), 497);
    EXPECT_EQ(logRows("sent"), 3);

    QSqlQuery q(database().connection());
    ASSERT_TRUE(q.exec("SELECT name, hand_phone, sender, sender_phone, message FROM smslog ORDER BY id LIMIT 1") &&
                q.next());
    EXPECT_EQ(q.value(0).toString(), QString("김성호"));
    EXPECT_EQ(q.value(1).toString(), QString("213-373-4253")) << "the log keeps the number as typed";
    EXPECT_EQ(q.value(2).toString(), kPanel.senderName);
    EXPECT_EQ(q.value(3).toString(), kPanel.senderNumber);
    // The log holds the text as it was sent, with the reply line, not as it was typed.
    EXPECT_EQ(q.value(4).toString(), received[0].body);
}

TEST_F(MessageRunTest, RefusedOrFailedSendsAreLoggedAsFailedAndNotCharged)
{
    // The last fault brings no status to look for. Its empty part is found in any string, which is
    // why the reason is also checked for not being empty.
    const struct {
        StandinFault fault;
        const char *reasonPart;
    } cases[] = {{{400}, "400"}, {{401}, "401"}, {{429}, "429"}, {{500}, "500"}, {{0, 0, true}, ""}};
    auto dm = openDataModule();
    auto client = demoClient();
    MessageRun run(*dm, *client, kChurch);
    int expectedFailed = 0;
    for (const auto &c : cases) {
        standin().pushFault(c.fault);
        QString reason;
        EXPECT_EQ(run.SendOneMessage({"", "213-373-4253", {}}, kPanel, &reason), SendOutcome::Failed);
        EXPECT_TRUE(reason.contains(c.reasonPart)) << reason.toStdString();
        EXPECT_FALSE(reason.isEmpty());
        ++expectedFailed;
        EXPECT_EQ(balance(), 500) << "a message that did not go is never charged";
        EXPECT_EQ(logRows("failed"), expectedFailed);
        EXPECT_EQ(logRows("sent"), 0);
    }
    QSqlQuery q(database().connection());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM smslog WHERE status = 'failed' AND reason IS NULL") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "every failure keeps its reason";

    // The fault hits the first of two recipients: a failed text must not end the run, and only the
    // second one is charged.
    const RunCounts counts = [&] {
        standin().pushFault({400});
        return run.sendAll({{"a", "213-555-0001", {}}, {"b", "213-555-0002", {}}}, kPanel);
    }();
    EXPECT_EQ(counts.sent, 1);
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(balance(), 499);
}

TEST_F(MessageRunTest, RunStopsWhenTheBalanceReachesZero)
{
    // Two units for three recipients: the third finds nothing to reserve, so the run ends before a
    // request is made.
    setBalance(2);
    auto dm = openDataModule();
    auto client = demoClient();
    MessageRun run(*dm, *client, kChurch);
    const RunCounts counts =
        run.sendAll({{"a", "213-555-0001", {}}, {"b", "213-555-0002", {}}, {"c", "213-555-0003", {}}}, kPanel);
    EXPECT_EQ(counts.sent, 2);
    EXPECT_TRUE(counts.outOfBalance);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(standin().received().size(), 2) << "nothing is sent without a unit to charge";
}

TEST_F(MessageRunTest, TwoSendersAgainstABalanceOfFiveSendFiveInAll)
{
    setBalance(5);
    const auto settings = database().desktopSettings();
    const MessagingEndpoint target = endpoint();
    // Both threads add to these counters, so they are atomic.
    std::atomic<int> sent{0};
    std::atomic<int> outOfBalance{0};
    auto sender = [&](const QString &prefix) {
        // prefix is copied because it is gone when this function returns, while the thread starts
        // later. The rest is taken by reference and lives until both threads have been waited for.
        return QThread::create([&, prefix] {
            TDM dm;
            dm.open(settings);
            MessagingClient client(target, kDemoSid, kDemoToken, kDemoNumber);
            MessageRun run(dm, client, kChurch);
            QList<Recipient> recipients;
            // The prefix keeps the numbers of the two senders apart: sender 1 starts at
            // 213-555-1000, sender 2 at 213-555-2000.
            for (int i = 0; i < 4; ++i)
                recipients.append({prefix + QString::number(i),
                                   QStringLiteral("213-555-%1%2").arg(prefix).arg(i, 3, 10, QChar('0')),
                                   {}});
            const RunCounts counts = run.sendAll(recipients, kPanel);
            sent += counts.sent;
            outOfBalance += counts.outOfBalance ? 1 : 0;
        });
    };
    std::unique_ptr<QThread> first(sender("1"));
    std::unique_ptr<QThread> second(sender("2"));
    first->start();
    second->start();
    first->wait();
    second->wait();

    EXPECT_EQ(sent.load(), 5);
    // Eight texts want five units. At a split of 4 and 1 only one sender has to run dry, at 3 and
    // 2 both do, so the exact count is left open.
    EXPECT_GE(outOfBalance.load(), 1);
    EXPECT_EQ(standin().accepted().size(), 5);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(logRows("sent"), 5);
}

// The charge is reserved and settled in short transactions of its own: a slow provider keeps no
// row locked, so another sender of the church charges and sends meanwhile.
TEST_F(MessageRunTest, SlowProviderDoesNotHoldBackAnotherSenderOfTheChurch)
{
    const auto settings = database().desktopSettings();
    const MessagingEndpoint target = endpoint();
    // The answer is held back for four seconds, long enough for the other sender to finish in
    // between.
    standin().pushFault({0, 4000});
    std::atomic<int> outcome{-1};
    std::unique_ptr<QThread> slow(QThread::create([&] {
        TDM dm;
        dm.open(settings);
        MessagingClient client(target, kDemoSid, kDemoToken, kDemoNumber);
        MessageRun run(dm, client, kChurch);
        outcome = int(run.SendOneMessage({"느린", "213-555-0301", {}}, kPanel));
    }));
    slow->start();
    // Waits up to two seconds for the reservation, since nobody knows when the thread gets going.
    for (int i = 0; i < 200 && logRows("pending") == 0; ++i)
        QThread::msleep(10);
    ASSERT_EQ(logRows("pending"), 1) << "the slow text is reserved and on its way";
    QThread::msleep(300); // the provider is now holding the request

    auto other = openDataModule();
    // With a wait of one second a locked row fails at once. The server's usual fifty seconds would
    // outlast the slow answer and let the test pass in spite of a lock.
    QSqlQuery(other->connection()).exec("SET SESSION innodb_lock_wait_timeout = 1");
    SmsLogRow row;
    row.name = QStringLiteral("다른 발신자");
    row.handPhone = QStringLiteral("213-555-0302");
    const auto reservation = other->reserveCharge(kChurch, row); // threw "lock wait timeout" while locked
    ASSERT_TRUE(reservation.has_value());
    other->confirmCharge(*reservation);
    // Proves that the second charge went through while the first text was still waiting for its
    // answer.
    EXPECT_FALSE(slow->isFinished());

    slow->wait();
    EXPECT_EQ(outcome.load(), int(SendOutcome::Sent));
    EXPECT_EQ(balance(), 498);
    EXPECT_EQ(logRows("sent"), 2);
    EXPECT_EQ(logRows("pending"), 0);
}

// A sender that dies after reserving leaves a pending row whose connection is gone: the next start
// gives the unit back; a reservation of a sender still waiting for its answer is left alone.
TEST_F(MessageRunTest, ReservationOfADeadSenderIsRefundedAtTheNextStart)
{
    setBalance(3);
    SmsLogRow row;
    row.name = QStringLiteral("중단");
    row.handPhone = QStringLiteral("213-555-0401");
    auto dying = openDataModule();
    ASSERT_TRUE(dying->reserveCharge(kChurch, row).has_value());
    // The two reservations need separate connections, because only the end of its connection marks
    // one as abandoned.
    auto waiting = openDataModule();
    const auto stillWaiting = waiting->reserveCharge(kChurch, row);
    ASSERT_TRUE(stillWaiting.has_value());
    EXPECT_EQ(balance(), 1);
    dying.reset(); // its connection ends as it does when the process is killed

    auto next = openDataModule();
    // The call in the condition does the settling; the loop repeats it for up to two seconds until
    // it reports a settled row.
    for (int i = 0; i < 100 && next->settleAbandonedCharges(kChurch) == 0; ++i)
        QThread::msleep(20); // the server notices the closed connection within moments
    // Three units less two reservations left 1; only the dead sender's unit comes back, so 2.
    EXPECT_EQ(balance(), 2);
    EXPECT_EQ(logRows("failed"), 1);
    EXPECT_EQ(logRows("pending"), 1);
    EXPECT_EQ(next->settleAbandonedCharges(kChurch), 0) << "settled once";

    waiting->refundCharge(*stillWaiting, QStringLiteral("400"));
    waiting->refundCharge(*stillWaiting, QStringLiteral("400")); // a second refund gives nothing
    EXPECT_EQ(balance(), 3);
    EXPECT_EQ(logRows("pending"), 0);
}

// The credentials go out with every text: only HTTPS, or plain HTTP to this machine.
TEST_F(MessageRunTest, ProviderAddressMustBeHttpsUnlessOnThisMachine)
{
    // Being on a private network is not enough for plain HTTP, and an address without a scheme is
    // refused as well.
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://api.twilio.com", true}, {"http://127.0.0.1:8080", true},  {"http://localhost:9000", true},
        {"http://[::1]:9000", true},      {"http://api.twilio.com", false}, {"http://10.0.0.5", false},
        {"ftp://api.twilio.com", false},  {"api.twilio.com", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(providerAddressProblem(QUrl(c.url)).isEmpty(), c.allowed) << c.url;

    MessagingEndpoint plain;
    plain.baseUrl = QUrl(QStringLiteral("http://203.0.113.7:%1").arg(QUrl(standin().baseUrl()).port()));
    MessagingClient client(plain, kDemoSid, kDemoToken, kDemoNumber);
    auto dm = openDataModule();
    MessageRun run(*dm, client, kChurch);
    QString reason;
    // The client can be built with such an address; the refusal comes at the send, as a failure
    // that gives its reason and costs nothing.
    EXPECT_EQ(run.SendOneMessage({"", "213-373-4253", {}}, kPanel, &reason), SendOutcome::Failed);
    EXPECT_TRUE(reason.contains("HTTPS")) << reason.toStdString();
    EXPECT_EQ(balance(), 500);
}
