/*
 * Builds and runs the contribution query screens, which share one dialog and differ by a
 * QueryScreenKind and a few overrides. The kind decides which controls are visible, which search
 * field is required, how rows are selected and which columns and report fields appear. A search
 * goes from checkedPeriod through search into m_rows, and then fillGrid draws the grid from them.
 * Reports call runSearch first and hand a copy of the rows to present, while the Excel export
 * saves the grid as it stands. The offering types are loaded when the dialog is shown, so the type
 * box is empty before that.
 */
#include "TCashSearch.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceSql.h"
#include "FinanceState.h"
#include "GridColumns.h"
#include "Money.h"
#include "ProgramErrorMessage.h"
#include "Report.h"
#include "TSearchedList.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orvela::finance
{

namespace
{

// No search field is required here, so a search also runs with the condition box left unset. The
// single report field listed is the one the base outputReport keeps visible.
const QueryScreenKind kTypeTotals{"CashSearch",
                                  "헌금종류별 기간별 총금액",
                                  "헌금종류별 기간별 총금액",
                                  SearchField::None,
                                  false,
                                  false,
                                  true,
                                  ContributionSelect::TypeTotals,
                                  {{"헌금종류", ContributionOrder::ByType}, {"금액", ContributionOrder::ByTotal}},
                                  {{GridColumn::Type, "헌금종류"}, {GridColumn::Amount, "금액합계"}},
                                  {QStringLiteral("QRExpr13")},
                                  "기간을 정하고 헌금종류를 고르면 그 종류의 총금액이 나옵니다.\n"
                                  "\"전체헌금\"을 고르면 종류마다 총금액이 나옵니다 (합계에서 빼는 종류는 제외).\n"
                                  "검색조건을 고르지 않으면 기간의 모든 종류를 합산합니다."};

// The search must be by offering type; runSearch refuses any other field. The amount column shows
// row.cash, which holds a person's sum with this selection.
const QueryScreenKind kPersonTotals{"CashByName",
                                    "헌금종류별 개인별 총금액",
                                    "헌금종류별 개인별 총금액",
                                    SearchField::Type,
                                    false,
                                    false,
                                    true,
                                    ContributionSelect::PersonTotals,
                                    {{"성명", ContributionOrder::ByName}, {"금액", ContributionOrder::ByTotal}},
                                    {{GridColumn::Name, "성명"}, {GridColumn::Amount, "금액합계"}},
                                    {QStringLiteral("QRExpr7")},
                                    "검색조건을 헌금종류로 두고 종류를 고르면\n그 종류의 개인별 총금액이 나옵니다."};

// Four sort captions give four radio buttons, and their position in this list is the id that
// chosenOrder looks up. TCashByContriName overrides outputReport, so the report field list is not
// read for this kind.
const QueryScreenKind kRecords{
    "CashByContriName",
    "헌금종류별 금액(입력순)",
    "헌금종류별 금액(입력순)",
    SearchField::None,
    false,
    false,
    true,
    ContributionSelect::Records,
    {{"일자", ContributionOrder::ByDayName},
     {"헌금", ContributionOrder::ByTypeDayName},
     {"성명", ContributionOrder::ByName},
     {"금액", ContributionOrder::ByCashDesc}},
    {{GridColumn::Day, "헌금일자"},
     {GridColumn::Name, "성명"},
     {GridColumn::Type, "헌금종류"},
     {GridColumn::Amount, "금액"}},
    {QStringLiteral("QRExpr7"), QStringLiteral("QRExpr11"), QStringLiteral("QRExpr13")},
    "기간의 헌금을 한 건씩 보여 줍니다.\n미리보기1은 종류별 소계가 있는 목록,\n미리보기2는 같은 목록을 두 단으로 "
    "출력합니다."};

// A person screen with the tick list: the rows come from the chosen member or from the ticked
// family members, and the member number column tells them apart.
const QueryScreenKind kPersonDays{
    "CashByPersonDay",
    "개인별 일자별 헌금액",
    "개인별 일자별 헌금액",
    SearchField::Name,
    true,
    true,
    true,
    ContributionSelect::Records,
    {{"일자", ContributionOrder::ByDay}, {"종류", ContributionOrder::ByType}, {"금액", ContributionOrder::ByCashDesc}},
    {{GridColumn::MemberNumber, "교적번호"},
     {GridColumn::Day, "헌금일자"},
     {GridColumn::Name, "성명"},
     {GridColumn::Type, "헌금종류"},
     {GridColumn::Amount, "금액"}},
    {QStringLiteral("QRExpr11"), QStringLiteral("QRExpr13")},
    "이름을 입력하고 Enter를 누르거나 찾기 단추로 성도를 고릅니다.\n가족기록포함이면 체크한 가족의 기록을 함께 "
    "봅니다."};

// A person screen without the tick list, so including the family takes in everyone familyOfMember
// returns. The rows are totals per type, which is why there is no name column.
const QueryScreenKind kPersonTypeTotals{
    "CashByPersonContri",
    "개인별 종류별 헌금합계 조회",
    "개인별 종류별 헌금 합계",
    SearchField::Name,
    true,
    false,
    true,
    ContributionSelect::TypeTotals,
    {{"종류", ContributionOrder::ByType}, {"금액", ContributionOrder::ByTotal}},
    {{GridColumn::Type, "헌금종류"}, {GridColumn::Amount, "금액합계"}},
    {QStringLiteral("QRExpr13")},
    "이름을 입력하고 Enter를 누르거나 찾기 단추로 성도를 고릅니다.\n가족기록포함이면 가족 전체의 종류별 합계가 "
    "나옵니다."};

constexpr char kNameRequired[] = "검색조건을 이름으로 설정하십시요.";
constexpr char kTypeRequired[] = "검색조건을 헌금종류으로 설정하십시요.";
constexpr char kWrongPeriod[] = "검색기간을 정확하게 입력하십시요";
constexpr char kNoMembersFound[] = "검색 리스트가 없습니다.\r\n다시 검색해 주시기 바랍니다.";
constexpr char kNobodyToSearch[] = "조회할 성도가 없습니다. 성도를 검색하여 선택하십시요.";

// Periods on paper and in export titles read as the date pickers show them, whatever the locale.
QString shortDate(const QDate &day)
{
    return isoDate(day);
}

QPushButton *button(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // Push buttons in a QDialog are auto-default, so Enter could click one of them by focus. With
    // that off, Enter reaches only the button explicitly made the default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TCashSearch::TCashSearch(TDM &dm, QWidget *parent) : TCashSearch(dm, kTypeTotals, parent)
{
}

// The whole layout is built here, before a descendant's constructor body runs. Descendants can
// therefore rename buttons, hide fields or call addSideWidget in their own constructors.
TCashSearch::TCashSearch(TDM &dm, const QueryScreenKind &kind, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kind(kind)
{
    buildLayout();
}

TCashSearch::~TCashSearch() = default;

void TCashSearch::buildLayout()
{
    setObjectName(QString::fromLatin1(m_kind.formName));
    setWindowTitle(QString::fromUtf8(m_kind.caption));
    auto *layout = new QHBoxLayout(this);
    auto *side = new QWidget(this);
    m_sideLayout = new QVBoxLayout(side);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    side->setFixedWidth(300);

    auto *period = new QGroupBox(QStringLiteral("검색기간"), side);
    auto *periodLayout = new QHBoxLayout(period);
    m_firstDayEdit = new QDateEdit(QDate::currentDate(), period);
    m_firstDayEdit->setObjectName(QStringLiteral("DateTimePicker1"));
    m_lastDayEdit = new QDateEdit(QDate::currentDate(), period);
    m_lastDayEdit->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *edit : {m_firstDayEdit, m_lastDayEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Enter in a date picker runs the search, on every screen of the family alike.
        edit->installEventFilter(this);
    }
    periodLayout->addWidget(m_firstDayEdit);
    periodLayout->addWidget(new QLabel(QStringLiteral("~"), period));
    periodLayout->addWidget(m_lastDayEdit);
    m_sideLayout->addWidget(period);

    auto *searchBox = new QWidget(side);
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_searchFieldCombo = new QComboBox(searchBox);
    m_searchFieldCombo->setObjectName(QStringLiteral("ComboBox6"));
    m_searchFieldCombo->addItems({QStringLiteral("이름"), QStringLiteral("헌금종류")});
    // Adding items selects the first one, so the selection is taken back to show the placeholder.
    // Index -1 reads as SearchField::None in searchField.
    m_searchFieldCombo->setCurrentIndex(-1);
    m_searchFieldCombo->setPlaceholderText(QStringLiteral("검색조건"));
    searchLayout->addWidget(m_searchFieldCombo);
    auto *nameRow = new QHBoxLayout;
    m_nameEdit = new QLineEdit(searchBox);
    m_nameEdit->setObjectName(QStringLiteral("Edit5"));
    m_memberSearchButton = button(QStringLiteral("SpeedButton1"), QStringLiteral("찾기"), searchBox);
    nameRow->addWidget(m_nameEdit);
    nameRow->addWidget(m_memberSearchButton);
    searchLayout->addLayout(nameRow);
    m_typeCombo = new QComboBox(searchBox);
    m_typeCombo->setObjectName(QStringLiteral("ComboBox7"));
    searchLayout->addWidget(m_typeCombo);
    searchBox->setVisible(m_kind.searchControls);
    m_sideLayout->addWidget(searchBox);

    m_sortGroup = new QGroupBox(QStringLiteral("정렬방식"), side);
    m_sortGroup->setObjectName(QStringLiteral("RadioGroup1"));
    auto *sortLayout = new QVBoxLayout(m_sortGroup);
    m_sortChoice = new QButtonGroup(m_sortGroup);
    for (int i = 0; i < m_kind.sorts.size(); ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(m_kind.sorts[i].caption), m_sortGroup);
        // The button id is the index into m_kind.sorts, which chosenOrder uses to find the order
        // again.
        m_sortChoice->addButton(option, i);
        sortLayout->addWidget(option);
    }
    // Without sorts there is no button 0, and button(0) would return null.
    if (!m_kind.sorts.isEmpty())
        m_sortChoice->button(0)->setChecked(true);
    // A single sort leaves nothing to choose, so the box is hidden, but its one button stays
    // checked and still sets the order.
    m_sortGroup->setVisible(m_kind.sorts.size() > 1);
    m_sideLayout->addWidget(m_sortGroup);

    m_familyGroup = new QGroupBox(side);
    m_familyGroup->setObjectName(QStringLiteral("RadioGroup2"));
    m_familyGroup->setFocusPolicy(Qt::StrongFocus);
    auto *familyLayout = new QVBoxLayout(m_familyGroup);
    m_familyChoice = new QButtonGroup(m_familyGroup);
    const QStringList familyOptions{QStringLiteral("가족기록포함"), QStringLiteral("가족기록제외")};
    for (int i = 0; i < familyOptions.size(); ++i) {
        auto *option = new QRadioButton(familyOptions[i], m_familyGroup);
        // Id 0 includes the family's records and id 1 leaves them out; chosenMembers tests for 0.
        m_familyChoice->addButton(option, i);
        familyLayout->addWidget(option);
    }
    m_familyChoice->button(1)->setChecked(true);
    m_familyList = new QListWidget(m_familyGroup);
    m_familyList->setObjectName(QStringLiteral("RxCB"));
    m_familyList->setVisible(m_kind.familyList);
    familyLayout->addWidget(m_familyList);
    m_chosenNumberEdit = new QLineEdit(m_familyGroup);
    m_chosenNumberEdit->setObjectName(QStringLiteral("Edit3"));
    // This hidden box only mirrors the number of the picked member. Searches read m_chosenMember
    // instead.
    m_chosenNumberEdit->hide();
    m_familyGroup->setVisible(m_kind.personScreen);
    m_sideLayout->addWidget(m_familyGroup);

    m_searchButton = button(QStringLiteral("BitBtn1"), QStringLiteral("조  회"), side);
    m_firstReportButton = button(QStringLiteral("BitBtn5"), QStringLiteral("출력미리보기"), side);
    m_secondReportButton = button(QStringLiteral("BitBtn4"), QStringLiteral("검색결과출력"), side);
    m_excelButton = button(QStringLiteral("BitBtn2"), QStringLiteral("Excel 화일저장"), side);
    m_closeButton = button(QStringLiteral("BitBtn3"), QStringLiteral("닫기"), side);
    // The person screens take Enter in the name box for the member search instead.
    if (!m_kind.personScreen)
        m_searchButton->setDefault(true);
    for (QPushButton *b : {m_searchButton, m_firstReportButton, m_secondReportButton, m_excelButton, m_closeButton})
        m_sideLayout->addWidget(b);
    m_memoLabel = new QLabel(QString::fromUtf8(m_kind.memo), side);
    m_memoLabel->setWordWrap(true);
    m_memoLabel->setObjectName(QStringLiteral("Memo1"));
    m_sideLayout->addWidget(m_memoLabel);
    m_sideLayout->addStretch(1);
    layout->addWidget(side);

    auto *result = new QVBoxLayout;
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("AdvStringGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    result->addWidget(m_grid, 1);
    auto *totals = new QHBoxLayout;
    m_totalLabel = new QLabel(QStringLiteral("총 헌금 누계"), this);
    m_totalEdit = new QLineEdit(this);
    m_totalEdit->setObjectName(QStringLiteral("Edit1"));
    m_totalEdit->setReadOnly(true);
    m_totalEdit->setAlignment(Qt::AlignRight);
    m_unitLabel = new QLabel(QStringLiteral("원"), this);
    m_unitLabel->setObjectName(QStringLiteral("Label5"));
    m_countEdit = new QLineEdit(this);
    m_countEdit->setObjectName(QStringLiteral("Edit2"));
    m_countEdit->setReadOnly(true);
    m_countEdit->setAlignment(Qt::AlignRight);
    totals->addStretch(1);
    totals->addWidget(m_totalLabel);
    totals->addWidget(m_totalEdit);
    totals->addWidget(m_unitLabel);
    totals->addSpacing(20);
    totals->addWidget(new QLabel(QStringLiteral("총 헌금 건수"), this));
    totals->addWidget(m_countEdit);
    totals->addWidget(new QLabel(QStringLiteral("건"), this));
    result->addLayout(totals);
    layout->addLayout(result, 1);
    resize(1000, 680);

    // Wraps a handler so that each click runs inside withProgramErrorMessage. The calls to
    // outputReport and exportToExcel are virtual and resolved at the click, so a descendant's
    // override runs although the connection is made in the base constructor.
    const auto guarded = [this](auto handler) {
        return [this, handler] { withProgramErrorMessage([this, handler] { handler(); }); };
    };
    connect(m_searchButton, &QPushButton::clicked, this, guarded([this] { runSearch(); }));
    connect(m_firstReportButton, &QPushButton::clicked, this, guarded([this] { outputReport(ReportButton::First); }));
    connect(m_secondReportButton, &QPushButton::clicked, this, guarded([this] { outputReport(ReportButton::Second); }));
    connect(m_excelButton, &QPushButton::clicked, this, guarded([this] { exportToExcel(); }));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_memberSearchButton, &QPushButton::clicked, this, guarded([this] { searchMember(); }));
    connect(m_searchFieldCombo, &QComboBox::currentIndexChanged, this, [this] { applySearchField(); });
    if (m_kind.personScreen)
        connect(m_nameEdit, &QLineEdit::returnPressed, this, guarded([this] {
                    // Focus leaves the name box before the member search. If nobody is found,
                    // searchMember puts it back for another try.
                    m_familyGroup->setFocus();
                    searchMember();
                }));
    // The change signal was connected after the box had been set to -1, so the first state has to
    // be applied by hand.
    applySearchField();
}

// The position is looked up again on each call, so several widgets stand above the search button
// in the order they were added.
void TCashSearch::addSideWidget(QWidget *widget)
{
    // Screen-specific options sit above the buttons.
    m_sideLayout->insertWidget(m_sideLayout->indexOf(m_searchButton), widget);
}

// Each opening of the dialog reloads the types and puts the type box back on its first entry, so
// changes in the code list appear at the next opening.
void TCashSearch::showEvent(QShowEvent *event)
{
    // A restore from the task bar keeps the chosen offering type.
    if (!event->spontaneous())
        withProgramErrorMessage([this] { loadOfferingTypes(); });
    QDialog::showEvent(event);
}

void TCashSearch::loadOfferingTypes()
{
    m_types = m_dm.codeListValues(14);
    m_typeCombo->clear();
    m_typeCombo->addItems(m_types);
    // The entry for all offerings goes into the box only. m_types keeps just the real types, which
    // is what the wide exports loop over.
    m_typeCombo->insertItem(0, QString::fromUtf8(kAllOfferings));
    m_typeCombo->setCurrentIndex(0);
    m_unitLabel->setText(currencyUnit(glbDollarOption));
    // The popup list is made as wide as the longest entry plus 8 pixels, so long type names are
    // not cut off when the box itself is narrower.
    int widest = 0;
    const QFontMetrics metrics(m_typeCombo->font());
    for (int i = 0; i < m_typeCombo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_typeCombo->itemText(i)));
    m_typeCombo->view()->setMinimumWidth(widest + 8);
    // Preselects the field the screen works with: 0 is the name and 1 the offering type. A change
    // of index also fires applySearchField, which shows the matching input. A kind without a
    // required field keeps its current choice.
    if (m_kind.personScreen)
        m_searchFieldCombo->setCurrentIndex(0);
    else if (m_kind.requiredField == SearchField::Type)
        m_searchFieldCombo->setCurrentIndex(1);
}

void TCashSearch::applySearchField()
{
    const SearchField field = searchField();
    m_nameEdit->setVisible(field == SearchField::Name);
    // The member search button belongs to the person screens. Elsewhere a name is simply typed and
    // passed on as the filter text.
    m_memberSearchButton->setVisible(field == SearchField::Name && m_kind.personScreen);
    m_typeCombo->setVisible(field == SearchField::Type);
    if (field == SearchField::Name)
        m_nameEdit->setFocus();
    else if (field == SearchField::Type)
        m_typeCombo->setFocus();
}

bool TCashSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_firstDayEdit || watched == m_lastDayEdit)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            withProgramErrorMessage([this] { runSearch(); });
            // Consumes the key. Passed on, it could reach the dialog, where Enter clicks the
            // default search button and would run the search a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

SearchField TCashSearch::searchField() const
{
    // The indexes follow the order in which buildLayout adds the two items, so a new or moved item
    // must be matched here and in loadOfferingTypes.
    switch (m_searchFieldCombo->currentIndex()) {
    case 0:
        return SearchField::Name;
    case 1:
        return SearchField::Type;
    default:
        return SearchField::None;
    }
}

// With no field chosen this still returns the text of the hidden type box. Callers that care, such
// as the report header, check searchField first.
QString TCashSearch::searchText() const
{
    return searchField() == SearchField::Name ? m_nameEdit->text() : m_typeCombo->currentText();
}

QString TCashSearch::periodText(const QString &separator) const
{
    return shortDate(m_firstDayEdit->date()) + separator + shortDate(m_lastDayEdit->date());
}

QString TCashSearch::searchPeriodLine() const
{
    return QStringLiteral("검색기간 : ") + periodText(QStringLiteral(" ~ "));
}

ContributionOrder TCashSearch::chosenOrder() const
{
    // checkedId gives -1 when no button is checked, and the maximum with 0 turns that into the
    // first sort. A kind without sorts falls back to the input order.
    const int chosen = std::max(0, m_sortChoice->checkedId());
    return m_kind.sorts.isEmpty() ? ContributionOrder::ByInputOrder : m_kind.sorts.value(chosen).order;
}

QString TCashSearch::requiredFieldMessage() const
{
    return QString::fromUtf8(m_kind.requiredField == SearchField::Name ? kNameRequired : kTypeRequired);
}

// Reads period, field and text from the controls into one filter, or warns and returns nothing.
// The wide exports call it once and then replace field and text for each type.
std::optional<ContributionFilter> TCashSearch::checkedPeriod() const
{
    // Equal dates pass, so a period of one day is valid.
    if (m_firstDayEdit->date() > m_lastDayEdit->date()) {
        dialogs().warning(QString::fromUtf8(kWrongPeriod));
        return std::nullopt;
    }
    ContributionFilter filter;
    filter.firstDay = m_firstDayEdit->date();
    filter.lastDay = m_lastDayEdit->date();
    filter.field = searchField();
    filter.text = searchText().trimmed();
    return filter;
}

// Runs the checks, the query and the refill of the grid. True means that the search ran, not that
// it found something: with no rows the grid stays blank, the count shows 0 and a report still goes
// ahead. On failure m_rows keeps the previous result and the user has been warned.
bool TCashSearch::runSearch()
{
    // A missing required field empties the grid, so old results do not stand beside the warning. A
    // wrong period, checked next, leaves the grid untouched.
    if (m_kind.requiredField != SearchField::None && searchField() != m_kind.requiredField) {
        clearGrid();
        dialogs().warning(requiredFieldMessage());
        return false;
    }
    const std::optional<ContributionFilter> filter = checkedPeriod();
    if (!filter)
        return false;
    const std::optional<QList<ContributionRow>> rows = search(*filter);
    if (!rows)
        return false;
    // Rows are stored before the grid is cleared and refilled, because fillGrid and its overrides
    // read m_rows and not a parameter.
    m_rows = *rows;
    clearGrid();
    m_countEdit->setText(QString::number(m_rows.size()));
    m_totalEdit->setText(amountText(totalOf(m_rows)));
    if (!m_rows.isEmpty())
        fillGrid();
    return true;
}

std::optional<QList<ContributionRow>> TCashSearch::search(const ContributionFilter &filter)
{
    ContributionFilter effective = filter;
    // On a person screen the search is limited to member numbers as well as to the filter from the
    // controls. Without anyone to search for, it stops here and chosenMembers has already warned.
    if (m_kind.personScreen) {
        std::optional<QList<int>> members = chosenMembers();
        if (!members)
            return std::nullopt;
        effective.memberNumbers = *members;
    }
    return searchContributions(m_dm, effective, m_kind.select, chosenOrder());
}

// Collects the member numbers in one of three ways: the ticked entries of the family list, the
// whole family of the chosen member, or that member alone. The result is never empty; in that case
// the method clears the grid, warns and returns nothing.
std::optional<QList<int>> TCashSearch::chosenMembers()
{
    QList<int> numbers;
    const bool withFamily = m_familyChoice->checkedId() == 0;
    // With the tick list shown, only the ticks count. Someone who unticks the chosen member leaves
    // that member out too, and unticking everybody ends in the warning below.
    if (m_kind.familyList && withFamily) {
        for (int i = 0; i < m_familyList->count(); ++i) {
            const QListWidgetItem *item = m_familyList->item(i);
            // Takes the number back out of the text that loadFamilyList wrote: "12 Name" gives
            // "12" and then 12. The two formats must change together.
            if (item->checkState() == Qt::Checked)
                numbers.append(item->text().section(QLatin1Char(' '), 0, 0).toInt());
        }
    } else if (m_chosenMember && withFamily) {
        for (const MemberRow &member : familyOfMember(m_dm, m_chosenMember->perNum))
            numbers.append(member.perNum);
    } else if (m_chosenMember) {
        numbers.append(m_chosenMember->perNum);
    }
    if (numbers.isEmpty()) {
        clearGrid();
        dialogs().warning(QString::fromUtf8(kNobodyToSearch));
        return std::nullopt;
    }
    return numbers;
}

// Looks up members by the typed name and lets the user pick one, which becomes m_chosenMember for
// later searches. It does not run the contribution search itself.
void TCashSearch::searchMember()
{
    const QList<MemberRow> found = m_dm.membersByName(m_nameEdit->text().trimmed());
    if (found.isEmpty()) {
        dialogs().warning(QString::fromUtf8(kNoMembersFound));
        m_nameEdit->setFocus();
        return;
    }
    if (m_nameEdit->text().trimmed().isEmpty())
        return;
    TSearchedList list(this);
    list.showRows(found);
    list.exec();
    const std::optional<MemberRow> picked = list.current();
    // Closing the list without a pick keeps the member, name and family list from before.
    if (!picked)
        return;
    // Number and name box are set from the same pick, so the screen shows whose records the next
    // search reads.
    m_chosenMember = picked;
    m_nameEdit->setText(picked->name);
    m_chosenNumberEdit->setText(QString::number(picked->perNum));
    if (m_kind.familyList)
        loadFamilyList(picked->perNum);
}

void TCashSearch::loadFamilyList(int perNum)
{
    // The list is rebuilt for each picked member, with everyone ticked at first. Including the
    // family then covers all of them until someone is unticked.
    m_familyList->clear();
    for (const MemberRow &member : familyOfMember(m_dm, perNum)) {
        auto *item = new QListWidgetItem(QString::number(member.perNum) + QLatin1Char(' ') + member.name, m_familyList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TCashSearch::clearGrid()
{
    // QTableWidget::clear removes items and headers but keeps the dimensions, so rows and columns
    // are set to 0 separately.
    m_grid->clear();
    m_grid->setRowCount(0);
    m_grid->setColumnCount(0);
}

// Can be called again with a longer list: more columns are added and the cells already filled
// stay. The wide exports build their grid this way, type by type.
void TCashSearch::setGridTitles(const QStringList &titles)
{
    m_grid->setColumnCount(int(titles.size()));
    m_grid->setHorizontalHeaderLabels(titles);
}

void TCashSearch::setCell(int row, int column, const QString &text, bool amount)
{
    // The grid grows to the row being written and never shrinks here. In a wide export with
    // columns of 3, 5 and 2 names it ends with 5 rows, and the short columns stay empty at the
    // bottom. The column must already exist.
    if (m_grid->rowCount() <= row)
        m_grid->setRowCount(row + 1);
    auto *item = new QTableWidgetItem(text);
    if (amount)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(row, column, item);
}

void TCashSearch::finishGrid()
{
    fitColumnsToContents(*m_grid);
}

QString TCashSearch::amountText(Cents cents) const
{
    return formatAmount(cents, glbDollarOption);
}

QString TCashSearch::displayName(const ContributionRow &row) const
{
    return row.name;
}

// Draws m_rows with the columns of the kind, in the order listed there. Names go through
// displayName, so a descendant can mask them without repeating this loop.
void TCashSearch::fillGrid()
{
    QStringList titles;
    for (const GridColumnTitle &column : m_kind.columns)
        titles.append(QString::fromUtf8(column.title));
    setGridTitles(titles);
    // Setting the row count once spares setCell from growing the grid row by row.
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const ContributionRow &row = m_rows.at(r);
        for (int c = 0; c < m_kind.columns.size(); ++c) {
            switch (m_kind.columns[c].column) {
            case GridColumn::MemberNumber:
                setCell(r, c, QString::number(row.perNum));
                break;
            case GridColumn::Day:
                setCell(r, c, row.contriDay.toString(QStringLiteral("yyyy-MM-dd")));
                break;
            case GridColumn::Name:
                setCell(r, c, displayName(row));
                break;
            case GridColumn::Type:
                setCell(r, c, row.contriName);
                break;
            case GridColumn::Amount:
                setCell(r, c, amountText(row.cash), true);
                break;
            }
        }
    }
    finishGrid();
}

void TCashSearch::present(ReportDefinition definition, QList<ContributionRow> rows, bool anonymousAsName,
                          ReportOutput output)
{
    // The report was built over *m_reportRows, so it is destroyed before its row source is
    // replaced. The new pair is made the other way round, rows first, and stays owned by the
    // screen until the next report.
    m_report.reset();
    m_reportRows = std::make_unique<ContributionRowSource>(std::move(rows), anonymousAsName);
    m_report = std::make_unique<Report>(std::move(definition), *m_reportRows);
    showReport(*m_report, output, this);
}

// The common report for kinds without a layout of their own: a fresh search, the header texts,
// then the fields the kind asks for.
void TCashSearch::outputReport(ReportButton button)
{
    if (!runSearch())
        return;
    ReportDefinition definition = printSearchCash(glbDollarOption);
    definition.setText(QStringLiteral("search"), searchPeriodLine());
    definition.setText(QStringLiteral("Search2"),
                       searchField() == SearchField::None ? QString() : QStringLiteral("검색어 : ") + searchText());
    definition.setText(QStringLiteral("QRLabel17"), QString::fromUtf8(m_kind.reportTitle));
    // Each of the three fields is set explicitly, shown or hidden. For kTypeTotals, which lists
    // only QRExpr13, the other two disappear.
    for (const QString &field : {QStringLiteral("QRExpr7"), QStringLiteral("QRExpr11"), QStringLiteral("QRExpr13")})
        definition.setVisible(field, m_kind.reportFields.contains(field));
    // The first button opens the preview, while the second goes straight to the printer. The
    // overriding screens use preview for both.
    present(std::move(definition), m_rows, false,
            button == ReportButton::First ? ReportOutput::Preview : ReportOutput::Printer);
}

void TCashSearch::exportToExcel()
{
    // Exports the grid without searching again. The title joins search text and period, as in
    // "감사헌금|일자 2024-05-01~2024-05-31".
    DBGridToExcel2(m_grid, searchText() + QStringLiteral("|일자 ") + periodText(QStringLiteral("~")));
}

// ---- the descendants -------------------------------------------------------------------------

TCashByName::TCashByName(TDM &dm, QWidget *parent) : TCashSearch(dm, kPersonTotals, parent)
{
    m_secondReportButton->setText(QStringLiteral("결 과 출 력"));
}

TCashByContriName::TCashByContriName(TDM &dm, QWidget *parent) : TCashSearch(dm, kRecords, parent)
{
    m_firstReportButton->setText(QStringLiteral("미리보기1"));
    m_secondReportButton->setText(QStringLiteral("미리보기2"));
}

// Both buttons open a preview of the same grouped list; the second asks for the layout in two
// columns, which the memo text promises.
void TCashByContriName::outputReport(ReportButton button)
{
    if (!runSearch())
        return;
    ReportDefinition definition = printSearchCashGrouped(glbDollarOption, button == ReportButton::First ? 1 : 2);
    definition.setText(QStringLiteral("search"), searchPeriodLine());
    definition.setText(QStringLiteral("Search2"),
                       searchField() == SearchField::None ? QString() : QStringLiteral("검색어 : ") + searchText());
    definition.setText(QStringLiteral("QRLabel17"), QString::fromUtf8(m_kind.reportTitle));
    // One group per type whatever the grid's order; within a type the rows keep that order.
    QList<ContributionRow> rows = m_rows;
    // Sorts a copy, so m_rows keeps matching the order shown in the grid.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ContributionRow &a, const ContributionRow &b) { return a.contriName < b.contriName; });
    present(std::move(definition), rows, false, ReportOutput::Preview);
}

TCashByPersonDay::TCashByPersonDay(TDM &dm, QWidget *parent) : TCashSearch(dm, kPersonDays, parent)
{
}

TCashByPersonContri::TCashByPersonContri(TDM &dm, QWidget *parent) : TCashSearch(dm, kPersonTypeTotals, parent)
{
}

QString wideExportQuestion()
{
    return QStringLiteral("가로형태 내보내기가 가능합니다. 진행하시겠습니까?");
}

// Brings rows of one type together so that a grouped report meets each type once. The sort is
// stable: A 300, B 500, B 200, A 100 becomes A 300, A 100, B 500, B 200. The argument is a copy,
// so the caller's list keeps its order.
QList<ContributionRow> TCashSearch::groupedByType(QList<ContributionRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ContributionRow &a, const ContributionRow &b) { return a.contriName < b.contriName; });
    return rows;
}

// Shared by the screens that can export one block per type. The caller passes the function that
// fills the grid, and its false result cancels the export.
void TCashSearch::exportWithWideChoice(const std::function<bool()> &fillWide)
{
    // The question appears only when the type box stands on all offerings. Answering no, or having
    // a single type selected, saves the grid as it is; answering yes replaces the grid on screen
    // with the wide form before it is saved.
    if (m_typeCombo->currentText() == QString::fromUtf8(kAllOfferings) && dialogs().askYesNo(wideExportQuestion())) {
        if (!fillWide())
            return;
    }
    DBGridToExcel2(m_grid, m_typeCombo->currentText() + QStringLiteral("|일자 ") + periodText(QStringLiteral("~")));
}

} // namespace orvela::finance
