/*
 * Lets the user search members by text, by a listed keyword and by date, and shows the outcome in
 * the main window. The radio groups hold the criteria; each search entry point ends in
 * runSearch(), which loads a source, joins the conditions into one filter and hands over to
 * showResult(). All searches share the dataset from memberSearchResults(), which printing and the
 * result table read later and DM->cdPerson points to. The form deletes itself on closing, while
 * that dataset stays.
 */
#include "TFormPersonSearch.h"

#include "RecordWindowPlacement.h"
#include "ScreenRegistry.h"

#include "ChurchInfo.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "MemberColumns.h"
#include "MemberListExport.h"
#include "Report.h"
#include "Rights.h"
#include "TFormSetGroup.h"
#include "TFrmAttendance.h"
#include "TFrmBatchTable.h"
#include "TMainForm.h"
#include "TPrintSearchPerson.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// Index of the member list in the main window's pageTabs; it has to follow if the tabs are put in
// another order.
constexpr int kMemberListPage = 2;
const QString kNoResult = QStringLiteral("검색된 결과가 존재하지 않습니다.");

// Fills the box with one radio button per caption and uses the caption's index as its id. The
// criterion enums are cast from and to these ids, so the captions must stand in the order of the
// enum values. With 4 columns, caption 5 goes to row 1, column 1.
QButtonGroup *radioGroup(QWidget *parent, QGroupBox *box, const QStringList &captions, int columns)
{
    auto *group = new QButtonGroup(parent);
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), box);
        group->addButton(button, i);
        grid->addWidget(button, i / columns, i % columns);
    }
    return group;
}

QGroupBox *namedBox(QWidget *parent, const QString &title, const char *name)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Switches both pickers together; the empty style sheet for the inactive state removes the colour
// again.
void setDatePickersActive(QDateEdit *from, QDateEdit *to, bool active)
{
    // Light peach marks the pickers a date search will read.
    const QString colour = active ? QStringLiteral("QDateEdit { background: rgb(255, 215, 196); }") : QString();
    for (QDateEdit *picker : {from, to}) {
        picker->setEnabled(active);
        picker->setStyleSheet(colour);
    }
}

} // namespace

// Each call returns the same dataset, so a new search replaces the rows for everyone who holds a
// reference or pointer to it. It is created on the first call and never deleted.
ClientDataset &memberSearchResults()
{
    // Outlives every form and the data module's re-pointing, for the rest of the run.
    static auto *results = new ClientDataset;
    return *results;
}

// Qt::Window makes this a window of its own although the main window is its parent, so it is still
// destroyed along with the main window.
TFormPersonSearch::TFormPersonSearch(TMainForm &main) : QWidget(&main, Qt::Window), m_main(main)
{
    placeOverOwnerOnOpen(*this);
    // Closing destroys the form, so its criteria do not carry over to the next opening. open()
    // relies on main.FormPersonSearch reading null once the form is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

// Defined here, where TPrintSearchPerson is a complete type, because destroying m_print needs its
// full definition.
TFormPersonSearch::~TFormPersonSearch() = default;

// Keeps a single search form per main window: an existing one is brought to the front, and a new
// one is built only when the cast gives null.
TFormPersonSearch &TFormPersonSearch::open(TMainForm &main)
{
    auto *form = qobject_cast<TFormPersonSearch *>(main.FormPersonSearch.data());
    if (!form) {
        form = new TFormPersonSearch(main);
        main.FormPersonSearch = form;
    }
    showInFront(*form);
    return *form;
}

void TFormPersonSearch::buildLayout()
{
    setObjectName(QStringLiteral("FormPersonSearch"));
    setWindowTitle(QStringLiteral("검색"));

    searchTextEdit = new QLineEdit(this);
    searchTextEdit->setObjectName(QStringLiteral("Edit5"));
    textSearchButton = new QPushButton(QStringLiteral("검색"), this);
    textSearchButton->setObjectName(QStringLiteral("cxImage7"));
    auto *textBox = namedBox(this, QStringLiteral("검색어"), "ComboBox9");
    // 구역 is only the initial caption of the area choice; showEvent() replaces it with the text the
    // main window returns for item 115.
    textCriterionChoice = radioGroup(this, textBox, textCriterionCaptions(QStringLiteral("구역")), 4);
    includeRemovedCheck = new QCheckBox(QStringLiteral("미등록/제적포함"), this);
    includeRemovedCheck->setObjectName(QStringLiteral("CheckBox1"));

    auto *listBox = namedBox(this, QStringLiteral("목록 검색"), "ComboBox10");
    listCriterionChoice = radioGroup(this, listBox, listCriterionCaptions(), 4);
    keywordList = new QComboBox(this);
    keywordList->setObjectName(QStringLiteral("ComboBox7"));
    // The user may type a word that is not listed, and runSearch() takes it through currentText();
    // NoInsert keeps such words from being added to the list.
    keywordList->setEditable(true);
    keywordList->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null until the box has been made editable, so this line must come after
    // setEditable(true).
    keywordList->lineEdit()->setPlaceholderText(QStringLiteral("검색어 선택"));

    auto *dateBox = namedBox(this, QStringLiteral("날짜 검색"), "ComboBox6");
    dateCriterionChoice = radioGroup(this, dateBox, dateCriterionCaptions(), 4);
    fromDateEdit = new QDateEdit(QDate::currentDate(), this);
    toDateEdit = new QDateEdit(QDate::currentDate(), this);
    fromDateEdit->setObjectName(QStringLiteral("cxDateEdit1"));
    toDateEdit->setObjectName(QStringLiteral("cxDateEdit2"));
    for (QDateEdit *picker : {fromDateEdit, toDateEdit}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    dateSearchButton = new QPushButton(QStringLiteral("날짜 검색"), this);
    dateSearchButton->setObjectName(QStringLiteral("cxImage1"));

    resultLine = new QLabel(QStringLiteral("검 색 결 과"), this);
    resultLine->setObjectName(QStringLiteral("Panel17"));
    resultLine->setAlignment(Qt::AlignCenter);
    resultLine->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 6px; background: #eef3fb; }"));
    printButton = new QPushButton(QStringLiteral("목록 출력"), this);
    printButton->setObjectName(QStringLiteral("PrintButton"));
    resultTableButton = new QPushButton(QStringLiteral("결과 테이블"), this);
    resultTableButton->setObjectName(QStringLiteral("ResultTableButton"));
    closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(searchTextEdit, 1);
    textRow->addWidget(textSearchButton);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(fromDateEdit);
    dateRow->addWidget(new QLabel(QStringLiteral("~"), this));
    dateRow->addWidget(toDateEdit);
    dateRow->addWidget(dateSearchButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(resultTableButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addWidget(textBox);
    layout->addWidget(includeRemovedCheck);
    layout->addWidget(listBox);
    layout->addWidget(keywordList);
    layout->addWidget(dateBox);
    layout->addLayout(dateRow);
    layout->addWidget(resultLine);
    layout->addLayout(buttons);
    layout->addStretch();
    resize(420, 560);

    // Both groups start without a criterion, which also disables the keyword list and the pickers.
    // The text group gets its first choice only in showEvent(), so until then it has no checked
    // button.
    chooseListCriterion(ListCriterion::None);
    chooseDateCriterion(DateCriterion::None);

    connect(searchTextEdit, &QLineEdit::returnPressed, this, &TFormPersonSearch::searchByText);
    connect(textSearchButton, &QPushButton::clicked, this, &TFormPersonSearch::searchByText);
    connect(dateSearchButton, &QPushButton::clicked, this, &TFormPersonSearch::searchByDate);
    // activated() is sent only when the user picks an entry, so refilling the list or resetting
    // its index in chooseListCriterion() does not start a search.
    connect(keywordList, &QComboBox::activated, this, &TFormPersonSearch::searchByKeyword);
    // idClicked() reports clicks by the user, not setChecked() calls, so the choose methods can
    // check their own button without being called again.
    connect(textCriterionChoice, &QButtonGroup::idClicked, this,
            [this](int id) { chooseTextCriterion(TextCriterion(id)); });
    connect(listCriterionChoice, &QButtonGroup::idClicked, this,
            [this](int id) { chooseListCriterion(ListCriterion(id)); });
    connect(dateCriterionChoice, &QButtonGroup::idClicked, this,
            [this](int id) { chooseDateCriterion(DateCriterion(id)); });
    connect(printButton, &QPushButton::clicked, this, &TFormPersonSearch::printFoundMembers);
    connect(resultTableButton, &QPushButton::clicked, this, &TFormPersonSearch::openResultTable);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Prepares the form each time the program shows it: both dates go back to today and the text
// criterion to the name. The list and date criteria stay as they were.
void TFormPersonSearch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not reset what the user has set.
    if (event->spontaneous())
        return;
    textCriterionChoice->button(int(TextCriterion::Area))->setText(m_main.GetItemCode(115));
    fromDateEdit->setDate(QDate::currentDate());
    toDateEdit->setDate(QDate::currentDate());
    chooseTextCriterion(TextCriterion::Name);
}

// checkedId() is -1 while no button is checked, which matches no button and is therefore not the
// same as None.
TextCriterion TFormPersonSearch::textCriterion() const
{
    return TextCriterion(textCriterionChoice->checkedId());
}

ListCriterion TFormPersonSearch::listCriterion() const
{
    return ListCriterion(listCriterionChoice->checkedId());
}

DateCriterion TFormPersonSearch::dateCriterion() const
{
    return DateCriterion(dateCriterionChoice->checkedId());
}

// Also usable from code, since it checks the button itself. Only None clears the typed text;
// switching between the other criteria keeps it, so the same word can be tried against another
// field.
void TFormPersonSearch::chooseTextCriterion(TextCriterion criterion)
{
    textCriterionChoice->button(int(criterion))->setChecked(true);
    const bool none = criterion == TextCriterion::None;
    if (none)
        searchTextEdit->clear();
    searchTextEdit->setEnabled(!none);
}

void TFormPersonSearch::chooseListCriterion(ListCriterion criterion)
{
    listCriterionChoice->button(int(criterion))->setChecked(true);
    // Clearing comes before the early return so that words of the previous category do not remain
    // when the criterion becomes None.
    keywordList->clear();
    keywordList->setEnabled(criterion != ListCriterion::None);
    if (criterion == ListCriterion::None)
        return;
    keywordList->addItems(codeValuesOf(glbCodeList, listCriterionCategory(criterion)));
    // Adding items to an empty combo box selects the first one. Resetting the index leaves the box
    // blank, so the placeholder shows and no keyword counts as chosen until the user picks or
    // types one.
    keywordList->setCurrentIndex(-1);
    keywordList->setFocus();
}

void TFormPersonSearch::chooseDateCriterion(DateCriterion criterion)
{
    dateCriterionChoice->button(int(criterion))->setChecked(true);
    setDatePickersActive(fromDateEdit, toDateEdit, criterion != DateCriterion::None);
}

// Every search applies all the criteria in force together (a name and an office, an office in a
// district, ...); a criterion the user does not want is set to "검색안함".
void TFormPersonSearch::searchByText()
{
    runSearch();
}

void TFormPersonSearch::searchByDate()
{
    runSearch();
}

void TFormPersonSearch::searchByKeyword()
{
    runSearch();
}

// The members a search starts from: the all-members cache when it holds rows (active members
// only), else every member of the church read directly. The copy is the search's own, so its
// filters and the date read never touch the cache the main window lists.
bool TFormPersonSearch::loadSearchSource(ClientDataset &found)
{
    try {
        // The cache lacks removed members, so it serves only while the check box is off; an empty
        // cache leads to the direct read as well.
        if (!includeRemovedCheck->isChecked() && DM->QueryAll.recordCount() > 0)
            TDM::db_convert(DM->QueryAll, found);
        else
            DM->db_mysql_getPersonInfobyField(14, QString(), found);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

// Loads the source rows, gathers the conditions, lets a date search work on the rows, and only
// then sets the filter and shows the result. With all three criteria at None it returns at once
// and the previous result stays on display.
void TFormPersonSearch::runSearch()
{
    const TextCriterion text = textCriterion();
    const ListCriterion list = listCriterion();
    const DateCriterion date = dateCriterion();
    if (text == TextCriterion::None && list == ListCriterion::None && date == DateCriterion::None)
        return;
    ClientDataset &found = memberSearchResults();
    // The dataset still carries the filter of the previous search, which would otherwise apply to
    // the newly loaded rows.
    found.clearFilter();
    loadSearchSource(found);

    // Present in each search whatever the user chooses; as all conditions must hold together, a
    // criterion can narrow this set but not widen it.
    std::vector<RecordFilter> conditions{readableMembers(glbUserInfo)};
    // Needed although the cache holds active members only, because the direct read used when the
    // cache is empty returns members of every state.
    if (!includeRemovedCheck->isChecked())
        conditions.push_back(textEquals(QStringLiteral("state"), kActiveMemberState));
    const QString typed = searchTextEdit->text().trimmed();
    // A blank name with no other criterion, such as three spaces that trim to nothing, gives a
    // hint and then lists all the members left by the conditions above. If a list or date
    // criterion is also set, the search takes the other branch without the hint.
    if (typed.isEmpty() && text == TextCriterion::Name && list == ListCriterion::None && date == DateCriterion::None) {
        dialogs().information(QStringLiteral("검색어를 입력하시면 더 빠르게 검색됩니다."));
    } else {
        conditions.push_back(textCriterionFilter(text, typed));
        conditions.push_back(listCriterionFilter(list, keywordList->currentText()));
        if (date != DateCriterion::None) {
            // When loading left the dataset without any fields, the member layout is set first so
            // that the date read has columns to work with.
            if (found.fieldCount() == 0)
                found.setFields(memberDatasetLayout());
            try {
                DM->db_getPersonInfobyDate(dateCriterionCode(date), fromDateEdit->date().toString(u"yyyy-MM-dd"),
                                           toDateEdit->date().toString(u"yyyy-MM-dd"), found);
            } catch (const std::exception &) {
                // The result shows what the read left.
            }
        }
    }
    // Set after the date read, so the text, list and state conditions also apply to the rows that
    // read leaves. The move empties the vector, which must not be used after this line.
    found.setFilter(allOf(std::move(conditions)));
    found.first();
    showResult(found);
}

// Publishes the result: DM->cdPerson is pointed at it before the tab changes, so code that runs on
// the change already finds the new rows. The pointer stays valid after this form closes because
// the dataset is not owned by the form.
void TFormPersonSearch::showResult(ClientDataset &found)
{
    DM->cdPerson = &found;
    m_main.pageTabs->setCurrentIndex(kMemberListPage);
    m_main.showMemberList(&found);
    resultLine->setText(QStringLiteral("검 색 결 과 : %1 명 검색").arg(found.recordCount()));
    m_main.UpdateImageGrid();
    fillCandidateLists(found);
}

// Attendance entry takes the found members as its candidates; else the groups form, when open.
void TFormPersonSearch::fillCandidateLists(ClientDataset &found)
{
    // A visible attendance form takes precedence and ends the method; a hidden one is passed over
    // in favour of the groups form.
    if (auto *attendance = m_main.findChild<TFrmAttendance *>(); attendance && attendance->isVisible()) {
        attendance->fillCandidates(found);
        // Puts the shared dataset back on its first row after the candidates have been filled from
        // it.
        found.first();
        return;
    }
    // Looked up by type and object name together, so the form is no longer found if its object
    // name changes.
    if (auto *groups = m_main.findChild<TFormSetGroup *>(QStringLiteral("FormSetGroup")))
        groups->fillCandidates(found);
}

// Reads the controls as they stand at the call. A criterion set to None leaves its members at
// their defaults, so only the criteria in use carry a caption and values. The text criterion must
// have a checked button, which showEvent() sees to.
SearchDescription TFormPersonSearch::description() const
{
    SearchDescription search;
    if (textCriterion() != TextCriterion::None) {
        search.textCaption = textCriterionChoice->checkedButton()->text();
        search.text = searchTextEdit->text();
    }
    if (listCriterion() != ListCriterion::None) {
        search.listCaption = listCriterionChoice->checkedButton()->text();
        search.keyword = keywordList->currentText();
    }
    if (dateCriterion() != DateCriterion::None) {
        search.dateCaption = dateCriterionChoice->checkedButton()->text();
        search.from = fromDateEdit->date();
        search.to = toDateEdit->date();
    }
    return search;
}

void TFormPersonSearch::printFoundMembers()
{
    ClientDataset &found = memberSearchResults();
    if (found.isEmpty()) {
        dialogs().warning(kNoResult);
        return;
    }
    // A printed list leaves the program like an exported one.
    if (!m_main.IsRightRole(QStringLiteral("내보내기"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("내보내기")));
        return;
    }
    // Kept in a member because the report is only a reference obtained from this object and has to
    // outlive the call; the next printout replaces and destroys the previous one.
    m_print = std::make_unique<TPrintSearchPerson>();
    orvela::Report &report = m_print->report(found, searchDescriptionText(description()));
    previewReport(report, this);
}

void TFormPersonSearch::openResultTable()
{
    ClientDataset &found = memberSearchResults();
    if (found.isEmpty()) {
        dialogs().warning(QStringLiteral("검색된 결과가 존재하지 않습니다(전체검색 제외)."));
        return;
    }
    // Created on first use as a child of this form, so it goes when the form closes. Later clicks
    // refill the same table with the current result and bring it to the front.
    if (!m_resultTable)
        m_resultTable = new TFrmBatchTable(this);
    m_resultTable->fill(found);
    m_resultTable->show();
    m_resultTable->raise();
    m_resultTable->activateWindow();
}

} // namespace orvela::membership
