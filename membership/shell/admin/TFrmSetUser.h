#pragma once

#include "ClientDataset.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace orvela::membership
{

class ScreenHost;

// "사용자 권한 관리": the church's membership accounts, each bound to a district and area and
// granted any of the nineteen rights. Account rows go through the service's account scripts, which
// hash the passwords; stored passwords are never shown.
class TFrmSetUser : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetUser(ScreenHost &main);

    // The church's account rows (CodeID 0) as the grid lists them.
    ClientDataset QueryUserList;

    void FormShow();
    // A click on a grid row: the account into the boxes, its rights into the check boxes.
    void showUserAtRow(int row);
    void clearForNewUser();
    void addUser();
    void changeUser();
    void deleteUser();
    void setAllRights(bool granted);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildRightsPanel();
    void loadUsers();
    bool refusedForDemoChurch();
    bool isSignedInUser(const QString &userId) const;
    // "전체성도"/"전체구역" mean no binding and are stored as empty text.
    QString districtBinding() const;
    QString areaBinding() const;
    QString sentPassword() const;
    // Stores every right box through `store`; the captions of the rights the service did not take.
    QStringList storeRights(const QString &userId, bool (ScreenHost::*store)(const QString &, int, int));
    // Shows the service's refusal; true when the answer was one.
    bool refusedByService(const QString &answer, const QString &failure);

    ScreenHost &m_main;
    int m_selectedRow = -1;
    QTableWidget *userGrid = nullptr;
    QLineEdit *userIdEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLineEdit *userNameEdit = nullptr;
    QComboBox *districtCombo = nullptr;
    QComboBox *areaCombo = nullptr;
    // The right check boxes by right number.
    QHash<int, QCheckBox *> rightBoxes;
};

// Texts of the users editor.
inline const QString kSetUserIncomplete = QStringLiteral("담당교구 외에는 모두 채워야 등록이 가능합니다.");
inline const QString kSetUserBadId =
    QStringLiteral("사용자ID가 형식에 맞지 않는 ID입니다.\n영문과 숫자를 조합하여 다시 설정해주시기 바랍니다.");
inline const QString kSetUserChanged = QStringLiteral("사용자 수정이 정상적으로 완료되었습니다.");
inline const QString kSetUserDeleteQuestion = QStringLiteral("사용자ID를 삭제합니다. 정말 삭제하시겠습니까?");
inline const QString kSetUserDeleted = QStringLiteral("사용자 삭제가 정상적으로 완료되었습니다.");
inline const QString kSetUserIdTaken =
    QStringLiteral("이미 사용중인 사용자ID입니다. 다른 ID로 다시 설정해주시기 바랍니다.");
inline const QString kSetUserNoneChosen = QStringLiteral("사용자를 목록에서 먼저 선택해 주세요.");
inline const QString kSetUserNotSelf = QStringLiteral("현재 로그인한 사용자ID는 삭제할 수 없습니다.");
inline const QString kSetUserKeepOwnSystemRight =
    QStringLiteral("현재 로그인한 사용자의 시스템기능(사용자관리) 권한은 해제할 수 없습니다.");
inline const QString kSetUserAddFailed = QStringLiteral("사용자 등록에 실패했습니다.");
inline const QString kSetUserChangeFailed = QStringLiteral("사용자 수정에 실패했습니다.");
inline const QString kSetUserDeleteFailed = QStringLiteral("사용자 삭제에 실패했습니다.");
inline const QString kSetUserAddedWithoutRights =
    QStringLiteral("사용자는 등록되었지만 다음 권한을 저장하지 못했습니다. 사용자를 선택하여 다시 수정해 주십시오.");
inline const QString kSetUserChangedWithoutRights =
    QStringLiteral("사용자 정보는 수정되었지만 다음 권한을 저장하지 못했습니다. 다시 수정해 주십시오.");
inline QString rightsNotStoredMessage(const QString &lead, const QStringList &rights)
{
    return lead + QLatin1Char('\n') + rights.join(QStringLiteral(", "));
}

} // namespace orvela::membership
