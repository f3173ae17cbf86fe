// The two sends of the text-message form. Each text goes through the message sender's own run:
// a unit is reserved before the request, kept when the provider accepted the text, given back when
// it did not, and never taken from a balance of 0.
#include "TfrmSend.h"

#include "Dialogs.h"
#include "LoginState.h"
#include "MessageRun.h"
#include "MessagingClient.h"
#include "SenderRules.h"
#include "SmsDataModule.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvela::membership
{

namespace
{
// Both sends report through these texts, so the same outcome reads alike for one number and for a
// list.
const QString kChargeFirst = QStringLiteral("충전 후 사용해주시기 바랍니다.");
const QString kSent = QStringLiteral("문자메세지 전송 성공.");
const QString kNotSent = QStringLiteral("문자메세지 전송 실패.");
const QString kNoSenderNumber = QStringLiteral("발신번호를 반드시 입력해 주십시오");
const QString kNoRecipientNumber = QStringLiteral("호출번호를 반드시 입력해 주십시오");
const QString kNoMessage = QStringLiteral("메세지를 입력해 주십시오");
} // namespace

// The result also stays in m_sendable, which sendToList compares with the size of its list. A
// settings problem or an empty church code gives 0 without a connection being tried.
int TfrmSend::refreshCount()
{
    // Cleared before anything can fail, so an error shows 0 and not the balance read earlier.
    m_sendable = 0;
    if (m_settingsProblem.isEmpty() && !glbChurchCode.isEmpty()) {
        try {
            // The module is kept between calls: opening and settling run once for each connection,
            // and later calls only read the balance.
            if (!m_dm) {
                m_dm = std::make_unique<messaging::TDM>();
                m_dm->open(m_sender.database);
                // Texts of a sender that stopped before the provider answered are given back first.
                m_dm->settleAbandonedCharges(glbChurchCode);
            }
            m_sendable = m_dm->balance(glbChurchCode);
        } catch (const DatabaseError &) {
            // With the module gone, the next call opens a new one and settles again.
            m_dm.reset();
        }
    }
    m_countLabel->setText(QString::number(m_sendable) + QStringLiteral(" 건"));
    return m_sendable;
}

// Tells the user the reason for each refusal itself, so the two sends just return on false.
bool TfrmSend::readyToSend()
{
    if (!m_settingsProblem.isEmpty()) {
        dialogs().error(m_settingsProblem);
        return false;
    }
    // refreshCount gives 0 for an unreadable balance as well as for a used-up one, so both end
    // here with the request to charge.
    if (refreshCount() <= 0 || !m_dm) {
        dialogs().warning(kChargeFirst);
        return false;
    }
    if (m_run)
        return true;
    messaging::MessageAccount account;
    try {
        account = m_dm->messageAccount(glbChurchCode);
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
        return false;
    }
    if (account.sid.isEmpty()) {
        dialogs().warning(QStringLiteral("문자 발송을 위한 번호 생성에 가입해주세요."));
        return false;
    }
    if (const QString problem = messaging::providerAddressProblem(m_sender.endpoint.baseUrl); !problem.isEmpty()) {
        dialogs().warning(problem);
        return false;
    }
    m_client =
        std::make_unique<messaging::MessagingClient>(m_sender.endpoint, account.sid, account.token, account.number);
    m_run = std::make_unique<messaging::MessageRun>(*m_dm, *m_client, glbChurchCode);
    return true;
}

// The balance and account are checked before the boxes, so a missing charge is reported ahead of a
// missing number.
void TfrmSend::sendToOne()
{
    if (m_sending || !readyToSend())
        return;
    if (m_senderNumber->text().trimmed().isEmpty())
        return dialogs().warning(kNoSenderNumber);
    if (m_recipientNumber->text().trimmed().isEmpty())
        return dialogs().warning(kNoRecipientNumber);
    if (m_message->toPlainText().isEmpty())
        return dialogs().warning(kNoMessage);

    const messaging::SendPanelValues panel{m_message->toPlainText(), m_senderNumber->text().trimmed(),
                                           m_senderName->text()};
    m_sending = true;
    // A DatabaseError leaves this value unassigned, so starting with Failed leads it to the error
    // branch below, with the exception's text as the reason.
    messaging::SendOutcome outcome = messaging::SendOutcome::Failed;
    QString reason;
    try {
        outcome = m_run->SendOneMessage({QString(), m_recipientNumber->text().trimmed(), QString()}, panel, &reason);
    } catch (const DatabaseError &e) {
        reason = e.text();
    }
    m_sending = false;
    refreshCount();
    if (outcome == messaging::SendOutcome::Sent) {
        saveSenderBoxes();
        dialogs().information(kSent);
    } else if (outcome == messaging::SendOutcome::NoBalance) {
        dialogs().warning(kChargeFirst);
    } else {
        dialogs().error(reason.isEmpty() ? kNotSent : kNotSent + QStringLiteral("\n") + reason);
    }
}

void TfrmSend::sendToList()
{
    if (m_sending || !readyToSend())
        return;
    if (m_listSenderNumber->text().trimmed().isEmpty())
        return dialogs().warning(kNoSenderNumber);
    if (m_message->toPlainText().isEmpty())
        return dialogs().warning(kNoMessage);
    // Rows whose number does not count are dropped before the balance check, the question and the
    // totals: five chosen rows with two such numbers are handled as a list of three.
    QList<messaging::Recipient> chosen;
    for (const messaging::Recipient &recipient : chosenRecipients())
        if (messaging::numberCounts(recipient.number))
            chosen.append(recipient);
    if (chosen.isEmpty())
        return dialogs().warning(kNoRecipientNumber);
    // m_sendable was read afresh by readyToSend above. A balance of 3 lets three recipients
    // through; with four, nothing is sent at all.
    if (m_sendable < chosen.size()) {
        dialogs().warning(
            QStringLiteral("잔액이 부족합니다. 충전 후 사용하시기 바랍니다. (발송대상: %1 건").arg(chosen.size()));
        return;
    }
    if (!dialogs().askYesNo(QString::number(chosen.size()) +
                            QStringLiteral("명의 대상에게 메시지를 발송하시겠습니까?")))
        return;

    // Taken once before the loop, so each text of the run carries the same message and sender.
    const messaging::SendPanelValues panel{m_message->toPlainText(), m_listSenderNumber->text().trimmed(),
                                           m_listSenderName->text()};
    m_sending = true;
    m_sendList->setEnabled(false);
    m_sendOne->setEnabled(false);
    int sent = 0;
    int failed = 0;
    bool outOfBalance = false;
    QString error;
    try {
        // A failed text does not stop the run, an empty balance does. With five recipients and the
        // outcomes Sent, Sent, Failed, NoBalance, the loop ends with sent 2 and failed 1, and the
        // last two recipients are in neither count.
        for (int i = 0; i < chosen.size() && !outOfBalance; ++i) {
            showStatus(QStringLiteral("메시지 호출을 요청하고 있습니다..(%1건)").arg(i + 1));
            // Lets the status line repaint between texts while clicks and keys are held back.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            switch (m_run->SendOneMessage(chosen[i], panel)) {
            case messaging::SendOutcome::Sent:
                ++sent;
                break;
            case messaging::SendOutcome::Failed:
                ++failed;
                break;
            case messaging::SendOutcome::NoBalance:
                outOfBalance = true;
                break;
            }
        }
    } catch (const DatabaseError &e) {
        // A database error ends the whole run, but the counts reached so far are kept for the
        // message below.
        error = e.text();
    }
    m_sending = false;
    m_sendList->setEnabled(true);
    m_sendOne->setEnabled(true);
    refreshCount();
    showStatus(QStringLiteral("문자메시지 발송"));
    const QString counts = QStringLiteral("\n발송: %1 건, 실패: %2 건").arg(sent).arg(failed);
    if (!error.isEmpty()) {
        dialogs().error(kNotSent + counts + QStringLiteral("\n") + error);
    } else if (sent == chosen.size()) {
        saveSenderBoxes();
        dialogs().information(kSent);
    } else {
        // A partly delivered list has still shown that the sender values work, so one sent text is
        // enough to save them.
        if (sent > 0)
            saveSenderBoxes();
        dialogs().warning((outOfBalance ? kChargeFirst + QStringLiteral("\n") : QString()) + kNotSent + counts);
    }
}

} // namespace orvela::membership
