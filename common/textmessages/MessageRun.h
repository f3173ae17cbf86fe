#pragma once

#include "SenderRules.h"

#include <QString>

namespace orvela::messaging
{

class TDM;
class MessagingClient;

// The sender fields of a send panel, the same for every message of a run.
struct SendPanelValues {
    QString memo;
    QString senderNumber;
    QString senderName;
};

enum class SendOutcome { Sent, Failed, NoBalance };

// What a run did.
struct RunCounts {
    int sent = 0;
    int failed = 0;
    bool outOfBalance = false; // stopped because the balance reached 0
    bool stopped = false;      // stopped by the user
};

// Sends messages one by one and keeps the balance and the log honest: a message is charged and
// logged as sent only when the service accepted it; a refused or failed one is logged as failed with
// its reason and not charged. Works without a window, so tests (and two threads) can drive it.
class MessageRun
{
public:
    MessageRun(TDM &dm, MessagingClient &client, QString church);

    // One message. A balance unit is reserved before the request and kept only when the provider
    // accepted the text; a failed request gives it back and logs the failure.
    SendOutcome SendOneMessage(const Recipient &recipient, const SendPanelValues &panel, QString *reason = nullptr);
    // Every recipient whose number counts, in order, until the end, a stop or a balance of 0.
    // Database errors pass to the caller (what was sent stays charged and logged).
    RunCounts sendAll(const QList<Recipient> &recipients, const SendPanelValues &panel);

    // Asks a running sendAll to stop; the request under way is cancelled.
    void requestStop();
    bool running() const { return m_running; }

private:
    TDM &m_dm;
    MessagingClient &m_client;
    QString m_church;
    bool m_stopRequested = false;
    bool m_running = false;
};

} // namespace orvela::messaging
