#pragma once

#include <QDialog>

class QLineEdit;

namespace orvela::membership
{

class ScreenHost;

// "비밀번호 변경": the signed-in user changes the password of the account he logged in with. The
// current password is checked by signing in again; the service stores the new one.
class TFrmChangePass : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmChangePass(ScreenHost &main);

    void FormShow();
    // The confirm button: checks the three boxes and sends the new password.
    void changePassword();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void clearBoxes();

    ScreenHost &m_main;
    QLineEdit *currentEdit = nullptr;
    QLineEdit *newEdit = nullptr;
    QLineEdit *confirmationEdit = nullptr;
};

inline const QString kPassNoCurrent = QStringLiteral("비밀번호가 입력되지 않았습니다.");
inline const QString kPassWrong = QStringLiteral("비밀번호가 틀립니다.");
inline const QString kPassNoNew = QStringLiteral("새 비밀번호가 입력되지 않았습니다.");
inline const QString kPassUnchanged = QStringLiteral("이전 비밀번호와 다른 새 비밀번호를 입력해 주세요.");
inline const QString kPassChanged = QStringLiteral("비밀번호가 성공적으로 변경되었습니다.");
inline const QString kPassFailed = QStringLiteral("수정하는 과정에서 문제가 발생했습니다.");

} // namespace orvela::membership
