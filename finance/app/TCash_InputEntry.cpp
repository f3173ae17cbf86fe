// The contribution entry of the finance main window: the giver, the type and the amount, the day
// list with its totals, the picked member's year, and the options.
#include "TCash_Input.h"

#include "DBGridToExcel.h"
#include "Dialogs.h"
#include "FinanceSql.h"
#include "FinanceState.h"
#include "IniSettings.h"
#include "ProgramErrorMessage.h"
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

// The history rows (newest day first) cut into one list per day, oldest day first.
QList<QList<HistoryRow>> historyByDay(const QList<HistoryRow> &rows)
{
    QList<QList<HistoryRow>> days;
    // The rows come newest first, so walking them backwards gives the oldest day first without a
    // sort.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // The check order matters: last() may not be called on an empty list. Only the newest
        // group is compared, so rows of one day must stand next to each other. Days 3, 3, 1 come
        // out as two lists: day 1 with one row, then day 3 with two.
        if (days.isEmpty() || days.last().first().day != it->day)
            days.append(QList<HistoryRow>());
        days.last().append(*it);
    }
    return days;
}

// The label is a child of the parent passed in, which deletes it; the caller keeps a pointer only
// if the text has to change later.
QLabel *redHelp(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
}

// The keys named in this text are the ones eventFilter handles, so the two have to change
// together.
QString wonHelp()
{
    return QStringLiteral("금액 입력 시 Ctrl + 1~5 = 1천원~1만원");
}

QString dollarHelp()
{
    return QStringLiteral("금액 입력 시 Ctrl + 1~5 = $1~$10");
}

// Qt reports the main Enter key and the keypad one as different keys; both count here.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Kept as UTF-8 bytes, so it has to go through QString::fromUtf8 before it is shown, as giftAmount
// does.
constexpr char kZeroAmountMessage[] = "헌금 금액이 0입니다. 금액을 입력하시기 바랍니다.";

// Shown when the amount box holds something that is not an amount.
QString notAnAmountMessage()
{
    return QStringLiteral("금액을 정확히 입력하시기 바랍니다.");
}

// A typed member number is digits only; a scanned barcode also carries its layout characters
// (a leading type digit, a trailing check character that may be a letter).
QRegularExpression memberNumberRule(bool barcodeEntry)
{
    // The validator matches the whole text, so the patterns need no anchors: "12A" is refused in
    // digit mode and accepted in barcode mode.
    return QRegularExpression(barcodeEntry ? QStringLiteral("\\S*") : QStringLiteral("[0-9]*"));
}

// What the amount box accepts: whole won, or dollars with up to two decimals.
QRegularExpression amountRule(bool dollar)
{
    // The pattern limits characters, not meaning: commas may stand anywhere, and parseAmount
    // decides what the text is worth. "$1,234.56" passes in dollars, "1.234" does not because of
    // its third decimal. Won take no decimal point, and a leading backslash is allowed beside ₩
    // because Korean fonts often draw it as the won sign.
    return QRegularExpression(dollar ? QStringLiteral("\\$?[0-9,]*(\\.[0-9]{0,2})?")
                                     : QStringLiteral("[₩\\\\]?[0-9,]*"));
}

} // namespace

// Creates the widgets, sets their starting states and connects the handlers last, so setting a
// starting state runs no handler and writes nothing to the profile. Qt parents own the widgets;
// the members are plain pointers to them.
QWidget *TCash_Input::buildEntryPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);

    m_entryGroup = new QGroupBox(panel);
    m_entryGroup->setObjectName(QStringLiteral("EntryGroup"));
    m_entryGroup->setToolTip(
        QStringLiteral("성명을 입력한 후 ENTER를 치십시요\r\nENTER를 치시면 교인번호가 입력됩니다."));
    auto *form = new QFormLayout(m_entryGroup);

    m_memberNumberEdit = new QLineEdit(m_entryGroup);
    m_memberNumberEdit->setObjectName(QStringLiteral("Edit4"));
    // The box does not own its validator; the parent given here does. applyBarcodeEntry swaps this
    // one for another rule and deletes it.
    m_memberNumberEdit->setValidator(new QRegularExpressionValidator(memberNumberRule(false), m_memberNumberEdit));
    m_contributionDateEdit = new QDateEdit(QDate::currentDate(), m_entryGroup);
    m_contributionDateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
    m_contributionDateEdit->setCalendarPopup(true);
    m_contributionDateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_nameEdit = new QLineEdit(m_entryGroup);
    m_nameEdit->setObjectName(QStringLiteral("Edit1"));
    m_anonymousCheck = new QCheckBox(QStringLiteral("익명"), m_entryGroup);
    m_anonymousCheck->setObjectName(QStringLiteral("CheckBox1"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameEdit, 1);
    nameRow->addWidget(m_anonymousCheck);
    m_offeringTypeCombo = new QComboBox(m_entryGroup);
    m_offeringTypeCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_offeringTypeCombo->setEditable(true);
    // Without NoInsert, Enter in the editable combo would add the typed text to the list, which is
    // meant to hold just the types read by LoadOfferingTypes.
    m_offeringTypeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_offeringTypeCombo->setMaxVisibleItems(15);
    m_amountEdit = new QLineEdit(m_entryGroup);
    m_amountEdit->setObjectName(QStringLiteral("Edit2"));
    m_amountEdit->setAlignment(Qt::AlignRight);
    m_amountEdit->setValidator(new QRegularExpressionValidator(amountRule(false), m_amountEdit));

    auto *shortcuts = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto *shortcut = new QPushButton(shortcutCaption(i, false), m_entryGroup);
        shortcut->setObjectName(QStringLiteral("Panel%1").arg(12 + i));
        shortcut->setAutoDefault(false);
        // A click on a shortcut leaves the keyboard focus where it was, so typing can go on in the
        // amount box.
        shortcut->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value because the loop variable is gone when the click comes.
        // It is the same 0 to 4 that eventFilter passes for Ctrl+1 to Ctrl+5.
        connect(shortcut, &QPushButton::clicked, this, [this, i] { AddAmountShortcut(i); });
        m_amountShortcutButtons.append(shortcut);
        shortcuts->addWidget(shortcut);
    }

    m_dollarCheck = new QCheckBox(QStringLiteral("$ 표시"), m_entryGroup);
    m_dollarCheck->setObjectName(QStringLiteral("CheckBox3"));
    m_clearAmountCheck = new QCheckBox(QStringLiteral("새로고침"), m_entryGroup);
    m_clearAmountCheck->setObjectName(QStringLiteral("CheckBox7"));
    // While this is checked, ClearEntry empties the amount box; unchecked, the amount stays for
    // the next giver.
    m_clearAmountCheck->setChecked(true);
    m_barcodeLayoutGroup = new QGroupBox(m_entryGroup);
    m_barcodeLayoutGroup->setObjectName(QStringLiteral("RadioGroup2"));
    m_barcodeChoice = new QButtonGroup(m_barcodeLayoutGroup);
    auto *choiceLayout = new QHBoxLayout(m_barcodeLayoutGroup);
    const QStringList choices = {QStringLiteral("교번"), QStringLiteral("교번+헌금")};
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices[i], m_barcodeLayoutGroup);
        radio->setObjectName(QStringLiteral("RadioGroup2Item%1").arg(i));
        // The button id is stored in the profile and cast to BarcodeLayout in lookUpMemberNumber,
        // so the order of the choices must follow that enum.
        m_barcodeChoice->addButton(radio, i);
        choiceLayout->addWidget(radio);
    }
    m_barcodeChoice->button(0)->setChecked(true);
    // focusEntryStart enables the group once barcode entry is switched on.
    m_barcodeLayoutGroup->setEnabled(false);
    auto *options = new QHBoxLayout;
    options->addWidget(m_dollarCheck);
    options->addWidget(m_clearAmountCheck);
    options->addWidget(m_barcodeLayoutGroup);
    options->addStretch();

    m_newEntryButton = new QPushButton(QStringLiteral("새로시작"), m_entryGroup);
    m_newEntryButton->setObjectName(QStringLiteral("BitBtn1"));
    m_saveButton = new QPushButton(QStringLiteral("저 장"), m_entryGroup);
    m_saveButton->setObjectName(QStringLiteral("BitBtn3"));
    m_changeButton = new QPushButton(QStringLiteral("수 정"), m_entryGroup);
    m_changeButton->setObjectName(QStringLiteral("BitBtn7"));
    // The window starts in entry mode, where there is no picked row to change; setEntryMode keeps
    // this button and the save button opposite to each other.
    m_changeButton->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_newEntryButton, m_saveButton, m_changeButton}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }

    form->addRow(QStringLiteral("교 인 번 호"), m_memberNumberEdit);
    form->addRow(QStringLiteral("헌 금 일 자"), m_contributionDateEdit);
    form->addRow(QStringLiteral("성         명"), nameRow);
    form->addRow(QString(), redHelp(QStringLiteral("성명입력 후 ENTER / CTRL + ENTER = 가족검색"), m_entryGroup));
    form->addRow(QStringLiteral("헌금종류"), m_offeringTypeCombo);
    form->addRow(QStringLiteral("금  액"), m_amountEdit);
    m_helpAmount = redHelp(wonHelp(), m_entryGroup);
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
    m_historyCheck = new QCheckBox(QStringLiteral("개인별 금액 합계"), historyBox);
    m_historyCheck->setObjectName(QStringLiteral("CheckBox4"));
    m_webSearchCheck = new QCheckBox(QStringLiteral("검색속도가 느린 경우"), historyBox);
    m_webSearchCheck->setObjectName(QStringLiteral("CheckBox5"));
    m_barcodeCheck = new QCheckBox(QStringLiteral("바코드 사용"), historyBox);
    m_barcodeCheck->setObjectName(QStringLiteral("CheckBox6"));
    m_barcodeCheck->setEnabled(false);
    for (QCheckBox *box : {m_historyCheck, m_webSearchCheck, m_barcodeCheck})
        historyHead->addWidget(box);
    m_historyGrid = new QTableWidget(0, 3, historyBox);
    m_historyGrid->setObjectName(QStringLiteral("HistoryGrid"));
    m_historyGrid->horizontalHeader()->hide();
    m_historyGrid->verticalHeader()->hide();
    m_historyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyGrid->setColumnWidth(0, 88);
    m_historyGrid->setColumnWidth(1, 72);
    m_historyGrid->setColumnWidth(2, 80);
    m_historyChart = new QChartView(historyBox);
    m_historyChart->setObjectName(QStringLiteral("HistoryChart"));
    m_historyChart->setMinimumHeight(200);
    auto *historyViews = new QHBoxLayout;
    historyViews->addWidget(m_historyGrid, 1);
    historyViews->addWidget(m_historyChart, 2);
    historyLayout->addLayout(historyHead);
    historyLayout->addLayout(historyViews);

    layout->addWidget(m_entryGroup);
    layout->addWidget(historyBox, 1);

    // The key presses of these boxes pass through eventFilter first, which is where Enter and the
    // Ctrl combinations get their meaning.
    for (QWidget *box : {static_cast<QWidget *>(m_memberNumberEdit), static_cast<QWidget *>(m_nameEdit),
                         static_cast<QWidget *>(m_offeringTypeCombo), static_cast<QWidget *>(m_amountEdit)})
        box->installEventFilter(this);
    // The editable combo has an inner line edit that handles the text; eventFilter accepts Enter
    // from either of the two objects.
    if (m_offeringTypeCombo->lineEdit())
        m_offeringTypeCombo->lineEdit()->installEventFilter(this);

    // Turns a handler into a slot that runs inside withProgramErrorMessage. Some handlers throw
    // std::runtime_error on a bad number, and an exception must not leave a Qt slot. The lambda
    // takes no arguments, so it also fits signals that carry one, such as toggled(bool).
    const auto guarded = [this](void (TCash_Input::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(m_newEntryButton, &QPushButton::clicked, this, guarded(&TCash_Input::startNewEntry));
    connect(m_saveButton, &QPushButton::clicked, this, guarded(&TCash_Input::saveContribution));
    connect(m_changeButton, &QPushButton::clicked, this, guarded(&TCash_Input::changeContribution));
    // Another date means another day list. pickDayListRow sets the date too and has to block this
    // signal while it does.
    connect(m_contributionDateEdit, &QDateEdit::dateChanged, this, guarded(&TCash_Input::LoadTodayList));
    // toggled also fires when code changes the state, so applyDisplaySettings can reach these
    // handlers without a click.
    connect(m_dollarCheck, &QCheckBox::toggled, this, guarded(&TCash_Input::switchDollarOption));
    connect(m_historyCheck, &QCheckBox::toggled, this, guarded(&TCash_Input::saveHistoryOption));
    connect(m_webSearchCheck, &QCheckBox::toggled, this, guarded(&TCash_Input::saveWebSearchOption));
    connect(m_barcodeCheck, &QCheckBox::toggled, this, guarded(&TCash_Input::switchBarcodeEntry));
    // idClicked comes from a user's click and not from setChecked, so restoring the stored layout
    // does not write it back.
    connect(m_barcodeChoice, &QButtonGroup::idClicked, this, guarded(&TCash_Input::saveBarcodeLayout));
    // Leaving the box rewrites a readable amount in the standard form; text that cannot be read
    // stays as typed so it can be corrected.
    connect(m_amountEdit, &QLineEdit::editingFinished, this, [this] {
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
        // The id is cast to DayListOrder in dayListOrder, so the captions above must stay in the
        // order of that enum.
        m_orderChoice->addButton(radio, i);
        orderLayout->addWidget(radio);
    }
    m_orderChoice->button(int(DayListOrder::ByInputOrder))->setChecked(true);
    auto *refresh = new QPushButton(QStringLiteral("↻"), orderBox);
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    refresh->setToolTip(QStringLiteral("새로고침"));
    refresh->setAutoDefault(false);
    orderLayout->addWidget(refresh);

    m_dayListGrid = new QTableWidget(0, 3, panel);
    m_dayListGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_dayListGrid->setHorizontalHeaderLabels(
        {QStringLiteral("성  명"), QStringLiteral("헌금종류"), QStringLiteral("헌금액")});
    m_dayListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dayListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dayListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dayListGrid->verticalHeader()->hide();

    auto *totals = new QFormLayout;
    m_dayTotalEdit = new QLineEdit(panel);
    m_dayTotalEdit->setObjectName(QStringLiteral("Edit3"));
    // The total and the count are results: they are filled from the loaded rows and cannot be
    // typed over.
    m_dayTotalEdit->setReadOnly(true);
    m_dayTotalEdit->setAlignment(Qt::AlignRight);
    m_dayCountEdit = new QLineEdit(panel);
    m_dayCountEdit->setObjectName(QStringLiteral("Edit5"));
    m_dayCountEdit->setReadOnly(true);
    m_dayCountEdit->setAlignment(Qt::AlignRight);
    totals->addRow(QStringLiteral("금일합계"), m_dayTotalEdit);
    totals->addRow(QStringLiteral("입력건수"), m_dayCountEdit);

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
    layout->addWidget(m_dayListGrid, 1);
    layout->addLayout(totals);
    layout->addLayout(smsRow);
    layout->addLayout(buttons);

    // Same wrapper as in buildEntryPanel: a handler that throws ends in a message instead of an
    // exception leaving the slot.
    const auto guarded = [this](void (TCash_Input::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    connect(m_orderChoice, &QButtonGroup::idClicked, this, guarded(&TCash_Input::reorderDayList));
    connect(refresh, &QPushButton::clicked, this, guarded(&TCash_Input::LoadTodayList));
    connect(del, &QPushButton::clicked, this, guarded(&TCash_Input::deleteContribution));
    connect(excel, &QPushButton::clicked, this, guarded(&TCash_Input::exportDayList));
    connect(close, &QPushButton::clicked, this, guarded(&TCash_Input::closeAfterAsking));
    // A click, not a change of the current cell, picks a row. LoadTodayList and saveContribution
    // move the current cell themselves, and that must not fill the entry boxes with an old
    // contribution.
    connect(m_dayListGrid, &QTableWidget::cellClicked, this,
            [this](int row, int) { withProgramErrorMessage([this, row] { pickDayListRow(row); }); });
    return panel;
}

// ---- settings and options ---------------------------------------------------------------------

void TCash_Input::applyDisplaySettings()
{
    // A box writes its key back only when this changes its state, as a click would: a fresh
    // profile keeps the defaults as they were created.
    const QString dollarDefault = m_dm.churchUsesDollars() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // A stored choice wins over the church's default, which counts when the key has no value yet.
    m_dollarCheck->setChecked(readIniBool(QStringLiteral("SetLocale"), QStringLiteral("ISUS"), dollarDefault));
    // setChecked emits toggled only on a change. When the stored state equals the present one no
    // handler runs, so the validator, help text and captions have to be brought in line here.
    applyDollarOption();
    m_historyCheck->setChecked(
        readIniBool(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), QStringLiteral("FALSE")));
    m_webSearchCheck->setChecked(
        readIniBool(QStringLiteral("SetSearch"), QStringLiteral("ISDefault"), QStringLiteral("FALSE")));
    m_barcodeCheck->setChecked(
        readIniBool(QStringLiteral("SetBarcode"), QStringLiteral("ISBarcode"), QStringLiteral("FALSE")));
    // Barcode entry is for churches that print member cards with codes.
    m_barcodeCheck->setEnabled(m_dm.codeListRowHasValue(29, QStringLiteral("1")));
    // Called directly for the same reason: without a state change, toggled would not set the rule
    // of the number box.
    applyBarcodeEntry();
    const int layout = readIniIndex(QStringLiteral("SetBarcode"), QStringLiteral("ISPERNUM"), QStringLiteral("0"));
    // The button group returns null for an id it does not hold. A stored index other than 0 or 1
    // therefore leaves the present choice as it is.
    if (QAbstractButton *choice = m_barcodeChoice->button(layout))
        choice->setChecked(true);
    glbIncludeSharedAccounts =
        readIniBool(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QStringLiteral("TRUE"));
}

// Kept apart from applyDollarOption so that applyDisplaySettings can apply the option without
// writing the profile.
void TCash_Input::switchDollarOption()
{
    applyDollarOption();
    WriteIniValue(QStringLiteral("SetLocale"), QStringLiteral("ISUS"), iniCheckState(m_dollarCheck->isChecked()));
}

// Switches the unit for everything that shows money through glbDollarOption. Amounts are not
// converted by any exchange rate: the same Cents value is formatted anew, so m_dayRows and
// m_dayTotal stay as they are and nothing is read again.
void TCash_Input::applyDollarOption()
{
    // The typed amount is read in the unit it was typed in, then shown in the new one.
    const auto typed = amount();
    // From here on amount() parses in the new unit, which is why the typed amount had to be read
    // before this line.
    glbDollarOption = m_dollarCheck->isChecked();
    // The old validator is deleted after the new one is in place, so the box does not point at a
    // deleted object. Without the delete, each switch would leave one more validator alive until
    // the box itself goes.
    const QValidator *previousRule = m_amountEdit->validator();
    m_amountEdit->setValidator(new QRegularExpressionValidator(amountRule(glbDollarOption), m_amountEdit));
    delete previousRule;
    m_helpAmount->setText(glbDollarOption ? dollarHelp() : wonHelp());
    for (int i = 0; i < m_amountShortcutButtons.size(); ++i)
        m_amountShortcutButtons[i]->setText(shortcutCaption(i, glbDollarOption));
    // Text that could not be read in the old unit is left alone rather than turned into zero.
    if (typed)
        setAmount(*typed);
    m_dayTotalEdit->setText(formatAmountBox(m_dayTotal, glbDollarOption));
    refreshDayListGrid();
}

// The option takes effect at the next look-up, when the check box is read again; a history already
// on screen is neither loaded nor cleared here.
void TCash_Input::saveHistoryOption()
{
    WriteIniValue(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"),
                  iniCheckState(m_historyCheck->isChecked()));
}

// SearchMemberByName reads the check box itself at each search, so storing the state is all that
// is needed here.
void TCash_Input::saveWebSearchOption()
{
    WriteIniValue(QStringLiteral("SetSearch"), QStringLiteral("ISDefault"),
                  iniCheckState(m_webSearchCheck->isChecked()));
}

void TCash_Input::switchBarcodeEntry()
{
    WriteIniValue(QStringLiteral("SetBarcode"), QStringLiteral("ISBarcode"),
                  iniCheckState(m_barcodeCheck->isChecked()));
    applyBarcodeEntry();
}

// Chooses which characters the number box accepts, then puts the cursor where entry begins. The
// text already in the box is not changed.
void TCash_Input::applyBarcodeEntry()
{
    const bool barcode = m_barcodeCheck->isChecked();
    auto *rule = new QRegularExpressionValidator(memberNumberRule(barcode), m_memberNumberEdit);
    // Same order as in applyDollarOption: fetch the old rule, set the new one, then delete the
    // old.
    const QValidator *previous = m_memberNumberEdit->validator();
    m_memberNumberEdit->setValidator(rule);
    delete previous;
    focusEntryStart();
}

void TCash_Input::saveBarcodeLayout()
{
    WriteIniValue(QStringLiteral("SetBarcode"), QStringLiteral("ISPERNUM"),
                  QString::number(m_barcodeChoice->checkedId()));
}

void TCash_Input::focusEntryStart()
{
    // Set before the visibility check, so the layout choice follows the check box even while the
    // window is still hidden.
    m_barcodeLayoutGroup->setEnabled(m_barcodeCheck->isChecked());
    // isVisible is false until the window and the parents in between are shown. Until then neither
    // the focus nor isHangle is touched.
    if (!m_entryGroup->isVisible())
        return;
    if (m_barcodeCheck->isChecked()) {
        m_memberNumberEdit->setFocus();
    } else {
        m_nameEdit->setFocus();
        isHangle(true);
    }
}

// ---- lists ----------------------------------------------------------------------------------------

void TCash_Input::LoadOfferingTypes()
{
    // The list is kept in a member as well, because saving and changing check the typed type
    // against it.
    m_offeringTypes = m_dm.codeListValues(14);
    // clear() also empties the edit text, so a type the user has already entered is put aside and
    // restored below.
    const QString typed = m_offeringTypeCombo->currentText();
    m_offeringTypeCombo->clear();
    m_offeringTypeCombo->addItems(m_offeringTypes);
    // Filling an empty combo selects its first item. Dropping that selection empties the text
    // again, so the typed text has to be put back after this line, not before.
    m_offeringTypeCombo->setCurrentIndex(-1);
    m_offeringTypeCombo->setEditText(typed);
    // The popup gets the width of the longest type plus 8 pixels, but never less than the combo
    // itself: with a combo of 120 and a text of 150 it becomes 158.
    int widest = m_offeringTypeCombo->width();
    const QFontMetrics metrics(font());
    for (const QString &type : m_offeringTypes)
        widest = std::max(widest, metrics.horizontalAdvance(type) + 8);
    m_offeringTypeCombo->view()->setMinimumWidth(widest);
}

DayListOrder TCash_Input::dayListOrder() const
{
    // checkedId is -1 when no button is checked; max turns that into 0, the first order, so the
    // cast does not get a negative value.
    return DayListOrder(std::max(0, m_orderChoice->checkedId()));
}

// Reads the rows of the chosen date again and rebuilds the grid, the total and the count from
// them. A picked contribution is forgotten, so code that still needs its id must use it before
// calling this.
void TCash_Input::LoadTodayList()
{
    // 0 means that nothing is picked; changeContribution and deleteContribution refuse to run in
    // that state.
    glbSelectedRecID = 0;
    m_dayRows = m_dm.LoadTodayList(m_contributionDateEdit->date(), dayListOrder());
    // Summed anew from the rows at each load, so the total cannot drift from the list. It stays in
    // Cents and is formatted for display, which lets applyDollarOption show it again without a
    // query.
    m_dayTotal = 0;
    for (const ContributionRow &row : m_dayRows)
        m_dayTotal += row.cash;
    m_dayTotalEdit->setText(formatAmountBox(m_dayTotal, glbDollarOption));
    m_dayCountEdit->setText(QString::number(m_dayRows.size()));
    m_dayTitle->setText(QStringLiteral("금 일 헌 금 내 역(%1)건").arg(m_dayRows.size()));
    refreshDayListGrid();
    m_dayListGrid->setColumnWidth(0, 65);
    m_dayListGrid->setColumnWidth(1, 126);
    m_dayListGrid->setColumnWidth(2, 96);
    // Moves to the last row, for example index 11 of 12 rows. An empty list has no cell to move
    // to.
    if (!m_dayRows.isEmpty())
        m_dayListGrid->setCurrentCell(int(m_dayRows.size()) - 1, 0);
}

// The picked id is dropped here as well, so after a new order the user has to click a row again
// before changing or deleting.
void TCash_Input::reorderDayList()
{
    // Another order shows the same rows; the totals stand.
    glbSelectedRecID = 0;
    m_dayRows = m_dm.LoadTodayList(m_contributionDateEdit->date(), dayListOrder());
    refreshDayListGrid();
}

// Grid row r shows m_dayRows[r], and pickDayListRow relies on that. The grid must therefore be
// refilled whenever m_dayRows is replaced, and it may not be sorted on its own.
void TCash_Input::refreshDayListGrid()
{
    m_dayListGrid->setRowCount(int(m_dayRows.size()));
    for (int r = 0; r < m_dayRows.size(); ++r) {
        const ContributionRow &row = m_dayRows[r];
        // The table owns its items and deletes the one it held in that cell, so filling the grid
        // again leaks nothing.
        m_dayListGrid->setItem(r, 0, new QTableWidgetItem(row.name));
        m_dayListGrid->setItem(r, 1, new QTableWidgetItem(row.contriName));
        auto *cash = new QTableWidgetItem(formatAmount(row.cash, glbDollarOption));
        cash->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_dayListGrid->setItem(r, 2, cash);
    }
}

// Fills the grid and the chart from one query for the number in the box. It throws when the box
// holds no number, so callers have to run inside withProgramErrorMessage, as the button and key
// handlers do.
void TCash_Input::LoadPersonHistory()
{
    const auto perNum = memberNumberValue(m_memberNumberEdit->text());
    if (!perNum)
        throw std::runtime_error(notANumberMessage(m_memberNumberEdit->text()).toStdString());
    // The year is that of the contribution date, not of today: a date in May of some year asks for
    // the rows from 1 January of that same year.
    const QList<HistoryRow> rows = m_dm.LoadPersonHistory(*perNum, QDate(m_contributionDateEdit->date().year(), 1, 1));
    m_historyGrid->setRowCount(int(rows.size()));
    QStringList categories;
    for (int r = 0; r < rows.size(); ++r) {
        m_historyGrid->setItem(r, 0, new QTableWidgetItem(rows[r].day.toString(QStringLiteral("yyyy-MM-dd"))));
        m_historyGrid->setItem(r, 1, new QTableWidgetItem(rows[r].contriName));
        auto *sum = new QTableWidgetItem(formatAmount(rows[r].total, glbDollarOption));
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_historyGrid->setItem(r, 2, sum);
        if (!categories.contains(rows[r].contriName))
            categories.append(rows[r].contriName);
    }
    // The sorted order is used for the bars and for the axis labels alike; sorting between those
    // two steps would put amounts under the wrong type.
    categories.sort();

    // The chart groups the same rows by day and type: one bar set per day, one bar per type.
    auto *series = new QBarSeries;
    qreal highest = 0;
    for (const QList<HistoryRow> &day : historyByDay(rows)) {
        auto *set = new QBarSet(day.first().day.toString(QStringLiteral("yyyy-MM-dd")));
        // Each day gets a value for each type, zero included, because a bar set matches its values
        // to the axis by position. With types A and B, a day with B alone must give 0 and then B's
        // sum.
        for (const QString &type : std::as_const(categories)) {
            Cents total = 0;
            for (const HistoryRow &row : day) {
                if (row.contriName == type)
                    total += row.total;
            }
            // Cents become whole units for the chart: 1250 is drawn as 12.5.
            const qreal units = qreal(total) / 100.0;
            set->append(units);
            highest = std::max(highest, units);
        }
        series->append(set);
    }
    auto *chart = new QChart;
    // The series must belong to the chart before an axis can be attached to it, and the axes must
    // be added first too. The chart then owns the series and both axes.
    chart->addSeries(series);
    chart->legend()->setVisible(series->count() > 0);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    axisX->setTitleText(QStringLiteral("종류"));
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto *axisY = new QValueAxis;
    // Leaves a tenth of free space above the highest bar, so 50 gives a range up to 55. Without
    // any amount the range is 0 to 1, as an axis needs some height.
    axisY->setRange(0, highest > 0 ? highest * 1.1 : 1);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // setChart hands the old chart back to the caller instead of deleting it, so it is fetched
    // first and deleted once the view shows the new one.
    QChart *previous = m_historyChart->chart();
    m_historyChart->setChart(chart);
    delete previous;
}

// ---- the giver -------------------------------------------------------------------------------------

void TCash_Input::showMember(int perNum, const QString &name)
{
    m_memberNumberEdit->setText(QString::number(perNum));
    m_nameEdit->setText(name);
    pernum = perNum;
    // Number and name are remembered as a pair. nameForNumber uses them at saving time, so later
    // edits in the name box do not reach the saved row.
    m_lookedUpNumber = perNum;
    m_lookedUpName = name;
}

// Runs on Enter in the number box, for typed numbers and for scans. It ends with the member on
// screen and the cursor on the amount, with a warning for an unknown number, or with an exception
// when no number can be read.
void TCash_Input::lookUpMemberNumber()
{
    const MemberNumberEntry entry = memberNumberFromBarcode(m_memberNumberEdit->text(), m_barcodeCheck->isChecked(),
                                                            BarcodeLayout(std::max(0, m_barcodeChoice->checkedId())));
    // A scan may name the offering type as well. When it does not, the type already in the combo
    // stays.
    if (!entry.offeringType.isEmpty())
        m_offeringTypeCombo->setEditText(entry.offeringType);
    const auto perNum = memberNumberValue(entry.numberText);
    if (!perNum)
        throw std::runtime_error(notANumberMessage(entry.numberText).toStdString());
    const auto member = m_dm.memberByNumber(*perNum);
    // Emptying the number box makes saveContribution stop at its check for missing fields until
    // another number is entered.
    if (!member) {
        dialogs().warning(QStringLiteral("입력한 교인번호의 성도를 찾을 수 없습니다"));
        m_memberNumberEdit->clear();
        return;
    }
    showMember(member->perNum, member->name);
    // The type box is skipped: its text came with the scan or remains from the previous gift,
    // since ClearEntry does not empty it.
    m_amountEdit->setFocus();
    if (m_historyCheck->isChecked())
        LoadPersonHistory();
}

// Returns true once a member has been put on screen. eventFilter takes the result as "key
// handled", so false lets Enter go on to the box.
bool TCash_Input::SearchMemberByName()
{
    bool found = false;
    // The web search needs both the option and the m_webSearch object; if either is absent, the
    // search runs through m_dm.
    if (m_webSearchCheck->isChecked() && m_webSearch) {
        const QList<MemberRow> rows = m_webSearch->search(m_nameEdit->text());
        if (rows.isEmpty())
            return false;
        TSearchedList &list = searchedList();
        // The callback puts a number and a name into the boxes while the list is open.
        list.showWebRows(rows, [this](const QString &number, const QString &name) {
            m_memberNumberEdit->setText(number);
            m_nameEdit->setText(name);
        });
        // The first hit is put in the boxes before the list opens, so they hold a found member
        // even when the list is closed without a choice.
        m_memberNumberEdit->setText(QString::number(rows.first().perNum));
        m_nameEdit->setText(rows.first().name);
        list.exec();
        // Read back from the boxes because the callback may have replaced the first hit while the
        // list was open.
        showMember(m_memberNumberEdit->text().toInt(), m_nameEdit->text());
        m_offeringTypeCombo->setFocus();
        found = true;
    } else {
        const QList<MemberRow> rows = m_dm.membersByName(m_nameEdit->text());
        if (rows.isEmpty()) {
            dialogs().warning(QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
            m_nameEdit->setFocus();
            return false;
        }
        // An empty name that still returned rows opens no list and ends without a message.
        if (m_nameEdit->text().isEmpty())
            return false;
        TSearchedList &list = searchedList();
        list.showRows(rows);
        list.exec();
        // Read after exec has returned. Without a pick, the boxes and the remembered member stay
        // as they were.
        const auto picked = list.current();
        if (!picked)
            return false;
        showMember(picked->perNum, picked->name);
        familyCode = picked->familyCode;
        m_offeringTypeCombo->setFocus();
        found = true;
    }
    // The history follows the number box, so it is loaded after showMember has filled it.
    if (found && m_historyCheck->isChecked())
        LoadPersonHistory();
    return found;
}

// Adds a relative's name to the gift on screen. It returns true only when someone was picked;
// eventFilter passes the key on otherwise.
bool TCash_Input::FindFamilyMembers()
{
    // The family of the member on screen, however he was found (by number, by name, or picked),
    // not of the last name search.
    const auto perNum = memberNumberValue(m_memberNumberEdit->text());
    // Covers an empty or unreadable number as well as an unknown one: both give no member, and the
    // search ends quietly.
    const auto member = perNum ? m_dm.memberByNumber(*perNum) : std::nullopt;
    if (!member || member->familyCode.trimmed().isEmpty())
        return false;
    familyCode = member->familyCode;
    const QList<MemberRow> rows = m_dm.familyMembers(familyCode);
    if (rows.isEmpty())
        return false;
    // A single row is taken to be the member himself, so there is nobody left to add.
    if (rows.size() == 1) {
        dialogs().warning(QStringLiteral("더 이상의 가족이 없습니다."));
        m_nameEdit->setFocus();
        return false;
    }
    TSearchedList &list = searchedList();
    list.showRows(rows);
    list.exec();
    const auto picked = list.current();
    if (!picked)
        return false;
    // The first member's number stays in the box and is the one saved; the names add up.
    m_nameEdit->setText(m_nameEdit->text() + QLatin1Char(',') + picked->name);
    pernum = picked->perNum;
    // The joined names replace the remembered one, so nameForNumber returns them while the box
    // still holds the number that was looked up. Member A with relative B is saved as "A,B", and a
    // second search can make it "A,B,C".
    m_lookedUpName = m_nameEdit->text();
    m_offeringTypeCombo->setFocus();
    return true;
}

// ---- the amount ------------------------------------------------------------------------------------

std::optional<Cents> TCash_Input::amount() const
{
    // No value means the text is not an amount; zero is a value of its own. giftAmount tells the
    // two apart, and the text is read in the unit set by glbDollarOption.
    return parseAmount(m_amountEdit->text(), glbDollarOption);
}

// The amount check shared by saving and changing. When it returns no value the user has already
// been told why, so callers just stop.
std::optional<Cents> TCash_Input::giftAmount()
{
    const auto cash = amount();
    // A gift of nothing is a slip of the keyboard, not a contribution.
    const QString problem = !cash        ? notAnAmountMessage()
                            : *cash == 0 ? QString::fromUtf8(kZeroAmountMessage)
                                         : QString();
    if (problem.isEmpty())
        return cash;
    // The cursor goes back to the amount box, and the rejected text stays there to be corrected.
    dialogs().warning(problem);
    m_amountEdit->setFocus();
    return std::nullopt;
}

void TCash_Input::setAmount(Cents cents)
{
    // The box is written in the form amount() reads back, so glbDollarOption must already be set
    // to the wanted unit.
    m_amountEdit->setText(formatAmountBox(cents, glbDollarOption));
}

void TCash_Input::AddAmountShortcut(int index)
{
    // A shortcut adds to the amount instead of replacing it: pressing the 1천원 key twice gives 2천원.
    // An empty or unreadable box counts as 0, so its text is replaced by the shortcut's amount
    // alone.
    setAmount(amount().value_or(0) + shortcutAmount(index, glbDollarOption));
}

// ---- save, change, delete ------------------------------------------------------------------------

std::optional<QString> TCash_Input::nameForNumber(int perNum)
{
    // The name saved is the one of the member the number belongs to, even when the name box was
    // edited after the look-up; a family gift keeps the names the family search put together.
    if (perNum == m_lookedUpNumber && !m_lookedUpName.isEmpty())
        return m_lookedUpName.trimmed();
    // Reached when the number was typed without a look-up or differs from the one looked up. No
    // value means that no such member exists, and saveContribution then stores nothing.
    const auto member = m_dm.memberByNumber(perNum);
    if (!member)
        return std::nullopt;
    return member->name.trimmed();
}

// The checks run first and leave before anything is stored. The row is built from the boxes after
// that, and the boxes are cleared at the very end.
void TCash_Input::saveContribution()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (m_offeringTypeCombo->currentText().isEmpty() || m_amountEdit->text().isEmpty() ||
        m_memberNumberEdit->text().isEmpty()) {
        dialogs().warning(QStringLiteral("누락된 항목이 있습니다."));
        return;
    }
    // Unlike the other checks, this one throws the entry away and starts a new one.
    if (m_nameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("교인성명을 입력해야 합니다."), QStringLiteral("추가 취소"));
        ClearEntry();
        return;
    }
    const auto perNum = memberNumberValue(m_memberNumberEdit->text());
    if (!perNum)
        throw std::runtime_error(notANumberMessage(m_memberNumberEdit->text()).toStdString());
    const auto cash = giftAmount();
    if (!cash)
        return;
    // The row takes the type returned here rather than the typed text, so what is stored has been
    // matched against the loaded list.
    const auto type = matchingOfferingType(m_offeringTypeCombo->currentText(), m_offeringTypes);
    if (!type) {
        dialogs().warning(QStringLiteral("등록된 헌금종류가 아닙니다."));
        m_offeringTypeCombo->setFocus();
        return;
    }
    // The name box is checked for being filled but is not the source of the saved name; the number
    // decides whose name is stored.
    const auto name = nameForNumber(*perNum);
    if (!name) {
        dialogs().warning(QStringLiteral("입력한 교인번호의 성도를 찾을 수 없습니다"));
        m_memberNumberEdit->setFocus();
        return;
    }

    ContributionRow row;
    row.name = *name;
    row.perNum = *perNum;
    row.contriDay = m_contributionDateEdit->date();
    row.contriName = *type;
    row.cash = *cash;
    row.anonymous = m_anonymousCheck->isChecked();
    // The id of the new row is kept to find it again in the reloaded list, where its place depends
    // on the chosen order.
    const int recId = m_dm.AddContribution(row);
    LoadTodayList();
    // With the web search option on, the cursor stays on the last row, where LoadTodayList put it;
    // otherwise it moves to the contribution just saved.
    if (!m_webSearchCheck->isChecked()) {
        for (int r = 0; r < m_dayRows.size(); ++r) {
            if (m_dayRows[r].recId == recId) {
                m_dayListGrid->setCurrentCell(r, 0);
                break;
            }
        }
    }
    ClearEntry();
}

// Makes the form ready for the next giver. The date and the offering type stay, so a series of
// gifts of one kind needs just the giver and the amount.
void TCash_Input::ClearEntry()
{
    m_nameEdit->clear();
    if (m_clearAmountCheck->isChecked())
        m_amountEdit->clear();
    m_memberNumberEdit->clear();
    m_anonymousCheck->setChecked(false);
    // Forgetting the pair makes nameForNumber ask m_dm again, so the previous giver's name or a
    // joined family name cannot slip into the next gift.
    m_lookedUpNumber = 0;
    m_lookedUpName.clear();
    // Must come before focusEntryStart: after a picked row the name box is disabled, and a
    // disabled box cannot take the focus.
    setEntryMode(true);
    focusEntryStart();
}

void TCash_Input::startNewEntry()
{
    ClearEntry();
}

// True is for a new gift, false for a picked one. A change stores the type and the amount alone,
// so name and date are locked then, and saving is off so that the picked gift is not added a
// second time.
void TCash_Input::setEntryMode(bool entry)
{
    m_nameEdit->setEnabled(entry);
    m_contributionDateEdit->setEnabled(entry);
    m_saveButton->setEnabled(entry);
    m_changeButton->setEnabled(!entry);
}

void TCash_Input::pickDayListRow(int row)
{
    // Keeps the index inside m_dayRows, which the reference below depends on.
    if (row < 0 || row >= m_dayRows.size())
        return;
    const ContributionRow &picked = m_dayRows[row];
    // This id, not the content of the boxes, decides which contribution is changed or deleted.
    glbSelectedRecID = picked.recId;
    m_memberNumberEdit->setText(QString::number(picked.perNum));
    m_nameEdit->setText(picked.name);
    // With the signal on, a different date would run LoadTodayList. That would set the picked id
    // back to 0 and replace m_dayRows, leaving the reference "picked" pointing at a row that no
    // longer exists.
    m_contributionDateEdit->blockSignals(true);
    m_contributionDateEdit->setDate(picked.contriDay);
    m_contributionDateEdit->blockSignals(false);
    m_offeringTypeCombo->setEditText(picked.contriName);
    setAmount(picked.cash);
    setEntryMode(false);
}

// Passes the id, the type and the amount to updateContribution; the number, name and date on
// screen are not part of the change. The question comes after the checks, so the user is not asked
// about a change that cannot be made.
void TCash_Input::changeContribution()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (glbSelectedRecID == 0) {
        dialogs().warning(QStringLiteral("수정 대상 헌금을 선택하시기 바랍니다."));
        return;
    }
    const auto cash = giftAmount();
    if (!cash)
        return;
    const auto type = matchingOfferingType(m_offeringTypeCombo->currentText(), m_offeringTypes);
    if (!type) {
        dialogs().warning(QStringLiteral("등록된 헌금종류가 아닙니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("해당 헌금을 수정합니다. 수정하시겠습니까?"))) {
        dialogs().information(QStringLiteral("수정가 취소되었습니다."));
        return;
    }
    // A row deleted meanwhile, or one that already held these values, changes nothing: no success.
    if (m_dm.updateContribution(glbSelectedRecID, *type, *cash))
        dialogs().information(QStringLiteral("헌금종류와 금액의 수정이 완료되었습니다."));
    else
        dialogs().warning(QStringLiteral("수정된 헌금이 없습니다."));
    // Runs whether or not anything was changed, so a row deleted meanwhile also disappears from
    // the list.
    LoadTodayList();
    glbSelectedRecID = 0;
    ClearEntry();
}

// Works on the picked id alone, so edits made in the boxes since the click have no effect on what
// is deleted.
void TCash_Input::deleteContribution()
{
    if (isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    if (glbSelectedRecID == 0) {
        dialogs().warning(QStringLiteral("삭제할 헌금을 선택하시기 바랍니다."));
        return;
    }
    // Anything but a yes leaves the row, the selection and the boxes as they are.
    if (!dialogs().askYesNo(QStringLiteral("해당 헌금을 삭제합니다. 정말 삭제하시겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."));
        return;
    }
    m_dm.deleteContribution(glbSelectedRecID);
    LoadTodayList();
    glbSelectedRecID = 0;
    // The picked row is gone: the boxes go back to a new entry.
    ClearEntry();
}

void TCash_Input::exportDayList()
{
    // The grid's model is exported, not m_dayRows: the sheet gets the order on screen and the
    // amounts as text already formatted in the present unit.
    DBGridToExcel(m_dayListGrid->model(),
                  QStringLiteral("금일 헌금 목록 | ") + isoDate(m_contributionDateEdit->date()));
}

void TCash_Input::closeAfterAsking()
{
    if (dialogs().askYesNo(QStringLiteral("시스템을 종료합니다. 정말 종료하시겠습니까?")))
        close();
    else
        dialogs().information(QStringLiteral("종료가 취소되었습니다."));
}

// ---- keys ------------------------------------------------------------------------------------------

bool TCash_Input::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses matter here; the rest goes to the base class untouched.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    // Stays false when a handler throws before it is set, so after the error message the key still
    // goes on to the box.
    bool consumed = false;
    withProgramErrorMessage([&] {
        if (watched == m_memberNumberEdit && isEnter(key)) {
            lookUpMemberNumber();
            consumed = true;
        } else if (watched == m_nameEdit && isEnter(key)) {
            // The search result decides: after a failed or cancelled search the box still receives
            // Enter.
            consumed = ctrl ? FindFamilyMembers() : SearchMemberByName();
        } else if ((watched == m_offeringTypeCombo || watched == m_offeringTypeCombo->lineEdit()) && isEnter(key)) {
            if (ctrl) {
                consumed = FindFamilyMembers();
            } else {
                m_amountEdit->setFocus();
                consumed = true;
            }
        } else if (watched == m_amountEdit && isEnter(key)) {
            // The amount is put into its standard form before the focus leaves; text that cannot
            // be read stays for giftAmount to reject.
            if (const auto cents = amount())
                setAmount(*cents);
            // Enter moves to the save button and does not save by itself, which leaves a moment to
            // check the entry.
            m_saveButton->setFocus();
            consumed = true;
        } else if (watched == m_amountEdit && ctrl && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) {
            // The key codes for the digits follow one another, so the difference is the index:
            // Ctrl+1 gives 0 and Ctrl+3 gives 2.
            AddAmountShortcut(key->key() - Qt::Key_1);
            consumed = true;
        }
    });
    // True stops the event here, so a handled key never reaches the box.
    return consumed || QMainWindow::eventFilter(watched, event);
}

} // namespace orvela::finance
