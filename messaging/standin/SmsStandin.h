#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>

namespace orvela::messaging
{

// One message request as the stand-in received it, whatever it answered.
struct ReceivedMessage {
    QString accountSid; // from the path
    QString authUser;   // from the Basic credentials
    QString to;
    QString from;
    QString body;
    int status = 0;     // what the stand-in answered (0: the connection was dropped)
    QString messageSid; // set when it answered 201
};

// What the stand-in does with the next requests instead of accepting them.
struct StandinFault {
    int status = 0;    // 400, 401, 429, 500, 503 ...; 0 answers normally
    int delayMs = 0;   // waits before answering
    bool drop = false; // closes the connection without a complete answer
    int times = 1;     // how many requests in a row get this fault
};

// A small local server speaking the messaging REST shape:
//   POST /2010-04-01/Accounts/{sid}/Messages.json, Basic sid:token, form fields To, From, Body
// It accepts known accounts with 201 and a JSON body holding the message "sid", answers 401 for
// wrong credentials and 400 for missing fields, and on command fails in the ways the real service
// and the network can. Control endpoints for a separate process:
//   POST /_standin/fault   form: status, delay_ms, drop (1), times
//   GET  /_standin/messages   every request received, as JSON
//   POST /_standin/clear
// Plain HTTP on 127.0.0.1 only: it runs beside the tests and the local demo, never on a network.
class SmsStandin
{
public:
    SmsStandin();
    ~SmsStandin();
    SmsStandin(const SmsStandin &) = delete;
    SmsStandin &operator=(const SmsStandin &) = delete;

    void addAccount(const QString &sid, const QString &token);
    // Starts listening on 127.0.0.1 (port 0: a free port) in a thread of its own; returns the port,
    // or 0 when it could not listen.
    int start(int port = 0);
    void stop();
    int port() const;
    QString baseUrl() const; // http://127.0.0.1:<port>

    void pushFault(const StandinFault &fault);
    QList<ReceivedMessage> received() const;
    // The requests it accepted (answered 201).
    QList<ReceivedMessage> accepted() const;
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace orvela::messaging
