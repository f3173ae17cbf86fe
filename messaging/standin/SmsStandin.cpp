/*
 * Answers message requests over local HTTP and keeps a record of each one, so a client can be
 * tried against chosen successes and failures. start() binds the port and runs the server on a
 * thread of its own; a request is parsed, may use up a queued fault, and otherwise goes through
 * the account and field checks. Faults can be queued and records read or cleared both from code
 * and over HTTP. Both ways use the same lists under one mutex, and record() takes that mutex
 * itself, so it must not be called with the lock held.
 */
#include "SmsStandin.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <httplib.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace orvela::messaging
{

namespace
{

// Splits before decoding, so an encoded '&' or '=' stays inside its value. A plus sign becomes a
// space before the percent decoding, so "%2B82+10" gives "+82 10". When a key is repeated the last
// value wins.
QMap<QString, QString> parseForm(const std::string &body)
{
    QMap<QString, QString> fields;
    const QByteArray bytes = QByteArray::fromStdString(body);
    for (QByteArray pair : bytes.split('&')) {
        if (pair.isEmpty())
            continue;
        pair.replace('+', ' ');
        const int eq = pair.indexOf('=');
        // A pair without '=' is kept as a key with an empty value.
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

// user and password of a Basic Authorization header; false when there is none.
bool basicCredentials(const httplib::Request &req, QString &user, QString &password)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Basic ";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return false;
    const QString decoded =
        QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(header.substr(prefix.size()))));
    // Only the first colon separates the two, so the password may itself contain colons.
    const int colon = decoded.indexOf(u':');
    if (colon < 0)
        return false;
    user = decoded.left(colon);
    password = decoded.mid(colon + 1);
    return true;
}

void answerJson(httplib::Response &res, int status, const QJsonObject &body)
{
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

QJsonObject errorBody(int status, const QString &message)
{
    // The code is derived from the status: 401 gives 20401.
    return QJsonObject{{"code", 20000 + status}, {"message", message}, {"status", status}};
}

} // namespace

struct SmsStandin::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards accounts, faults and received, which the server's threads and the owner's calls both
    // use.
    mutable std::mutex mutex;
    QMap<QString, QString> accounts;
    std::deque<StandinFault> faults;
    QList<ReceivedMessage> received;

    // Returns a copy of the front fault and counts it down. With times 2 the first call leaves 1,
    // the second reaches 0 and removes it. Even a count of 0 or less is handed out once.
    std::optional<StandinFault> takeFault()
    {
        std::lock_guard lock(mutex);
        if (faults.empty())
            return std::nullopt;
        StandinFault fault = faults.front();
        if (--faults.front().times <= 0)
            faults.pop_front();
        return fault;
    }

    void record(const ReceivedMessage &message)
    {
        std::lock_guard lock(mutex);
        received.append(message);
    }

    // Each path records the message before the response goes out, so a client that has its answer
    // will find the request in received(). Faults are taken before the credentials are checked, so
    // a request with a wrong password uses one up too.
    void handleMessage(const httplib::Request &req, httplib::Response &res)
    {
        ReceivedMessage message;
        message.accountSid = QString::fromStdString(req.matches[1]);
        const QMap<QString, QString> form = parseForm(req.body);
        message.to = form.value("To");
        message.from = form.value("From");
        message.body = form.value("Body");
        QString password;
        // The result can be ignored: on failure the user stays empty, and the account part of the
        // path has at least one character, so the comparison below cannot match.
        basicCredentials(req, message.authUser, password);

        if (const auto fault = takeFault()) {
            // takeFault has already released the mutex, so other requests can be handled during
            // the wait.
            if (fault->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            if (fault->drop) {
                message.status = 0;
                record(message);
                // A success status line, then the connection ends before the promised body: the
                // worst case for a client, which must not take it for an accepted message.
                res.status = 201;
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink &) { return false; });
                return;
            }
            // A fault with status 0 and no drop only delays; the request then goes on through the
            // normal checks.
            if (fault->status != 0) {
                message.status = fault->status;
                record(message);
                answerJson(res, fault->status, errorBody(fault->status, QStringLiteral("Fault on command")));
                return;
            }
        }

        bool known = false;
        {
            // The block ends the lock before record() is called, which would otherwise deadlock on
            // the same mutex.
            std::lock_guard lock(mutex);
            // contains() is needed because value() gives an empty string for an unknown account,
            // which would equal an empty password.
            known = accounts.contains(message.accountSid) && message.authUser == message.accountSid &&
                    accounts.value(message.accountSid) == password;
        }
        if (!known) {
            message.status = 401;
            record(message);
            answerJson(res, 401, errorBody(401, QStringLiteral("Authenticate")));
            return;
        }
        if (message.to.isEmpty() || message.from.isEmpty() || message.body.isEmpty()) {
            message.status = 400;
            record(message);
            answerJson(res, 400, errorBody(400, QStringLiteral("A 'To', 'From' and 'Body' are required")));
            return;
        }
        message.status = 201;
        // Id128 is 32 hex digits without braces or dashes, so the sid has 34 characters.
        message.messageSid = "SM" + QUuid::createUuid().toString(QUuid::Id128);
        record(message);
        answerJson(res, 201,
                   QJsonObject{{"sid", message.messageSid},
                               {"account_sid", message.accountSid},
                               {"to", message.to},
                               {"from", message.from},
                               {"body", message.body},
                               {"status", "queued"}});
    }

    void handleFault(const httplib::Request &req, httplib::Response &res)
    {
        const QMap<QString, QString> form = parseForm(req.body);
        StandinFault fault;
        fault.status = form.value("status").toInt();
        fault.delayMs = form.value("delay_ms").toInt();
        fault.drop = form.value("drop") == "1";
        // A missing count means 1, and text that is zero, negative or not a number is raised to 1.
        // For status and delay_ms missing or unreadable text gives 0, which turns that part off.
        fault.times = qMax(1, form.value("times", "1").toInt());
        {
            std::lock_guard lock(mutex);
            faults.push_back(fault);
        }
        answerJson(res, 200, QJsonObject{{"ok", true}});
    }

    void handleList(httplib::Response &res)
    {
        QJsonArray list;
        // Held while the list is built, so a message arriving meanwhile cannot change the list
        // being walked.
        std::lock_guard lock(mutex);
        for (const ReceivedMessage &m : received)
            list.append(QJsonObject{{"account", m.accountSid},
                                    {"to", m.to},
                                    {"from", m.from},
                                    {"body", m.body},
                                    {"status", m.status},
                                    {"sid", m.messageSid}});
        res.set_content(QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    }

    void routes()
    {
        server.Post(R"(/2010-04-01/Accounts/([^/]+)/Messages\.json)",
                    [this](const httplib::Request &req, httplib::Response &res) { handleMessage(req, res); });
        server.Post("/_standin/fault",
                    [this](const httplib::Request &req, httplib::Response &res) { handleFault(req, res); });
        server.Get("/_standin/messages", [this](const httplib::Request &, httplib::Response &res) { handleList(res); });
        server.Post("/_standin/clear", [this](const httplib::Request &, httplib::Response &res) {
            {
                // Both lists are emptied under one lock, so no request sees just one of them
                // cleared. The accounts stay.
                std::lock_guard lock(mutex);
                received.clear();
                faults.clear();
            }
            answerJson(res, 200, QJsonObject{{"ok", true}});
        });
    }

    // The routes are registered before listening starts. A failed bind is brought to port 0, which
    // start() returns and baseUrl() would show.
    bool bind(int wanted)
    {
        routes();
        port = wanted == 0 ? server.bind_to_any_port("127.0.0.1")
                           : (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1);
        if (port <= 0) {
            port = 0;
            return false;
        }
        return true;
    }
};

SmsStandin::SmsStandin() : d(std::make_unique<Impl>())
{
}

SmsStandin::~SmsStandin()
{
    // The thread must be joined before it is destroyed, as destroying a joinable std::thread ends
    // the program.
    stop();
}

void SmsStandin::addAccount(const QString &sid, const QString &token)
{
    std::lock_guard lock(d->mutex);
    d->accounts.insert(sid, token);
}

int SmsStandin::start(int port)
{
    // Binding happens on the caller's thread, so the port is known, or the failure reported,
    // before a thread exists.
    if (!d->bind(port))
        return 0;
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() only ends a loop that runs, so wait until it does (the port already takes connections).
    while (!d->server.is_running())
        std::this_thread::yield();
    return d->port;
}

void SmsStandin::stop()
{
    d->server.stop();
    // The check allows repeated calls, such as an explicit stop() followed by the destructor, and
    // a stop without a start.
    if (d->thread.joinable())
        d->thread.join();
}

int SmsStandin::port() const
{
    return d->port;
}

QString SmsStandin::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

void SmsStandin::pushFault(const StandinFault &fault)
{
    std::lock_guard lock(d->mutex);
    d->faults.push_back(fault);
}

// Returns a copy made under the lock, so the caller can go through it while the server keeps
// adding messages.
QList<ReceivedMessage> SmsStandin::received() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

QList<ReceivedMessage> SmsStandin::accepted() const
{
    QList<ReceivedMessage> result;
    // Works on the copy from received(), which does the locking; taking the mutex here as well
    // would deadlock.
    for (const ReceivedMessage &m : received())
        if (m.status == 201)
            result.append(m);
    return result;
}

// Drops faults not yet used along with the records, so a new test starts with neither; the
// accounts remain known.
void SmsStandin::clear()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
    d->faults.clear();
}

} // namespace orvela::messaging
