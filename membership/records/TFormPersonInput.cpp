// The member entry: new household heads, switching to a registered member, deleting one.
#include "TFormPersonInput.h"

#include "DataModule.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "EntryWidgets.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "MemberFormBoxes.h"
#include "MemberPhoto.h"
#include "MemberRegistration.h"
#include "MemberSaveRules.h"
#include "PhotoUpload.h"
#include "RecordWindowPlacement.h"
#include "Rights.h"
#include "RowReader.h"
#include "ShellPaths.h"
#include "TFormFamilyAdd.h"
#include "TFrmSearchPostus.h"
#include "TMainForm.h"
#include "TSearchedList.h"
#include "TextCipher.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QUrl>

namespace orvela::membership
{

// The order matters: numberSource must be callable before a registration asks it for a number,
// cdPerson needs its columns before checkName fills it, and clearEntry runs before the fetch so
// that a fetched number is not overwritten by the reset. WA_DeleteOnClose means an accepted close
// destroys the form, so callers must not keep a plain pointer to it.
TFormPersonInput::TFormPersonInput(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    numberSource = [] { return nextMemberNumber(memberNumberMode()); };
    cdPerson.setFields(memberDatasetLayout());
    clearEntry();
    startNumberFetch();
}

// The fetch started by startNumberFetch calls back through a captured this pointer. Waiting here,
// while the object still exists, keeps that callback from reaching a destroyed form.
TFormPersonInput::~TFormPersonInput()
{
    waitForMemberNumberFetches(this);
}

void TFormPersonInput::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

// Runs on each show that the program itself causes, not on a restore by the window system. It sets
// the opening values, then refills the lists, and last applies the user's own district and area.
void TFormPersonInput::FormShow()
{
    registrationDatePicker->setDate(QDate::currentDate());
    showPhoto(placeholderPhotoFile());
    nameEdit->setFocus();
    // Must come before the district and area are preset below, because refilling a list also sets
    // its text again from the value passed in.
    fillLists();
    areaCaption->setText(MainForm ? MainForm->GetItemCode(115) : QStringLiteral("구역"));
    // The labels are looked up by object name, for example Caption101 for item 101. A missing
    // label is skipped, and without a main form the captions keep the text given by the layout.
    for (int item : {101, 102, 103}) {
        if (auto *label = findChild<QLabel *>(QStringLiteral("Caption%1").arg(item)); label && MainForm)
            label->setText(MainForm->GetItemCode(item));
    }
    // An empty value means the user has no preset district, so the current text stays. The preset
    // only fills the box; whether the user may register there is decided by mayAct at save time.
    if (!glbUserInfo.scharged.isEmpty())
        districtCombo->setCurrentText(glbUserInfo.scharged);
    if (!glbUserInfo.scharged2.isEmpty())
        areaCombo->setCurrentText(glbUserInfo.scharged2);
}

// Each list gets its own current text back as the value to select, so a refill on a later show
// keeps the user's choice or the prompt that clearEntry put there.
void TFormPersonInput::fillLists()
{
    entry::fillFromCodeList(faithGradeCombo, 9, faithGradeCombo->currentText());
    entry::fillFromCodeList(officeCombo, 8, officeCombo->currentText());
    entry::fillFromCodeList(districtCombo, 12, districtCombo->currentText());
    entry::fillFromCodeList(areaCombo, 23, areaCombo->currentText());
    entry::fillFromCodeList(departmentCombo, 10, departmentCombo->currentText());
    entry::fillFromCodeList(serviceDepartmentCombo, 11, serviceDepartmentCombo->currentText());
    entry::fillFromCodeList(jobCombo, 13, jobCombo->currentText());
}

// Brings the boxes, photo, family code and grid back to an empty entry. It does not enable the
// name box or ask for a number; startNewEntry adds both.
void TFormPersonInput::clearEntry()
{
    addFamilyButton->setEnabled(false);
    deleteButton->setEnabled(false);
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        // Editable combo boxes and date edits contain a QLineEdit of their own, which findChildren
        // also returns. Clearing those would blank the lists and dates, so line edits whose direct
        // parent is such a widget are passed over; the lists and the birthday are reset separately
        // below.
        if (!qobject_cast<QComboBox *>(edit->parentWidget()) && !qobject_cast<QDateEdit *>(edit->parentWidget()))
            edit->clear();
    }
    const QList<std::pair<QComboBox *, QString>> prompts = {{sexCombo, QStringLiteral("성별")},
                                                            {lunarSolarCombo, QStringLiteral("양")},
                                                            {marriageCombo, QStringLiteral("기혼")},
                                                            {faithGradeCombo, QStringLiteral("신급선택")},
                                                            {officeCombo, QStringLiteral("직분선택")},
                                                            {districtCombo, QStringLiteral("교구선택")},
                                                            {areaCombo, QStringLiteral("선택")},
                                                            {departmentCombo, QStringLiteral("선택")},
                                                            {serviceDepartmentCombo, QStringLiteral("선택")},
                                                            {jobCombo, QStringLiteral("선택")}};
    for (const auto &[list, prompt] : prompts)
        list->setCurrentText(prompt);
    birthdayPicker->setDate(QDate::currentDate());
    // Clearing the line edits also emptied the number box. The last known number goes back in
    // until a fetch replaces it; a count of 0 means none is known yet and leaves the box empty.
    memberNumberEdit->setText(Per_Count > 0 ? QString::number(Per_Count) : QString());
    showPhoto(placeholderPhotoFile());
    // The photo path must be reset along with the picture, since registerMember decides from this
    // path, not from the label, whether there is a photo to send.
    m_ImageFileName = placeholderPhotoFile();
    isChanged = false;
    FamilyCode.clear();
    str_init();
}

void TFormPersonInput::str_init()
{
    familyGrid->setRowCount(0);
}

// Drops only the mark for unsaved input, so closeEvent no longer asks; the boxes keep their
// contents.
void TFormPersonInput::frm2_Refresh()
{
    isChanged = false;
}

// Gives the user a number to look at without blocking the form. It is provisional: registerMember
// drops the running fetches and asks numberSource again.
void TFormPersonInput::startNumberFetch()
{
    fetchMemberNumberInBackground(this, [this](int number) { showNumber(number); });
}

// Receives the answer of the background fetch. Zero or a negative number is ignored, so the box
// keeps what it showed before.
void TFormPersonInput::showNumber(int number)
{
    // A member shown for the family mode keeps his own number in the box.
    if (number <= 0 || !nameEdit->isEnabled())
        return;
    Per_Count = number;
    memberNumberEdit->setText(QString::number(number));
}

// The direct counterpart of the background fetch: it calls numberSource and waits for the result,
// so the number is as fresh as possible just before the insert.
void TFormPersonInput::GetPerNumber()
{
    Per_Count = numberSource();
    memberNumberEdit->setText(QString::number(Per_Count));
}

// Scales to fit inside the label without distortion: a 400 x 300 picture in a 100 x 100 label
// becomes 100 x 75. A file that cannot be loaded gives a null pixmap and leaves the label without
// a picture.
void TFormPersonInput::showPhoto(const QString &file)
{
    photoLabel->setPixmap(QPixmap(file).scaled(photoLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The right is asked for one function in one district and area. Without a main form the check
// falls back to the logged-in user's data instead of being skipped.
bool TFormPersonInput::mayAct(const QString &function, const QString &kyogu, const QString &guyuk) const
{
    return MainForm ? MainForm->IsRightRole(function, kyogu, guyuk) : isRightRole(glbUserInfo, function, kyogu, guyuk);
}

// The name box must be enabled before the fetch is started, because showNumber discards numbers
// while it is disabled. Enabling the box also ends the family mode that GetAttributes began.
void TFormPersonInput::startNewEntry()
{
    clearEntry();
    nameEdit->setEnabled(true);
    photoButton->setEnabled(true);
    startNumberFetch();
    nameEdit->setFocus();
}

bool TFormPersonInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the car number box ends the entry and starts the registration. It is tested
            // before the focus order, so here Enter does not move on to another box.
            if (watched == carNumberEdit) {
                registerMember();
                return true;
            }
            // The cast serves only as a pointer to compare with the list. For the last box, say
            // index 4 of 5, there is no next one: the focus stays, but Enter is still consumed.
            const int at = int(m_enterOrder.indexOf(static_cast<QWidget *>(watched)));
            if (at >= 0 && at + 1 < m_enterOrder.size())
                m_enterOrder[at + 1]->setFocus();
            // The focus has already moved on by now, so checkName can open its dialogs and disable
            // the name box without taking the focus away from a box in use.
            if (watched == nameEdit)
                checkName();
            return at >= 0;
        }
    }
    // Hangul composed through an input method arrives as InputMethod events rather than key
    // presses, so both kinds must set the mark. The name box is left out, so typing only a name
    // does not bring up the question on closing.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        if (m_enterOrder.contains(static_cast<QWidget *>(watched)) && watched != nameEdit)
            isChanged = true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- switching to a registered member ----------------------------------------------------------

void TFormPersonInput::checkName()
{
    // Deleting stays blocked until the lookup has ended with a member loaded; each early return
    // below leaves the button disabled.
    deleteButton->setEnabled(false);
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty() || !nameEdit->isEnabled())
        return;
    int found = 0;
    try {
        // The matches land in cdPerson and the count selects the path: none continues as a new
        // entry, one asks whether to switch, several open a list to choose from. A failed lookup
        // is treated like no match, so the entry can go on.
        found = DM->db_getPersonInfobyName(name, 1, cdPerson);
    } catch (const std::exception &) {
        return;
    }
    if (found == 1) {
        // The right to view is checked before the question, so a user without it is refused before
        // any of the member's data reaches the boxes.
        if (!mayAct(QStringLiteral("교적-조회"), cdPerson.text(QStringLiteral("kyogu")),
                    cdPerson.text(QStringLiteral("guyuk")))) {
            dialogs().warning(kRefusalNoRight);
            return;
        }
        if (!dialogs().askYesNo(QStringLiteral("이미 등록한 성도입니다. 가족추가모드로 전환합니다.\r\nYES : "
                                               "가족추가모드로 전환\r\nN O : 동일한 성명으로 진행")))
            return;
    } else if (found > 1) {
        // Esc or the close box: no member chosen, the entry goes on as it was.
        if (!showSearchedList1(cdPerson, this))
            return;
        // With several matches the district and area are known only after the choice, so the right
        // is checked here against the chosen row.
        if (!mayAct(QStringLiteral("교적-조회"), cdPerson.text(QStringLiteral("kyogu")),
                    cdPerson.text(QStringLiteral("guyuk")))) {
            dialogs().warning(kRefusalNoRight);
            return;
        }
    } else {
        return;
    }
    GetAttributes(cdPerson.text(QStringLiteral("per_num")).toInt(), cdPerson.text(QStringLiteral("Name")), cdPerson);
    // The stored district and area are kept apart from the boxes, which the user can still change.
    // deleteMember checks the right against these values, not against what the lists show.
    FamilyCode = cdPerson.text(QStringLiteral("family_code"));
    skyogu = cdPerson.text(QStringLiteral("kyogu"));
    sguyuk = cdPerson.text(QStringLiteral("guyuk"));
    deleteButton->setEnabled(true);
}

// Loads a registered member and puts the form into family mode. The disabled name box is the sign
// of that mode: showNumber, checkName and registerMember all test it, so code that enables the box
// also changes how those behave.
void TFormPersonInput::GetAttributes(int PerID, const QString &PerName, ClientDataset &cds)
{
    addFamilyButton->setEnabled(true);
    memberNumberEdit->setText(QString::number(PerID));
    nameEdit->setText(PerName);
    nameEdit->setEnabled(false);
    photoButton->setEnabled(false);
    // A column the dataset does not have reads as empty, so the loops below treat absent and empty
    // columns alike and leave the box as it is.
    auto value = [&cds](const char *column) {
        return cds.findField(QLatin1String(column)) < 0 ? QString() : cds.text(QLatin1String(column));
    };
    const QList<std::pair<QLineEdit *, const char *>> edits = {
        {englishNameEdit, "name2"},        {officePhoneEdit, "office_tel"},
        {homePhoneEdit, "home_tel"},       {zipCodeEdit, "post_num"},
        {cellPhoneEdit, "hand_phone"},     {leaderEdit, "leader"},
        {leaderPhoneEdit, "leader_tel"},   {emailEdit, "email"},
        {appointDateEdit, "appointday"},   {baptismDateEdit, "youa_day"},
        {baptizingPastorEdit, "youa_man"}, {schoolEdit, "school"},
        {lastSchoolEdit, "lastschool"},    {majorEdit, "major"},
        {previousChurchEdit, "prechurch"}, {workplaceEdit, "office_name"},
        {carNumberEdit, "carnum"},         {churchEdit, "church"}};
    for (const auto &[edit, column] : edits) {
        if (!value(column).isEmpty())
            edit->setText(value(column));
    }
    if (!value("address").isEmpty())
        addressEdit->setText(common::storedAddressText(value("address"), glbChurchCode));
    const QList<std::pair<QComboBox *, const char *>> lists = {
        {sexCombo, "sex"},           {lunarSolarCombo, "lunar_sun"}, {marriageCombo, "wedding"},
        {faithGradeCombo, "singub"}, {officeCombo, "jikbun"},        {districtCombo, "kyogu"},
        {areaCombo, "guyuk"},        {departmentCombo, "part_code"}, {jobCombo, "job"}};
    for (const auto &[list, column] : lists) {
        if (!value(column).isEmpty())
            list->setCurrentText(value(column));
    }
    for (const auto &[picker, column] :
         {std::pair<QDateEdit *, const char *>{birthdayPicker, "birthday"}, {registrationDatePicker, "registDay"}}) {
        // Only the date part is used: "1980-05-03 00:00:00" is cut to "1980-05-03". If no usable
        // date results, the picker keeps its date.
        const std::optional<QString> date = requestDateText(value(column).left(10));
        if (date && !date->isEmpty())
            picker->setDate(QDate::fromString(*date, QStringLiteral("yyyy-MM-dd")));
    }
    ClientDataset services;
    services.setFields({textField(QStringLiteral("StartDay"), 25), textField(QStringLiteral("support_part"), 25)});
    try {
        // The departments come from a separate query and are joined with a semicolon after each
        // one, so two rows A and B show as "A;B;". If the query fails, the list keeps its text and
        // the rest of the member is still loaded.
        if (DM->db_GetSupportbyID(QString::number(PerID), services) > 0) {
            QString text;
            for (services.first(); !services.eof(); services.next())
                text += services.text(QStringLiteral("support_part")) + QLatin1Char(';');
            serviceDepartmentCombo->setCurrentText(text);
        }
    } catch (const std::exception &) {
    }
    // ImageExt is set on both paths, because deleteMember builds the name of the local photo file
    // from it. The default includes the dot, as the file name is simply number plus extension.
    if (!value("faceimagepath").isEmpty())
        showPhoto(
            memberPhotoFile(QString::number(PerID), value("faceimagepath"), DM->serviceAddress().photoBase, &ImageExt));
    else
        ImageExt = QStringLiteral(".jpg");
    FamilyCode = value("family_code");
    refreshFamily();
    addFamilyButton->setEnabled(true);
    deleteButton->setEnabled(true);
    // Must stay last: the boxes now show stored data, so anything typed before the switch no
    // longer counts as unsaved.
    isChanged = false;
}

// The grid is emptied before the query, so an empty family code or a failed request leaves no rows
// of a previous family behind.
void TFormPersonInput::refreshFamily()
{
    str_init();
    if (FamilyCode.isEmpty())
        return;
    ClientDataset family;
    family.setFields(memberDatasetLayout());
    try {
        DM->db_mysql_getPersonInfobyField(9, FamilyCode, family);
    } catch (const std::exception &) {
        return;
    }
    for (family.first(); !family.eof(); family.next()) {
        const int row = familyGrid->rowCount();
        familyGrid->insertRow(row);
        int column = 0;
        // The order of the fields is the order of the grid's columns. The birthday is cut to 10
        // characters to drop a time part; the grid takes ownership of the items.
        for (const char *field : {"per_num", "Name", "relation", "BIRTHDAY", "STATE"})
            familyGrid->setItem(
                row, column++,
                new QTableWidgetItem(family.text(QLatin1String(field))
                                         .left(QLatin1String(field) == QLatin1String("BIRTHDAY") ? 10 : 100)));
    }
}

// ---- registration ------------------------------------------------------------------------------

void TFormPersonInput::choosePhoto()
{
    const QString chosen = dialogs().openFileName(QStringLiteral("사진 선택"), QString(),
                                                  QStringLiteral("사진 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (chosen.isEmpty())
        return;
    if (!QFile::exists(chosen)) {
        dialogs().warning(QStringLiteral("화일을 열 수 없습니다."));
        return;
    }
    showPhoto(chosen);
    bool converted = false;
    // The number in the working file name is the one shown at this moment and need not be the
    // final one. The upload and the local copy are therefore given the settled number separately.
    m_ImageFileName = preparedPhotoFile(
        chosen,
        storedPhotoName(glbChurchCode, QString::number(memberNumberEdit->text().toInt()), QStringLiteral(".jpg")),
        &converted);
    // Remembers the file only if the preparation created it. Otherwise the path may be the user's
    // own picture, which must not be removed after the registration.
    m_convertedPhoto = converted ? m_ImageFileName : QString();
    // The photo folder gets its copy once the registration has settled the member's number: the
    // number shown now may still change (or be 0 before the fetch answered) and belong to another.
    isChanged = true;
}

// One attempt to insert the head of a household under the given number. The number goes into the
// member number, the family code and the photo address, so each attempt has to build all three
// anew. A failed request returns an empty answer, which the caller judges like any other.
QString TFormPersonInput::sendRegistration(int number, const QString &workingPhoto)
{
    NewMember m;
    m.per_num = QString::number(number);
    m.name = nameEdit->text();
    readCommonMemberBoxes(*this, m);
    // The new household's family code is its head's member number.
    m.family_code = EncryptWithKey(glbChurchCode, m.per_num);
    m.birthday = birthdayPicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    m.registDay = registrationDatePicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    m.church = MainForm ? MainForm->glbChurchName : QString();
    m.kyogu = districtCombo->currentText();
    m.guyuk = areaCombo->currentText();
    m.state = QStringLiteral("교인");
    readMemberDetailBoxes(*this, m);
    m.faceimagePath = storedPhotoAddress(DM->serviceAddress().photoBase, glbChurchCode, number, workingPhoto);
    m.sendCarNumber = true;
    m.relation = QStringLiteral("세대주");
    try {
        return DM->db_ExecuteTable(QStringLiteral("PersonInfoInsert.php"), personInfoInsertQuery(m, glbChurchCode));
    } catch (const std::exception &) {
        return {};
    }
}

// Checks first, then number, insert, service department, photo, log and finally the family form.
// Nothing is written before the insert, so each early return leaves the stored data unchanged.
void TFormPersonInput::registerMember()
{
    // A late answer from a background fetch could otherwise replace the number in Per_Count and in
    // the box while the registration is using it.
    dropMemberNumberFetches(this);
    if (!mayAct(QStringLiteral("교적-입력"), districtCombo->currentText(), areaCombo->currentText())) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    if (glbChurchCode.isEmpty()) {
        dialogs().error(QStringLiteral("암호화 코드 값에 문제가 있습니다. 관리자에게 문의 바랍니다."));
        return;
    }
    // A disabled name box means a registered member is loaded. Registering him would create a
    // second record, so the user is sent to the edit function instead.
    if (!nameEdit->isEnabled()) {
        dialogs().information(QStringLiteral("성도정보의 수정은 검색/수정 기능을 이용하시기 바랍니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("성도의 정보를 등록합니다.\r\n\r\n진행하시겠습니까?")))
        return;
    if (nameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("세대주성명을 입력하시기 바랍니다."), QStringLiteral("저장 취소"));
        return;
    }

    GetPerNumber();
    const int shown = Per_Count;
    // The placeholder is recognised by its file name alone. In that case the working path stays
    // empty and both the upload and the local copy are skipped.
    const bool withPhoto = QFileInfo(m_ImageFileName).fileName() != QLatin1String("NoImage.jpg");
    const QString workingPhoto = withPhoto ? m_ImageFileName : QString();
    // The insert may end under another number than the one requested, for example 121 instead of
    // 120. From here on only registered.number is valid; shown is kept just for the message to the
    // user.
    const RegisteredNumber registered =
        insertWithFreeNumber(shown, numberSource, [&](int number) { return sendRegistration(number, workingPhoto); });
    if (!isAcceptedAnswer(registered.answer)) {
        dialogs().warning(refusedWriteMessage(registered.answer));
        return;
    }
    Per_Count = registered.number;
    memberNumberEdit->setText(QString::number(Per_Count));
    // Computed the same way as in sendRegistration, from the final number. The family form needs
    // exactly this code to attach the new members to the household.
    FamilyCode = EncryptWithKey(glbChurchCode, QString::number(Per_Count));

    // The member already exists at this point, so a failure here does not undo the registration or
    // stop the remaining steps.
    try {
        DM->db_insertPersonRecord(QString::number(Per_Count), QStringLiteral("2"),
                                  chosenListText(serviceDepartmentCombo->currentText()), QString(),
                                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), QString(), QString());
    } catch (const std::exception &) {
    }
    if (withPhoto) {
        uploadNewMemberPhoto(m_ImageFileName, Per_Count);
        keepLocalPhotoCopy(m_ImageFileName, Per_Count);
    }
    if (MainForm) {
        MainForm->SetLog(QStringLiteral("새신자등록"), QString::number(Per_Count));
        MainForm->membersChanged();
    }
    QString done = QStringLiteral("성도의 정보 등록이 완료되었습니다. 가족추가 화면이 시작됩니다.");
    if (registered.changed)
        done = numberChangedMessage(shown, Per_Count) + QStringLiteral("\r\n\r\n") + done;
    dialogs().information(done);
    // The converted picture is needed by both the upload and the local copy, so it may be removed
    // only after them.
    if (!m_convertedPhoto.isEmpty())
        QFile::remove(m_convertedPhoto);
    m_convertedPhoto.clear();
    try {
        DM->db_mysql_getPersonRefresh(1, DM->cdPersonAll);
    } catch (const std::exception &) {
    }
    isChanged = false;
    refreshFamily();
    // The family form takes the household from FamilyCode and from the boxes, all of which
    // startNewEntry clears. Swapping these two calls would open it with an empty household.
    openFamilyAdd(true);
    startNewEntry();
}

// Creates the family form on first use and reuses it afterwards. The household is read from the
// boxes as they stand, including changes the user made after a member was loaded.
void TFormPersonInput::openFamilyAdd(bool setSecondDate)
{
    if (!FormFamilyAdd)
        FormFamilyAdd = new TFormFamilyAdd(MainForm ? static_cast<QWidget *>(MainForm) : this);
    Q_UNUSED(setSecondDate);
    TFormFamilyAdd::Household household;
    household.familyCode = FamilyCode;
    household.kyogu = districtCombo->currentText();
    household.guyuk = areaCombo->currentText();
    household.address = addressEdit->text();
    household.postNum = zipCodeEdit->text();
    household.homeTel = homePhoneEdit->text();
    household.church = MainForm ? MainForm->glbChurchName : QString();
    household.registDay = registrationDatePicker->date();
    household.married = true;
    FormFamilyAdd->openFor(household, true);
}

// The grid is read again after the family form was opened, so that members added there appear in
// it.
void TFormPersonInput::addFamilyToExisting()
{
    openFamilyAdd(false);
    refreshFamily();
}

// ---- deletion ----------------------------------------------------------------------------------

void TFormPersonInput::deleteMember()
{
    if (!mayAct(QStringLiteral("교적-삭제"), skyogu, sguyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    if (nameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("선택된 성도가 없습니다. 먼저 선택하세요."), QStringLiteral("삭제 취소"));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("성도의 정보가 데이터베이스에서 삭제됩니다.\r\n\r\n제적성도관리를 원하시는 "
                                           "경우 검색>>제적을 이용하십시요"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."), QStringLiteral("삭제 취소"));
        return;
    }
    // The number is taken from the box before startNewEntry resets it; the request, the local
    // photo and the log entry all rely on this copy.
    const QString number = memberNumberEdit->text();
    QString answer;
    try {
        // One request: the service deletes the member with his history, notes, groups and photo
        // together, or nothing at all.
        answer =
            DM->db_ExecuteTable(QStringLiteral("PersonInfoDelete.php"), {{QStringLiteral("churchcode"), glbChurchCode},
                                                                         {QStringLiteral("personcode"), number}});
    } catch (const std::exception &) {
        // A failed request is turned into an empty answer and goes through the same test as a
        // refusal from the service.
        answer.clear();
    }
    if (!isAcceptedAnswer(answer)) {
        dialogs().warning(refusedWriteMessage(answer));
        return;
    }
    // Runs only after the service accepted the deletion, so a refused request keeps the local
    // picture. For member 57 with the extension .jpg the file is 57.jpg in the photo folder.
    QFile::remove(photoFolder() + QLatin1Char('/') + number + ImageExt);
    if (MainForm) {
        MainForm->SetLog(QStringLiteral("성도삭제"),
                         number + QLatin1Char('_') + nameEdit->text() + QLatin1Char(';') + QStringLiteral("삭제"));
        MainForm->membersChanged();
    }
    isChanged = false;
    // Comes after the log entry, which still reads the name box. It also leaves the family mode,
    // so the form is ready for a new household head.
    startNewEntry();
    try {
        DM->db_mysql_getPersonRefresh(1, DM->cdPersonAll);
    } catch (const std::exception &) {
    }
    // Called after the refresh of the all-members cache above, and also when that refresh failed.
    if (MainForm)
        MainForm->UpdateImageGrid();
}

void TFormPersonInput::openZipLookup()
{
    TFrmSearchPostus::lookUp(this, zipCodeEdit, addressEdit);
}

void TFormPersonInput::openPhotoFolder()
{
    openPhotoFolderOnDesktop();
}

// Goes through close() so that closeEvent can still ask about unsaved input.
void TFormPersonInput::closeEntry()
{
    close();
}

// The question appears only when isChanged is set. Answering no ignores the event and keeps the
// form with its input; accepting it destroys the form because of WA_DeleteOnClose.
void TFormPersonInput::closeEvent(QCloseEvent *event)
{
    if (isChanged && !dialogs().askYesNo(QStringLiteral("저장하지 않은 정보가 존재합니다.\r\n\r\n종료하시겠습니까?"))) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace orvela::membership
