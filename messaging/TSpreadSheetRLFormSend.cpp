// The four send panels of the main window.
#include "TSpreadSheetRLForm.h"

#include "Dialogs.h"
#include "SheetFiles.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::messaging
{

namespace
{

const QString kDone = QStringLiteral("실행이 완료되었습니다. History에 기록된 건에 대해서만 차감됩니다.");
const QString kNoBalance = QStringLiteral("잔액이 부족합니다. 충전 후 사용하시기 바랍니다.");

} // namespace

// Stops at the first failing check, so the user sees one warning at a time. A sender name of
// blanks counts as missing because it is trimmed; the memo is taken as typed.
bool TSpreadSheetRLForm::panelChecked(const QString &senderName, const QString &senderNumber, const QString &memo)
{
    if (senderName.trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("발신자명이 누락되었습니다."));
        return false;
    }
    if (!numberCounts(senderNumber)) {
        dialogs().warning(QStringLiteral("발신자 전화번호에 오류가 있습니다."));
        return false;
    }
    if (memo.isEmpty()) {
        dialogs().warning(QStringLiteral("메시지 내용을 확인해주세요."));
        return false;
    }
    return true;
}

// The one place that switches between idle and sending, which keeps the flag and the buttons in
// step: the send buttons are enabled exactly when the stop button is not.
void TSpreadSheetRLForm::setSending(bool sending)
{
    // sendWholeList and sendSingle refuse to start while this is set, and btnStopClick acts only
    // then.
    m_sending = sending;
    for (QPushButton *button : m_sendButtons)
        button->setEnabled(!sending);
    m_stop->setEnabled(sending);
}

// Closes a list run and a single send alike. The balance is read again because the run may have
// used some of it; if that read fails, the error is shown and the counts still follow.
void TSpreadSheetRLForm::finishRun(const RunCounts &counts)
{
    if (counts.outOfBalance)
        dialogs().warning(kNoBalance);
    try {
        RefreshBalance();
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
    }
    dialogs().information(kDone +
                          QStringLiteral("\r\n\r\n발송: %1 건, 실패: %2 건").arg(counts.sent).arg(counts.failed));
}

// Everything that can refuse the run comes before setSending(true), so those early returns have no
// buttons to restore. The order is: no run active, numbers convertible, balance sufficient.
void TSpreadSheetRLForm::sendWholeList(const QList<Recipient> &recipients, const SendPanelValues &panel)
{
    if (m_sending || !m_run)
        return;
    const QString conversionError = lastFourConversionError(recipients);
    if (!conversionError.isEmpty()) {
        dialogs().error(conversionError);
        return;
    }
    const int count = countingNumbers(recipients);
    try {
        // The balance must cover the whole list before the first message goes out: for 10 counted
        // numbers a balance of 10 passes and 9 is refused.
        if (RefreshBalance() < count) {
            dialogs().warning(kNoBalance + QStringLiteral(" (발송대상: ") + QString::number(count) +
                              QStringLiteral(" 건"));
            return;
        }
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
        return;
    }
    setSending(true);
    RunCounts counts;
    // The error text is held until setSending(false) has run, so the buttons are back before the
    // modal dialog opens. After an error finishRun is skipped, since sendAll returned no counts.
    QString error;
    try {
        counts = m_run->sendAll(recipients, panel);
    } catch (const DatabaseError &e) {
        error = e.text();
    }
    setSending(false);
    if (!error.isEmpty()) {
        dialogs().error(error);
        return;
    }
    finishRun(counts);
}

// Expresses the outcome of one message as RunCounts, so that finishRun can report it like a list
// of one.
void TSpreadSheetRLForm::sendSingle(const QString &number, const SendPanelValues &panel)
{
    if (m_sending || !m_run)
        return;
    RunCounts counts;
    try {
        // One message needs a balance of at least 1. This return comes before setSending(true), so
        // there is nothing to undo.
        if (RefreshBalance() <= 0) {
            dialogs().warning(kNoBalance);
            return;
        }
        setSending(true);
        const SendOutcome outcome = m_run->SendOneMessage(Recipient{QString(), number, QString()}, panel);
        // At most one of the three is set. NoBalance gives 0 sent, 0 failed and outOfBalance true,
        // so finishRun warns about the balance before it shows the zero counts.
        counts.sent = outcome == SendOutcome::Sent ? 1 : 0;
        counts.failed = outcome == SendOutcome::Failed ? 1 : 0;
        counts.outOfBalance = outcome == SendOutcome::NoBalance;
    } catch (const DatabaseError &e) {
        // This also runs when RefreshBalance threw before sending began; switching to idle again
        // changes nothing then.
        setSending(false);
        dialogs().error(e.text());
        return;
    }
    setSending(false);
    finishRun(counts);
}

void TSpreadSheetRLForm::btnSendListClick()
{
    // The panel is read once, so the values that were checked are the values that are sent, even
    // if the fields are edited later.
    const SendPanelValues panel = m_listPanel.values();
    if (!panelChecked(panel.senderName, panel.senderNumber, panel.memo))
        return;
    sendWholeList(m_recipients, panel);
}

void TSpreadSheetRLForm::btnSendSheetClick()
{
    const SendPanelValues panel = m_sheetPanel.values();
    if (!panelChecked(panel.senderName, panel.senderNumber, panel.memo))
        return;
    if (!dialogs().askYesNo(
            QStringLiteral("엑셀 화면 B열 (2열)에 전화번호가 있는지 확인하셨나요.\r\n\r\n 진행하시겠습니까?")))
        return;
    // The sheet is read only after the question is answered, and its cells are turned into
    // recipients at that moment.
    sendWholeList(recipientsOfSheet(sheetCells(*m_sheet)), panel);
}

namespace
{

// The checks of the two single-send panels, in their order; false after the first warning.
bool singleChecked(const QString &number, const SendPanelValues &panel)
{
    if (!numberCounts(number)) {
        dialogs().warning(QStringLiteral("수신자 전화번호에 오류가 있습니다."));
        return false;
    }
    if (panel.senderName.trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("발신자명이 누락되었습니다."));
        return false;
    }
    if (!numberCounts(panel.senderNumber)) {
        dialogs().warning(QStringLiteral("발신자 전화번호에 오류가 있습니다."));
        return false;
    }
    if (panel.memo.isEmpty()) {
        dialogs().warning(QStringLiteral("메시지 내용을 확인해주세요."));
        return false;
    }
    // Asked last, so the user confirms only input that has passed the checks; the answer is the
    // result of the whole function.
    return dialogs().askYesNo(
        QStringLiteral("상단 수신번호 칸에 전화번호가 있음을 확인하셨나요.\r\n\r\n 진행하시겠습니까?"));
}

} // namespace

void TSpreadSheetRLForm::btnSendOneClick()
{
    const QString number = m_singlePanel.recipientNumber->text();
    const SendPanelValues panel = m_singlePanel.values();
    if (singleChecked(number, panel))
        sendSingle(number, panel);
}

void TSpreadSheetRLForm::btnSendCallClick()
{
    // SheetActiveCellChanged copies the active cell into this field, so picking a cell in the
    // sheet also picks the number to send to.
    const QString number = m_sheetSinglePanel.recipientNumber->text();
    const SendPanelValues panel = m_sheetSinglePanel.values();
    if (singleChecked(number, panel))
        sendSingle(number, panel);
}

// Only asks the run to stop. The buttons change back when the send call returns and its caller
// runs setSending(false).
void TSpreadSheetRLForm::btnStopClick()
{
    if (m_run && m_sending)
        m_run->requestStop();
}

} // namespace orvela::messaging
