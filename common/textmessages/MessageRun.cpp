/*
 * Sends texts with a reserve, send, settle sequence: each reservation that is granted ends in
 * confirmCharge or refundCharge, depending on the client's answer. sendAll repeats this for a
 * list. The client waits in an event loop, so requestStop can be called from the window while a
 * request is under way.
 */
#include "MessageRun.h"

#include "MessagingClient.h"
#include "SmsDataModule.h"

namespace orvela::messaging
{

MessageRun::MessageRun(TDM &dm, MessagingClient &client, QString church)
    : m_dm(dm), m_client(client), m_church(std::move(church))
{
}

SendOutcome MessageRun::SendOneMessage(const Recipient &recipient, const SendPanelValues &panel, QString *reason)
{
    SmsLogRow row;
    row.name = recipient.name;
    row.handPhone = recipient.number;
    row.sender = panel.senderName;
    row.senderPhone = panel.senderNumber;
    row.message = messageBody(panel.memo, panel.senderNumber);

    row.createAt = QDateTime::currentDateTime();
    // Comes before the request, so a text never goes out without a unit to pay for it. With no
    // reservation nothing is sent and reason stays untouched.
    const auto reservation = m_dm.reserveCharge(m_church, row);
    if (!reservation)
        return SendOutcome::NoBalance;
    // The log row keeps the number as typed; only the request gets the "+1" form.
    const SendResult result = m_client.SendSMS(serviceNumber(recipient.number), row.message);
    if (result.accepted) {
        m_dm.confirmCharge(*reservation);
        return SendOutcome::Sent;
    }
    m_dm.refundCharge(*reservation, result.reason);
    if (reason)
        *reason = result.reason;
    return SendOutcome::Failed;
}

RunCounts MessageRun::sendAll(const QList<Recipient> &recipients, const SendPanelValues &panel)
{
    RunCounts counts;
    m_stopRequested = false;
    m_running = true;
    // Clears m_running on every way out, including a database exception that passes through the
    // loop.
    struct Done {
        bool &running;
        ~Done() { running = false; }
    } done{m_running};
    for (const Recipient &recipient : recipients) {
        if (m_stopRequested) {
            counts.stopped = true;
            break;
        }
        if (!numberCounts(recipient.number))
            continue;
        const SendOutcome outcome = SendOneMessage(recipient, panel);
        if (outcome == SendOutcome::NoBalance) {
            counts.outOfBalance = true;
            break;
        }
        ++(outcome == SendOutcome::Sent ? counts.sent : counts.failed);
    }
    // A stop during the last recipient's request is not seen by the check in the loop, so it is
    // recorded here.
    if (m_stopRequested)
        counts.stopped = true;
    return counts;
}

// Both steps are needed: cancel() ends only the current wait, and the flag keeps sendAll from
// going on to the next recipient. Before a run it has no effect, as sendAll clears the flag.
void MessageRun::requestStop()
{
    m_stopRequested = true;
    m_client.cancel();
}

} // namespace orvela::messaging
