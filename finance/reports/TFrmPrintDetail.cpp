/*
 * Looks up a church member, sums the contributions of one year by month and previews a receipt
 * built from editable boxes. Both lookups end in showMember, which fills the boxes, loads the
 * family and runs searchMonths; changing the year or the family choice runs it again. searchMonths
 * records in m_computedFor the year and members its figures belong to, and receipt compares that
 * with the current choice before printing. FormShow has to be called after construction: the
 * constructor only builds widgets, while FormShow sets the year, the church boxes and the disabled
 * buttons.
 */
#include "TFrmPrintDetail.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceState.h"
#include "IniSettings.h"
#include "ProgramErrorMessage.h"
#include "TSearchedList.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

QLineEdit *box(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Captions go through fromUtf8 because they are Korean text in plain char literals; the object
// names are ASCII, so QLatin1String is enough.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Qt::Window makes this a window of its own even with an owner, which still deletes it along with
// itself. WA_DeleteOnClose requires the object to come from new, and a pointer to it is dead once
// the window has closed.
TFrmPrintDetail::TFrmPrintDetail(TDM &dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

void TFrmPrintDetail::buildLayout()
{
    setObjectName(QStringLiteral("FrmPrintDetail"));
    setWindowTitle(QStringLiteral("기부금납입증명서 출력"));
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    auto *heading = new QLabel(QStringLiteral("기부금 납입 증명서"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    left->addWidget(heading);
    auto *memberForm = new QFormLayout;
    m_memberNumberEdit = box(this, "Edit4");
    auto *numberButton = button(this, "SpeedButton5", "찾기");
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_memberNumberEdit);
    numberRow->addWidget(numberButton);
    memberForm->addRow(QStringLiteral("교인번호"), numberRow);
    m_memberNameEdit = box(this, "Edit6");
    auto *nameButton = button(this, "SpeedButton3", "검색");
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_memberNameEdit);
    nameRow->addWidget(nameButton);
    memberForm->addRow(QStringLiteral("성 명"), nameRow);
    m_yearBox = new QSpinBox(this);
    m_yearBox->setObjectName(QStringLiteral("Edit3"));
    // setValue clamps to this range, and the searches read the year from here, so no year outside
    // 1900 to 2050 reaches a query.
    m_yearBox->setRange(1900, 2050);
    memberForm->addRow(QStringLiteral("기준년도 :"), m_yearBox);
    left->addLayout(memberForm);
    m_familyList = new QListWidget(this);
    m_familyList->setObjectName(QStringLiteral("RxCB"));
    m_familyList->setMaximumHeight(110);
    left->addWidget(m_familyList);
    auto *familyChoice = new QGroupBox(this);
    familyChoice->setObjectName(QStringLiteral("RadioGroup2"));
    auto *choiceRow = new QHBoxLayout(familyChoice);
    m_withFamily = new QRadioButton(QStringLiteral("가족기록포함"), familyChoice);
    m_memberOnly = new QRadioButton(QStringLiteral("가족기록제외"), familyChoice);
    m_withFamily->setObjectName(QStringLiteral("withFamily"));
    m_memberOnly->setObjectName(QStringLiteral("memberOnly"));
    m_memberOnly->setChecked(true);
    choiceRow->addWidget(m_withFamily);
    choiceRow->addWidget(m_memberOnly);
    left->addWidget(familyChoice);
    m_searchButton = button(this, "BitBtn1", "조  회");
    m_searchButton->setDefault(true);
    left->addWidget(m_searchButton);
    auto *memo = new QLabel(QStringLiteral("기준년도는 조회 전에 변경하지 않으면 올해입니다. 아래 정보는 증명서에 "
                                           "함께 출력되며 출력 전에 고칠 수 있습니다."),
                            this);
    memo->setWordWrap(true);
    left->addWidget(memo);
    left->addWidget(buildChurchBoxes());
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("헌금 리스트"), this));
    m_monthGrid = new QTableWidget(this);
    m_monthGrid->setObjectName(QStringLiteral("AdvStringGrid1"));
    m_monthGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_monthGrid->verticalHeader()->hide();
    right->addWidget(m_monthGrid, 1);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("총 헌금 누계"), this));
    m_totalEdit = box(this, "Edit1");
    m_totalEdit->setReadOnly(true);
    m_totalEdit->setAlignment(Qt::AlignRight);
    totalRow->addWidget(m_totalEdit);
    m_totalUnit = new QLabel(this);
    m_totalUnit->setObjectName(QStringLiteral("totalUnit"));
    totalRow->addWidget(m_totalUnit);
    right->addLayout(totalRow);
    auto *buttons = new QHBoxLayout;
    QPushButton *layout1 = button(this, "BitBtn4", "양식1미리보기");
    QPushButton *layout2 = button(this, "BitBtn5", "양식2미리보기");
    QPushButton *excel = button(this, "BitBtn2", "Excel 저장");
    QPushButton *close = button(this, "BitBtn3", "닫   기");
    for (QPushButton *b : {layout1, layout2, excel, close})
        buttons->addWidget(b);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    // Close is left out, so it still works while enableResults holds the others disabled.
    m_resultButtons = {layout1, layout2, excel};

    // Wraps a handler so that it runs inside withProgramErrorMessage. The handler is captured by
    // value, since the connections outlive this function.
    const auto guarded = [this](auto handler) { return [this, handler] { withProgramErrorMessage(handler); }; };
    connect(numberButton, &QPushButton::clicked, this, guarded([this] { lookUpMemberNumber(); }));
    connect(m_memberNumberEdit, &QLineEdit::returnPressed, this, guarded([this] { lookUpMemberNumber(); }));
    connect(nameButton, &QPushButton::clicked, this, guarded([this] { searchMemberByName(); }));
    connect(m_memberNameEdit, &QLineEdit::returnPressed, this, guarded([this] { searchMemberByName(); }));
    connect(m_searchButton, &QPushButton::clicked, this, guarded([this] { searchMonths(); }));
    // The months and total on screen follow the year and the family choice as they change.
    const auto refreshChosen = guarded([this] {
        // Without a member there is nothing to refresh. This also keeps the year set by FormShow
        // from starting a search before a member is chosen.
        if (m_memberPerNum)
            searchMonths();
    });
    connect(m_yearBox, &QSpinBox::valueChanged, this, refreshChosen);
    // Both radio buttons share one parent and so exclude each other: toggled of this one fires on
    // a switch in either direction, and connecting the other as well would search twice.
    connect(m_withFamily, &QRadioButton::toggled, this, refreshChosen);
    // itemChanged also fires for changes made by code, which is why loadFamily blocks the list's
    // signals while filling it.
    connect(m_familyList, &QListWidget::itemChanged, this, refreshChosen);
    connect(layout1, &QPushButton::clicked, this, guarded([this] { previewReceipt(ReceiptLayout::Korean); }));
    connect(layout2, &QPushButton::clicked, this, guarded([this] { previewReceipt(ReceiptLayout::English); }));
    connect(excel, &QPushButton::clicked, this, guarded([this] { exportMonths(); }));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(1100, 760);
}

// The widgets are placed inside the returned group box, so the caller only has to add that to a
// layout. receipt reads the edits as they stand, so changes made by hand are printed.
QWidget *TFrmPrintDetail::buildChurchBoxes()
{
    auto *group = new QGroupBox(this);
    auto *form = new QFormLayout(group);
    m_printedNameEdit = box(group, "Edit13");
    form->addRow(QStringLiteral("성명"), m_printedNameEdit);
    m_addressEdit = box(group, "Edit2");
    form->addRow(QStringLiteral("성도주소"), m_addressEdit);
    m_secondAddress = new QLabel(group);
    m_secondAddress->setObjectName(QStringLiteral("Label12"));
    auto *useSecond = button(group, "Button1", "사용");
    auto *secondRow = new QHBoxLayout;
    secondRow->addWidget(m_secondAddress, 1);
    secondRow->addWidget(useSecond);
    form->addRow(QStringLiteral("주소확인"), secondRow);
    m_offeringIdEdit = box(group, "Edit5");
    form->addRow(QStringLiteral("헌금번호"), m_offeringIdEdit);
    m_reportDateEdit = box(group, "Edit7");
    form->addRow(QStringLiteral("기준일자"), m_reportDateEdit);
    m_categoryEdit = box(group, "Edit9");
    form->addRow(QStringLiteral("교회구분"), m_categoryEdit);
    m_churchNameEdit = box(group, "Edit11");
    form->addRow(QStringLiteral("교회명"), m_churchNameEdit);
    m_taxIdEdit = box(group, "Edit12");
    form->addRow(QStringLiteral("교회 Tax ID"), m_taxIdEdit);
    m_churchAddressEdit = box(group, "Edit8");
    form->addRow(QStringLiteral("교회주소"), m_churchAddressEdit);
    m_treasurerEdit = box(group, "Edit10");
    form->addRow(QStringLiteral("Treasurer Name"), m_treasurerEdit);
    // Copies the second address over the first, because receipt prints only m_addressEdit. With no
    // second address the box becomes empty.
    connect(useSecond, &QPushButton::clicked, this, [this] { m_addressEdit->setText(m_secondAddress->text()); });
    return group;
}

// The church boxes and the keys that keep them between uses.
struct ChurchBox {
    // Has to match the key used in saveChurchBoxes, or the saved text is not found again.
    const char *key;
    // A pointer to member: the table names the box, and FormShow applies it to its own object with
    // this->*.
    QLineEdit *TFrmPrintDetail::*edit;
    int codeId; // the church information item of the first value; 0: none
};

// Puts the window in its starting state. The search and result buttons stay disabled until a
// member is shown: the search run by showMember enables the results, and showMember then enables
// the search button.
void TFrmPrintDetail::FormShow()
{
    m_yearBox->setValue(QDate::currentDate().year());
    m_searchButton->setEnabled(false);
    enableResults(false);
    m_offeringIdEdit->clear();
    const QDate today = QDate::currentDate();
    // On 5 March 2024 this gives "2024 년3 월5 일".
    const QString todayText = QStringLiteral("%1 년%2 월%3 일").arg(today.year()).arg(today.month()).arg(today.day());
    const ChurchBox boxes[] = {
        {"Category", &TFrmPrintDetail::m_categoryEdit, 4},     {"Name", &TFrmPrintDetail::m_churchNameEdit, 5},
        {"BizNum", &TFrmPrintDetail::m_taxIdEdit, 0},          {"Date", &TFrmPrintDetail::m_reportDateEdit, 0},
        {"Address", &TFrmPrintDetail::m_churchAddressEdit, 7}, {"Pastor", &TFrmPrintDetail::m_treasurerEdit, 2},
    };
    // Each key goes to ReadIniValue with a first value: a church information item when codeId is
    // not 0, today's date for "Date", and an empty string for "BizNum", which has neither.
    for (const ChurchBox &entry : boxes) {
        QString first;
        if (entry.codeId != 0)
            first = m_dm.GetCodeSValue(entry.codeId);
        else if (QLatin1String(entry.key) == QLatin1String("Date"))
            first = todayText;
        (this->*entry.edit)->setText(ReadIniValue(QStringLiteral("SetPrint"), QLatin1String(entry.key), first));
    }
    m_totalUnit->setText(glbDollarOption ? QStringLiteral("$") : QStringLiteral("원"));
}

// Writes the church boxes under the keys FormShow reads. The printed name, the member's address
// and the offering number are not kept.
void TFrmPrintDetail::saveChurchBoxes()
{
    const QList<QPair<const char *, QLineEdit *>> boxes = {
        {"Category", m_categoryEdit}, {"Name", m_churchNameEdit},       {"BizNum", m_taxIdEdit},
        {"Date", m_reportDateEdit},   {"Address", m_churchAddressEdit}, {"Pastor", m_treasurerEdit},
    };
    for (const auto &[key, edit] : boxes)
        WriteIniValue(QStringLiteral("SetPrint"), QLatin1String(key), edit->text());
}

void TFrmPrintDetail::closeEvent(QCloseEvent *event)
{
    // The boxes have to be saved here: once the close is accepted, WA_DeleteOnClose deletes the
    // window and its edits with it.
    withProgramErrorMessage([this] { saveChurchBoxes(); });
    event->accept();
}

void TFrmPrintDetail::enableResults(bool enabled)
{
    for (QPushButton *b : m_resultButtons)
        b->setEnabled(enabled);
}

// Common end of both lookups. The order matters: chosenMembers reads m_memberPerNum and the family
// ticks, so both must be in place before searchMonths runs.
void TFrmPrintDetail::showMember(const ReceiptMember &member)
{
    m_memberPerNum = member.perNum;
    m_memberNumberEdit->setText(QString::number(member.perNum));
    m_memberNameEdit->setText(member.name);
    // The receipt names the member chosen, whichever way he was found.
    m_printedNameEdit->setText(member.name);
    m_addressEdit->setText(member.address);
    m_secondAddress->setText(member.address2);
    // The radio choice is left as it was, so with the family included the new member's family
    // counts at once.
    loadFamily(member);
    searchMonths();
    m_searchButton->setEnabled(true);
}

void TFrmPrintDetail::lookUpMemberNumber()
{
    // " 12 " is trimmed and read as 12, while "12a" or an empty box leaves isNumber false and
    // skips the lookup. After a failure the member shown before stays in force, as m_memberPerNum
    // is untouched.
    bool isNumber = false;
    const int perNum = m_memberNumberEdit->text().trimmed().toInt(&isNumber);
    const auto member = isNumber ? receiptMember(m_dm, perNum) : std::nullopt;
    if (!member) {
        dialogs().warning(QStringLiteral("해당 성도가 없습니다."));
        return;
    }
    showMember(*member);
}

void TFrmPrintDetail::searchMemberByName()
{
    const QList<MemberRow> rows = membersByNamePrefix(m_dm, m_memberNameEdit->text());
    if (rows.isEmpty()) {
        dialogs().warning(QStringLiteral("검색한 성도가 존재하지 않습니다."));
        return;
    }
    // exec blocks until the list is closed, and the choice is then read from the dialog, which
    // still lives on the stack. Without a choice the current member stays.
    TSearchedList list(this);
    list.showRows(rows);
    list.exec();
    const auto picked = list.current();
    if (!picked)
        return;
    // showMember needs a ReceiptMember, so the picked row's number is looked up again. If that
    // finds nothing, the window stays unchanged.
    if (const auto member = receiptMember(m_dm, picked->perNum))
        showMember(*member);
}

// Refills the family list with every entry ticked. A blank family code skips the query and leaves
// the list empty, in which case the family choice yields no members.
void TFrmPrintDetail::loadFamily(const ReceiptMember &member)
{
    // Filling the list is no change of the ticks; the caller searches once afterwards.
    const QSignalBlocker quiet(m_familyList);
    m_familyList->clear();
    const QList<MemberRow> family =
        member.familyCode.trimmed().isEmpty() ? QList<MemberRow>{} : m_dm.familyMembers(member.familyCode);
    for (const MemberRow &row : family) {
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto *item = new QListWidgetItem(QString::number(row.perNum) + QLatin1Char(' ') + row.name, m_familyList);
        // chosenMembers reads the number back from UserRole, so it does not depend on the visible
        // text.
        item->setData(Qt::UserRole, row.perNum);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Returns the members a search covers. The order follows the list, so equal ticks give equal
// results; receipt relies on this when it compares them. The result is empty when the family is
// chosen with nothing ticked, or when no member has been looked up.
QList<int> TFrmPrintDetail::chosenMembers() const
{
    QList<int> members;
    if (m_withFamily->isChecked()) {
        for (int i = 0; i < m_familyList->count(); ++i) {
            const QListWidgetItem *item = m_familyList->item(i);
            if (item->checkState() == Qt::Checked)
                members.append(item->data(Qt::UserRole).toInt());
        }
    } else if (m_memberPerNum) {
        // The member looked up, whose name the receipt prints, not whatever the number box holds now.
        members.append(*m_memberPerNum);
    }
    return members;
}

// Queries first and clears afterwards, so an exception from the query leaves the old months
// together with the m_computedFor they belong to. When nothing is found, the grid and the total
// end up empty and m_yearTotal is unset.
void TFrmPrintDetail::searchMonths()
{
    const int year = m_yearBox->value();
    const QList<int> members = chosenMembers();
    const auto months = receiptMonths(m_dm, year, members);
    // Recorded even when nothing was found, so receipt does not repeat the same search in vain.
    m_computedFor = {year, members};
    m_monthGrid->clear();
    m_monthGrid->setRowCount(0);
    m_monthGrid->setColumnCount(0);
    m_yearTotal.reset();
    m_totalEdit->clear();
    m_totalUnit->setText(glbDollarOption ? QStringLiteral("$") : QStringLiteral("원"));
    if (months) {
        m_monthGrid->setColumnCount(2);
        m_monthGrid->setHorizontalHeaderLabels({QStringLiteral("월"), QStringLiteral("금액")});
        m_monthGrid->setRowCount(12);
        // The total adds the raw amounts, not the formatted texts. Index 0 is January and shows as
        // "1 월".
        Cents total = 0;
        for (int month = 0; month < 12; ++month) {
            m_monthGrid->setItem(month, 0, new QTableWidgetItem(QString::number(month + 1) + QStringLiteral(" 월")));
            auto *amount = new QTableWidgetItem(formatAmount((*months)[month], glbDollarOption));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_monthGrid->setItem(month, 1, amount);
            total += (*months)[month];
        }
        m_monthGrid->resizeColumnsToContents();
        m_yearTotal = total;
        m_totalEdit->setText(formatAmount(total, glbDollarOption));
    }
    // Also reached when nothing was found: the receipt can then be previewed without an amount.
    enableResults(true);
}

Report &TFrmPrintDetail::receipt(ReceiptLayout layout)
{
    // The total printed is always the one of the year and members printed with it: a year or family
    // changed since the last search is searched again first.
    if (!m_computedFor || m_computedFor->first != m_yearBox->value() || m_computedFor->second != chosenMembers())
        searchMonths();
    // Filled after the possible search above, since that rewrites the total box read below.
    ReceiptContent content;
    content.heading = m_categoryEdit->text() + QLatin1Char(' ') + m_churchNameEdit->text();
    content.churchAddress = m_churchAddressEdit->text();
    content.taxId = m_taxIdEdit->text();
    content.reportDate = m_reportDateEdit->text();
    content.offeringId = m_offeringIdEdit->text();
    content.contributor = m_printedNameEdit->text();
    content.memberAddress = m_addressEdit->text();
    content.year = m_yearBox->value();
    const QString total = m_totalEdit->text();
    // With 50 in the box the receipt says "$ 50" or "50 원". An empty box means there is no total,
    // and amount keeps its default.
    if (!total.isEmpty())
        content.amount = glbDollarOption ? QStringLiteral("$ ") + total : total + QStringLiteral(" 원");
    content.treasurer = m_treasurerEdit->text();
    return m_print.report(content, layout);
}

void TFrmPrintDetail::previewReceipt(ReceiptLayout layout)
{
    // exec makes the preview modal, so the boxes cannot be edited while it is open.
    receipt(layout).previewDialog(this)->exec();
}

void TFrmPrintDetail::exportMonths()
{
    // Exports the grid as last searched. With 12 in the number box the title starts "기부금명세서(12 | "
    // and goes on with the name box.
    DBGridToExcel2(m_monthGrid, QStringLiteral("기부금명세서(") + m_memberNumberEdit->text() + QStringLiteral(" | ") +
                                    m_memberNameEdit->text() + QLatin1Char(')'));
}

} // namespace orvela::finance
