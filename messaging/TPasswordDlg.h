#pragma once

#include "SmsDataModule.h"

#include <QDialog>
#include <QUrl>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvela::messaging
{

// The refusal of an ID locked by its failed sign-ins.
inline const QString kLockedIdText =
    QStringLiteral("로그인에 5번 실패하여 이 아이디는 잠겨 있습니다. 15분 뒤에 다시 시도해 주십시오.");

// The sender's login: membership accounts (CodeList category 0) whose password matches the stored
// Argon2id hash and who hold the text-message right at a level that grants rights. Failed
// sign-ins count against the ID in the database by the web service's rule, so guesses spread over
// runs of the program (or over machines) lock the ID as the service's login does. On success it
// leaves the church code and the church's messaging account for the main window.
class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    TPasswordDlg(TDM &dm, QWidget *parent = nullptr);

    bool AuthenticUser(const QString &userId, const QString &password);

    const QString &churchCode() const { return m_churchCode; }
    const MessageAccount &messageAccount() const { return m_account; }
    int attempts() const { return m_attempts; }
    // Set when the dialog ended because the program must end (the fifth press).
    bool programEnds() const { return m_programEnds; }
    // The folder the finance program's update program and its file list live in.
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    void setWebSite(const QUrl &address) { m_webSite = address; }

public slots:
    void OKBtnClick();
    void FormActivate();
    void CloseClick();
    void SignUpClick();
    void WebSiteClick();
    void ForceUpdateClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();

    TDM &m_dm;
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_save = nullptr;
    QLabel *m_forceUpdate = nullptr;
    QString m_churchCode;
    MessageAccount m_account;
    QString m_programFolder;
    QUrl m_webSite;
    int m_attempts = 0;
    bool m_activated = false;
    bool m_programEnds = false;
    enum class Refusal { None, NoRight, Locked };
    Refusal m_refusal = Refusal::None;
};

} // namespace orvela::messaging
