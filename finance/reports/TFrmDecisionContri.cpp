/*
 * Lets the user enter, change, delete and export pledges, and compares one pledge with the
 * member's and the church's totals. The grid on the left mirrors m_pledges row by row, and
 * clicking a row copies that pledge into the entry boxes. Those boxes are the working state:
 * saving reads them back, and the statistics page computes from them rather than from the selected
 * row. Whether saving inserts or updates depends on the member boxes being enabled, with
 * m_pickedRecNo naming the record to update. FormShow has to run after construction, since it
 * fills the list and the type choices. The button, grid and key handlers run inside
 * withProgramErrorMessage.
 */
#include "TFrmDecisionContri.h"

#include "DBGridToExcel.h"
#include "Dialogs.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "TSearchedList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// Makes a right-aligned box for a computed figure of the statistics page; the parent widget owns
// it.
QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// Qt::Window gives the form a window of its own even when an owner is passed; the owner still
// deletes it.
TFrmDecisionContri::TFrmDecisionContri(TDM &dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    buildLayout();
}

// Builds both tab pages before the button row, and connects the signals last, once every widget
// the handlers touch exists.
void TFrmDecisionContri::buildLayout()
{
    setObjectName(QStringLiteral("FrmDecisionContri"));
    setWindowTitle(QStringLiteral("작정 헌금 관리 화면"));
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;

    auto *listSide = new QVBoxLayout;
    listSide->addWidget(new QLabel(QStringLiteral("작정헌금 목록"), this));
    m_pledgeGrid = new QTableWidget(0, 4, this);
    m_pledgeGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_pledgeGrid->setHorizontalHeaderLabels({QStringLiteral("교인성명"), QStringLiteral("헌금종류"),
                                             QStringLiteral("작정기간"), QStringLiteral("작정금액")});
    m_pledgeGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pledgeGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pledgeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pledgeGrid->verticalHeader()->hide();
    listSide->addWidget(m_pledgeGrid);
    body->addLayout(listSide, 3);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildEntryPage(), QStringLiteral("작정헌금입력"));
    m_pages->addTab(buildStatisticsPage(), QStringLiteral("작정헌금통계"));
    body->addWidget(m_pages, 2);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton *excel = button("BitBtn16", "Excel저장");
    buttons->addStretch();
    m_newButton = button("BitBtn1", "처음부터");
    m_saveButton = button("BitBtn6", "입력 및 수정");
    m_deleteButton = button("BitBtn7", "해당목록삭제");
    QPushButton *close = button("BitBtn8", "닫   기");
    layout->addLayout(buttons);

    // Turns a void member function without parameters into a slot that runs through
    // withProgramErrorMessage. The handler is captured by value because the returned lambda
    // outlives this call.
    const auto guarded = [this](void (TFrmDecisionContri::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(excel, &QPushButton::clicked, this, guarded(&TFrmDecisionContri::exportList));
    connect(m_newButton, &QPushButton::clicked, this, guarded(&TFrmDecisionContri::startNewPledge));
    connect(m_saveButton, &QPushButton::clicked, this, guarded(&TFrmDecisionContri::savePledge));
    connect(m_deleteButton, &QPushButton::clicked, this, guarded(&TFrmDecisionContri::removePledge));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_pledgeGrid, &QTableWidget::cellClicked, this,
            [this](int row, int) { withProgramErrorMessage([this, row] { pickPledge(row); }); });
    // Connected only after the tabs and buttons exist: adding the first tab already emits
    // currentChanged, and pageChanged would then use button pointers that are still null.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int index) { withProgramErrorMessage([this, index] { pageChanged(index); }); });
    resize(1100, 640);
}

// Builds the page whose boxes hold the pledge being worked on. The statistics page reads the same
// boxes, so they keep their contents while the other tab is shown.
QWidget *TFrmDecisionContri::buildEntryPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);

    m_memberNumberEdit = new QLineEdit(page);
    m_memberNumberEdit->setObjectName(QStringLiteral("Edit1"));
    auto *numberButton = new QPushButton(QStringLiteral("찾기"), page);
    numberButton->setObjectName(QStringLiteral("SpeedButton1"));
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_memberNumberEdit);
    numberRow->addWidget(numberButton);
    form->addRow(QStringLiteral("교인 번호"), numberRow);

    m_memberNameEdit = new QLineEdit(page);
    m_memberNameEdit->setObjectName(QStringLiteral("Edit2"));
    auto *nameButton = new QPushButton(QStringLiteral("검색"), page);
    nameButton->setObjectName(QStringLiteral("Button1"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_memberNameEdit);
    nameRow->addWidget(nameButton);
    form->addRow(QStringLiteral("교인 성명"), nameRow);

    m_typeCombo = new QComboBox(page);
    m_typeCombo->setObjectName(QStringLiteral("Edit3"));
    m_typeCombo->setEditable(true);
    form->addRow(QStringLiteral("작정헌금 종류"), m_typeCombo);

    m_spanEdit = new QLineEdit(page);
    m_spanEdit->setObjectName(QStringLiteral("MaskEdit1"));
    // Twelve digits give a text such as "2024-01 ~ 2024-12". The separators remain in text() even
    // when no digit is typed, so an isEmpty() test cannot detect a missing span; savePledge relies
    // on parseMonthSpan for that.
    m_spanEdit->setInputMask(QStringLiteral("9999-99 ~ 9999-99;_"));
    form->addRow(QStringLiteral("작정 기간"), m_spanEdit);

    m_pledgeEdit = new QLineEdit(page);
    m_pledgeEdit->setObjectName(QStringLiteral("CurrencyEdit1"));
    m_pledgeEdit->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("작정 금액"), m_pledgeEdit);

    m_givenEdit = new QLineEdit(page);
    m_givenEdit->setObjectName(QStringLiteral("CurrencyEdit2"));
    m_givenEdit->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("현재 드린 금액"), m_givenEdit);
    form->addRow(new QLabel(QStringLiteral("조회 시 현재까지 입력된 헌금 합계를 보여줍니다."), page));

    connect(numberButton, &QPushButton::clicked, this,
            [this] { withProgramErrorMessage([this] { lookUpMemberNumber(); }); });
    connect(nameButton, &QPushButton::clicked, this, [this] {
        // The focus moves before the search starts, so it ends up on the offering type whether or
        // not a member is found. Enter in the name box follows the same order in eventFilter.
        m_typeCombo->setFocus();
        withProgramErrorMessage([this] { searchMemberByName(); });
    });
    // The casts give the list one element type, as QLineEdit and QComboBox pointers have no common
    // type that could be deduced. Every box listed here gets the Enter handling of eventFilter.
    for (QWidget *box : {static_cast<QWidget *>(m_memberNumberEdit), static_cast<QWidget *>(m_memberNameEdit),
                         static_cast<QWidget *>(m_typeCombo), static_cast<QWidget *>(m_spanEdit),
                         static_cast<QWidget *>(m_pledgeEdit), static_cast<QWidget *>(m_givenEdit)})
        box->installEventFilter(this);
    return page;
}

// Creates the boxes empty; showStatistics fills them each time the page is opened.
QWidget *TFrmDecisionContri::buildStatisticsPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_statPledge = readOnlyBox(page, QStringLiteral("statPledge"));
    m_statPaid = readOnlyBox(page, QStringLiteral("statPaid"));
    m_statPaidRatio = readOnlyBox(page, QStringLiteral("statPaidRatio"));
    m_statMemberTotal = readOnlyBox(page, QStringLiteral("statMemberTotal"));
    m_statChurchTotal = readOnlyBox(page, QStringLiteral("statChurchTotal"));
    m_statPledgeShare = readOnlyBox(page, QStringLiteral("statPledgeShare"));
    m_statPaidShare = readOnlyBox(page, QStringLiteral("statPaidShare"));
    form->addRow(QStringLiteral("성도 작정 헌금 금액"), m_statPledge);
    form->addRow(QStringLiteral("성도 작정기간 드린 헌금 "), m_statPaid);
    form->addRow(QStringLiteral("성도 헌금 납입 비율"), m_statPaidRatio);
    form->addRow(QStringLiteral("성도 전체 작정 헌금 금액"), m_statMemberTotal);
    form->addRow(QStringLiteral("전체 작정 금액"), m_statChurchTotal);
    form->addRow(QStringLiteral("전체 작정 헌금 대비 비율"), m_statPledgeShare);
    form->addRow(QStringLiteral("전체 작정 헌금 드린 비율"), m_statPaidShare);
    return page;
}

// Returns to the entry page first, so that pageChanged re-enables the buttons if the statistics
// page was left open, then empties the boxes and reads the list and the offering types afresh.
void TFrmDecisionContri::FormShow()
{
    m_pages->setCurrentIndex(0);
    startNewPledge();
    reloadList();
    // Clearing an editable combo also clears its text, and adding items to an empty one selects
    // the first. Keeping the text and putting it back preserves what was typed, and leaves the box
    // blank on first opening instead of preselecting a type.
    const QString typed = m_typeCombo->currentText();
    m_typeCombo->clear();
    m_typeCombo->addItems(m_dm.codeListValues(14));
    m_typeCombo->setCurrentText(typed);
    m_pledgeGrid->setColumnWidth(0, 64);
    m_pledgeGrid->setColumnWidth(1, 64);
    m_pledgeGrid->resizeColumnToContents(2);
}

// Reads the pledges again and redraws the grid. Row n of the grid must stay m_pledges[n], because
// pickPledge and removePledge use the row as an index; sorting the grid alone would make them act
// on another pledge.
void TFrmDecisionContri::reloadList()
{
    m_pledges = pledgeList(m_dm);
    m_pledgeGrid->setRowCount(int(m_pledges.size()));
    for (int row = 0; row < m_pledges.size(); ++row) {
        const PledgeRow &pledge = m_pledges[row];
        const QStringList cells{pledge.name, pledge.type, pledge.term, formatAmount(pledge.pledged, glbDollarOption)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // reloads do not pile up items.
            m_pledgeGrid->setItem(row, column, item);
        }
    }
}

// Locks or unlocks the two member boxes, whose enabled state is the mode itself. Entering a new
// pledge also drops the picked record number, so no later step can refer to the old record.
void TFrmDecisionContri::setEntryMode(bool entry)
{
    m_memberNumberEdit->setEnabled(entry);
    m_memberNameEdit->setEnabled(entry);
    if (entry)
        m_pickedRecNo = 0;
}

// The mode has no variable of its own. isEnabled() is also false when a parent widget is disabled,
// so disabling the whole page or window would make the form appear to be editing an existing
// pledge.
bool TFrmDecisionContri::entryMode() const
{
    return m_memberNameEdit->isEnabled();
}

// Leaves the offering type as it is, so several pledges of one type can be entered in a row.
// Unlocking the member boxes makes the next save an insert.
void TFrmDecisionContri::startNewPledge()
{
    m_memberNumberEdit->clear();
    m_memberNameEdit->clear();
    m_spanEdit->clear();
    m_pledgeEdit->clear();
    m_givenEdit->clear();
    setEntryMode(true);
}

// Text that is not a number and a number without a member end in the same warning, and both boxes
// keep their text. On success the number is rewritten in plain form: " 0012 " is looked up as 12
// and shown as the member's own number.
void TFrmDecisionContri::lookUpMemberNumber()
{
    bool isNumber = false;
    const int perNum = m_memberNumberEdit->text().trimmed().toInt(&isNumber);
    const auto member = isNumber ? m_dm.memberByNumber(perNum) : std::nullopt;
    if (!member) {
        dialogs().warning(QStringLiteral("해당 성도가 없습니다."));
        return;
    }
    m_memberNumberEdit->setText(QString::number(member->perNum));
    m_memberNameEdit->setText(member->name);
}

// Shows the matches in a modal list, even when there is only one. If nothing is current in the
// list after it closes, the boxes keep their text.
void TFrmDecisionContri::searchMemberByName()
{
    const QList<MemberRow> rows = m_dm.membersByName(m_memberNameEdit->text());
    if (rows.isEmpty()) {
        dialogs().information(QStringLiteral("해당 성도를 찾을 수 없습니다."));
        return;
    }
    TSearchedList1 list(this);
    list.showRows(rows);
    list.exec();
    if (const auto picked = list.current()) {
        m_memberNumberEdit->setText(QString::number(picked->perNum));
        m_memberNameEdit->setText(picked->name);
    }
}

// Loads a pledge for editing. Disabling the member boxes switches entryMode() to false, so the
// next save updates m_pickedRecNo, and the pledge cannot be moved to another member meanwhile.
void TFrmDecisionContri::pickPledge(int row)
{
    if (row < 0 || row >= m_pledges.size())
        return;
    const PledgeRow &pledge = m_pledges[row];
    m_pickedRecNo = pledge.recNo;
    m_memberNumberEdit->setText(QString::number(pledge.perNum));
    m_memberNameEdit->setText(pledge.name);
    m_memberNumberEdit->setEnabled(false);
    m_memberNameEdit->setEnabled(false);
    m_typeCombo->setCurrentText(pledge.type);
    const auto span = parseMonthSpan(pledge.term);
    // A span saved with another separator is shown, and saved back, in the one form.
    m_spanEdit->setText(span ? span->text() : pledge.term);
    setAmountBox(m_pledgeEdit, pledge.pledged);
    // The amount given is worked out anew for this member, offering type and span. A term that
    // cannot be parsed leaves no months to add up, so 0 is shown.
    setAmountBox(m_givenEdit, span ? pledgePaid(m_dm, pledge.perNum, pledge.type, *span) : 0);
}

// Empty when the box holds no readable amount; savePledge and showStatistics both stop in that
// case.
std::optional<Cents> TFrmDecisionContri::pledgeAmount() const
{
    return parseAmount(m_pledgeEdit->text(), glbDollarOption);
}

// When formatAmount returns an empty text the box shows "0", so a computed figure never looks like
// a missing one.
void TFrmDecisionContri::setAmountBox(QLineEdit *box, Cents cents)
{
    const QString text = formatAmount(cents, glbDollarOption);
    box->setText(text.isEmpty() ? QStringLiteral("0") : text);
}

// Checks the member, the span and the amount in that order and returns at the first failure,
// before anything is written. The list is reloaded after either kind of save so that it shows the
// stored values.
void TFrmDecisionContri::savePledge()
{
    bool isNumber = false;
    const int perNum = m_memberNumberEdit->text().trimmed().toInt(&isNumber);
    if (!isNumber || m_memberNameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("성도를 먼저 검색하시기 바랍니다."));
        return;
    }
    const auto span = parseMonthSpan(m_spanEdit->text());
    if (!span) {
        dialogs().warning(QStringLiteral("작정 기간을 확인하시기 바랍니다."));
        m_spanEdit->setFocus();
        return;
    }
    const auto pledged = pledgeAmount();
    if (!pledged) {
        dialogs().information(QStringLiteral("작정금액을 입력하시기 바랍니다."));
        m_pledgeEdit->setFocus();
        return;
    }
    // The span is stored in the form parseMonthSpan produces, not as typed. The pledged amount
    // goes in as parsed cents, while the given amount is handed over as the text of its box.
    const PledgeValues values{perNum, m_typeCombo->currentText().trimmed(), span->text(), *pledged,
                              m_givenEdit->text()};
    if (!entryMode()) {
        updatePledge(m_dm, m_pickedRecNo, values);
        dialogs().information(QStringLiteral("정보가 수정되었습니다."));
    } else {
        insertPledge(m_dm, values);
        dialogs().information(QStringLiteral("작정헌금 입력 완료."));
    }
    reloadList();
}

// Deletes the grid's current row, not the pledge held in the entry boxes. Without a current row
// currentRow() is -1 and nothing happens; otherwise the record number is taken from m_pledges at
// the same index.
void TFrmDecisionContri::removePledge()
{
    const int row = m_pledgeGrid->currentRow();
    if (row < 0 || row >= m_pledges.size())
        return;
    if (!dialogs().askYesNo(QStringLiteral("해당 항목을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().warning(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    deletePledge(m_dm, m_pledges[row].recNo);
    dialogs().information(QStringLiteral("작정헌금 삭제 완료."));
    reloadList();
}

void TFrmDecisionContri::exportList()
{
    DBGridToExcel(m_pledgeGrid->model(), QStringLiteral("작정헌금 리스트"));
}

// Index 0 is the entry page because buildLayout adds it first. The three buttons work on pledges
// being entered or listed there, so they are off on the other page, whose figures are computed
// anew on each visit.
void TFrmDecisionContri::pageChanged(int index)
{
    const bool entryPage = index == 0;
    m_newButton->setEnabled(entryPage);
    m_saveButton->setEnabled(entryPage);
    m_deleteButton->setEnabled(entryPage);
    if (!entryPage)
        showStatistics();
}

// Needs a member name and a readable pledged amount in the entry boxes; otherwise it explains what
// is missing and switches back. With 1,200,000 pledged, 300,000 given and a church total of
// 6,000,000, the paid ratio is 25 percent, the pledge's share 20 percent and the paid share 5
// percent.
bool TFrmDecisionContri::showStatistics()
{
    const auto backToEntry = [this](const char *message) {
        dialogs().information(QString::fromUtf8(message));
        // Emits currentChanged, so pageChanged runs again, nested in this call, and turns the
        // entry buttons back on.
        m_pages->setCurrentIndex(0);
        return false;
    };
    if (m_memberNameEdit->text().trimmed().isEmpty())
        return backToEntry("성도를 먼저 검색하시기 바랍니다.");
    const auto pledged = pledgeAmount();
    if (!pledged)
        return backToEntry("작정금액을 입력하시기 바랍니다.");
    // Unlike the pledged amount, a given amount that cannot be read does not stop the statistics;
    // it counts as 0.
    const Cents paid = parseAmount(m_givenEdit->text(), glbDollarOption).value_or(0);
    const Cents memberTotal = pledgeTotal(m_dm, m_memberNumberEdit->text().trimmed().toInt());
    // Passing no member number asks for the total of the whole church, the base of both share
    // figures below.
    const Cents churchTotal = pledgeTotal(m_dm, std::nullopt);
    setAmountBox(m_statPledge, *pledged);
    setAmountBox(m_statPaid, paid);
    m_statPaidRatio->setText(percentText(paid, *pledged));
    setAmountBox(m_statMemberTotal, memberTotal);
    setAmountBox(m_statChurchTotal, churchTotal);
    m_statPledgeShare->setText(percentText(*pledged, churchTotal));
    m_statPaidShare->setText(percentText(paid, churchTotal));
    return true;
}

// Makes Enter act as a step through the entry boxes: it looks up a member from the number or name
// box, goes to the save button from the given amount, and moves to the next widget from the
// others. Other keys and events take their normal path.
bool TFrmDecisionContri::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The cast is valid only because the event type was checked above. Key_Return is the main key
    // and Key_Enter the one on the keypad.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    withProgramErrorMessage([&] {
        if (watched == m_memberNumberEdit) {
            m_typeCombo->setFocus();
            lookUpMemberNumber();
        } else if (watched == m_memberNameEdit) {
            m_typeCombo->setFocus();
            searchMemberByName();
        } else if (watched == m_givenEdit) {
            m_saveButton->setFocus();
        } else {
            focusNextChild();
        }
    });
    // Reports the key as handled, so the box itself never receives it.
    return true;
}

} // namespace orvela::finance
