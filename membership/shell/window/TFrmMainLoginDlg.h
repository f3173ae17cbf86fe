#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orvela::membership
{

class TMainForm;

inline const QString kLoginNotAuthenticated = QStringLiteral("인증된 사용자가 아닙니다. 시스템을 종료합니다.");
inline const QString kLoginNoUserId = QStringLiteral("사용자 ID가 입력되지 않았습니다.");
inline const QString kLoginNoPassword = QStringLiteral("비밀번호가 입력되지 않았습니다.");
inline const QString kLoginFailed = QStringLiteral("로그인이 정상적으로 처리되지 않았습니다.");
inline const QString kLoginIniNotWritable = QStringLiteral("ini파일 기록에 문제가 있습니다. 수정권한을 부여해주세요.");

// The membership client's login: checks the account with the web service, remembers the user ID,
// loads the church's code list and the user's rights and writes the login row of the activity log.
// Made once at start-up and kept: the activity log reads its user-ID box for the rest of the run.
class TFrmMainLoginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMainLoginDlg(TMainForm *mainForm);

    bool AuthenticUser(const QString &UserName, const QString &passwd);

    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();
    // "강제업데이트": runs the update program over every file of the store.
    void forceUpdate();

    // The text of the user-ID box, the user of every activity-log row.
    QString typedUserId() const;
    // Tells the user about the desktop launchers made when the dialog was created. That happens
    // behind the splash window, so the main window shows these once it is up.
    void showLauncherNotices();
    // The church name the machine remembers.
    void setChurchLabel(const QString &churchName);
    int failureCount() const { return m_failures; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void makeDesktopLaunchers();
    void rememberUserId();
    void loadRightsAndLog();
    void requestSignUp();
    void openProductSite();

    TMainForm *m_main;
    int m_failures = 0;
    QStringList m_launcherNotices;
    QWidget *captionBar = nullptr;
    QLineEdit *userIdEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QCheckBox *rememberUserIdCheck = nullptr;
    QPushButton *loginButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QLabel *forceUpdateLabel = nullptr;
    QLabel *churchNameLabel = nullptr;
};

// The login dialog of the running client, made by the program block after the data module.
extern TFrmMainLoginDlg *FrmMainLoginDlg;

// The user the activity log and the checks of one's own account name: after the sign-in the
// account as it is stored, however its ID was typed; before it, what the user-ID box holds.
QString signedInUserId();

} // namespace orvela::membership
