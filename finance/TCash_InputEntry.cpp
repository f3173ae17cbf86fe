// The contribution entry of the finance main window: the giver, the type and the amount, the day
// list with its totals, the picked member's year, and the options.
#include "TCash_Input.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceState.h"
#include "IniSettings.h"
#include "TSearchedList.h"
#include "WebNameSearch.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace orvela::finance
{

namespace
{

QLabel *redHelp(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
}

QString wonHelp()
{
    return QStringLiteral("금액 입력 시 Ctrl + 1~5 = 1천원~1만원");
}

QString dollarHelp()
{
    return QStringLiteral("금액 입력 시 Ctrl + 1~5 = $1~$10");
}

bool isEnter(const QKeyEvent *key)
{
    // Return is the key of the main block and Enter that of the number pad, where amounts are
    // often typed; both must work.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

QWidget *TCash_Input::buildEntryPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);

    EntryGroup = new QGroupBox(panel);
    EntryGroup->setObjectName(QStringLiteral("EntryGroup"));
    EntryGroup->setToolTip(
        QStringLiteral("성명을 입력한 후 ENTER를 치십시요\r\nENTER를 치시면 교인번호가 입력됩니다."));
    auto *form = new QFormLayout(EntryGroup);

    Edit4 = new QLineEdit(EntryGroup);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    // Limits typing and scanning to digits. The empty text passes too, and setText from code is
    // not checked, so the handlers still convert the text with memberNumberValue and test the
    // result.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit4));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), EntryGroup);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Edit1 = new QLineEdit(EntryGroup);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = new QCheckBox(QStringLiteral("익명"), EntryGroup);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(Edit1, 1);
    nameRow->addWidget(CheckBox1);
    ComboBox1 = new QComboBox(EntryGroup);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed text does not become a list entry. Saving compares it with m_offeringTypes, so an
    // unregistered type is turned away there and not added by accident.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(15);
    Edit2 = new QLineEdit(EntryGroup);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAlignment(Qt::AlignRight);

    auto *shortcuts = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto *shortcut = new QPushButton(shortcutCaption(i, false), EntryGroup);
        shortcut->setObjectName(QStringLiteral("Panel%1").arg(12 + i));
        shortcut->setAutoDefault(false);
        // A click leaves the keyboard focus in the amount box, so the user can go on typing there
        // after adding a shortcut amount.
        shortcut->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(shortcut, &QPushButton::clicked, this, [this, i] { AddAmountShortcut(i); });
        m_shortcutPanels.append(shortcut);
        shortcuts->addWidget(shortcut);
    }

    CheckBox3 = new QCheckBox(QStringLiteral("$ 표시"), EntryGroup);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox7 = new QCheckBox(QStringLiteral("새로고침"), EntryGroup);
    CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
    // While this is ticked, ClearEntry empties the amount too. Unticked, the amount stays for the
    // next giver, which helps with a run of equal gifts.
    CheckBox7->setChecked(true);
    RadioGroup2 = new QGroupBox(EntryGroup);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    m_barcodeChoice = new QButtonGroup(RadioGroup2);
    auto *choiceLayout = new QHBoxLayout(RadioGroup2);
    const QStringList choices = {QStringLiteral("교번"), QStringLiteral("교번+헌금")};
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices[i], RadioGroup2);
        radio->setObjectName(QStringLiteral("RadioGroup2Item%1").arg(i));
        // The button id is more than a position: Edit4KeyEnter casts it to BarcodeLayout and
        // RadioGroup2Click stores it in the INI file. Reordering the captions would change the
        // meaning of stored settings.
        m_barcodeChoice->addButton(radio, i);
        choiceLayout->addWidget(radio);
    }
    m_barcodeChoice->button(0)->setChecked(true);
    // Stays disabled until focusEntryStart finds the barcode box ticked.
    RadioGroup2->setEnabled(false);
    auto *options = new QHBoxLayout;
    options->addWidget(CheckBox3);
    options->addWidget(CheckBox7);
    options->addWidget(RadioGroup2);
    options->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("새로시작"), EntryGroup);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("저 장"), EntryGroup);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn7 = new QPushButton(QStringLiteral("수 정"), EntryGroup);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    // Changing needs a picked row; setEntryMode swaps this button with the save button.
    BitBtn7->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {BitBtn1, BitBtn3, BitBtn7}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }

    form->addRow(QStringLiteral("교 인 번 호"), Edit4);
    form->addRow(QStringLiteral("헌 금 일 자"), DateTimePicker1);
    form->addRow(QStringLiteral("성         명"), nameRow);
    form->addRow(QString(), redHelp(QStringLiteral("성명입력 후 ENTER / CTRL + ENTER = 가족검색"), EntryGroup));
    form->addRow(QStringLiteral("헌금종류"), ComboBox1);
    form->addRow(QStringLiteral("금  액"), Edit2);
    m_helpAmount = redHelp(wonHelp(), EntryGroup);
    form->addRow(QString(), m_helpAmount);
    form->addRow(QString(), shortcuts);
    form->addRow(QString(), options);
    form->addRow(QString(), buttons);

    // The picked member's year.
    auto *historyBox = new QWidget(panel);
    auto *historyLayout = new QVBoxLayout(historyBox);
    auto *historyHead = new QHBoxLayout;
    historyHead->addWidget(new QLabel(QStringLiteral("개인별 헌금 내역"), historyBox));
    historyHead->addStretch();
    CheckBox4 = new QCheckBox(QStringLiteral("개인별 금액 합계"), historyBox);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox5 = new QCheckBox(QStringLiteral("검색속도가 느린 경우"), historyBox);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox6 = new QCheckBox(QStringLiteral("바코드 사용"), historyBox);
    CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    // Disabled until applyDisplaySettings has asked the database whether the church has the
    // barcode option.
    CheckBox6->setEnabled(false);
    for (QCheckBox *box : {CheckBox4, CheckBox5, CheckBox6})
        historyHead->addWidget(box);
    HistoryGrid = new QTableWidget(0, 3, historyBox);
    HistoryGrid->setObjectName(QStringLiteral("HistoryGrid"));
    HistoryGrid->horizontalHeader()->hide();
    HistoryGrid->verticalHeader()->hide();
    HistoryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistoryGrid->setColumnWidth(0, 88);
    HistoryGrid->setColumnWidth(1, 72);
    HistoryGrid->setColumnWidth(2, 80);
    HistoryChart = new QChartView(historyBox);
    HistoryChart->setObjectName(QStringLiteral("HistoryChart"));
    HistoryChart->setMinimumHeight(200);
    auto *historyViews = new QHBoxLayout;
    historyViews->addWidget(HistoryGrid, 1);
    historyViews->addWidget(HistoryChart, 2);
    historyLayout->addLayout(historyHead);
    historyLayout->addLayout(historyViews);

    layout->addWidget(EntryGroup);
    layout->addWidget(historyBox, 1);

    // Enter and the Ctrl shortcuts of these boxes are handled in eventFilter, which sees the key
    // before the box does.
    for (QWidget *box : {static_cast<QWidget *>(Edit4), static_cast<QWidget *>(Edit1),
                         static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Edit2)})
        box->installEventFilter(this);
    // In an editable combo box the inner line edit has the focus and receives the keys, so it
    // needs the filter as well.
    if (ComboBox1->lineEdit())
        ComboBox1->lineEdit()->installEventFilter(this);

    // The handlers throw std::runtime_error for unreadable numbers, and Qt does not support
    // exceptions passing through signal delivery, so each call runs inside
    // withProgramErrorMessage. The connections come last, after the starting values are set, so
    // that building the panel does not write settings or load lists.
    const auto guarded = [this](void (TCash_Input::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TCash_Input::BitBtn1Click));
    connect(BitBtn3, &QPushButton::clicked, this, guarded(&TCash_Input::BitBtn3Click));
    connect(BitBtn7, &QPushButton::clicked, this, guarded(&TCash_Input::BitBtn7Click));
    // A new date reloads the day list, which uses the order buttons, the grid and the total boxes
    // of the other panel; buildDayListPanel must have run before the date changes.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, guarded(&TCash_Input::LoadTodayList));
    connect(CheckBox3, &QCheckBox::toggled, this, guarded(&TCash_Input::CheckBox3Click));
    connect(CheckBox4, &QCheckBox::toggled, this, guarded(&TCash_Input::CheckBox4Click));
    connect(CheckBox5, &QCheckBox::toggled, this, guarded(&TCash_Input::CheckBox5Click));
    connect(CheckBox6, &QCheckBox::toggled, this, guarded(&TCash_Input::CheckBox6Click));
    // idClicked reports clicks by the user, not setChecked from code. That is why
    // applyDisplaySettings calls RadioGroup2Click itself.
    connect(m_barcodeChoice, &QButtonGroup::idClicked, this, guarded(&TCash_Input::RadioGroup2Click));
    // Leaving the box rewrites a readable amount in full form: "1000" becomes "₩1,000". Text that
    // cannot be read stays as typed, so the user can correct it.
    connect(Edit2, &QLineEdit::editingFinished, this, [this] {
        if (const auto cents = amount())
            setAmount(*cents);
    });
    return panel;
}

QWidget *TCash_Input::buildDayListPanel()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(360);
    auto *layout = new QVBoxLayout(panel);
    m_dayTitle = new QLabel(QStringLiteral("금 일 헌 금 내 역"), panel);
    m_dayTitle->setObjectName(QStringLiteral("DayListTitle"));
    m_dayTitle->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));

    auto *orderBox = new QGroupBox(QStringLiteral("정렬방식"), panel);
    orderBox->setObjectName(QStringLiteral("RadioGroup1"));
    m_orderChoice = new QButtonGroup(orderBox);
    auto *orderLayout = new QHBoxLayout(orderBox);
    const QStringList orders = {QStringLiteral("이름순서"), QStringLiteral("헌금종류"), QStringLiteral("입력순서")};
    for (int i = 0; i < orders.size(); ++i) {
        auto *radio = new QRadioButton(orders[i], orderBox);
        radio->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        // The id is the DayListOrder value that dayListOrder casts back, so the captions must
        // stand in the order of that enumeration.
        m_orderChoice->addButton(radio, i);
        orderLayout->addWidget(radio);
    }
    m_orderChoice->button(int(DayListOrder::ByInputOrder))->setChecked(true);
    auto *refresh = new QPushButton(QStringLiteral("↻"), orderBox);
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    refresh->setToolTip(QStringLiteral("새로고침"));
    refresh->setAutoDefault(false);
    orderLayout->addWidget(refresh);

    DBGrid1 = new QTableWidget(0, 3, panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("성  명"), QStringLiteral("헌금종류"), QStringLiteral("헌금액")});
    // Whole-row, single selection fits the way the list is used: a click picks one contribution to
    // change or delete.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();

    auto *totals = new QFormLayout;
    Edit3 = new QLineEdit(panel);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    Edit3->setAlignment(Qt::AlignRight);
    Edit5 = new QLineEdit(panel);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Edit5->setAlignment(Qt::AlignRight);
    totals->addRow(QStringLiteral("금일합계"), Edit3);
    totals->addRow(QStringLiteral("입력건수"), Edit5);

    auto *sms = new QCheckBox(QStringLiteral("헌금확인 메시지 발송"), panel);
    sms->setEnabled(false);
    auto *sendAll = new QPushButton(QStringLiteral("전체일괄발송"), panel);
    sendAll->setEnabled(false);
    auto *del = new QPushButton(QStringLiteral("삭 제"), panel);
    del->setObjectName(QStringLiteral("BitBtn2"));
    auto *excel = new QPushButton(QStringLiteral("Excel"), panel);
    excel->setObjectName(QStringLiteral("BitBtn4"));
    auto *close = new QPushButton(QStringLiteral("닫 기"), panel);
    close->setObjectName(QStringLiteral("BitBtn5"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {del, excel, close}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *smsRow = new QHBoxLayout;
    smsRow->addWidget(sms);
    smsRow->addWidget(sendAll);

    layout->addWidget(m_dayTitle);
    layout->addWidget(orderBox);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(smsRow);
    layout->addLayout(buttons);

    const auto guarded = [this](void (TCash_Input::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(m_orderChoice, &QButtonGroup::idClicked, this, guarded(&TCash_Input::OrderClick));
    connect(refresh, &QPushButton::clicked, this, guarded(&TCash_Input::LoadTodayList));
    connect(del, &QPushButton::clicked, this, guarded(&TCash_Input::DeleteClick));
    connect(excel, &QPushButton::clicked, this, guarded(&TCash_Input::ExcelClick));
    connect(close, &QPushButton::clicked, this, guarded(&TCash_Input::CloseClick));
    // The column is dropped, as a click anywhere in the row picks the contribution.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { DBGrid1CellClick(row); });
    return panel;
}

// ---- settings and options ---------------------------------------------------------------------

void TCash_Input::applyDisplaySettings()
{
    // setChecked emits toggled only when the state changes. If the stored value equals the box's
    // present state, nothing would fire, so the handler is called directly; captions, formats and
    // the global option are then set in either case. The boxes below follow the same pattern.
    CheckBox3->setChecked(readIniBool(QStringLiteral("SetLocale"), QStringLiteral("ISUS"), QStringLiteral("FALSE")));
    CheckBox3Click();
    CheckBox4->setChecked(
        readIniBool(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), QStringLiteral("FALSE")));
    CheckBox4Click();
    CheckBox5->setChecked(
        readIniBool(QStringLiteral("SetSearch"), QStringLiteral("ISDefault"), QStringLiteral("FALSE")));
    CheckBox5Click();
    CheckBox6->setChecked(
        readIniBool(QStringLiteral("SetBarcode"), QStringLiteral("ISBarcode"), QStringLiteral("FALSE")));
    CheckBox6Click();
    // Barcode entry is for churches that print member cards with codes.
    CheckBox6->setEnabled(m_dm.codeListRowHasValue(29, QStringLiteral("1")));
    focusEntryStart();
    const int layout = readIniIndex(QStringLiteral("SetBarcode"), QStringLiteral("ISPERNUM"), QStringLiteral("0"));
    // A stored index without a button, such as 2, yields null and leaves the present choice
    // standing.
    if (QAbstractButton *choice = m_barcodeChoice->button(layout)) {
        choice->setChecked(true);
        RadioGroup2Click();
    }
    glbIncludeSharedAccounts =
        readIniBool(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QStringLiteral("TRUE"));
}

void TCash_Input::CheckBox3Click()
{
    // The global must change first: applyDollarOption and the parsing and formatting it calls go
    // by the new value.
    glbDollarOption = CheckBox3->isChecked();
    applyDollarOption();
    WriteIniValue(QStringLiteral("SetLocale"), QStringLiteral("ISUS"), iniCheckState(CheckBox3->isChecked()));
}

void TCash_Input::applyDollarOption()
{
    m_helpAmount->setText(glbDollarOption ? dollarHelp() : wonHelp());
    for (int i = 0; i < m_shortcutPanels.size(); ++i)
        m_shortcutPanels[i]->setText(shortcutCaption(i, glbDollarOption));
    // The box is read after the option has changed, so its text is judged by the new rules, and
    // text they reject stays as it is.
    if (const auto cents = amount())
        setAmount(*cents);
    // The total is formatted again from the cents kept in m_dayTotal, so switching back and forth
    // loses nothing and needs no query.
    Edit3->setText(formatAmountBox(m_dayTotal, glbDollarOption));
    refreshDayListGrid();
}

void TCash_Input::CheckBox4Click()
{
    // Ticking the box only stores the choice. It takes effect at the next member look-up, which
    // then also loads the member's history.
    WriteIniValue(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), iniCheckState(CheckBox4->isChecked()));
}

void TCash_Input::CheckBox5Click()
{
    // The box is read again at each name search, where it selects the web search, and after a
    // save, where it skips looking for the new row.
    WriteIniValue(QStringLiteral("SetSearch"), QStringLiteral("ISDefault"), iniCheckState(CheckBox5->isChecked()));
}

void TCash_Input::CheckBox6Click()
{
    WriteIniValue(QStringLiteral("SetBarcode"), QStringLiteral("ISBarcode"), iniCheckState(CheckBox6->isChecked()));
    // The first box of an entry depends on this option, so the focus moves at once.
    focusEntryStart();
}

void TCash_Input::RadioGroup2Click()
{
    WriteIniValue(QStringLiteral("SetBarcode"), QStringLiteral("ISPERNUM"),
                  QString::number(m_barcodeChoice->checkedId()));
}

void TCash_Input::focusEntryStart()
{
    // Done before the visibility test, so the choice is enabled correctly even while the window is
    // still hidden and no focus can be set.
    RadioGroup2->setEnabled(CheckBox6->isChecked());
    if (!EntryGroup->isVisible())
        return;
    // A barcode reader types into whichever box has the focus, so scanning starts in the number
    // box. Manual entry starts in the name box with Hangul input requested.
    if (CheckBox6->isChecked()) {
        Edit4->setFocus();
    } else {
        Edit1->setFocus();
        isHangle(true);
    }
}

// ---- lists ----------------------------------------------------------------------------------------

void TCash_Input::LoadOfferingTypes()
{
    m_offeringTypes = m_dm.codeListValues(14);
    // clear() would also wipe what the user has typed, so the text is kept and put back after the
    // list is filled.
    const QString typed = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(m_offeringTypes);
    // Adding items to an empty combo box selects the first one. Deselecting it prevents an
    // offering type the user did not choose from slipping into the entry.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(typed);
    // The drop-down list becomes at least as wide as the box and wide enough for the longest type
    // plus 8 pixels, so that long names are not cut off.
    int widest = ComboBox1->width();
    const QFontMetrics metrics(font());
    for (const QString &type : m_offeringTypes)
        widest = std::max(widest, metrics.horizontalAdvance(type) + 8);
    ComboBox1->view()->setMinimumWidth(widest);
}

DayListOrder TCash_Input::dayListOrder() const
{
    // checkedId is -1 when no button is checked; the lower bound turns that into the first order.
    return DayListOrder(std::max(0, m_orderChoice->checkedId()));
}

void TCash_Input::LoadTodayList()
{
    // The pick belongs to the old list. Without the reset, a later change or delete could hit a
    // record that is no longer on display, for example after the date moved.
    glbSelectedRecID = 0;
    m_dayRows = m_dm.LoadTodayList(DateTimePicker1->date(), dayListOrder());
    m_dayTotal = 0;
    for (const ContributionRow &row : m_dayRows)
        m_dayTotal += row.cash;
    // The amount, the count, the title and the grid are all drawn from m_dayRows as just loaded,
    // so they agree with one another.
    Edit3->setText(formatAmountBox(m_dayTotal, glbDollarOption));
    Edit5->setText(QString::number(m_dayRows.size()));
    m_dayTitle->setText(QStringLiteral("금 일 헌 금 내 역(%1)건").arg(m_dayRows.size()));
    refreshDayListGrid();
    DBGrid1->setColumnWidth(0, 65);
    DBGrid1->setColumnWidth(1, 126);
    DBGrid1->setColumnWidth(2, 96);
    // Makes the end of a long list visible. This is no pick: setCurrentCell does not emit
    // cellClicked, so glbSelectedRecID stays 0 until the user clicks a row.
    if (!m_dayRows.isEmpty())
        DBGrid1->setCurrentCell(int(m_dayRows.size()) - 1, 0);
}

void TCash_Input::OrderClick()
{
    // Another order shows the same rows; the totals stand.
    glbSelectedRecID = 0;
    // The order is passed to the data module and the rows are fetched again. The grid must be
    // refilled right after, because a clicked row number is used as an index into m_dayRows.
    m_dayRows = m_dm.LoadTodayList(DateTimePicker1->date(), dayListOrder());
    refreshDayListGrid();
}

void TCash_Input::refreshDayListGrid()
{
    // Grid row r shows m_dayRows[r]; DBGrid1CellClick and the search for a saved row depend on
    // that. A smaller count drops the surplus rows with their items, and setItem deletes the item
    // it replaces.
    DBGrid1->setRowCount(int(m_dayRows.size()));
    for (int r = 0; r < m_dayRows.size(); ++r) {
        const ContributionRow &row = m_dayRows[r];
        DBGrid1->setItem(r, 0, new QTableWidgetItem(row.name));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(row.contriName));
        auto *cash = new QTableWidgetItem(formatAmount(row.cash, glbDollarOption));
        cash->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(r, 2, cash);
    }
}

void TCash_Input::LoadPersonHistory()
{
    // The member comes from the number box, not from pernum, so callers must fill the box first.
    // An empty or unreadable number throws.
    const auto perNum = memberNumberValue(Edit4->text());
    if (!perNum)
        throw std::runtime_error(notANumberMessage(Edit4->text()).toStdString());
    // The period starts on 1 January of the entry date's year, not of today's: with 2023-12-31 in
    // the date box, the history begins at 2023-01-01.
    const QList<HistoryRow> rows = m_dm.LoadPersonHistory(*perNum, QDate(DateTimePicker1->date().year(), 1, 1));
    HistoryGrid->setRowCount(int(rows.size()));
    QMap<QString, Cents> byType;
    for (int r = 0; r < rows.size(); ++r) {
        HistoryGrid->setItem(r, 0, new QTableWidgetItem(rows[r].day.toString(QStringLiteral("yyyy-MM-dd"))));
        HistoryGrid->setItem(r, 1, new QTableWidgetItem(rows[r].contriName));
        auto *sum = new QTableWidgetItem(formatAmount(rows[r].total, glbDollarOption));
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        HistoryGrid->setItem(r, 2, sum);
        // The grid keeps one line per row, while the chart has one bar per type: rows of 10,000
        // and 5,000 won for the same type make one bar of 15,000.
        byType[rows[r].contriName] += rows[r].total;
    }

    auto *set = new QBarSet(QStringLiteral("헌금일자"));
    QStringList categories;
    qreal highest = 0;
    // One pass fills both the category names and the bar heights, which keeps them in step. QMap
    // iterates in key order, so the bars stand sorted by type name.
    for (auto it = byType.cbegin(); it != byType.cend(); ++it) {
        categories.append(it.key());
        const qreal units = qreal(it.value()) / 100.0;
        set->append(units);
        highest = std::max(highest, units);
    }
    auto *series = new QBarSeries;
    series->append(set);
    auto *chart = new QChart;
    // Adding passes ownership along: the set to the series, the series and later the axes to the
    // chart. Attaching an axis works only once both it and the series are in the chart.
    chart->addSeries(series);
    chart->legend()->hide();
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    axisX->setTitleText(QStringLiteral("종류"));
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    // A tenth of headroom above the tallest bar; a member without gifts gets the range 0 to 1 and
    // an empty chart.
    axisY->setRange(0, highest > 0 ? highest * 1.1 : 1);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // setChart takes over the new chart but leaves the old one to the caller. It is therefore
    // fetched before the exchange and deleted after it, once the view no longer shows it.
    QChart *previous = HistoryChart->chart();
    HistoryChart->setChart(chart);
    delete previous;
}

// ---- the giver -------------------------------------------------------------------------------------

void TCash_Input::showMember(int perNum, const QString &name)
{
    Edit4->setText(QString::number(perNum));
    Edit1->setText(name);
    pernum = perNum;
    // Number and name are remembered as a pair. nameForNumber trusts the name only while the
    // number box still holds this number, so later typing in the name box does not reach the saved
    // row.
    m_lookedUpNumber = perNum;
    m_lookedUpName = name;
}

void TCash_Input::Edit4KeyEnter()
{
    // With barcodes on, one scan may carry the member number alone or the number with an offering
    // type, depending on the chosen layout. The result keeps the two apart.
    const MemberNumberEntry entry = memberNumberFromBarcode(Edit4->text(), CheckBox6->isChecked(),
                                                            BarcodeLayout(std::max(0, m_barcodeChoice->checkedId())));
    // The type is filled in before the number is checked, so it stays in the box even if the
    // member is not found.
    if (!entry.offeringType.isEmpty())
        ComboBox1->setEditText(entry.offeringType);
    const auto perNum = memberNumberValue(entry.numberText);
    if (!perNum)
        throw std::runtime_error(notANumberMessage(entry.numberText).toStdString());
    const auto member = m_dm.memberByNumber(*perNum);
    // An unknown number empties the number box but leaves the focus there, ready for another try.
    if (!member) {
        dialogs().warning(QStringLiteral("입력한 교인번호의 성도를 찾을 수 없습니다"));
        Edit4->clear();
        return;
    }
    showMember(member->perNum, member->name);
    // The cursor goes straight to the amount, since the number has settled the name.
    Edit2->setFocus();
    // Must follow showMember, because LoadPersonHistory reads the number box.
    if (CheckBox4->isChecked())
        LoadPersonHistory();
}

bool TCash_Input::SearchMemberByName()
{
    bool found = false;
    // The web search needs both the option and an existing search object; otherwise the database
    // is searched. The result tells eventFilter whether the Enter key has been used up.
    if (CheckBox5->isChecked() && m_webSearch) {
        const QList<MemberRow> rows = m_webSearch->search(Edit1->text());
        if (rows.isEmpty())
            return false;
        TSearchedList &list = searchedList();
        // The callback writes a row chosen in the dialog into the boxes while exec() is still
        // running. It captures this alone, so it holds no reference to a local variable.
        list.showWebRows(rows, [this](const QString &number, const QString &name) {
            Edit4->setText(number);
            Edit1->setText(name);
        });
        // The first hit is filled in beforehand, so closing the list without choosing keeps that
        // member.
        Edit4->setText(QString::number(rows.first().perNum));
        Edit1->setText(rows.first().name);
        list.exec();
        // Whatever the boxes hold after the dialog counts as the result. Passing it through
        // showMember records the number and name for saving.
        showMember(Edit4->text().toInt(), Edit1->text());
        ComboBox1->setFocus();
        found = true;
    } else {
        const QList<MemberRow> rows = m_dm.membersByName(Edit1->text());
        if (rows.isEmpty()) {
            dialogs().warning(QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
            Edit1->setFocus();
            return false;
        }
        // An empty name opens no list, even when the query returned rows for it.
        if (Edit1->text().isEmpty())
            return false;
        TSearchedList &list = searchedList();
        list.showRows(rows);
        list.exec();
        const auto picked = list.current();
        // Closing the list without a pick leaves the boxes and the remembered member as they were.
        if (!picked)
            return false;
        showMember(picked->perNum, picked->name);
        // Kept for FindFamilyMembers, which has no other way to know whose family to list.
        familyCode = picked->familyCode;
        ComboBox1->setFocus();
        found = true;
    }
    if (found && CheckBox4->isChecked())
        LoadPersonHistory();
    return found;
}

bool TCash_Input::FindFamilyMembers()
{
    // Works from the family code the last database name search stored, so that search has to come
    // first.
    const QList<MemberRow> rows = m_dm.familyMembers(familyCode);
    if (rows.isEmpty())
        return false;
    // A single row is the member already chosen, so there is nobody to add.
    if (rows.size() == 1) {
        dialogs().warning(QStringLiteral("더 이상의 가족이 없습니다."));
        Edit1->setFocus();
        return false;
    }
    TSearchedList &list = searchedList();
    list.showRows(rows);
    list.exec();
    const auto picked = list.current();
    if (!picked)
        return false;
    // The first member's number stays in the box and is the one saved; the names add up.
    Edit1->setText(Edit1->text() + QLatin1Char(',') + picked->name);
    pernum = picked->perNum;
    // The joined text must replace the remembered name, or nameForNumber would save the first
    // member alone. If number 12 was looked up as "A" and "B" is picked, "A,B" is saved under 12;
    // a further pick appends to that.
    m_lookedUpName = Edit1->text();
    ComboBox1->setFocus();
    return true;
}

// ---- the amount ------------------------------------------------------------------------------------

std::optional<Cents> TCash_Input::amount() const
{
    return parseAmount(Edit2->text(), glbDollarOption);
}

void TCash_Input::setAmount(Cents cents)
{
    Edit2->setText(formatAmountBox(cents, glbDollarOption));
}

void TCash_Input::AddAmountShortcut(int index)
{
    // An empty or unreadable amount counts as 0, so the first shortcut starts the sum. With
    // "₩1,000" in the box, index 2 adds 3,000 won and shows "₩4,000".
    setAmount(amount().value_or(0) + shortcutAmount(index, glbDollarOption));
}

// ---- save, change, delete ------------------------------------------------------------------------

std::optional<QString> TCash_Input::nameForNumber(int perNum)
{
    // The name saved is the one of the member the number belongs to, even when the name box was
    // edited after the look-up; a family gift keeps the names the family search put together.
    if (perNum == m_lookedUpNumber && !m_lookedUpName.isEmpty())
        return m_lookedUpName.trimmed();
    // Reached when the number was typed without Enter or changed after the look-up. The database
    // then supplies the name, and an unknown number gives nullopt, which stops the save.
    const auto member = m_dm.memberByNumber(perNum);
    if (!member)
        return std::nullopt;
    return member->name.trimmed();
}

void TCash_Input::BitBtn3Click()
{
    // The checks run from the user's rights through missing fields to those that need the lists or
    // the database. Nothing is written until they have passed.
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (ComboBox1->currentText().isEmpty() || Edit2->text().isEmpty() || Edit4->text().isEmpty()) {
        dialogs().warning(QStringLiteral("누락된 항목이 있습니다."));
        return;
    }
    // A blank name discards the entry, whereas the other refusals leave the boxes filled for
    // correction.
    if (Edit1->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("교인성명을 입력해야 합니다."), QStringLiteral("추가 취소"));
        ClearEntry();
        return;
    }
    const auto perNum = memberNumberValue(Edit4->text());
    if (!perNum)
        throw std::runtime_error(notANumberMessage(Edit4->text()).toStdString());
    const auto cash = amount();
    if (!cash)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid floating point value").arg(Edit2->text()).toStdString());
    // The row receives the type this match returns, not the text typed in the box.
    const auto type = matchingOfferingType(ComboBox1->currentText(), m_offeringTypes);
    if (!type) {
        dialogs().warning(QStringLiteral("등록된 헌금종류가 아닙니다."));
        ComboBox1->setFocus();
        return;
    }
    // Comes after the cheaper checks because it may query the database.
    const auto name = nameForNumber(*perNum);
    if (!name) {
        dialogs().warning(QStringLiteral("입력한 교인번호의 성도를 찾을 수 없습니다"));
        Edit4->setFocus();
        return;
    }

    ContributionRow row;
    row.name = *name;
    row.perNum = *perNum;
    row.contriDay = DateTimePicker1->date();
    row.contriName = *type;
    row.cash = *cash;
    // Anonymity is a flag beside the name and number, which are stored all the same.
    row.anonymous = CheckBox1->isChecked();
    const int recId = m_dm.AddContribution(row);
    // The list is read back from the database, so the grid, the totals and the count include the
    // new row. It may land anywhere in the chosen order, hence the search by record ID below.
    LoadTodayList();
    // With the slow-search option on, this step is skipped and the last row stays current, as
    // LoadTodayList left it.
    if (!CheckBox5->isChecked()) {
        for (int r = 0; r < m_dayRows.size(); ++r) {
            if (m_dayRows[r].recId == recId) {
                DBGrid1->setCurrentCell(r, 0);
                break;
            }
        }
    }
    // The offering type and the date survive, so the next gift of the same kind needs just a giver
    // and an amount.
    ClearEntry();
}

void TCash_Input::ClearEntry()
{
    Edit1->clear();
    if (CheckBox7->isChecked())
        Edit2->clear();
    Edit4->clear();
    CheckBox1->setChecked(false);
    // Forgets the looked-up member, so a name from the previous entry cannot be saved with the
    // next one.
    m_lookedUpNumber = 0;
    m_lookedUpName.clear();
    // The name box has to be enabled before focusEntryStart, because a disabled widget does not
    // take the focus.
    setEntryMode(true);
    focusEntryStart();
}

void TCash_Input::BitBtn1Click()
{
    ClearEntry();
}

void TCash_Input::setEntryMode(bool entry)
{
    // While a row is being changed, the name and date are locked, since updateContribution takes
    // just the type and the amount. Save and change are enabled in turn, so a picked row is not
    // added a second time.
    Edit1->setEnabled(entry);
    DateTimePicker1->setEnabled(entry);
    BitBtn3->setEnabled(entry);
    BitBtn7->setEnabled(!entry);
}

void TCash_Input::DBGrid1CellClick(int row)
{
    // Guards the index, as the row number comes from the grid and not from m_dayRows.
    if (row < 0 || row >= m_dayRows.size())
        return;
    const ContributionRow &picked = m_dayRows[row];
    glbSelectedRecID = picked.recId;
    Edit4->setText(QString::number(picked.perNum));
    Edit1->setText(picked.name);
    // Without blocking, a differing date would emit dateChanged and run LoadTodayList. That would
    // replace m_dayRows while picked still refers into it, and would set glbSelectedRecID back to
    // 0.
    DateTimePicker1->blockSignals(true);
    DateTimePicker1->setDate(picked.contriDay);
    DateTimePicker1->blockSignals(false);
    ComboBox1->setEditText(picked.contriName);
    setAmount(picked.cash);
    setEntryMode(false);
}

void TCash_Input::BitBtn7Click()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    // 0 means that no row has been clicked since the list was last loaded.
    if (glbSelectedRecID == 0) {
        dialogs().warning(QStringLiteral("수정 대상 헌금을 선택하시기 바랍니다."));
        return;
    }
    // The new values are checked before the question is asked, so the user confirms a change that
    // can be carried out.
    const auto cash = amount();
    if (!cash)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid floating point value").arg(Edit2->text()).toStdString());
    const auto type = matchingOfferingType(ComboBox1->currentText(), m_offeringTypes);
    if (!type) {
        dialogs().warning(QStringLiteral("등록된 헌금종류가 아닙니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("해당 헌금을 수정합니다. 수정하시겠습니까?"))) {
        // After a refusal the pick and the edited boxes remain, and the user can go on from there.
        dialogs().information(QStringLiteral("수정가 취소되었습니다."));
        return;
    }
    // The record is addressed by its ID; name, number and date are not passed and keep their
    // stored values.
    m_dm.updateContribution(glbSelectedRecID, *type, *cash);
    dialogs().information(QStringLiteral("헌금종류와 금액의 수정이 완료되었습니다."));
    LoadTodayList();
    glbSelectedRecID = 0;
    // Returns to entry mode, which enables the name, the date and the save button again.
    ClearEntry();
}

void TCash_Input::DeleteClick()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (glbSelectedRecID == 0) {
        dialogs().warning(QStringLiteral("삭제할 헌금을 선택하시기 바랍니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("해당 헌금을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    // The record goes by its ID alone; edits made in the boxes since the click have no influence.
    m_dm.deleteContribution(glbSelectedRecID);
    // Reading the list again brings the total and the count down with the removed row.
    LoadTodayList();
    glbSelectedRecID = 0;
    // The picked row is gone: the boxes go back to a new entry.
    ClearEntry();
}

void TCash_Input::ExcelClick()
{
    // Exports the grid as it stands, with the present sort order and currency format. The title
    // carries the date of the list in the system's short format.
    DBGridToExcel2(DBGrid1, QStringLiteral("금일 헌금 목록 | ") +
                                QLocale::system().toString(DateTimePicker1->date(), QLocale::ShortFormat));
}

void TCash_Input::CloseClick()
{
    if (dialogs().askYesNo(QStringLiteral("시스템을 종료합니다. 정말 종료하시겠습니까?")))
        close();
    else
        dialogs().information(QStringLiteral("종료가 취소되었습니다."));
}

// ---- keys ------------------------------------------------------------------------------------------

bool TCash_Input::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    bool consumed = false;
    // The look-ups throw on unreadable numbers, so they run under the error wrapper here too.
    // consumed is set after the work, so a key whose handler threw does not count as used.
    withProgramErrorMessage([&] {
        if (watched == Edit4 && isEnter(key)) {
            Edit4KeyEnter();
            consumed = true;
        } else if (watched == Edit1 && isEnter(key)) {
            // When nothing was found or picked the result is false, and the key goes on to the
            // box's normal handling.
            consumed = ctrl ? FindFamilyMembers() : SearchMemberByName();
        } else if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && isEnter(key)) {
            if (ctrl) {
                // Family members can thus be added from the type box as well, where the focus
                // stands after a name search.
                consumed = FindFamilyMembers();
            } else {
                Edit2->setFocus();
                consumed = true;
            }
        } else if (watched == Edit2 && isEnter(key)) {
            // The amount is put into its full form before the focus moves on to the save button.
            if (const auto cents = amount())
                setAmount(*cents);
            BitBtn3->setFocus();
            consumed = true;
        } else if (watched == Edit2 && ctrl && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) {
            // The digit keys have consecutive codes, so the difference is the shortcut index:
            // Ctrl+3 gives 2, the third amount.
            AddAmountShortcut(key->key() - Qt::Key_1);
            consumed = true;
        }
    });
    // Returning true stops the key here, so a used shortcut does not also act on the box.
    return consumed || QMainWindow::eventFilter(watched, event);
}

} // namespace orvela::finance
