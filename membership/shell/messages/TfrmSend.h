#pragma once

#include "ClientDataset.h"
#include "InstallationSettings.h"
#include "SenderSettings.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace orvela
{
class ClientDataset;
}

namespace orvela::messaging
{
class TDM;
class MessagingClient;
class MessageRun;
struct Recipient;
} // namespace orvela::messaging

namespace orvela::membership
{

class ScreenHost;

// The membership client's text-message form "문자메세지 전송": recipients by name, by group, from
// the opening screen or from a recipient sheet, and two sends (the checked list, one number). A text
// is charged against the church's balance exactly as the message sender charges it.
class TfrmSend : public QDialog
{
    Q_OBJECT
public:
    TfrmSend(const InstallationSettings &settings, ScreenHost &main);
    ~TfrmSend() override;

    // The form kept for the main window (made when none is open), filled with the recipients of
    // TDM::cdSMS and shown modeless in front. Every opener goes through this. A form already open
    // keeps what the user put into it and takes the handed recipients as further rows. Opened
    // from a modal screen (the birthday list), the form is lent to that screen until it closes,
    // so it can be used while the screen holds the rest of the program.
    static TfrmSend &open(ScreenHost &main, QWidget *opener = nullptr);

    // How a member is picked when a name search finds several; the member records install theirs.
    // True when the user chose; the dataset's current record is then the member.
    using MemberPicker = std::function<bool(ClientDataset &candidates)>;
    static void setMemberPicker(MemberPicker picker);

    // Rebuilds the screen as each showing does: count, groups, sender boxes, handed recipients.
    void FormShow();

    QTableWidget *AdvStringGrid1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildListPanel();
    QWidget *buildSinglePanel();

    void searchMember();
    void loadGroup();
    void importSheet();
    void exportSheet();
    void sendToList();
    void sendToOne();
    void copyNumberOfRow(int row);

    // The rows of TDM::cdSMS that have a mobile number, after the grid's rows; one member handed
    // over also becomes the single recipient.
    void takeHandedRecipients();
    void lendTo(QWidget &modalScreen);
    void returnToMainWindow();
    void addRecipient(const QString &name, const QString &number);
    void clearRecipients();
    void ensureOneRow();
    QList<messaging::Recipient> chosenRecipients() const;

    // The balance shown at the top; 0 when it cannot be read.
    int refreshCount();
    // Opens the connection and the messaging client on first use; false (and said why) when the
    // texts cannot go out.
    bool readyToSend();
    void readSenderBoxes();
    void saveSenderBoxes();
    void showStatus(const QString &text);

    ScreenHost &m_main;
    messaging::SenderSettings m_sender;
    QString m_settingsProblem;
    std::unique_ptr<messaging::TDM> m_dm;
    std::unique_ptr<messaging::MessagingClient> m_client;
    std::unique_ptr<messaging::MessageRun> m_run;
    int m_sendable = 0;
    bool m_sending = false;
    // The grid holds a recipient sheet's rows: every row is sent, checked or not.
    bool m_sheetLoaded = false;
    // The members a name search or a group load found, narrowed to those the user may read. The
    // form's own, so the narrowing never reaches the data module's shared lists.
    ClientDataset m_foundMembers;
    // The modal screen the form is lent to, while it is.
    QPointer<QWidget> m_lentTo;

    QLabel *m_countLabel = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_groupBox = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_listSenderName = nullptr;
    QLineEdit *m_listSenderNumber = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QLineEdit *m_senderName = nullptr;
    QLineEdit *m_senderNumber = nullptr;
    QLineEdit *m_recipientNumber = nullptr;
    QPushButton *m_sendList = nullptr;
    QPushButton *m_sendOne = nullptr;
};

// The command every text-message button opens the form with (menu, toolbar, lists, dashboard).
inline const QString kTextMessageCommand = QStringLiteral("SendMessage");

} // namespace orvela::membership
