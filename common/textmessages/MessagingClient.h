#pragma once

#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QEventLoop;

namespace orvela
{
class InstallationSettings;
}

namespace orvela::messaging
{

// Where the messaging service is and how long one request may take (section [sms] of the
// installation settings: url, ca, timeout_seconds).
struct MessagingEndpoint {
    QUrl baseUrl;   // e.g. https://api.twilio.com
    QString caFile; // extra certificate authority to trust (a local service); empty: the system's
    int timeoutMs = 30000;

    static MessagingEndpoint from(const InstallationSettings &settings);
};

// The account's credentials go out with every text, so the provider must be reached over HTTPS; a
// plain-HTTP address is allowed only on this machine (a local stand-in). The Korean text to show
// when the address is refused; empty when it is fine.
QString providerAddressProblem(const QUrl &baseUrl);

// What became of one request.
struct SendResult {
    bool accepted = false; // a 2xx answer carrying a message id
    int httpStatus = 0;    // 0 when no answer came
    QString messageSid;
    QString reason; // why it was not accepted, for the log and the user
};

// The client of the messaging REST shape: one POST of the form fields To, From and Body to
// {base}/2010-04-01/Accounts/{sid}/Messages.json with Basic credentials sid:token. The call waits
// in a local event loop, so the window keeps painting; cancel() ends the waiting request.
// The token is used for the credentials only and never appears in a result or a message.
class MessagingClient
{
public:
    MessagingClient(MessagingEndpoint endpoint, QString sid, QString token, QString from);
    ~MessagingClient();
    MessagingClient(const MessagingClient &) = delete;
    MessagingClient &operator=(const MessagingClient &) = delete;

    SendResult SendSMS(const QString &to, const QString &body);
    void cancel();

    const QString &from() const { return m_from; }
    const QString &sid() const { return m_sid; }

private:
    QUrl messagesUrl() const;

    MessagingEndpoint m_endpoint;
    QString m_sid;
    QString m_token;
    QString m_from;
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_current = nullptr;
    bool m_cancelled = false;
};

} // namespace orvela::messaging
