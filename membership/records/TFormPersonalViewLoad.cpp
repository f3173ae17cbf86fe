// The member view: clearing, loading a member, the photo, the family, the name search and the
// history.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "ListText.h"
#include "LoginState.h"
#include "MemberPhoto.h"
#include "MemberSaveRules.h"
#include "Rights.h"
#include "ShellPaths.h"
#include "TMainForm.h"
#include "TPrint_PersonalData.h"
#include "TSearchedList.h"
#include "TextCipher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::membership
{

namespace
{

// The value of a member column; "Null" when the read did not carry the column at all.
struct Column {
    // These defaults describe a column that was not read, so a caller that only tests null or text
    // needs no separate check for presence.
    bool present = false;
    bool null = true;
    QString text;
    bool isNullOrEmpty() const { return null || text.isEmpty(); }
};

// Reads from the row the dataset currently stands on. An unknown column or an empty dataset gives
// the default Column, so callers can ask for any name without testing first.
Column column(const ClientDataset &cds, const QString &name)
{
    Column c;
    if (cds.findField(name) < 0 || cds.isEmpty())
        return c;
    c.present = true;
    c.null = cds.isNull(name);
    c.text = cds.text(name);
    return c;
}

// Asks the main form when there is one and otherwise checks the login state directly, so the read
// right is tested even when no main form exists.
bool mayRead(const QString &kyogu, const QString &guyuk)
{
    return MainForm ? MainForm->IsRightRole(QStringLiteral("교적-조회"), kyogu, guyuk)
                    : isRightRole(glbUserInfo, QStringLiteral("교적-조회"), kyogu, guyuk);
}

// Writes text by the kind of control and is the counterpart of controlText. A control that is
// neither a line edit, a combo box nor a plain text memo is silently left alone, so a new kind of
// control must be added to both methods.
void setControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        showListText(list, text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
}

void fillRow(QTableWidget *grid, const QStringList &values)
{
    // The row count before the insert is the index of the new last row: with 3 rows present, the
    // new one is row 3. The table takes ownership of the items.
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < values.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(values[c]));
}

} // namespace

// Puts the view into the state GetAttributes builds on. Fields without a stored value are not
// written during a load, so whatever is set here is what the user then sees. It also wipes the
// member number, so callers must copy the number first and put it back afterwards.
void TFormPersonalView::EditClear()
{
    for (QLineEdit *edit : {memberNumberEdit,
                            nameEdit,
                            englishNameEdit,
                            addressEdit,
                            leaderEdit,
                            appointDateEdit,
                            memberCodeEdit,
                            familyCodeEdit,
                            storedFamilyCodeEdit,
                            baptismDateEdit,
                            schoolEdit,
                            baptizingPastorEdit,
                            lastSchoolEdit,
                            servedChurchEdit,
                            majorEdit,
                            carNumberEdit,
                            previousChurchEdit,
                            workplaceEdit,
                            emailEdit,
                            ageEdit,
                            zipCodeEdit,
                            birthdayEdit,
                            homePhoneEdit,
                            officePhoneEdit,
                            cellPhoneEdit,
                            registrationDateEdit,
                            leaderPhoneEdit})
        edit->clear();
    memoEdit->clear();
    anniversariesEdit->clear();
    for (QComboBox *list :
         {departmentCombo, jobCombo, serviceDepartmentCombo, stateCombo, relationCombo, districtCombo, sexCombo})
        showListText(list, QString());

    // These boxes get a starting text instead of being emptied. A member whose office column is
    // Null, for example, still shows the text set here after loading.
    managedNumberEdit->setText(QStringLiteral("0"));
    showListText(areaCombo, QStringLiteral("선택"));
    showListText(officeCombo, QStringLiteral("직분선택"));
    showListText(lunarSolarCombo, QStringLiteral("양"));
    showListText(marriageCombo, QStringLiteral("기혼"));
    showListText(faithGradeCombo, QStringLiteral("신급선택"));
    districtLeaderCheck->setChecked(false);
    areaLeaderCheck->setChecked(false);

    // The buttons stay disabled until GetAttributes has passed the read right; the map button also
    // needs an address.
    for (QPushButton *button :
         {printCardButton, addFamilyButton, visitsButton, saveButton, removeMemberButton, mapButton})
        button->setEnabled(false);

    showPhotoFile(placeholderPhotoFile());
    m_ImageFileName.clear();

    // No note of the previous member stays chosen or shown.
    notesGrid->setRowCount(0);
    noteIdLabel->setText(QStringLiteral("xxx"));
    changeNoteButton->setEnabled(false);
    deleteNoteButton->setEnabled(false);
}

// Loads the member whose number stands in the number box. It does not clear the view itself, so
// the callers here run EditClear and set the number first.
void TFormPersonalView::SearchName()
{
    const QString number = memberNumberEdit->text();
    bool whole = false;
    // Blanks around the number are accepted, so " 15 " gives 15, while "15a", an empty box or a
    // value too large for an int sets whole to false.
    const int perId = number.trimmed().toInt(&whole);
    if (!whole)
        return; // no member number: the view keeps what it shows
    try {
        // The trimmed text goes to the read, not the parsed number, so "007" is looked up as
        // "007". A read that throws ends the load before any control is written.
        DM->db_mysql_getPersonInfobyID(number.trimmed(), cdPerson);
    } catch (const std::exception &) {
        return;
    }
    GetAttributes(perId, nameEdit->text(), cdPerson);
}

// Fills the view from the current row of CDC; the first two parameters play no part. The order
// matters: name and codes, then the read right, then the remaining fields, and only after those
// the values derived from the boxes, such as age, photo, card and family. It expects a view
// emptied by EditClear.
void TFormPersonalView::GetAttributes(int PerID, const QString &PerName, ClientDataset &CDC)
{
    Q_UNUSED(PerID)
    Q_UNUSED(PerName)
    m_loaded.clear();

    // Number, codes and names.
    memberNumberEdit->setText(column(CDC, QStringLiteral("per_num")).text);
    const Column perCode = column(CDC, QStringLiteral("per_code"));
    const Column perNumMng = column(CDC, QStringLiteral("per_nummng"));
    // True only when the read carried both columns. A column that is there but Null still counts
    // as present.
    m_memberCodesLoaded = perCode.present && perNumMng.present;
    memberCodeEdit->setText(perCode.text);
    // Three cases: an absent column keeps the box as it is, Null shows "0", and other text is
    // rewritten as a plain number, so "007" becomes "7" and text that is not a number becomes "0".
    if (perNumMng.present)
        managedNumberEdit->setText(perNumMng.null ? QStringLiteral("0") : QString::number(perNumMng.text.toInt()));
    nameEdit->setText(column(CDC, QStringLiteral("Name")).text);
    const Column name2 = column(CDC, QStringLiteral("Name2"));
    if (!name2.null)
        englishNameEdit->setText(name2.text);
    // Number and name are recorded before the right is checked, so both are already in the view
    // and in m_loaded if the load is refused below.
    keepLoadedValue(memberNumberEdit);
    keepLoadedValue(nameEdit);

    // The read right, bound to the member's own district and area.
    const Column kyogu = column(CDC, QStringLiteral("kyogu"));
    // A member without a district is checked under the fixed text "NoValue" rather than an empty
    // one. That text is kept only in m_loadedKyogu; the district box is not given it.
    m_loadedKyogu = kyogu.isNullOrEmpty() ? QStringLiteral("NoValue") : kyogu.text;
    m_loadedGuyuk = column(CDC, QStringLiteral("guyuk")).text;
    // Leaving here skips the other fields, the photo, the family, the log entry and the enabling
    // of buttons, so after EditClear the buttons remain disabled.
    if (!mayRead(m_loadedKyogu, m_loadedGuyuk)) {
        dialogs().warning(kRefusalNoInfoRight);
        return;
    }
    if (!kyogu.isNullOrEmpty())
        showListText(districtCombo, kyogu.text);
    keepLoadedValue(districtCombo);

    // Every other field, in the table's order; a field without a value keeps what clearing left.
    struct Shown {
        const char *column;
        QWidget *control;
        bool emptyAllowed; // shown when not Null, even when empty
    };
    // One row per column and its control. For the two dates marked true an empty stored text
    // overwrites the box and only Null leaves it alone; for the others both Null and empty leave
    // it alone. A new field needs a control type that setControlText and controlText know.
    const Shown fields[] = {
        {"guyuk", areaCombo, false},
        {"email", emailEdit, false},
        {"RegistDay", registrationDateEdit, true},
        {"Sex", sexCombo, false},
        {"BirthDay", birthdayEdit, true},
        {"Lunar_Sun", lunarSolarCombo, false},
        {"Wedding", marriageCombo, false},
        {"Singub", faithGradeCombo, false},
        {"Jikbun", officeCombo, false},
        {"Home_Tel", homePhoneEdit, false},
        {"Office_Tel", officePhoneEdit, false},
        {"Hand_Phone", cellPhoneEdit, false},
        {"Post_num", zipCodeEdit, false},
        {"Address", addressEdit, false},
        {"state", stateCombo, false},
        {"relation", relationCombo, false},
        {"Leader", leaderEdit, false},
        {"Leader_tel", leaderPhoneEdit, false},
        {"AppointDay", appointDateEdit, false},
        {"youa_day", baptismDateEdit, false},
        {"school", schoolEdit, false},
        {"youa_man", baptizingPastorEdit, false},
        {"lastschool", lastSchoolEdit, false},
        {"part_code", departmentCombo, false},
        {"support_part", serviceDepartmentCombo, false},
        {"church", servedChurchEdit, false},
        {"major", majorEdit, false},
        {"job", jobCombo, false},
        {"carnum", carNumberEdit, false},
        {"prechurch", previousChurchEdit, false},
        {"office_name", workplaceEdit, false},
        {"etc", memoEdit, false},
    };
    for (const Shown &field : fields) {
        Column value = column(CDC, QLatin1String(field.column));
        // The older column is consulted only when youa_day is Null or empty, so with both filled
        // youa_day wins.
        if (field.control == baptismDateEdit && value.isNullOrEmpty())
            value = column(CDC, QStringLiteral("BAPTDAY"));
        const bool show = field.emptyAllowed ? !value.null : !value.isNullOrEmpty();
        // The address is URL-decoded before it is shown; the other columns are shown as read.
        if (show)
            setControlText(field.control,
                           field.control == addressEdit ? DM->db_getURLdecoding(value.text) : value.text);
        // Recorded even when nothing was written, so m_loaded holds what the box shows, including
        // a starting text from EditClear, and not the raw column value.
        keepLoadedValue(field.control);
    }

    // Age, map, temporary photo files, photo.
    ageEdit->setText(koreanAge(birthdayEdit->text(), QDate::currentDate().year()));
    // Age and map depend on the birthday and address boxes, so both lines must come after the
    // field loop.
    mapButton->setEnabled(!addressEdit->text().isEmpty());
    // The result is ignored because a missing file is the normal case.
    for (const char *temp : {"/temp.jpg", "/temp.bmp"})
        QFile::remove(photoFolder() + QLatin1String(temp));
    const Column face = column(CDC, QStringLiteral("FaceImagePath"));
    if (!face.isNullOrEmpty())
        showMemberPhoto(memberNumberEdit->text(), face.text);
    else
        showPhotoFile(placeholderPhotoFile());
    // The card object is created at the first member loaded and reused for the later ones.
    if (!m_card)
        m_card = std::make_unique<TPrint_PersonalData>();
    // The image is read from m_shownPhoto, which the photo step just above has set; moved before
    // it, the card would get the previous picture.
    m_card->setMember(CDC, QImage(m_shownPhoto));

    for (QPushButton *button : {addFamilyButton, printCardButton, saveButton, visitsButton, removeMemberButton})
        button->setEnabled(true);

    // Family code: shown readable, kept as stored.
    const QString familyCode = column(CDC, QStringLiteral("family_code")).text;
    // The stored form is the one used for lookups: UpdateFamily and loadHistory both read it from
    // this box. The decrypted form is for display.
    storedFamilyCodeEdit->setText(familyCode);
    familyCodeEdit->setText(DecryptWithKey(glbChurchCode, familyCode));
    m_loadedFamilyCode = storedFamilyCodeEdit->text();

    // Only the exact text "1" ticks the box; Null, empty and an absent column all leave it
    // unticked.
    districtLeaderCheck->setChecked(column(CDC, QStringLiteral("IsKyoguLeader")).text == QLatin1String("1"));
    areaLeaderCheck->setChecked(column(CDC, QStringLiteral("IsGuyukLeader")).text == QLatin1String("1"));

    // The baptism is the one date the baptism box shows and saves (youa_day, else the older
    // baptday): listed once, as the baptism it was typed as, never as an infant baptism.
    const std::pair<QString, QString> anniversaries[] = {
        {QStringLiteral("세례일 :"), baptismDateEdit->text()},
        {QStringLiteral("입교일 :"), column(CDC, QStringLiteral("MARDAY")).text},
        {QStringLiteral("학습일 :"), column(CDC, QStringLiteral("STUDAY")).text}};
    // Lines are appended, not replaced, so this relies on EditClear having emptied the memo;
    // loading twice without it would list the dates twice.
    for (const auto &[label, day] : anniversaries) {
        if (!day.isEmpty())
            anniversariesEdit->appendPlainText(label + day);
    }

    // Lets the filled view repaint before the family is read. User input is held back so that no
    // click can start another load in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    UpdateFamily(storedFamilyCodeEdit->text());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    if (MainForm)
        MainForm->SetLog(QStringLiteral("정보조회"), memberNumberEdit->text());
    // Reset only after the controls are filled, so that writing the loaded values does not leave
    // the member marked as changed.
    isChanged = false;
    reloadNotes();
}

// Must be called after the control has got its loaded value, because it records the text the
// control holds at that moment.
void TFormPersonalView::keepLoadedValue(QWidget *control)
{
    m_loaded.insert(control, controlText(control));
}

// Returns the displayed text for the same three kinds of control that setControlText writes, and
// an empty string for any other kind.
QString TFormPersonalView::controlText(QWidget *control) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return {};
}

// Remembers the path even when the picture cannot be read; in that case the label is emptied.
// Otherwise the picture is fitted into the label without distortion: 200 by 400 in a label of 100
// by 100 becomes 50 by 100.
void TFormPersonalView::showPhotoFile(const QString &file)
{
    m_shownPhoto = file;
    const QPixmap picture(file);
    photoLabel->setPixmap(picture.isNull()
                              ? QPixmap()
                              : picture.scaled(photoLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// An exception while the photo is being fetched ends in the placeholder, so a missing photo does
// not stop GetAttributes from loading the rest.
void TFormPersonalView::showMemberPhoto(const QString &perNum, const QString &storedAddress)
{
    try {
        showPhotoFile(memberPhotoFile(perNum, storedAddress, DM->serviceAddress().photoBase, &ImageExt));
    } catch (const std::exception &) {
        showPhotoFile(placeholderPhotoFile());
    }
}

// Expects the stored family code, not the readable one. If the read throws, the grid stays empty.
void TFormPersonalView::UpdateFamily(const QString &FamilyCode)
{
    // The family shown (and printed on the card) is never the previous member's: it goes first.
    DM->cdFamily.emptyDataSet();
    familyGrid->setRowCount(0);
    // A member without a family code has no family; the family read would list every such member.
    if (FamilyCode.trimmed().isEmpty())
        return;
    try {
        DM->db_mysql_getPersonInfobyField(9, FamilyCode, DM->cdFamily);
    } catch (const std::exception &) {
        return;
    }
    // Places the dataset on the member being viewed. This has to happen before fillFamilyGrid,
    // which notes the current row and returns to it.
    DM->cdFamily.locate(QStringLiteral("name"), nameEdit->text(), LocateOptions{false, true});
    fillFamilyGrid();
}

// Builds the grid in two passes, texts first and photos second. Grid rows follow the dataset rows
// one to one, and openFamilyMember depends on that to turn a clicked row into a member.
void TFormPersonalView::fillFamilyGrid()
{
    ClientDataset &family = DM->cdFamily;
    const char *columns[] = {"PER_NUM",    "NAME",       "EMAIL",  "BIRTHDAY", "REGISTDAY",     "HOME_TEL",
                             "OFFICE_TEL", "HAND_PHONE", "SINGUB", "JIKBUN",   "KYOGU",         "GUYUK",
                             "RELATION",   "WEDDING",    "SEX",    "JOB",      "FaceImagePath", "FamilyImagePath"};
    // The loop moves the shared dataset's cursor, so its position is saved here and restored after
    // the loop.
    const int current = family.currentRow();
    familyGrid->setUpdatesEnabled(false);
    familyGrid->setRowCount(0);
    for (int row = 0; row < family.recordCount(); ++row) {
        family.moveTo(row);
        // The leading empty cell is kept for the photo icon and shifts the columns by one: PER_NUM
        // is entry 0 in the list but grid column 1, and FaceImagePath is entry 16 but grid column
        // 17. Changing the list means adjusting the indexes used in the photo loop.
        QStringList values{QString()};
        // A column the read did not carry gives an empty cell, which keeps the later cells in
        // their places.
        for (const char *name : columns)
            values << (family.findField(QLatin1String(name)) < 0 ? QString() : family.text(QLatin1String(name)));
        fillRow(familyGrid, values);
    }
    family.moveTo(current);
    // The photos come last, row by row, so the names show at once.
    for (int row = 0; row < familyGrid->rowCount(); ++row) {
        const QString perNum = familyGrid->item(row, 1)->text();
        const QString address = familyGrid->item(row, 17)->text();
        QString file;
        try {
            // If this throws, the file name stays empty, the picture is null and the row simply
            // gets no icon, while the loop goes on with the next person.
            file = familyPhotoFile(perNum, address, DM->serviceAddress().photoBase);
        } catch (const std::exception &) {
        }
        const QPixmap picture(file);
        if (!picture.isNull())
            familyGrid->item(row, 0)->setIcon(QIcon(picture));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    familyGrid->setUpdatesEnabled(true);
}

// Switches the view to the family member in the given grid row. A row outside the dataset, such as
// -1, is ignored.
void TFormPersonalView::openFamilyMember(int row)
{
    if (row < 0 || row >= DM->cdFamily.recordCount())
        return;
    DM->cdFamily.moveTo(row);
    // The number has to be copied now: the load started by SearchName reaches UpdateFamily, which
    // empties this very dataset.
    const QString number = DM->cdFamily.text(QStringLiteral("per_num"));
    EditClear();
    memberNumberEdit->setText(number);
    SearchName();
}

// Looks up members by the typed name, lets the user pick one and loads the choice by its number.
// Until a choice is made the view is not cleared, so cancelling leaves the shown member in place.
void TFormPersonalView::searchByName()
{
    sexCombo->setFocus();
    if (nameEdit->text().isEmpty())
        return;
    // The hits go into a separate dataset, so cdPerson still holds the member on display while the
    // user chooses.
    ClientDataset &found = DM->cdTmpPerson;
    int count = 0;
    try {
        count = DM->db_mysql_getPersonInfobyName(nameEdit->text(), 1, found);
    } catch (const std::exception &) {
        count = 0;
    }
    if (count == 0) {
        dialogs().warning(QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
        nameEdit->setFocus();
        return;
    }
    if (!showSearchedList(found)) {
        nameEdit->setFocus();
        return;
    }
    // Number and name come from the row the list leaves current, and are put back after EditClear
    // has wiped both boxes. SearchName needs only the number.
    const QString number = found.text(QStringLiteral("per_num"));
    const QString name = found.text(QStringLiteral("Name"));
    EditClear();
    memberNumberEdit->setText(number);
    nameEdit->setText(name);
    SearchName();
}

// Reads the same member again. Since EditClear runs first, anything typed but not saved is
// dropped.
void TFormPersonalView::reloadByNumber()
{
    const QString number = memberNumberEdit->text();
    EditClear();
    memberNumberEdit->setText(number);
    SearchName();
}

// Fills the five history grids for the member already loaded: it takes the family code, the member
// number and the office from the boxes, so it must run after GetAttributes. The visits and the
// personal records are read separately, and a failure with the visits does not keep the records
// from loading.
void TFormPersonalView::loadHistory()
{
    for (QTableWidget *grid :
         {officeHistoryGrid, departmentHistoryGrid, visitHistoryGrid, serviceHistoryGrid, trainingHistoryGrid})
        grid->setRowCount(0);

    // Visits come newest first; the grid shows the oldest first.
    try {
        ClientDataset visits;
        // Visits are looked up by the family code, whereas the records further down are looked up
        // by the member number.
        DM->db_mysql_getSimbanglistbyID(storedFamilyCodeEdit->text(), visits);
        // Walking backwards turns the order round: with three visits, rows 2, 1 and 0 are added in
        // that order.
        for (int row = visits.recordCount() - 1; row >= 0; --row) {
            visits.moveTo(row);
            fillRow(visitHistoryGrid,
                    {visits.text(QStringLiteral("sb_date")), visits.text(QStringLiteral("sb_pastor")),
                     visits.text(QStringLiteral("sb_name")), visits.text(QStringLiteral("sb_subject"))});
        }
    } catch (const std::exception &) {
    }

    try {
        DM->db_mysql_getPersonRecordbyID(memberNumberEdit->text(), cdPersonRecord);
    } catch (const std::exception &) {
        return;
    }
    QString supportParts;
    QString currentOfficeDay;
    for (int row = 0; row < cdPersonRecord.recordCount(); ++row) {
        cdPersonRecord.moveTo(row);
        // Reads from the row the cursor is on, so moveTo must come first in each round.
        auto v = [this](const char *name) { return cdPersonRecord.text(QLatin1String(name)); };
        const QString section = v("recsection");
        // The section text decides which grid gets the row: "0" office, "1" department, "2"
        // service, "4" training. Rows with another value are skipped.
        if (section == QLatin1String("0")) {
            fillRow(officeHistoryGrid, {v("TermRecord"), v("JikbunDay"), v("Jikbunchurch"), v("Ext"), v("RecNo")});
            // Newest first: the first row naming the member's office is his current appointment.
            if (currentOfficeDay.isEmpty() && !v("TermRecord").isEmpty() &&
                v("TermRecord") == officeCombo->currentText())
                currentOfficeDay = v("JikbunDay");
        } else if (section == QLatin1String("1")) {
            fillRow(departmentHistoryGrid, {v("Term"), v("TermRecord"), v("Ext"), v("RecNo")});
        } else if (section == QLatin1String("2")) {
            fillRow(serviceHistoryGrid, {v("term"), v("termrecord"), v("Ext"), v("recno")});
            // Each service part is followed by a semicolon, the last one too, so two parts A and B
            // give "A;B;". If there is at least one, this joined text replaces what the service
            // box showed.
            supportParts += v("termrecord") + QLatin1Char(';');
        } else if (section == QLatin1String("4")) {
            fillRow(trainingHistoryGrid, {v("Term"), v("TermRecord"), v("Jikbunchurch"), v("Ext"), v("RecNo")});
        }
    }
    if (!supportParts.isEmpty())
        showListText(serviceDepartmentCombo, supportParts);
    // The appointment date comes only from the office history, and never replaces a date typed in.
    if (appointDateEdit->text().trimmed().isEmpty() && !currentOfficeDay.isEmpty())
        appointDateEdit->setText(currentOfficeDay);
}

} // namespace orvela::membership
