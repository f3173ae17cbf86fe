// The member view: saving the member shown.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "IniSettings.h"
#include "LoginState.h"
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

bool mayUpdate(const QString &kyogu, const QString &guyuk)
{
    return MainForm ? MainForm->IsRightRole(QStringLiteral("교적-수정"), kyogu, guyuk)
                    : isRightRole(glbUserInfo, QStringLiteral("교적-수정"), kyogu, guyuk);
}

QString unreadableDateMessage(const QString &what, const QString &typed)
{
    return what + QStringLiteral("를 날짜로 읽을 수 없습니다: \"") + typed +
           QStringLiteral("\"\r\n\"yyyy-mm-dd\" 또는 \"mm/dd/yyyy\" 형식으로 입력해 주십시오.");
}

} // namespace

void TFormPersonalView::BitBtn6Click()
{
    if (!mayUpdate(m_loadedKyogu, m_loadedGuyuk)) {
        dialogs().warning(kRefusalNoUpdateRight);
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("성도의 정보를 수정합니다.\r\n\r\n수정하시겠습니까?")))
        return;
    if (!saveMember())
        return;
    applyToFamily();
}

// Steps 3 to 10 of the save; false when nothing was saved (the user has been told why).
bool TFormPersonalView::saveMember()
{
    // The change text, from the loaded values, in the order the log has always shown them.
    QList<FieldChange> changes;
    for (QWidget *control :
         {static_cast<QWidget *>(Edit1),      static_cast<QWidget *>(Edit2),     static_cast<QWidget *>(Combokyogu),
          static_cast<QWidget *>(ComboGuyuk), static_cast<QWidget *>(Edit14),    static_cast<QWidget *>(MaskEdit6),
          static_cast<QWidget *>(ComboBox5),  static_cast<QWidget *>(MaskEdit2), static_cast<QWidget *>(ComboBox2),
          static_cast<QWidget *>(ComboBox3),  static_cast<QWidget *>(ComboBox4), static_cast<QWidget *>(ComboBox1),
          static_cast<QWidget *>(MaskEdit3),  static_cast<QWidget *>(MaskEdit4), static_cast<QWidget *>(MaskEdit5),
          static_cast<QWidget *>(MaskEdit1),  static_cast<QWidget *>(Edit3),     static_cast<QWidget *>(ComboBox13),
          static_cast<QWidget *>(ComboBox14), static_cast<QWidget *>(Edit4),     static_cast<QWidget *>(MaskEdit7),
          static_cast<QWidget *>(Edit6),      static_cast<QWidget *>(Edit13),    static_cast<QWidget *>(Edit21),
          static_cast<QWidget *>(ComboBox8),  static_cast<QWidget *>(Edit23),    static_cast<QWidget *>(Edit24),
          static_cast<QWidget *>(ComboBox12), static_cast<QWidget *>(Edit26),    static_cast<QWidget *>(Edit27),
          static_cast<QWidget *>(ComboBox11), static_cast<QWidget *>(Edit15),    static_cast<QWidget *>(Edit28),
          static_cast<QWidget *>(Edit29)})
        changes.append({m_loaded.value(control), controlText(control)});
    QString change = changeText(changes);
    if (Memo1->toPlainText() != m_loaded.value(Memo1))
        change += QStringLiteral("메모수정");

    Edit12->setText(EncryptWithKey(glbChurchCode, Edit10->text()));
    change += changeText({{m_loadedFamilyCode, Edit12->text()}});

    // Dates: an empty date stays empty; one that cannot be read is not sent as something else.
    const std::optional<QString> birthday = requestDateText(MaskEdit2->text());
    if (!birthday) {
        dialogs().warning(unreadableDateMessage(QStringLiteral("생년월일"), MaskEdit2->text()));
        MaskEdit2->setFocus();
        return false;
    }
    const std::optional<QString> registDay = requestDateText(MaskEdit6->text());
    if (!registDay) {
        dialogs().warning(unreadableDateMessage(QStringLiteral("등록일자"), MaskEdit6->text()));
        MaskEdit6->setFocus();
        return false;
    }

    MemberUpdate m;
    m.per_num = Edit1->text();
    m.per_code = Edit7->text();
    m.per_nummng = Edit8->text();
    m.sendMemberCodes = m_memberCodesLoaded;
    m.name = Edit2->text();
    m.name2 = engName->text();
    m.family_code = Edit12->text();
    m.sex = ComboBox5->currentText();
    m.birthday = *birthday;
    m.registDay = *registDay;
    m.lunar_sun = ComboBox2->currentText();
    m.wedding = ComboBox3->currentText();
    m.office_tel = MaskEdit4->text();
    m.home_tel = MaskEdit3->text();
    m.post_num = MaskEdit1->text();
    m.hand_phone = MaskEdit5->text();
    m.singub = ComboBox4->currentText();
    m.jikbun = ComboBox1->currentText();
    m.address = DM->db_getURLencoding(Edit3->text().trimmed());
    // The member's own church as the box shows it: the church he serves may not be this one.
    m.church = Edit26->text();
    m.leader = Edit4->text();
    m.leader_tel = MaskEdit7->text();
    m.kyogu = Combokyogu->currentText();
    m.guyuk = ComboGuyuk->currentText();
    m.state = ComboBox13->currentText();
    m.email = Edit14->text();
    m.appointday = Edit6->text();
    m.youa_day = Edit13->text();
    m.youa_man = Edit23->text();
    m.part_code = ComboBox8->currentText();
    m.support_part = ComboBox12->currentText();
    m.school = Edit21->text();
    m.lastschool = Edit24->text();
    m.major = Edit27->text();
    m.prechurch = Edit28->text();
    m.job = ComboBox11->currentText();
    m.office_name = Edit29->text();
    m.carnum = Edit15->text();
    m.relation = ComboBox14->currentText();
    m.etc = Memo1->toPlainText();
    m.isKyoguLeader = CheckBox2->isChecked();
    m.isGuyukLeader = CheckBox3->isChecked();

    QString answer;
    try {
        answer = DM->db_ExecuteTable(QStringLiteral("PersonInfoUpdate.php"), personInfoUpdateQuery(m, glbChurchCode));
    } catch (const std::exception &) {
        answer.clear();
    }
    if (!isAcceptedAnswer(answer)) {
        dialogs().warning(refusedWriteMessage(answer));
        return false;
    }

    updateMainGridRow(*registDay, *birthday);
    if (MainForm)
        MainForm->SetLog(QStringLiteral("정보수정"), Edit1->text() + QLatin1Char('_') + Edit2->text() +
                                                         QLatin1Char(';') + change + QLatin1Char(';') +
                                                         QStringLiteral("수정"));
    dialogs().information(QStringLiteral("정보 수정이 완료되었습니다."));
    isChanged = true;
    return true;
}

void TFormPersonalView::updateMainGridRow(const QString &registDay, const QString &birthday)
{
    ClientDataset *grid = MainForm ? MainForm->DataSource1 : nullptr;
    if (!grid || grid->isEmpty() || grid->findField(QStringLiteral("per_num")) < 0 ||
        grid->text(QStringLiteral("per_num")) != Edit1->text())
        return;
    const QList<std::pair<const char *, QString>> values = {
        {"Name", Edit2->text()},
        {"SEX", chosenListText(ComboBox5->currentText())},
        {"LUNAR_SUN", ComboBox2->currentText()},
        {"WEDDING", ComboBox3->currentText()},
        {"HOME_TEL", MaskEdit3->text()},
        {"hand_phone", MaskEdit5->text()},
        {"SINGUB", chosenListText(ComboBox4->currentText())},
        {"KYOGU", chosenListText(Combokyogu->currentText())},
        {"REGISTDAY", registDay},
        {"BIRTHDAY", birthday},
        {"OFFICE_TEL", MaskEdit4->text()},
        {"email", Edit14->text()},
        {"JIKBUN", chosenListText(ComboBox1->currentText())},
        {"GUYUK", chosenListText(ComboGuyuk->currentText())},
        {"post_num", MaskEdit1->text()},
        {"address", Edit3->text()},
        {"family_code", Edit12->text()},
        {"relation", chosenListText(ComboBox14->currentText())},
        {"STATE", chosenListText(ComboBox13->currentText())},
        {"Leader", Edit4->text()},
        {"leader_tel", MaskEdit7->text()},
        {"church", Edit26->text()},
        {"prechurch", Edit28->text()},
        {"baptday", Edit13->text()},
        {"youa_man", Edit23->text()},
        {"JOB", chosenListText(ComboBox11->currentText())},
        {"OFFICE_NAME", Edit29->text()},
    };
    try {
        grid->edit();
        for (const auto &[field, value] : values) {
            if (grid->findField(QLatin1String(field)) >= 0)
                grid->setValue(QLatin1String(field), value.isEmpty() ? QVariant() : QVariant(value));
        }
        grid->post();
    } catch (const std::exception &) {
        grid->cancel();
    }
}

void TFormPersonalView::applyToFamily()
{
    QString applyFamily;
    try {
        applyFamily = ReadIniValue(QStringLiteral("Person"), QStringLiteral("ApplyFamily"), QString());
    } catch (const std::exception &) {
        applyFamily.clear(); // an unreadable setting leaves the question on, as a missing key does
    }
    if (applyFamily == QLatin1String("FALSE"))
        return;
    if (dialogs().askYesNo(
            QStringLiteral("집전화,주소,교구,구역 정보를 가족 모두에 적용하시겠습니까?.\r\n[적용 설정은 환경설정에서 "
                           "변경할 수 있습니다-기본정보입력 맨 아래쪽 체크]"))) {
        QString answer;
        try {
            answer = DM->db_ExecuteTable(QStringLiteral("PersonFamilyUpdate.php"),
                                         personFamilyUpdateQuery(glbChurchCode, Edit12->text(), MaskEdit3->text(),
                                                                 MaskEdit1->text(), Edit3->text(),
                                                                 Combokyogu->currentText(), ComboGuyuk->currentText()));
        } catch (const std::exception &) {
            answer.clear();
        }
        if (isAcceptedAnswer(answer))
            dialogs().information(QStringLiteral(
                "가족 정보 수정이 완료되었습니다.\r\n\r\n검색리스트는 새로고침(다시 검색) 시 업데이트 됩니다."));
        else
            dialogs().warning(refusedWriteMessage(answer));
    }
    if (MainForm)
        MainForm->UpdateImageGrid();
}

} // namespace orvela::membership
