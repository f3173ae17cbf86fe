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

// The sender's login: membership accounts (CodeList category 0) whose password matches the stored
// Argon2id hash and who hold the text-message right at a level that grants rights. On success it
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
    bool m_noRight = false;
};

} // namespace orvela::messaging
