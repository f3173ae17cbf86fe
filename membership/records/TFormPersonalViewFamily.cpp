// The member view's two record actions: family add and removal.
#include "Dialogs.h"
#include "LoginState.h"
#include "Rights.h"
#include "ScreenRegistry.h"
#include "TFormFamilyAdd.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"
#include "TPerson_delete.h"

#include <QComboBox>
#include <QLineEdit>

namespace orvela::membership
{

// Two checks stand before FillFamilyAdd: the entry right, then a number and a name that are not
// blank. The district and area arguments are empty here, whereas openRemoval passes the loaded
// ones.
void TFormPersonalView::openFamilyAdd()
{
    // Entry is checked before anything is typed, not when the service refuses the finished member.
    const bool allowed = MainForm ? MainForm->IsRightRole(QStringLiteral("교적-입력"), QString(), QString())
                                  : isRightRole(glbUserInfo, QStringLiteral("교적-입력"), QString(), QString());
    if (!allowed) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    if (memberNumberEdit->text().trimmed().isEmpty() || nameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("성도를 먼저 검색하시기 바랍니다."));
        return;
    }
    FillFamilyAdd();
}

void TFormPersonalView::FillFamilyAdd()
{
    // With a main window as parent the form can outlive this view; without one it belongs to the
    // view and is destroyed with it.
    if (!FormFamilyAdd)
        FormFamilyAdd = new TFormFamilyAdd(MainForm ? static_cast<QWidget *>(MainForm) : this);
    TFormFamilyAdd::Household household;
    // The household is read from the controls, so an address or district changed but not yet saved
    // is handed over as shown. The family code comes from the hidden stored box, not from the
    // readable one.
    household.familyCode = storedFamilyCodeEdit->text();
    household.kyogu = districtCombo->currentText();
    household.guyuk = areaCombo->currentText();
    household.address = addressEdit->text();
    household.postNum = zipCodeEdit->text();
    household.homeTel = homePhoneEdit->text();
    household.church = MainForm ? MainForm->glbChurchName : QString();
    // Cuts off a time part: "2020-03-01 00:00:00" becomes "2020-03-01". Text in another form gives
    // an invalid QDate.
    household.registDay = QDate::fromString(registrationDateEdit->text().left(10), QStringLiteral("yyyy-MM-dd"));
    FormFamilyAdd->openFor(household, false);
}

// The right is checked against the district and area kept in m_loadedKyogu and m_loadedGuyuk, so
// choosing another district in the list does not change the outcome.
void TFormPersonalView::openRemoval()
{
    const bool allowed = MainForm ? MainForm->IsRightRole(QStringLiteral("교적-수정"), m_loadedKyogu, m_loadedGuyuk)
                                  : isRightRole(glbUserInfo, QStringLiteral("교적-수정"), m_loadedKyogu, m_loadedGuyuk);
    if (!allowed) {
        dialogs().warning(kRefusalNoUpdateRight);
        return;
    }
    auto &form = keptForm<TPerson_delete>(this, [this] { return new TPerson_delete(this); });
    TPerson_delete::Member member;
    member.perNum = memberNumberEdit->text();
    member.name = nameEdit->text();
    member.registDay = registrationDateEdit->text();
    member.birthday = birthdayEdit->text();
    member.singub = faithGradeCombo->currentText();
    member.jikbun = officeCombo->currentText();
    member.kyogu = districtCombo->currentText();
    member.guyuk = areaCombo->currentText();
    member.state = stateCombo->currentText();
    // The member is handed over on each call, before the form is shown, so it starts from what the
    // view displays now.
    form.setMember(member);
    form.show();
    form.raise();
    form.activateWindow();
}

} // namespace orvela::membership
