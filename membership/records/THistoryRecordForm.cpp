/*
 * One window for five kinds of member history: office, department, service department, anniversary
 * and training. The section given to the constructor picks the titles, grid columns and read
 * function in layoutOf() and the input widgets in buildEntryFields(). A member must first be found
 * and pass adoptMember(), which keeps his number and loads his entries into cdPersonRecord and,
 * row for row, into the grid. Clicking a row puts its record number into a hidden edit, and
 * changing or deleting works on that number; every write is followed by a fresh read.
 */
#include "THistoryRecordForm.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "MemberSaveRules.h"
#include "RecordFormSupport.h"
#include "RecordWindowPlacement.h"
#include "Rights.h"
#include "ShellFormats.h"
#include "TSearchedList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// field names a column of cdPersonRecord. The same field can stand for different things by
// section: jikbunchurch is the church for an office and the institution for a training.
struct GridColumn {
    const char *title;
    const char *field;
};

// What differs between the sections: the form's names, the list the main value comes from, the
// grid's columns and the section's read.
struct SectionLayout {
    const char *formName;
    const char *caption;
    int codeCategory; // 0: no list
    QList<GridColumn> columns;
    int (TDM::*read)(const QString &, ClientDataset &);
};

// The layouts are function-local statics, so each is built once and the returned reference stays
// valid. A new section needs its layout and case here and its own case in buildEntryFields(),
// showEntry() and typedEntry().
const SectionLayout &layoutOf(HistorySection section)
{
    static const SectionLayout office{
        "FrmInsertJikbun",
        "직분 취임 이력 관리",
        codes::kOffices,
        {{"직분명", "termrecord"}, {"취임일자", "jikbunday"}, {"취임교회", "jikbunchurch"}, {"비고", "ext"}},
        &TDM::db_getRecordJikbunbyID};
    static const SectionLayout department{"FrmInsertPart",
                                          "소속 부서 이력 관리",
                                          codes::kDepartments,
                                          {{"기간", "term"}, {"소속부서", "termrecord"}, {"비고", "ext"}},
                                          &TDM::db_getRecordPartbyID};
    static const SectionLayout service{"FrmInsertSupport",
                                       "봉사 부서 이력 관리",
                                       codes::kServiceDepartments,
                                       {{"기간", "term"}, {"봉사부서", "termrecord"}, {"비고", "ext"}},
                                       &TDM::db_getRecordSupportbyID};
    static const SectionLayout anniversary{"FrmInsertDay",
                                           "기념일 이력 관리",
                                           0,
                                           {{"기념일", "term"}, {"내용", "termrecord"}, {"비고", "ext"}},
                                           &TDM::db_getRecordDatesbyID};
    static const SectionLayout training{
        "FrmInsertTraining",
        "양육/훈련 이력 관리",
        0,
        {{"교육기간", "term"}, {"교육과정", "termrecord"}, {"교육기관", "jikbunchurch"}, {"비고", "ext"}},
        &TDM::db_getRecordTrainningbyID};
    switch (section) {
    case HistorySection::Office:
        return office;
    case HistorySection::Department:
        return department;
    case HistorySection::ServiceDepartment:
        return service;
    case HistorySection::Anniversary:
        return anniversary;
    case HistorySection::Training:
        break;
    }
    return training;
}

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = named(new QDateEdit(QDate::currentDate(), parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(kDateFormat);
    return edit;
}

// The period box shows its separators even when nothing was typed; such a period is no period.
QString periodText(const QLineEdit *edit)
{
    // An untouched box reads "- ~ -", which has no digit and becomes empty text; "2019-03 ~ -" has
    // digits and is passed on as typed.
    const QString text = edit->text();
    return text.contains(QRegularExpression(QStringLiteral("\\d"))) ? text : QString();
}

} // namespace

THistoryRecordForm::THistoryRecordForm(HistorySection section, QWidget *owner)
    : QWidget(owner, Qt::Window), m_section(section)
{
    placeOverOwnerOnOpen(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    QList<DatasetField> fields;
    // The grid, showEntry() and chooseRow() read these fields by name, so they are set up before
    // any read. term, which can hold a whole period, gets 50 where the others get 25.
    for (const char *name :
         {"recno", "personno", "recsection", "term", "termrecord", "ext", "jikbunday", "jikbunchurch"})
        fields << textField(QLatin1String(name), qstrcmp(name, "term") == 0 ? 50 : 25);
    cdPersonRecord.setFields(fields);
    buildLayout();
    clearChoice();
}

void THistoryRecordForm::buildLayout()
{
    const SectionLayout &layout = layoutOf(m_section);
    setObjectName(QLatin1String(layout.formName));
    setWindowTitle(QString::fromUtf8(layout.caption));
    resize(900, 560);

    memberNumberEdit = named(new QLineEdit(this), "MemberNumberEdit");
    nameEdit = named(new QLineEdit(this), "NameEdit");
    numberSearchButton = named(new QPushButton(QStringLiteral("번호검색"), this), "NumberSearchButton");
    nameSearchButton = named(new QPushButton(QStringLiteral("이름검색"), this), "NameSearchButton");
    // Hidden holder of the chosen entry's record number. "0" means none is chosen, and
    // changeEntry() and deleteEntry() stop on it.
    recordNumberEdit = named(new QLineEdit(QStringLiteral("0"), this), "RecordNumberEdit");
    recordNumberEdit->hide();
    auto *member = new QHBoxLayout;
    member->addWidget(new QLabel(QStringLiteral("교인번호"), this));
    member->addWidget(memberNumberEdit);
    member->addWidget(numberSearchButton);
    member->addSpacing(16);
    member->addWidget(new QLabel(QStringLiteral("성명"), this));
    member->addWidget(nameEdit);
    member->addWidget(nameSearchButton);
    member->addStretch();

    QStringList titles;
    for (const GridColumn &column : layout.columns)
        titles << QString::fromUtf8(column.title);
    // The record number goes into one extra last column, hidden below: with three shown columns it
    // is column 3, with four it is column 4.
    titles << QStringLiteral("RecNo");
    recordGrid = named(new QTableWidget(0, int(titles.size()), this), "RecordGrid");
    recordGrid->setHorizontalHeaderLabels(titles);
    recordGrid->setColumnHidden(int(titles.size()) - 1, true);
    recordGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recordGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    recordGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    recordGrid->verticalHeader()->hide();
    recordGrid->horizontalHeader()->setStretchLastSection(true);

    const bool training = m_section == HistorySection::Training;
    addButton =
        named(new QPushButton(training ? QStringLiteral("이력저장") : QStringLiteral("추가"), this), "AddButton");
    // Training entries are only added and deleted, so changeButton stays null there and each use
    // of it is guarded.
    if (!training)
        changeButton = named(new QPushButton(QStringLiteral("수정"), this), "ChangeButton");
    deleteButton =
        named(new QPushButton(training ? QStringLiteral("이력삭제") : QStringLiteral("삭제"), this), "DeleteButton");
    closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "CloseButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {addButton, changeButton, deleteButton, closeButton})
        if (button)
            buttons->addWidget(button);

    auto *title = new QLabel(QString::fromUtf8(layout.caption), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);

    auto *body = new QHBoxLayout;
    body->addWidget(buildEntryFields(), 2);
    body->addWidget(recordGrid, 3);
    auto *v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addLayout(member);
    v->addLayout(body, 1);
    v->addLayout(buttons);

    connect(numberSearchButton, &QPushButton::clicked, this, &THistoryRecordForm::searchByNumber);
    connect(memberNumberEdit, &QLineEdit::returnPressed, this, &THistoryRecordForm::searchByNumber);
    connect(nameSearchButton, &QPushButton::clicked, this, &THistoryRecordForm::searchByName);
    connect(nameEdit, &QLineEdit::returnPressed, this, &THistoryRecordForm::searchByName);
    // A member typed over is no longer the member found: nothing is written for him until he is
    // looked up, and no entry of the previous member stays chosen.
    connect(memberNumberEdit, &QLineEdit::textEdited, this, &THistoryRecordForm::forgetMember);
    // textEdited is emitted for typing but not for setText(), so adoptMember() can write the
    // number and name it found without forgetting the member at once.
    connect(nameEdit, &QLineEdit::textEdited, this, &THistoryRecordForm::forgetMember);
    connect(recordGrid, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
    connect(addButton, &QPushButton::clicked, this, &THistoryRecordForm::addEntry);
    if (changeButton)
        connect(changeButton, &QPushButton::clicked, this, &THistoryRecordForm::changeEntry);
    connect(deleteButton, &QPushButton::clicked, this, &THistoryRecordForm::deleteEntry);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Creates only the section's own inputs; the pointers of the others stay null, and FormShow() and
// noteText() go by that. The widgets made here must cover those that showEntry() and typedEntry()
// use for the same section, as these do not test for null.
QWidget *THistoryRecordForm::buildEntryFields()
{
    auto *box = new QWidget(this);
    auto *form = new QFormLayout(box);
    switch (m_section) {
    case HistorySection::Office:
        valueCombo = named(new QComboBox(box), "OfficeCombo");
        dayEdit = dateEdit(box, "InstallDate");
        churchEdit = named(new QLineEdit(box), "ChurchEdit");
        noteEdit = named(new QLineEdit(box), "NoteEdit");
        form->addRow(QStringLiteral("직분"), valueCombo);
        form->addRow(QStringLiteral("취임일자"), dayEdit);
        form->addRow(QStringLiteral("취임교회"), churchEdit);
        form->addRow(QStringLiteral("비고"), noteEdit);
        break;
    case HistorySection::Department:
    case HistorySection::ServiceDepartment: {
        periodEdit = named(new QLineEdit(box), "PeriodEdit");
        // Each 0 takes a digit but does not demand one, so the period may stay partly or wholly
        // blank; periodText() deals with the wholly blank one.
        periodEdit->setInputMask(QStringLiteral("0000-00 ~ 0000-00"));
        valueCombo = named(new QComboBox(box), "DepartmentCombo");
        noteEdit = named(new QLineEdit(box), "NoteEdit");
        form->addRow(QStringLiteral("기간"), periodEdit);
        form->addRow(m_section == HistorySection::Department ? QStringLiteral("소속부서") : QStringLiteral("봉사부서"),
                     valueCombo);
        form->addRow(QStringLiteral("비고"), noteEdit);
        break;
    }
    case HistorySection::Anniversary:
        dayEdit = dateEdit(box, "AnniversaryDate");
        contentMemo = named(new QPlainTextEdit(box), "ContentMemo");
        noteCombo = named(new QComboBox(box), "NoteCombo");
        noteCombo->setEditable(true);
        form->addRow(QStringLiteral("기념일"), dayEdit);
        form->addRow(QStringLiteral("내용"), contentMemo);
        form->addRow(QStringLiteral("비고"), noteCombo);
        break;
    case HistorySection::Training: {
        courseLookup = named(new QComboBox(box), "CourseLookup");
        // The drop-down shows all four columns of a course as a table, while model column 1, the
        // course name, is what the closed box shows.
        auto *courses = new QTableView(courseLookup);
        courses->setSelectionBehavior(QAbstractItemView::SelectRows);
        courses->verticalHeader()->hide();
        courses->setMinimumWidth(560);
        courseLookup->setModel(new QStandardItemModel(0, 4, courseLookup));
        courseLookup->setView(courses);
        courseLookup->setModelColumn(1);
        startEdit = dateEdit(box, "StartDate");
        endEdit = dateEdit(box, "EndDate");
        valueEdit = named(new QLineEdit(box), "CourseEdit");
        churchEdit = named(new QLineEdit(box), "InstitutionEdit");
        noteMemo = named(new QPlainTextEdit(box), "NoteMemo");
        auto *period = new QHBoxLayout;
        period->addWidget(startEdit);
        period->addWidget(new QLabel(QStringLiteral("~"), box));
        period->addWidget(endEdit);
        form->addRow(QStringLiteral("교육과정 선택"), courseLookup);
        form->addRow(QStringLiteral("교육기간"), period);
        form->addRow(QStringLiteral("교육과정"), valueEdit);
        form->addRow(QStringLiteral("교육기관"), churchEdit);
        form->addRow(QStringLiteral("비고"), noteMemo);
        connect(courseLookup, &QComboBox::activated, this, &THistoryRecordForm::chooseCourse);
        break;
    }
    }
    return box;
}

void THistoryRecordForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void THistoryRecordForm::FormShow()
{
    const int category = layoutOf(m_section).codeCategory;
    // The list is filled anew at each show by the program and starts with nothing picked, so
    // requiredMissing() catches an entry added without a choice.
    if (valueCombo && category != 0) {
        refillList(valueCombo, category);
        valueCombo->setCurrentIndex(-1);
    }
    if (courseLookup) {
        auto *model = static_cast<QStandardItemModel *>(courseLookup->model());
        // Drops the courses of an earlier show, which appendRow() would otherwise repeat.
        model->removeRows(0, model->rowCount());
        model->setHorizontalHeaderLabels(
            {QStringLiteral("교육기간"), QStringLiteral("교육과정"), QStringLiteral("교육"), QStringLiteral("비고")});
        // A failed read leaves the course list empty or short, and the course can still be typed
        // by hand.
        try {
            ClientDataset &courses = DM->cdCodelist;
            const int count = DM->db_getCodeList2(codes::kTrainingCourses, courses);
            for (int row = 0; row < count; ++row) {
                courses.moveTo(row);
                QList<QStandardItem *> cells;
                // The order fixes the columns chooseCourse() reads: 0 period, 1 course, 2
                // institution, 3 note.
                for (const char *field : {"CodeFValue", "CodeSValue", "CodeCharged", "CodeUserName"})
                    cells << new QStandardItem(courses.text(QLatin1String(field)));
                model->appendRow(cells);
            }
        } catch (const std::exception &) {
        }
        courseLookup->setCurrentIndex(-1);
    }
    nameEdit->setFocus();
}

void THistoryRecordForm::chooseCourse(int index)
{
    const auto *model = static_cast<QStandardItemModel *>(courseLookup->model());
    if (index < 0 || index >= model->rowCount())
        return;
    auto cell = [model, index](int column) { return model->item(index, column)->text(); };
    const QString period = cell(0);
    // The period is cut by position: in "2024-03-01~2024-05-31" characters 0 to 9 are the start,
    // character 10 is the separator and 11 to 20 are the end. A part that is no valid date leaves
    // its date box as it was.
    const QDate start = readDateText(period.mid(0, 10));
    const QDate end = readDateText(period.mid(11, 10));
    if (start.isValid())
        startEdit->setDate(start);
    if (end.isValid())
        endEdit->setDate(end);
    valueEdit->setText(cell(1));
    churchEdit->setText(cell(2));
    noteMemo->setPlainText(cell(3));
}

void THistoryRecordForm::showMember(const QString &perNum)
{
    memberNumberEdit->setText(perNum);
    // Takes the same way as a typed number, so the caller's member also passes the right check.
    searchByNumber();
}

void THistoryRecordForm::searchByName()
{
    ClientDataset &found = DM->cdRecordPerson;
    try {
        // Every early way out here leaves the current member as it was; only a true answer from
        // showSearchedList1() goes on, and adoptMember() then reads the record that found stands
        // on.
        if (DM->db_mysql_getPersonInfobyName(nameEdit->text(), 1, found) == 0) {
            dialogs().warning(QStringLiteral("검색한 성도가 존재하지 않습니다."));
            return;
        }
    } catch (const std::exception &) {
        return;
    }
    if (showSearchedList1(found))
        adoptMember(found);
}

void THistoryRecordForm::searchByNumber()
{
    ClientDataset &found = DM->cdRecordPerson;
    int count = 0;
    try {
        // A failed read and a number nobody has are told apart: the first ends in the handler, the
        // second returns 0 and gets its own message below.
        count = DM->db_getPersonInfobyID(memberNumberEdit->text().trimmed(), found);
    } catch (const std::exception &) {
        // The number shown is no longer the member listed. The service keeps a member of another
        // district from a bound user; that is the read right saying no, and the user is told so.
        forgetMember();
        // Only an answer that begins with ERROR DENIED gets this message; after other failures the
        // member is dropped without one.
        if (DM->xmlDocument().text().startsWith(QLatin1String("ERROR DENIED")))
            dialogs().warning(kRefusalNoInfoRight);
        return;
    }
    if (count == 0) {
        forgetMember();
        dialogs().warning(QStringLiteral("해당 성도가 없습니다."));
        return;
    }
    adoptMember(found);
}

// The single way a member becomes current, for both searches and showMember(). The right is
// checked before anything is stored, and a refusal also drops the member shown before.
void THistoryRecordForm::adoptMember(const ClientDataset &found)
{
    const QString kyogu = found.text(QStringLiteral("kyogu"));
    const QString guyuk = found.text(QStringLiteral("guyuk"));
    // A member's history is his record: whoever may not read the member does not see it either.
    if (!userMay(QStringLiteral("교적-조회"), kyogu.isEmpty() ? QStringLiteral("NoValue") : kyogu, guyuk)) {
        forgetMember();
        dialogs().warning(kRefusalNoInfoRight);
        return;
    }
    // Number, district and area are stored together, since mayChangeMember() later checks the
    // right with them. They must be set before reloadList(), which reads by m_memberNumber.
    m_memberNumber = found.text(QStringLiteral("Per_Num"));
    m_memberKyogu = kyogu;
    m_memberGuyuk = guyuk;
    memberNumberEdit->setText(m_memberNumber);
    nameEdit->setText(found.text(QStringLiteral("Name")));
    reloadList();
}

void THistoryRecordForm::forgetMember()
{
    // An empty m_memberNumber is the mark for no member: reloadList() reads nothing and
    // mayChangeMember() refuses. The number and name edits keep their text because the user may be
    // typing in them.
    m_memberNumber.clear();
    m_memberKyogu.clear();
    m_memberGuyuk.clear();
    recordGrid->setRowCount(0);
    cdPersonRecord.emptyDataSet();
    clearChoice();
}

void THistoryRecordForm::clearChoice()
{
    // Keeps two things in step: record number "0" goes with the change and delete buttons off, and
    // chooseRow() reverses both. The input fields are left alone, so what was typed survives a
    // reload.
    recordNumberEdit->setText(QStringLiteral("0"));
    recordGrid->clearSelection();
    if (changeButton)
        changeButton->setEnabled(false);
    deleteButton->setEnabled(false);
}

void THistoryRecordForm::reloadList()
{
    recordGrid->setRowCount(0);
    clearChoice();
    if (m_memberNumber.isEmpty())
        return;
    // Calls the section's read through its member pointer; for an office that is
    // db_getRecordJikbunbyID. If it throws, the data set is emptied so that it agrees with the
    // grid, which is already empty.
    try {
        (DM->*layoutOf(m_section).read)(m_memberNumber, cdPersonRecord);
    } catch (const std::exception &) {
        cdPersonRecord.emptyDataSet();
        return;
    }
    const QList<GridColumn> &columns = layoutOf(m_section).columns;
    for (int row = 0; row < cdPersonRecord.recordCount(); ++row) {
        // Grid row n is record n of cdPersonRecord, and chooseRow() relies on it; sorting the grid
        // would break that link.
        cdPersonRecord.moveTo(row);
        recordGrid->insertRow(row);
        int column = 0;
        for (const GridColumn &shown : columns)
            recordGrid->setItem(row, column++, new QTableWidgetItem(cdPersonRecord.text(QLatin1String(shown.field))));
        // After the loop, column equals the number of shown columns, which is the index of the
        // hidden RecNo column.
        recordGrid->setItem(row, column, new QTableWidgetItem(cdPersonRecord.text(QStringLiteral("recno"))));
    }
    // Periods and dates are read whole.
    recordGrid->resizeColumnsToContents();
}

void THistoryRecordForm::chooseRow(int row)
{
    if (row < 0 || row >= cdPersonRecord.recordCount())
        return;
    cdPersonRecord.moveTo(row);
    recordNumberEdit->setText(cdPersonRecord.text(QStringLiteral("recno")));
    recordGrid->selectRow(row);
    if (changeButton)
        changeButton->setEnabled(true);
    deleteButton->setEnabled(true);
    // Training has no change button, so a click there only picks an entry to delete and leaves the
    // inputs as typed.
    if (m_section != HistorySection::Training)
        showEntry(row);
}

void THistoryRecordForm::showEntry(int row)
{
    // This method and typedEntry() must pair the same fields with the same inputs, or a changed
    // entry would be written back with its values moved.
    cdPersonRecord.moveTo(row);
    auto v = [this](const char *field) { return cdPersonRecord.text(QLatin1String(field)); };
    switch (m_section) {
    case HistorySection::Office:
        valueCombo->setCurrentText(v("termrecord"));
        if (const QDate day = readDateText(v("jikbunday")); day.isValid())
            dayEdit->setDate(day);
        churchEdit->setText(v("jikbunchurch"));
        noteEdit->setText(v("ext"));
        break;
    case HistorySection::Department:
    case HistorySection::ServiceDepartment:
        periodEdit->setText(v("term"));
        valueCombo->setCurrentText(v("termrecord"));
        noteEdit->setText(v("ext"));
        break;
    case HistorySection::Anniversary:
        // An anniversary keeps its day in term, where an office uses jikbunday.
        if (const QDate day = readDateText(v("term")); day.isValid())
            dayEdit->setDate(day);
        contentMemo->setPlainText(v("termrecord"));
        noteCombo->setCurrentText(v("ext"));
        break;
    case HistorySection::Training:
        break;
    }
}

QString THistoryRecordForm::noteText() const
{
    // Exactly one of the three note inputs exists per section: noteEdit for offices and both kinds
    // of department, noteCombo for anniversaries, noteMemo for trainings, so the last needs no
    // test.
    if (noteEdit)
        return noteEdit->text();
    if (noteCombo)
        return noteCombo->currentText();
    return noteMemo->toPlainText();
}

HistoryEntry THistoryRecordForm::typedEntry() const
{
    HistoryEntry entry;
    entry.ext = noteText();
    switch (m_section) {
    case HistorySection::Office:
        entry.termRecord = valueCombo->currentText();
        entry.jikbunDay = dayEdit->date().toString(kDateFormat);
        entry.jikbunChurch = churchEdit->text();
        break;
    case HistorySection::Department:
    case HistorySection::ServiceDepartment:
        entry.term = periodText(periodEdit);
        entry.termRecord = valueCombo->currentText();
        break;
    case HistorySection::Anniversary:
        entry.term = dayEdit->date().toString(kDateFormat);
        entry.termRecord = contentMemo->toPlainText();
        break;
    case HistorySection::Training:
        // One ~ joins the dates without blanks, the same layout from which chooseCourse() cuts a
        // course's period.
        entry.term = startEdit->date().toString(kDateFormat) + QLatin1Char('~') + endEdit->date().toString(kDateFormat);
        entry.termRecord = valueEdit->text();
        entry.jikbunChurch = churchEdit->text();
        break;
    }
    return entry;
}

bool THistoryRecordForm::requiredMissing() const
{
    // The anniversary's day is a date box, never empty; every other section needs its main value.
    return m_section != HistorySection::Anniversary && typedEntry().termRecord.trimmed().isEmpty();
}

// Both refusals show their own message, so callers simply return. The member check comes first,
// because without a member there is no district or area to check the right against.
bool THistoryRecordForm::mayChangeMember()
{
    if (m_memberNumber.isEmpty()) {
        dialogs().warning(QStringLiteral("검색된 성도가 없습니다."), QStringLiteral("저장 취소"));
        return false;
    }
    if (!userMay(QStringLiteral("교적-수정"), m_memberKyogu, m_memberGuyuk)) {
        dialogs().warning(kRefusalNoRight);
        return false;
    }
    return true;
}

void THistoryRecordForm::addEntry()
{
    if (!mayChangeMember())
        return;
    if (requiredMissing()) {
        dialogs().warning(QStringLiteral("정보를 모두 입력해주시기 바랍니다."));
        return;
    }
    const HistoryEntry e = typedEntry();
    // The section goes out as the number of its enum value, so changing the numbers in
    // HistorySection would file new entries under another kind.
    const QString answer =
        DM->db_insertPersonRecord(m_memberNumber, QString::number(int(m_section)), e.termRecord.trimmed(),
                                  e.jikbunChurch.trimmed(), e.term.trimmed(), e.ext.trimmed(), e.jikbunDay.trimmed());
    reloadList();
    emit entriesWritten(m_memberNumber);
    if (isAcceptedAnswer(answer))
        dialogs().information(QStringLiteral("저장이 완료되었습니다."), QStringLiteral("저장 완료"));
    else
        dialogs().warning(refusedWriteMessage(answer));
}

void THistoryRecordForm::changeEntry()
{
    // The number belongs to an entry of the member listed, as forgetMember() and reloadList() both
    // reset it to "0"; with "0" there is nothing to change.
    const QString recNo = recordNumberEdit->text();
    if (recNo == QLatin1String("0") || !mayChangeMember())
        return;
    const HistoryEntry e = typedEntry();
    const QString answer = DM->db_updatePersonRecord(recNo, m_memberNumber, QString::number(int(m_section)),
                                                     e.termRecord, e.jikbunChurch, e.term, e.ext, e.jikbunDay);
    reloadList();
    emit entriesWritten(m_memberNumber);
    if (isAcceptedAnswer(answer))
        dialogs().information(QStringLiteral("수정이 완료되었습니다."));
    else
        dialogs().warning(QStringLiteral("수정하지 못했습니다."));
}

void THistoryRecordForm::deleteEntry()
{
    const QString recNo = recordNumberEdit->text();
    if (recNo == QLatin1String("0") || !mayChangeMember())
        return;
    const QString answer = DM->db_deletePersonRecord(recNo);
    reloadList();
    emit entriesWritten(m_memberNumber);
    // Judged by the count in the answer: 1 is reported as deleted, while 0 or an answer without a
    // count is reported as not deleted.
    if (acceptedCount(answer).value_or(0) > 0)
        dialogs().information(QStringLiteral("삭제가 완료되었습니다."));
    else
        dialogs().warning(QStringLiteral("삭제하지 못했습니다."));
}

} // namespace orvela::membership
