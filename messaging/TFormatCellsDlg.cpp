/*
 * Lets the user edit a cell look: the constructor fills the controls from a given look, and look()
 * builds a new one from their current state. The dialog changes no cell itself, so the caller has
 * to apply the result after an accepted run.
 */
#include "TFormatCellsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace orvela::messaging
{

TFormatCellsDlg::TFormatCellsDlg(const CellLook &initial, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormatCellsDlg"));
    setWindowTitle(QStringLiteral("셀 서식"));
    auto *form = new QFormLayout(this);
    m_alignment = new QComboBox(this);
    m_alignment->setObjectName(QStringLiteral("cboAlignment"));
    // In the order of CellLook::Alignment.
    m_alignment->addItems(
        {QStringLiteral("일반"), QStringLiteral("왼쪽"), QStringLiteral("가운데"), QStringLiteral("오른쪽")});
    // The enum value serves directly as the list index, General being 0 and Right 3. A reordered
    // list or enum would silently select the wrong entry here and return the wrong one from
    // look().
    m_alignment->setCurrentIndex(int(initial.alignment));
    form->addRow(QStringLiteral("가로 맞춤"), m_alignment);
    m_bold = new QCheckBox(QStringLiteral("굵게"), this);
    m_bold->setObjectName(QStringLiteral("chkBold"));
    m_bold->setChecked(initial.bold);
    m_italic = new QCheckBox(QStringLiteral("기울임꼴"), this);
    m_italic->setObjectName(QStringLiteral("chkItalic"));
    m_italic->setChecked(initial.italic);
    form->addRow(QStringLiteral("글꼴 스타일"), m_bold);
    form->addRow(QString(), m_italic);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("취소"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

CellLook TFormatCellsDlg::look() const
{
    // Reads the controls whether the dialog was accepted or cancelled, so the caller must check
    // the dialog's result first.
    return {CellLook::Alignment(m_alignment->currentIndex()), m_bold->isChecked(), m_italic->isChecked()};
}

} // namespace orvela::messaging
