// The member view: saving the member shown.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "IniSettings.h"
#include "LoginState.h"
#include "MemberFormBoxes.h"
#include "MemberSaveRules.h"
#include "Rights.h"
#include "TMainForm.h"
#include "TextCipher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvela::membership
{

namespace
{

// Asks the main window for the update right while there is one, and otherwise checks the logged-in
// user's own data. The right is asked for the district and area passed in.
bool mayUpdate(const QString &kyogu, const QString &guyuk)
{
    return MainForm ? MainForm->IsRightRole(QStringLiteral("교적-수정"), kyogu, guyuk)
                    : isRightRole(glbUserInfo, QStringLiteral("교적-수정"), kyogu, guyuk);
}

// Quotes the typed text back and names the two accepted forms, so the user can see what to
// correct.
QString unreadableDateMessage(const QString &what, const QString &typed)
{
    return what + QStringLiteral("를 날짜로 읽을 수 없습니다: \"") + typed +
           QStringLiteral("\"\r\n\"yyyy-mm-dd\" 또는 \"mm/dd/yyyy\" 형식으로 입력해 주십시오.");
}

} // namespace

// Runs in a fixed order: right, question, member, family, family rows. A refusal at one of the
// first three steps ends the save there. The family step relies on writeMember, which has just set
// the stored family code.
void TFormPersonalView::saveMember()
{
    // The right is asked for m_loadedKyogu and m_loadedGuyuk, not for the boxes, so picking
    // another district on screen does not change which right is needed.
    if (!mayUpdate(m_loadedKyogu, m_loadedGuyuk)) {
        dialogs().warning(kRefusalNoUpdateRight);
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("성도의 정보를 수정합니다.\r\n\r\n수정하시겠습니까?")))
        return;
    // A member who was not saved must not pass his phone and address on to the household.
    if (!writeMember())
        return;
    applyToFamily();
    // The family rows show what is stored now: this member's own changes and, when they were
    // applied, the household's.
    UpdateFamily(storedFamilyCodeEdit->text());
}

// Writes the record shown (change text, dates, the update request, the main grid row, the log);
// false when nothing was saved (the user has been told why).
bool TFormPersonalView::writeMember()
{
    // The change text, from the loaded values, in the order the log has always shown them.
    QList<FieldChange> changes;
    // Pairs each control's loaded value with its present text. The controls have different
    // classes, and a braced list needs one element type, hence the casts. A control added to the
    // form is logged only when it is added here too.
    for (QWidget *control : {static_cast<QWidget *>(memberNumberEdit),   static_cast<QWidget *>(nameEdit),
                             static_cast<QWidget *>(districtCombo),      static_cast<QWidget *>(areaCombo),
                             static_cast<QWidget *>(emailEdit),          static_cast<QWidget *>(registrationDateEdit),
                             static_cast<QWidget *>(sexCombo),           static_cast<QWidget *>(birthdayEdit),
                             static_cast<QWidget *>(lunarSolarCombo),    static_cast<QWidget *>(marriageCombo),
                             static_cast<QWidget *>(faithGradeCombo),    static_cast<QWidget *>(officeCombo),
                             static_cast<QWidget *>(homePhoneEdit),      static_cast<QWidget *>(officePhoneEdit),
                             static_cast<QWidget *>(cellPhoneEdit),      static_cast<QWidget *>(zipCodeEdit),
                             static_cast<QWidget *>(addressEdit),        static_cast<QWidget *>(stateCombo),
                             static_cast<QWidget *>(relationCombo),      static_cast<QWidget *>(leaderEdit),
                             static_cast<QWidget *>(leaderPhoneEdit),    static_cast<QWidget *>(appointDateEdit),
                             static_cast<QWidget *>(baptismDateEdit),    static_cast<QWidget *>(schoolEdit),
                             static_cast<QWidget *>(departmentCombo),    static_cast<QWidget *>(baptizingPastorEdit),
                             static_cast<QWidget *>(lastSchoolEdit),     static_cast<QWidget *>(serviceDepartmentCombo),
                             static_cast<QWidget *>(servedChurchEdit),   static_cast<QWidget *>(majorEdit),
                             static_cast<QWidget *>(jobCombo),           static_cast<QWidget *>(carNumberEdit),
                             static_cast<QWidget *>(previousChurchEdit), static_cast<QWidget *>(workplaceEdit)})
        changes.append({m_loaded.value(control), controlText(control)});
    QString change = changeText(changes);
    // For the memo the log gets a fixed word in place of the old and new text.
    if (memoEdit->toPlainText() != m_loaded.value(memoEdit))
        change += QStringLiteral("메모수정");

    // The typed code is turned into its stored form with the church code as key. This has to come
    // before the request, the grid row and applyToFamily, which all read storedFamilyCodeEdit.
    storedFamilyCodeEdit->setText(EncryptWithKey(glbChurchCode, familyCodeEdit->text()));
    // Both sides are in the stored form, so like is compared with like.
    change += changeText({{m_loadedFamilyCode, storedFamilyCodeEdit->text()}});

    // Dates: an empty date stays empty; one that cannot be read is not sent as something else.
    const std::optional<QString> birthday = requestDateText(birthdayEdit->text());
    // An empty optional means unreadable text, while an empty string inside it is a valid empty
    // date. Returning here leaves the record untouched, and the focus goes to the box to correct.
    if (!birthday) {
        dialogs().warning(unreadableDateMessage(QStringLiteral("생년월일"), birthdayEdit->text()));
        birthdayEdit->setFocus();
        return false;
    }
    // Checked before the request is built, so one unreadable date holds back the whole record and
    // not just its own field.
    const std::optional<QString> registDay = requestDateText(registrationDateEdit->text());
    if (!registDay) {
        dialogs().warning(unreadableDateMessage(QStringLiteral("등록일자"), registrationDateEdit->text()));
        registrationDateEdit->setFocus();
        return false;
    }

    // Collects the record from the boxes; the two read helpers fill in the groups of fields not
    // set here by hand.
    MemberUpdate m;
    m.per_num = memberNumberEdit->text();
    m.per_code = memberCodeEdit->text();
    m.per_nummng = managedNumberEdit->text();
    m.sendMemberCodes = m_memberCodesLoaded;
    m.name = nameEdit->text();
    readCommonMemberBoxes(*this, m);
    m.family_code = storedFamilyCodeEdit->text();
    // Both dates go out as requestDateText returned them, not as they were typed.
    m.birthday = *birthday;
    m.registDay = *registDay;
    // The member's own church as the box shows it: the church he serves may not be this one.
    m.church = servedChurchEdit->text();
    m.kyogu = districtCombo->currentText();
    m.guyuk = areaCombo->currentText();
    m.state = stateCombo->currentText();
    readMemberDetailBoxes(*this, m);
    m.relation = relationCombo->currentText();
    m.etc = memoEdit->toPlainText();
    m.isKyoguLeader = districtLeaderCheck->isChecked();
    m.isGuyukLeader = areaLeaderCheck->isChecked();

    QString answer;
    try {
        answer = DM->db_ExecuteTable(QStringLiteral("PersonInfoUpdate.php"), personInfoUpdateQuery(m, glbChurchCode));
    } catch (const std::exception &) {
        // An exception leaves no answer to judge, so the text is emptied and takes the same path
        // as a reply from the service.
        answer.clear();
    }
    // Returning here keeps the main grid, the log and isChanged from reporting a change the
    // service did not take.
    if (!isAcceptedAnswer(answer)) {
        dialogs().warning(refusedWriteMessage(answer));
        return false;
    }

    // Gets the converted dates, so the list shows the same text as was sent.
    updateMainGridRow(*registDay, *birthday);
    // For number 12 and name N the entry reads "12_N;", then the change text, then ";수정".
    if (MainForm)
        MainForm->SetLog(QStringLiteral("정보수정"), memberNumberEdit->text() + QLatin1Char('_') + nameEdit->text() +
                                                         QLatin1Char(';') + change + QLatin1Char(';') +
                                                         QStringLiteral("수정"));
    dialogs().information(QStringLiteral("정보 수정이 완료되었습니다."));
    isChanged = true;
    return true;
}

// Brings the main list's current row up to date without a new search. Unlike updateMainGridPhoto
// it does not look for the member: if the current row holds another number, nothing is written.
void TFormPersonalView::updateMainGridRow(const QString &registDay, const QString &birthday)
{
    ClientDataset *grid = MainForm ? MainForm->DataSource1 : nullptr;
    if (!grid || grid->isEmpty() || grid->findField(QStringLiteral("per_num")) < 0 ||
        grid->text(QStringLiteral("per_num")) != memberNumberEdit->text())
        return;
    // Each pair is a field of the list and its new text. The two dates come from the parameters,
    // the rest from the boxes.
    const QList<std::pair<const char *, QString>> values = {
        {"Name", nameEdit->text()},
        {"SEX", chosenListText(sexCombo->currentText())},
        {"LUNAR_SUN", lunarSolarCombo->currentText()},
        {"WEDDING", marriageCombo->currentText()},
        {"HOME_TEL", homePhoneEdit->text()},
        {"hand_phone", cellPhoneEdit->text()},
        {"SINGUB", chosenListText(faithGradeCombo->currentText())},
        {"KYOGU", chosenListText(districtCombo->currentText())},
        {"REGISTDAY", registDay},
        {"BIRTHDAY", birthday},
        {"OFFICE_TEL", officePhoneEdit->text()},
        {"email", emailEdit->text()},
        {"JIKBUN", chosenListText(officeCombo->currentText())},
        {"GUYUK", chosenListText(areaCombo->currentText())},
        {"post_num", zipCodeEdit->text()},
        {"address", addressEdit->text()},
        {"family_code", storedFamilyCodeEdit->text()},
        {"relation", chosenListText(relationCombo->currentText())},
        {"STATE", chosenListText(stateCombo->currentText())},
        {"Leader", leaderEdit->text()},
        {"leader_tel", leaderPhoneEdit->text()},
        {"church", servedChurchEdit->text()},
        {"prechurch", previousChurchEdit->text()},
        {"baptday", baptismDateEdit->text()},
        {"youa_man", baptizingPastorEdit->text()},
        {"JOB", chosenListText(jobCombo->currentText())},
        {"OFFICE_NAME", workplaceEdit->text()},
    };
    try {
        grid->edit();
        for (const auto &[field, value] : values) {
            // A field the list does not have is passed over. An empty text is written as a null
            // value, so clearing the e-mail box clears the field instead of storing "".
            if (grid->findField(QLatin1String(field)) >= 0)
                grid->setValue(QLatin1String(field), value.isEmpty() ? QVariant() : QVariant(value));
        }
        grid->post();
    } catch (const std::exception &) {
        // The values are set within one edit, so a failure drops them together. The member stays
        // saved; just the list row keeps its old values.
        grid->cancel();
    }
}

// Offers to copy the home phone, ZIP code, address, district and area to the household. It works
// from the boxes and the stored family code, so it has to follow an accepted writeMember.
void TFormPersonalView::applyToFamily()
{
    QString applyFamily;
    try {
        applyFamily = ReadIniValue(QStringLiteral("Person"), QStringLiteral("ApplyFamily"), QString());
    } catch (const std::exception &) {
        applyFamily.clear(); // an unreadable setting leaves the question on, as a missing key does
    }
    // Only the exact text "FALSE" turns the question off; an empty or different value leaves it
    // on.
    if (applyFamily == QLatin1String("FALSE"))
        return;
    if (dialogs().askYesNo(
            QStringLiteral("집전화,주소,교구,구역 정보를 가족 모두에 적용하시겠습니까?\r\n[적용 설정은 환경설정에서 "
                           "변경할 수 있습니다-기본정보입력 맨 아래쪽 체크]"))) {
        QString answer;
        try {
            // The household is named by the family code in its stored form, as writeMember has
            // just sent it for this member.
            answer = DM->db_ExecuteTable(QStringLiteral("PersonFamilyUpdate.php"),
                                         personFamilyUpdateQuery(glbChurchCode, storedFamilyCodeEdit->text(),
                                                                 homePhoneEdit->text(), zipCodeEdit->text(),
                                                                 addressEdit->text(), districtCombo->currentText(),
                                                                 areaCombo->currentText()));
        } catch (const std::exception &) {
            answer.clear();
        }
        // A refusal here only warns: the member's own record is already saved, and saveMember goes
        // on to refresh the family rows.
        if (isAcceptedAnswer(answer))
            dialogs().information(QStringLiteral(
                "가족 정보 수정이 완료되었습니다.\r\n\r\n검색리스트는 새로고침(다시 검색) 시 업데이트 됩니다."));
        else
            dialogs().warning(refusedWriteMessage(answer));
    }
    // Reached whether the user agreed, declined or was refused, because the member's own data has
    // changed in any case.
    if (MainForm)
        MainForm->UpdateImageGrid();
}

} // namespace orvela::membership
