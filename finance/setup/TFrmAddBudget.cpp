/*
 * Enters a new expense budget line, or changes the amount and remark of an existing one.
 * startAdding and startModifying choose between the two by setting the line id and enabling one of
 * the two action buttons. When adding, the account chosen in the list fills the code, group and
 * name boxes, and addLine reads them back from there. When modifying, the boxes are filled from
 * the given line, and modifyLine sends just the id, amount and remark.
 */
#include "TFrmAddBudget.h"

#include "Dialogs.h"
#include "FinanceSetupData.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvela::finance
{

TFrmAddBudget::TFrmAddBudget(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_data(dm)
{
    buildLayout();
}

void TFrmAddBudget::buildLayout()
{
    setObjectName(QStringLiteral("FrmAddBudget"));
    setWindowTitle(QStringLiteral("예산추가"));
    auto *layout = new QVBoxLayout(this);
    m_header = new QLabel(QStringLiteral("예산(지출지부[목]) 추가"), this);
    m_header->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    layout->addWidget(m_header);
    auto *form = new QFormLayout;
    m_accountCombo = new QComboBox(this);
    m_accountCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_codeEdit = new QLineEdit(this);
    m_codeEdit->setObjectName(QStringLiteral("Edit1"));
    m_codeEdit->setReadOnly(true);
    m_groupEdit = new QLineEdit(this);
    m_groupEdit->setObjectName(QStringLiteral("Edit2"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Edit3"));
    m_amountEdit = new QLineEdit(this);
    m_amountEdit->setObjectName(QStringLiteral("Edit4"));
    m_amountEdit->setAlignment(Qt::AlignRight);
    m_remarkEdit = new QPlainTextEdit(this);
    m_remarkEdit->setObjectName(QStringLiteral("Memo1"));
    m_remarkEdit->setFixedHeight(70);
    form->addRow(QStringLiteral("예산[목]명칭"), m_accountCombo);
    form->addRow(QStringLiteral("코드"), m_codeEdit);
    form->addRow(QStringLiteral("항명칭"), m_groupEdit);
    form->addRow(QStringLiteral("목명칭"), m_nameEdit);
    form->addRow(QStringLiteral("예산금액"), m_amountEdit);
    form->addRow(QStringLiteral("기타"), m_remarkEdit);
    layout->addLayout(form);
    m_addButton = new QPushButton(QStringLiteral("추가"), this);
    m_addButton->setObjectName(QStringLiteral("BitBtn1"));
    m_modifyButton = new QPushButton(QStringLiteral("수정"), this);
    m_modifyButton->setObjectName(QStringLiteral("BitBtn2"));
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_modifyButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(460, 360);
    connect(m_accountCombo, &QComboBox::currentIndexChanged, this, &TFrmAddBudget::chooseAccount);
    // Runs inside withProgramErrorMessage, like the modify button below, so an error while saving
    // is handled there and not in the dialog.
    connect(m_addButton, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { addLine(); }); });
    connect(m_modifyButton, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { modifyLine(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// Id 0 stands for no existing line. The code, group and name boxes are disabled, so the account
// list is the user's one way to fill them.
void TFrmAddBudget::startAdding()
{
    m_lineId = 0;
    m_modifyButton->setEnabled(false);
    m_addButton->setEnabled(true);
    m_accountCombo->setEnabled(true);
    for (QLineEdit *edit : {m_codeEdit, m_groupEdit, m_nameEdit})
        edit->setEnabled(false);
    FormShow();
}

// The account of an existing line cannot be changed, so the list is disabled along with the three
// boxes. FormShow leaves the list with nothing chosen and does not touch the boxes, which take
// their text from the line.
void TFrmAddBudget::startModifying(const BudgetLine &line)
{
    FormShow();
    m_lineId = line.id;
    m_header->setText(QStringLiteral("예산(지출지부) 수정"));
    setWindowTitle(QStringLiteral("예산수정"));
    m_addButton->setEnabled(false);
    m_modifyButton->setEnabled(true);
    m_accountCombo->setEnabled(false);
    m_codeEdit->setText(line.alias);
    m_groupEdit->setText(line.group);
    m_nameEdit->setText(line.name);
    // Formatted under the same dollar setting that typedAmount parses with, so an untouched amount
    // reads back in the same unit.
    m_amountEdit->setText(formatAmountBox(line.amount, glbDollarOption));
    // The remark stays what it was unless the user changes it.
    m_remarkEdit->setPlainText(line.remark);
    for (QLineEdit *edit : {m_codeEdit, m_groupEdit, m_nameEdit})
        edit->setEnabled(false);
}

// Refills the account list and leaves nothing chosen.
void TFrmAddBudget::FormShow()
{
    // Clearing and filling the list change its current index. Unblocked, that would call
    // chooseAccount and overwrite the boxes with the first account.
    const QSignalBlocker blocker(m_accountCombo);
    m_accountCombo->clear();
    QStringList entries;
    // The order alias, name, group is what chooseAccount relies on when it splits the entry.
    // Sorting the joined text puts the entries in order of their code.
    for (const ExpenseAccountRow &account : FinanceSetupData(m_dm).expenseAccounts(glbIncludeSharedAccounts))
        entries.append(account.alias + QLatin1Char('|') + account.name + QLatin1Char('|') + account.groupName);
    entries.sort();
    m_accountCombo->addItems(entries);
    // Qt selects the first entry when an empty list is filled, so the selection is taken back
    // after adding.
    m_accountCombo->setCurrentIndex(-1);
}

// Splits an entry by position: "A1|Rent|Office" gives code A1, name Rent and group Office. With
// index -1 the text is empty and value() supplies empty strings, so the boxes are cleared.
void TFrmAddBudget::chooseAccount(int index)
{
    const QStringList parts = m_accountCombo->itemText(index).split(QLatin1Char('|'));
    m_codeEdit->setText(parts.value(0));
    m_nameEdit->setText(parts.value(1));
    m_groupEdit->setText(parts.value(2));
}

std::optional<Cents> TFrmAddBudget::typedAmount() const
{
    return parseAmount(m_amountEdit->text(), glbDollarOption);
}

// Code, name and a readable amount are required; the group may be empty. The dialog stays open
// afterwards with its boxes unchanged, ready for another line.
void TFrmAddBudget::addLine()
{
    const std::optional<Cents> amount = typedAmount();
    if (m_codeEdit->text().trimmed().isEmpty() || m_nameEdit->text().trimmed().isEmpty() || !amount) {
        dialogs().warning(QStringLiteral("모든 항목을 입력하십시요."));
        return;
    }
    // A line without a fiscal period would be kept where no screen ever shows it.
    const FiscalPeriod period = m_data.fiscalPeriod();
    if (!period.isSet()) {
        dialogs().warning(QString::fromUtf8(kNoFiscalPeriodMessage));
        return;
    }
    // The line is stored under the current fiscal period, which the user neither sees nor types
    // here.
    m_data.addExpenseLine({0, m_codeEdit->text().trimmed(), m_groupEdit->text(), m_nameEdit->text(), *amount,
                           period.text, m_remarkEdit->toPlainText()});
    dialogs().information(QStringLiteral("정상적으로 추가되었습니다."));
}

void TFrmAddBudget::modifyLine()
{
    const std::optional<Cents> amount = typedAmount();
    if (!amount) {
        dialogs().warning(QStringLiteral("모든 항목을 입력하십시요."));
        return;
    }
    // Success is reported only when the call returns true; otherwise no message is shown from
    // here.
    if (m_data.modifyExpenseLine(m_lineId, *amount, m_remarkEdit->toPlainText()))
        dialogs().information(QStringLiteral("정상적으로 수정되었습니다."));
}

} // namespace orvela::finance
