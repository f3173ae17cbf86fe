// The family-add form: new members of an existing family, one after the other.
#include "TFormFamilyAdd.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "EntryWidgets.h"
#include "ListText.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "MemberFormBoxes.h"
#include "MemberPhoto.h"
#include "MemberRegistration.h"
#include "MemberSaveRules.h"
#include "PhotoUpload.h"
#include "RecordWindowPlacement.h"
#include "TFormPersonInput.h"
#include "TFormPersonalView.h"
#include "TMainForm.h"
#include "TextCipher.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvela::membership
{

// Turns null by itself when the form is destroyed, so users test it before each use. The startup
// callback in registerRecordScreens fills it.
QPointer<TFormFamilyAdd> FormFamilyAdd;

using entry::datePicker;
using entry::lineEdit;
using entry::listBox;
using entry::named;

// The widgets must exist before str_init, which writes to them. numberSource is a replaceable
// function that both GetPerNumber and the retry during the insert call, so the two take numbers by
// the same rule.
TFormFamilyAdd::TFormFamilyAdd(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    buildLayout();
    numberSource = [] { return nextMemberNumber(memberNumberMode()); };
    duplicates.setFields(memberDatasetLayout());
    str_init();
}

TFormFamilyAdd::~TFormFamilyAdd()
{
    // Blocks until running fetches have ended, because their callback writes to this form's
    // members and to its number box.
    waitForMemberNumberFetches(this);
}

void TFormFamilyAdd::buildLayout()
{
    setObjectName(QStringLiteral("FormFamilyAdd"));
    setWindowTitle(QStringLiteral("가족추가"));
    resize(760, 560);
    memberNumberEdit = lineEdit(this, "Edit1");
    // The number comes from numberSource or a background fetch and may still change while saving,
    // so the user cannot type one.
    memberNumberEdit->setReadOnly(true);
    memberNumberEdit->setStyleSheet(QStringLiteral("background: #eeeeee"));
    nameEdit = lineEdit(this, "Edit2");
    englishNameEdit = lineEdit(this, "engName");
    familyCodeEdit = lineEdit(this, "FamilyCode");
    // The hidden box carries the family code from openFor to saveFamilyMember; each member saved
    // in between goes into that family.
    familyCodeEdit->hide();
    sexCombo = listBox(this, "ComboBox5", {QStringLiteral("여"), QStringLiteral("남")});
    birthdayPicker = datePicker(this, "DateTimePicker2");
    registrationDatePicker = datePicker(this, "DateTimePicker1");
    lunarSolarCombo = listBox(this, "ComboBox2", {QStringLiteral("음"), QStringLiteral("양")});
    marriageCombo = listBox(this, "ComboBox3", {QStringLiteral("미혼"), QStringLiteral("기혼")});
    officePhoneEdit = lineEdit(this, "MaskEdit4");
    homePhoneEdit = lineEdit(this, "MaskEdit3");
    zipCodeEdit = lineEdit(this, "MaskEdit1");
    cellPhoneEdit = lineEdit(this, "MaskEdit5");
    faithGradeCombo = listBox(this, "ComboBox4");
    officeCombo = listBox(this, "ComboBox1");
    addressEdit = lineEdit(this, "Edit3");
    churchEdit = lineEdit(this, "Edit26");
    leaderEdit = lineEdit(this, "Edit4");
    leaderPhoneEdit = lineEdit(this, "MaskEdit7");
    stateCombo = listBox(this, "ComboBox6", {QStringLiteral("교인"), QStringLiteral("미등록")});
    emailEdit = lineEdit(this, "Edit14");
    departmentCombo = listBox(this, "ComboBox7");
    jobCombo = listBox(this, "ComboBox9");
    relationCombo = listBox(this, "ComboBox10", familyRelations());
    sexCombo->setCurrentText(QStringLiteral("남"));
    stateCombo->setCurrentText(QStringLiteral("교인"));
    householdLabel = named(new QLabel(this), "HouseholdLabel");
    photoLabel = named(new QLabel(this), "Image1");
    photoLabel->setFixedSize(150, 200);
    photoLabel->setAlignment(Qt::AlignCenter);
    photoLabel->setFrameShape(QFrame::Box);
    photoButton = named(new QPushButton(QStringLiteral("교인사진"), this), "PhotoPicture");
    saveButton = named(new QPushButton(QStringLiteral("가족추가"), this), "BitBtn1");
    startOverButton = named(new QPushButton(QStringLiteral("처음부터"), this), "BitBtn2");
    closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "AdvToolButton2");

    auto *g = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> fields = {{QStringLiteral("교인번호"), memberNumberEdit},
                                                         {QStringLiteral("성명"), nameEdit},
                                                         {QStringLiteral("성별"), sexCombo},
                                                         {QStringLiteral("생년월일"), birthdayPicker},
                                                         {QStringLiteral("음/양"), lunarSolarCombo},
                                                         {QStringLiteral("결혼"), marriageCombo},
                                                         {QStringLiteral("영문성명"), englishNameEdit},
                                                         {QStringLiteral("가족관계"), relationCombo},
                                                         {QStringLiteral("신급"), faithGradeCombo},
                                                         {QStringLiteral("직분"), officeCombo},
                                                         {QStringLiteral("집전화"), homePhoneEdit},
                                                         {QStringLiteral("회사전화"), officePhoneEdit},
                                                         {QStringLiteral("휴대폰"), cellPhoneEdit},
                                                         {QStringLiteral("Email"), emailEdit},
                                                         {QStringLiteral("직업"), jobCombo},
                                                         {QStringLiteral("교회"), churchEdit},
                                                         {QStringLiteral("우편번호"), zipCodeEdit},
                                                         {QStringLiteral("주소"), addressEdit},
                                                         {QStringLiteral("등록상태"), stateCombo},
                                                         {QStringLiteral("소속부서"), departmentCombo},
                                                         {QStringLiteral("인도자"), leaderEdit},
                                                         {QStringLiteral("인도자전화"), leaderPhoneEdit},
                                                         {QStringLiteral("등록일자"), registrationDatePicker}};
    // The 23 fields fill two label-and-box column pairs, the first taking the odd one: (23 + 1) /
    // 2 gives 12 rows. Field 12, the mobile number, lands in row 0 at grid columns 2 and 3.
    const int half = int(fields.size() + 1) / 2;
    for (int i = 0; i < fields.size(); ++i) {
        g->addWidget(new QLabel(fields[i].first, this), i % half, (i / half) * 2);
        g->addWidget(fields[i].second, i % half, (i / half) * 2 + 1);
    }
    auto *side = new QVBoxLayout;
    side->addWidget(photoLabel);
    side->addWidget(photoButton);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(g, 1);
    top->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(startOverButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(householdLabel);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(saveButton, &QPushButton::clicked, this, &TFormFamilyAdd::saveFamilyMember);
    connect(startOverButton, &QPushButton::clicked, this, &TFormFamilyAdd::startOver);
    connect(photoButton, &QPushButton::clicked, this, &TFormFamilyAdd::choosePhoto);
    // Closing only hides the form, so it can be opened again; the hide is also what ends a modal
    // openFor.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);

    // The order in which Enter moves on, ending at the save button. It is separate from the layout
    // order above: a new input box joins the chain only when it is added here too.
    m_enterOrder = {nameEdit,        sexCombo,      birthdayPicker,  lunarSolarCombo, marriageCombo,
                    englishNameEdit, relationCombo, faithGradeCombo, officeCombo,     homePhoneEdit,
                    officePhoneEdit, cellPhoneEdit, emailEdit,       jobCombo,        churchEdit,
                    zipCodeEdit,     addressEdit,   stateCombo,      departmentCombo, leaderEdit,
                    leaderPhoneEdit, saveButton};
    for (QWidget *w : m_enterOrder)
        w->installEventFilter(this);
}

void TFormFamilyAdd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (event->spontaneous())
        return;
    // Runs each time the program shows the form, so changed code lists are picked up and the
    // number is fresh.
    fillLists();
    startNumberFetch();
}

void TFormFamilyAdd::fillLists()
{
    // The category numbers are those listCriterionCategory gives for the same lists: 8 offices, 9
    // faith grades, 10 departments and 13 jobs.
    entry::fillFromCodeList(officeCombo, 8, officeCombo->currentText());
    entry::fillFromCodeList(faithGradeCombo, 9, faithGradeCombo->currentText());
    entry::fillFromCodeList(departmentCombo, 10, departmentCombo->currentText());
    entry::fillFromCodeList(jobCombo, 13, jobCombo->currentText());
}

void TFormFamilyAdd::startNumberFetch()
{
    // The callback runs on the form's own thread and may therefore touch the box. A number of 0
    // means the read failed, and the number shown before is left in place.
    fetchMemberNumberInBackground(this, [this](int number) {
        if (number > 0) {
            Per_Count = number;
            memberNumberEdit->setText(QString::number(number));
        }
    });
}

// The blocking counterpart of startNumberFetch, for saving, where the number is needed before
// going on. If the read fails, Per_Count keeps its last value and the insert starts from that.
void TFormFamilyAdd::GetPerNumber()
{
    const int number = numberSource();
    if (number > 0) {
        Per_Count = number;
        memberNumberEdit->setText(QString::number(number));
    }
}

// The personal fields only: the household's district and area stay for every member saved after
// this one, as the opener set them (nothing else would set them again). The English name is the
// person's own too: left in the box it would be saved with the next family member.
void TFormFamilyAdd::str_init()
{
    // Postal code, address, home phone and church are missing from this list on purpose of the
    // household: openFor filled them and the next family member shares them.
    for (QLineEdit *edit :
         {nameEdit, englishNameEdit, leaderEdit, emailEdit, leaderPhoneEdit, officePhoneEdit, cellPhoneEdit})
        edit->clear();
    relationCombo->setCurrentText(QStringLiteral("가족관계"));
    officeCombo->setCurrentText(QStringLiteral("직분선택"));
    faithGradeCombo->setCurrentText(QStringLiteral("신급선택"));
    lunarSolarCombo->setCurrentText(QStringLiteral("양"));
    marriageCombo->setCurrentText(QStringLiteral("미혼"));
    departmentCombo->setCurrentText(QString());
    birthdayPicker->setDate(QDate::currentDate());
    // Without this the next member would be saved with the photo of the one before.
    m_ImageFileName.clear();
    photoLabel->setPixmap(QPixmap(placeholderPhotoFile()).scaled(photoLabel->size(), Qt::KeepAspectRatio));
}

void TFormFamilyAdd::openFor(const Household &household, bool modal)
{
    // The reset has to come first: it sets the marital status to unmarried, and a married
    // household changes that further down.
    str_init();
    familyCodeEdit->setText(household.familyCode);
    Kyogu = household.kyogu;
    Guyuk = household.guyuk;
    addressEdit->setText(household.address);
    zipCodeEdit->setText(household.postNum);
    homePhoneEdit->setText(household.homeTel);
    churchEdit->setText(household.church);
    // A household without a valid registration date starts with today's.
    registrationDatePicker->setDate(household.registDay.isValid() ? household.registDay : QDate::currentDate());
    if (household.married)
        marriageCombo->setCurrentText(QStringLiteral("기혼"));
    showHousehold();
    if (modal) {
        // Modal over the member entry: it goes on (a new entry) once the family is complete.
        setWindowModality(Qt::ApplicationModal);
        // The local loop holds openFor until the form is hidden, while the window stays usable.
        // The signal is connected before show, so no hide can be missed, and the connection ends
        // with the loop object when the block is left.
        QEventLoop loop;
        connect(this, &TFormFamilyAdd::hiddenAgain, &loop, &QEventLoop::quit);
        show();
        raise();
        nameEdit->setFocus();
        loop.exec();
        // Put back while the form is hidden, since a change of modality takes effect only at the
        // next show; the next plain opening then does not block the other windows.
        setWindowModality(Qt::NonModal);
        return;
    }
    show();
    raise();
    activateWindow();
    nameEdit->setFocus();
}

void TFormFamilyAdd::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding by the close button and closing the window both pass through here, so either one
    // releases a waiting openFor.
    emit hiddenAgain();
}

void TFormFamilyAdd::showHousehold()
{
    // List prompts are dropped for the label only; Kyogu and Guyuk keep their text. Without a main
    // window the small-group word falls back to a fixed one.
    householdLabel->setText(QStringLiteral("교구: %1   %2: %3")
                                .arg(chosenListText(Kyogu),
                                     MainForm ? MainForm->GetItemCode(115) : QStringLiteral("구역"),
                                     chosenListText(Guyuk)));
}

bool TFormFamilyAdd::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the widgets of m_enterOrder. Everything but a press of Return or Enter goes on
    // to the base class unchanged.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // Returning true keeps the key from the button itself, which could otherwise react to the same
    // press with a second save.
    if (watched == saveButton) {
        saveFamilyMember();
        return true;
    }
    // Enter in the name box, index 0, moves to index 1, the sex list. The key counts as handled
    // for widgets of the chain only.
    const int at = int(m_enterOrder.indexOf(static_cast<QWidget *>(watched)));
    if (at >= 0 && at + 1 < m_enterOrder.size())
        m_enterOrder[at + 1]->setFocus();
    // Checked after the focus has moved on, so that checkDuplicateName can bring it back to the
    // name box.
    if (watched == nameEdit)
        checkDuplicateName();
    return at >= 0;
}

void TFormFamilyAdd::checkDuplicateName()
{
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty())
        return;
    int found = 0;
    try {
        // A failed lookup ends quietly and entry goes on. The check only informs the user:
        // saveFamilyMember does not depend on its result.
        found = DM->db_getPersonInfobyName(name, 1, duplicates);
    } catch (const std::exception &) {
        return;
    }
    if (found == 1) {
        dialogs().information(QStringLiteral("이미 등록한 성도입니다."), QStringLiteral("추가 취소"));
        nameEdit->setFocus();
    }
}

void TFormFamilyAdd::choosePhoto()
{
    const QString chosen = dialogs().openFileName(QStringLiteral("교인사진"), QString(),
                                                  QStringLiteral("사진 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    // A cancelled dialog returns an empty name, and the photo chosen earlier stays.
    if (chosen.isEmpty())
        return;
    if (!QFile::exists(chosen)) {
        dialogs().warning(QStringLiteral("화일을 열 수 없습니다."));
        return;
    }
    photoLabel->setPixmap(QPixmap(chosen).scaled(photoLabel->size(), Qt::KeepAspectRatio));
    // Only the path is remembered. Conversion and upload wait for the save, because the stored
    // name contains the member number.
    m_ImageFileName = chosen;
}

void TFormFamilyAdd::saveFamilyMember()
{
    // Running fetches are dropped before the number is read; in the other order a late result
    // could replace the number this save is using.
    dropMemberNumberFetches(this);
    GetPerNumber();
    if (nameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("교인성명과 생년월일을 반드시 입력해야 합니다."),
                              QStringLiteral("추가 취소"));
        return;
    }
    bool converted = false;
    // The converted file is named after the number known now. If the insert ends with another one,
    // only this temporary name differs, because address, upload and local copy are named from the
    // final number.
    const QString working =
        m_ImageFileName.isEmpty()
            ? QString()
            : preparedPhotoFile(m_ImageFileName,
                                storedPhotoName(glbChurchCode, QString::number(Per_Count), QStringLiteral(".jpg")),
                                &converted);
    NewMember m;
    m.name = nameEdit->text().trimmed();
    // The values assigned after this call stand over whatever it filled in; the household's
    // district and area come from the form's members, not from boxes.
    readCommonMemberBoxes(*this, m);
    m.family_code = familyCodeEdit->text();
    m.birthday = birthdayPicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    m.registDay = registrationDatePicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    m.church = churchEdit->text();
    m.kyogu = Kyogu;
    m.guyuk = Guyuk;
    m.state = stateCombo->currentText();
    m.relation = relationCombo->currentText();
    if (m.relation == QStringLiteral("가족관계"))
        m.relation.clear();

    // Kept apart because Per_Count is overwritten after the insert, while the message at the end
    // names both numbers.
    const int shown = Per_Count;
    // Runs once per attempt and rebuilds what depends on the number. If 57 is taken and 58 is
    // tried, both per_num and the photo address are made for 58. As m is captured by reference, it
    // holds the last number tried afterwards, which the registration row and the log use.
    const RegisteredNumber registered = insertWithFreeNumber(shown, numberSource, [&](int number) {
        m.per_num = QString::number(number);
        m.faceimagePath = storedPhotoAddress(DM->serviceAddress().photoBase, glbChurchCode, number, working);
        try {
            return DM->db_ExecuteTable(QStringLiteral("PersonInfoInsert.php"), personInfoInsertQuery(m, glbChurchCode));
        } catch (const std::exception &) {
            // A failed request becomes an empty answer, which refusedWriteMessage words as a
            // server that cannot be reached.
            return QString();
        }
    });
    // Leaves before any reset, so the boxes keep their values and the user can correct them and
    // save again.
    if (!isAcceptedAnswer(registered.answer)) {
        dialogs().warning(refusedWriteMessage(registered.answer));
        return;
    }
    Per_Count = registered.number;
    memberNumberEdit->setText(QString::number(Per_Count));
    // The photo follows the accepted insert because only then is the number final. A failed upload
    // is reported to the user but does not undo the registration.
    if (!working.isEmpty()) {
        uploadNewMemberPhoto(working, Per_Count);
        keepLocalPhotoCopy(working, Per_Count);
        // Removed only after the upload and the local copy have read it, and only if it is a
        // converted copy; otherwise working is the user's own picture.
        if (converted)
            QFile::remove(working);
    }
    // Someone entered with the unregistered state gets no such row.
    if (m.state.trimmed() == QStringLiteral("교인")) {
        // The registration row; it carries no date of death.
        try {
            // Out_date carries the registration date here. An exception is swallowed because the
            // member is already stored, and the steps below still have to run.
            DM->db_ExecuteTable(QStringLiteral("PersonDelInsert.php"), {{QStringLiteral("per_num"), m.per_num},
                                                                        {QStringLiteral("name"), m.name},
                                                                        {QStringLiteral("Out_reason"), QString()},
                                                                        {QStringLiteral("Out_date"), m.registDay},
                                                                        {QStringLiteral("state"), m.state.trimmed()},
                                                                        {QStringLiteral("death_date"), QString()},
                                                                        {QStringLiteral("churchcode"), glbChurchCode}});
        } catch (const std::exception &) {
        }
    }
    QString done = QStringLiteral("가족이 추가되었습니다.");
    // The note about the changed number goes before the success text, so that the user learns
    // which number is valid.
    if (registered.changed)
        done = numberChangedMessage(shown, Per_Count) + QStringLiteral("\r\n") + done;
    dialogs().information(done);
    if (MainForm) {
        MainForm->SetLog(QStringLiteral("가족추가"), m.per_num);
        MainForm->membersChanged();
    }

    // Open entry forms are found among the main window's children and reload their family and
    // member displays; without a main window the list is empty.
    for (TFormPersonInput *entryForm :
         MainForm ? MainForm->findChildren<TFormPersonInput *>() : QList<TFormPersonInput *>{}) {
        entryForm->refreshFamily();
        entryForm->frm2_Refresh();
    }
    // The family code is read from the hidden box, which str_init leaves alone.
    if (FormPersonalView)
        FormPersonalView->UpdateFamily(familyCodeEdit->text());
    // Ready for the next member of the same family: personal fields are emptied, the household
    // stays, and a new number is fetched because the shown one has just been used.
    str_init();
    startNumberFetch();
    nameEdit->setFocus();
}

void TFormFamilyAdd::startOver()
{
    // The household set by openFor survives this too, so starting over means the same family with
    // a blank person.
    str_init();
    startNumberFetch();
}

} // namespace orvela::membership
