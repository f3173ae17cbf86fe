/*
 * Edits one expense account item in one of two modes and turns the coded columns of an account
 * into display text. setAddMode() and setModifyMode() fill the boxes and enable the matching
 * button, and FormShow() then loads the groups when the dialog is shown. Both buttons collect
 * their input through accountFromForm(), which joins the two code boxes into the account's alias.
 * The combo boxes store their current index as the column value, so the order of their texts is
 * part of the data.
 */
#include "TFrmInoutAccountEdit.h"

#include "AddModifyButtons.h"
#include "Dialogs.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// The position of a text is the value stored in inouttype. Reordering the list or inserting into
// it would change the meaning of accounts already stored; the same holds for the two lists below.
const QStringList kDirections = {QStringLiteral("입급"), QStringLiteral("출금"), QStringLiteral("없음")};
const QStringList kTreatments = {QStringLiteral("처리 안함"), QStringLiteral("채권 증가"), QStringLiteral("채권 감소"),
                                 QStringLiteral("채무 증가"), QStringLiteral("채무 감소"), QStringLiteral("비용 발생"),
                                 QStringLiteral("수익 발생")};
const QStringList kRelated = {QStringLiteral("없음"), QStringLiteral("거래처"), QStringLiteral("사원"),
                              QStringLiteral("신용카드"), QStringLiteral("어음")};

// A value outside the list gives an empty string, so an unknown code in a stored account shows as
// blank instead of reading past the end.
QString textAt(const QStringList &texts, int value)
{
    return value >= 0 && value < texts.size() ? texts[value] : QString();
}

} // namespace

// Uses the same positions as kDirections with other wording: value 1 reads "지출" here and "출금" in
// the combo box. A change to one list has to be made in both.
QString inoutTypeText(int value)
{
    return textAt({QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral("없음")}, value);
}

// Keeps the seven positions of kTreatments, written without the blank: value 5 is "비용발생" here and
// "비용 발생" in the combo box.
QString acctText(int value)
{
    return textAt({QStringLiteral("없음"), QStringLiteral("채권증가"), QStringLiteral("채권감소"),
                   QStringLiteral("채무증가"), QStringLiteral("채무감소"), QStringLiteral("비용발생"),
                   QStringLiteral("수익발생")},
                  value);
}

QString reftypeText(int value)
{
    return textAt(kRelated, value);
}

// The widgets have to exist before setAddMode() fills them. A caller that wants to modify an
// account calls setModifyMode() afterwards.
TFrmInoutAccountEdit::TFrmInoutAccountEdit(TDM &dm, QWidget *parent) : QDialog(parent), m_data(dm)
{
    buildLayout();
    setAddMode();
}

void TFrmInoutAccountEdit::buildLayout()
{
    setObjectName(QStringLiteral("FrmInoutAccountEdit"));
    setWindowTitle(QStringLiteral("지출계정[목] 등록"));
    auto *layout = new QVBoxLayout(this);
    auto *help = new QLabel(QStringLiteral("- 그룹명을 선택하여 그룹코드 확인\n- 그룹코드 + 원하는 코드 입력\n"
                                           "- 지출 입력시 계정코드로 관리 됨"),
                            this);
    auto *form = new QFormLayout;
    m_groupCombo = new QComboBox(this);
    m_groupCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_groupCodeEdit = new QLineEdit(this);
    m_groupCodeEdit->setObjectName(QStringLiteral("Edit1"));
    m_groupCodeEdit->setReadOnly(true);
    m_ownCodeEdit = new QLineEdit(this);
    m_ownCodeEdit->setObjectName(QStringLiteral("Edit3"));
    m_ownCodeEdit->setPlaceholderText(QStringLiteral("사용자코드입력"));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_groupCodeEdit);
    codeRow->addWidget(m_ownCodeEdit);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Edit2"));
    m_nameEdit->setPlaceholderText(QStringLiteral("명칭 입력"));
    const auto list = [&](const QString &name, const QStringList &items) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->addItems(items);
        return combo;
    };
    m_directionCombo = list(QStringLiteral("ComboBox2"), kDirections);
    m_treatmentCombo = list(QStringLiteral("ComboBox3"), kTreatments);
    m_relatedCombo = list(QStringLiteral("ComboBox4"), kRelated);
    form->addRow(QStringLiteral("그룹[항]선택"), m_groupCombo);
    form->addRow(QStringLiteral("[목] 코드"), codeRow);
    form->addRow(QStringLiteral("[목] 명칭"), m_nameEdit);
    form->addRow(QStringLiteral("입출금구분"), m_directionCombo);
    form->addRow(QStringLiteral("계정처리"), m_treatmentCombo);
    form->addRow(QStringLiteral("관련항목"), m_relatedCombo);
    const AddModifyButtons buttons = addModifyCloseRow(
        this, [this] { addAccount(); }, [this] { modifyAccount(); });
    m_addButton = buttons.add;
    m_modifyButton = buttons.modify;
    layout->addWidget(help);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    resize(440, 320);

    for (QWidget *w : std::initializer_list<QWidget *>{m_groupCombo, m_nameEdit, m_directionCombo, m_treatmentCombo,
                                                       m_relatedCombo, m_ownCodeEdit})
        w->installEventFilter(this);
    // activated comes only from a choice by the user. Filling the list or setting its index in
    // code does not fire it, so the code box is not overwritten by FormShow() or setModifyMode().
    connect(m_groupCombo, &QComboBox::activated, this, &TFrmInoutAccountEdit::chooseGroup);
}

// Moves the focus to the next widget of a fixed order: Enter in m_ownCodeEdit (position 0) goes to
// m_groupCombo (position 1), and m_relatedCombo leads to the add button. Returning true swallows
// the key, so the dialog does not also press its default button. The add button has no filter
// installed, so Enter there is handled as usual.
bool TFrmInoutAccountEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on through the form, as the office is used to.
            const QList<QWidget *> order = {m_ownCodeEdit,    m_groupCombo,   m_nameEdit, m_directionCombo,
                                            m_treatmentCombo, m_relatedCombo, m_addButton};
            const int at = int(order.indexOf(static_cast<QWidget *>(watched)));
            if (at >= 0 && at + 1 < order.size()) {
                order[at + 1]->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmInoutAccountEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        withProgramErrorMessage([this] { FormShow(); });
}

// Loads the groups anew and fills the list in the same order as m_groups. chooseGroup() and
// accountFromForm() use the list index to reach into m_groups, so the two must stay in step.
void TFrmInoutAccountEdit::FormShow()
{
    m_groups = m_data.expenseGroups(glbIncludeSharedAccounts);
    const QString current = m_modifyMode ? m_modifyGroupName : QString();
    m_groupCombo->clear();
    for (const ExpenseGroupRow &group : std::as_const(m_groups))
        m_groupCombo->addItem(group.code + QLatin1Char(' ') + group.name);
    // The first item added to an empty combo box becomes current by itself. Resetting the index to
    // -1 makes the user choose a group, which addAccount() checks for.
    m_groupCombo->setCurrentIndex(-1);
    if (m_modifyMode)
        m_groupCombo->setCurrentText(current);
}

void TFrmInoutAccountEdit::setAddMode()
{
    m_modifyMode = false;
    m_groupCodeEdit->clear();
    m_groupCombo->setCurrentIndex(-1);
    m_groupCombo->setEnabled(true);
    m_nameEdit->clear();
    m_ownCodeEdit->clear();
    m_ownCodeEdit->setVisible(true);
    // The usual expense item is preset: 1 is "출금", 5 is "비용 발생" and 0 is "없음" in the lists above.
    m_directionCombo->setCurrentIndex(1);
    m_treatmentCombo->setCurrentIndex(5);
    m_relatedCombo->setCurrentIndex(0);
    m_addButton->setEnabled(true);
    m_modifyButton->setEnabled(false);
}

// Puts the whole alias into the group code box and empties the hidden own code box, so
// accountFromForm() gives the alias back unchanged: "10105" plus nothing is "10105". The group is
// locked too, and its name is kept in m_modifyGroupName.
void TFrmInoutAccountEdit::setModifyMode(const ExpenseAccountRow &account)
{
    m_modifyMode = true;
    m_modifyGroupName = account.groupName;
    m_groupCodeEdit->setText(account.alias);
    m_groupCombo->setEnabled(false);
    m_nameEdit->setText(account.name);
    m_ownCodeEdit->clear();
    m_ownCodeEdit->setVisible(false);
    m_directionCombo->setCurrentIndex(account.inouttype);
    m_treatmentCombo->setCurrentIndex(account.acct);
    m_relatedCombo->setCurrentIndex(account.reftype);
    m_addButton->setEnabled(false);
    m_modifyButton->setEnabled(true);
}

void TFrmInoutAccountEdit::chooseGroup(int index)
{
    if (index < 0 || index >= m_groups.size())
        return;
    m_groupCodeEdit->setText(m_groups[index].code);
    m_nameEdit->setFocus();
}

// Joins the group's code and the item's own code without a separator: "101" and "05" give the
// alias "10105". With no group chosen in the list, the group name falls back to the one
// setModifyMode() kept.
ExpenseAccountRow TFrmInoutAccountEdit::accountFromForm() const
{
    ExpenseAccountRow row;
    row.alias = m_groupCodeEdit->text().trimmed() + m_ownCodeEdit->text().trimmed();
    // The group's own name, whole, from the chosen row (names may hold blanks).
    const int index = m_groupCombo->currentIndex();
    row.groupName = index >= 0 && index < m_groups.size() ? m_groups[index].name : m_modifyGroupName;
    row.name = m_nameEdit->text().trimmed();
    row.inouttype = m_directionCombo->currentIndex();
    row.acct = m_treatmentCombo->currentIndex();
    row.reftype = m_relatedCombo->currentIndex();
    return row;
}

// Needs a group, an own code and a name; blanks alone count as empty. After a successful add the
// group and the three kinds stay as they are, so the next item of the same group needs only a code
// and a name.
void TFrmInoutAccountEdit::addAccount()
{
    if (m_groupCombo->currentIndex() < 0 || m_ownCodeEdit->text().trimmed().isEmpty() ||
        m_nameEdit->text().trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("모든 항목을 입력하십시요."));
        return;
    }
    const ExpenseAccountRow row = accountFromForm();
    // The alias is looked up first and nothing is added when it is found. A refusal by
    // addAccount() itself gives the same message.
    if (m_data.account(row.alias) || !m_data.addAccount(row)) {
        dialogs().warning(QStringLiteral("해당 코드가 중복됩니다. 확인 바랍니다."));
        return;
    }
    dialogs().information(QStringLiteral("정상적으로 추가되었습니다."));
    m_ownCodeEdit->clear();
    m_nameEdit->clear();
    m_ownCodeEdit->setFocus();
}

// Looks the account up by its alias, which the form does not let the user change, and refuses a
// shared one before it looks at the name. Nothing is written on either refusal.
void TFrmInoutAccountEdit::modifyAccount()
{
    const ExpenseAccountRow row = accountFromForm();
    const auto stored = m_data.account(row.alias);
    if (stored && stored->shared()) {
        dialogs().warning(QStringLiteral("공통코드는 수정할 수 없습니다."));
        return;
    }
    if (row.name.isEmpty()) {
        dialogs().warning(QStringLiteral("모든 항목을 입력하십시요."));
        return;
    }
    m_data.modifyAccount(row);
    dialogs().information(QStringLiteral("정상적으로 수정되었습니다."));
}

} // namespace orvela::finance
