#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvela::finance
{

class TDM;

// The finance login: checks a finance account, sets the login state, remembers the user ID on
// request and writes the login row. Any way out but a successful login ends the program.
class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    TPasswordDlg(TDM &dm, const QString &webSite, QWidget *parent = nullptr);

    void FormCreate();
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();

    // The account that signed in, for the password change and the web name search.
    const QString &CurUserID() const { return m_curUserID; }
    const QString &CurPassword() const { return m_curPassword; }
    // Tells the user about the desktop launcher made when the dialog was created, behind the
    // splash; the main window shows it once it is up.
    void showLauncherNotice();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    bool login();
    // The links under the login box.
    void explainApplication();
    void openWebSite();
    // Runs the update program with every listed file treated as new.
    void forceUpdate();

    TDM &m_dm;
    QString m_webSite;
    int m_pressCount = 0;
    QString m_curUserID;
    QString m_curPassword;
    QString m_launcherNotice;

    QCheckBox *m_saveUserIdCheck = nullptr;
    QLineEdit *m_userIdEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_loginButton = nullptr;
};

} // namespace orvela::finance
