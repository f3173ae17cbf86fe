/*
 * Adds an expense account group or changes the name and remark of an existing one. The constructor
 * leaves the dialog in add mode, and setModifyMode() switches it to one group, with its code
 * locked. Each mode enables only its own button, and each button checks the boxes, passes them to
 * FinanceSetupData and reports the outcome. The dialog stays open after either action.
 */
#include "TFrmOutGroupAdd.h"

#include "AddModifyButtons.h"
#include "Dialogs.h"
#include "FinanceState.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvela::finance
{

// buildLayout() creates the widgets that setAddMode() fills, so it has to run first.
TFrmOutGroupAdd::TFrmOutGroupAdd(TDM &dm, QWidget *parent) : QDialog(parent), m_data(dm)
{
    buildLayout();
    setAddMode();
}

void TFrmOutGroupAdd::buildLayout()
{
    setObjectName(QStringLiteral("FrmOutGroupAdd"));
    setWindowTitle(QStringLiteral("지출계정[항]그룹설정"));
    auto *layout = new QVBoxLayout(this);
    m_header = new QLabel(this);
    m_header->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    auto *form = new QFormLayout;
    m_codeEdit = new QLineEdit(this);
    m_codeEdit->setObjectName(QStringLiteral("Edit1"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Edit2"));
    m_remarkEdit = new QPlainTextEdit(this);
    m_remarkEdit->setObjectName(QStringLiteral("Memo1"));
    m_remarkEdit->setMaximumHeight(80);
    form->addRow(QStringLiteral("코드"), m_codeEdit);
    form->addRow(QStringLiteral("그룹[항]명칭"), m_nameEdit);
    form->addRow(QStringLiteral("기타"), m_remarkEdit);
    const AddModifyButtons buttons = addModifyCloseRow(
        this, [this] { addGroup(); }, [this] { modifyGroup(); });
    m_addButton = buttons.add;
    m_modifyButton = buttons.modify;
    layout->addWidget(m_header);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    resize(420, 260);
}

// Undoes all that setModifyMode() sets, so one dialog can go from modifying back to adding: the
// code box is unlocked, the boxes are emptied and the buttons swap.
void TFrmOutGroupAdd::setAddMode()
{
    m_header->setText(QStringLiteral("지출예산계정(지출그룹) 등록"));
    m_codeEdit->clear();
    m_codeEdit->setEnabled(true);
    m_nameEdit->clear();
    m_remarkEdit->clear();
    m_addButton->setEnabled(true);
    m_modifyButton->setEnabled(false);
}

void TFrmOutGroupAdd::setModifyMode(const ExpenseGroupRow &group)
{
    m_header->setText(QStringLiteral("지출예산계정(지출그룹) 수정"));
    m_codeEdit->setText(group.code);
    // The code is the key by which modifyGroup() finds the group, so it must not change here. A
    // disabled box still returns its text, and modifyGroup() reads the code from it.
    m_codeEdit->setEnabled(false);
    m_nameEdit->setText(group.name);
    m_remarkEdit->setPlainText(group.remark);
    m_addButton->setEnabled(false);
    m_modifyButton->setEnabled(true);
}

// Code and name are trimmed before the check, so blanks alone count as missing and " 101 " is
// tested and stored as "101". The remark may be empty and is passed on as typed.
void TFrmOutGroupAdd::addGroup()
{
    const QString code = m_codeEdit->text().trimmed();
    const QString name = m_nameEdit->text().trimmed();
    if (code.isEmpty() || name.isEmpty()) {
        dialogs().warning(QStringLiteral("모든 항목을 입력하십시요."));
        return;
    }
    // Item codes begin with the group code, so one code names one group among the church's and
    // the shared ones.
    if (m_data.groupCodeTaken(code)) {
        dialogs().warning(QStringLiteral("해당 코드가 중복됩니다. 확인 바랍니다."));
        return;
    }
    m_data.addGroup(code, name, m_remarkEdit->toPlainText());
    dialogs().information(QStringLiteral("정상적으로 추가되었습니다."));
}

// Only the name can be missing here, as the code comes from the locked box. The result of
// FinanceSetupData::modifyGroup() tells whether the change was made.
void TFrmOutGroupAdd::modifyGroup()
{
    const QString code = m_codeEdit->text().trimmed();
    if (m_nameEdit->text().trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("모든 항목을 입력하십시요."));
        return;
    }
    if (!m_data.modifyGroup(code, m_nameEdit->text().trimmed(), m_remarkEdit->toPlainText())) {
        // Only a shared group has the code and not the church.
        dialogs().warning(QStringLiteral("공통코드는 수정할 수 없습니다."));
        return;
    }
    dialogs().information(QStringLiteral("정상적으로 수정되었습니다."));
}

} // namespace orvela::finance
