// The stand-in and the client against each other: what reaches the wire and how answers read.
#include "MessagingClient.h"
#include "SmsStandin.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

using namespace orvela::messaging;

namespace
{

class StandinClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        standin.addAccount("ACtest", "secret-token");
        ASSERT_NE(standin.start(), 0);
        endpoint.baseUrl = QUrl(standin.baseUrl());
    }
    SmsStandin standin;
    MessagingEndpoint endpoint;
};

} // namespace

TEST_F(StandinClient, AcceptedRequestCarriesTheFormFieldsAndGivesTheMessageId)
{
    MessagingClient client(endpoint, "ACtest", "secret-token", "+12135550100");
    // The text holds what form encoding must escape: a bare "&" would end the field early, and a
    // bare "%" would start an escape sequence. Korean letters and the newline have to survive as
    // well.
    const SendResult result = client.SendSMS("+12133734253", "예배 안내 & 공지 100%\n회신번호: 213");
    EXPECT_TRUE(result.accepted) << result.reason.toStdString();
    EXPECT_EQ(result.httpStatus, 201);
    const QList<ReceivedMessage> received = standin.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].accountSid, QString("ACtest"));
    EXPECT_EQ(received[0].to, QString("+12133734253"));
    EXPECT_EQ(received[0].from, QString("+12135550100"));
    EXPECT_EQ(received[0].body, QString("예배 안내 & 공지 100%\n회신번호: 213"));
    EXPECT_EQ(result.messageSid, received[0].messageSid);
}

TEST_F(StandinClient, WrongTokenIsRefusedAndTheReasonHoldsNoSecret)
{
    MessagingClient client(endpoint, "ACtest", "wrong-token", "+12135550100");
    const SendResult result = client.SendSMS("+12133734253", "x");
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.httpStatus, 401);
    // The reason is text that may be shown or logged, so the token must not be repeated in it.
    EXPECT_FALSE(result.reason.contains("wrong-token"));
}

TEST_F(StandinClient, FaultsOnCommandAreNotAccepted)
{
    const struct {
        StandinFault fault;
        int status;
        // -1: a dropped connection, whatever status line came before the break
    } cases[] = {{{400}, 400}, {{401}, 401}, {{429}, 429}, {{500}, 500}, {{503}, 503}, {{0, 0, true}, -1}};
    // One client goes through all the faults and the final send, so a refusal or a broken
    // connection must not spoil it for later messages.
    MessagingClient client(endpoint, "ACtest", "secret-token", "+12135550100");
    for (const auto &c : cases) {
        // Each fault is queued just before the one request that should meet it.
        standin.pushFault(c.fault);
        const SendResult result = client.SendSMS("+12133734253", "x");
        EXPECT_FALSE(result.accepted) << c.status;
        // A dropped connection has no dependable status, so for it only the refusal and a
        // non-empty reason are checked.
        if (c.status >= 0)
            EXPECT_EQ(result.httpStatus, c.status);
        EXPECT_FALSE(result.reason.isEmpty()) << c.status;
    }
    // Succeeds only if the six sends above left no fault in the queue.
    EXPECT_TRUE(client.SendSMS("+12133734253", "x").accepted) << "faults last only as long as commanded";
}

TEST_F(StandinClient, MissingBodyIsRefusedWith400)
{
    MessagingClient client(endpoint, "ACtest", "secret-token", "+12135550100");
    const SendResult result = client.SendSMS("+12133734253", "");
    EXPECT_EQ(result.httpStatus, 400);
    EXPECT_FALSE(result.accepted);
}
