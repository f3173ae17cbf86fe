/*
 * Lets a user replace his password after proving the old one. The caller has to set CurUserID
 * before the change button is used, as both the lookup of the stored hash and the update go by it.
 * A fresh show empties the boxes through FormShow(), and the button runs changePassword(), whose
 * result decides whether the dialog is accepted.
 */
#include "TFrmChangeCashPass.h"

#include "Dialogs.h"
#include "FinanceState.h"
#include "PasswordHash.h"
#include "ProgramErrorMessage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvela::finance
{

TFrmChangeCashPass::TFrmChangeCashPass(TDM &dm, QWidget *parent) : QDialog(parent), m_data(dm)
{
    buildLayout();
}

void TFrmChangeCashPass::buildLayout()
{
    setObjectName(QStringLiteral("FrmChangeCashPass"));
    setWindowTitle(QStringLiteral("비밀번호 변경"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto box = [&](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    m_oldPasswordEdit = box(QStringLiteral("Edit1"));
    m_newPasswordEdit = box(QStringLiteral("Edit2"));
    m_confirmEdit = box(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("이전 비밀번호"), m_oldPasswordEdit);
    form->addRow(QStringLiteral("새 비밀번호"), m_newPasswordEdit);
    form->addRow(QStringLiteral("비밀번호 확인"), m_confirmEdit);
    auto *change = new QPushButton(QStringLiteral("비밀번호 변경"), this);
    change->setObjectName(QStringLiteral("ChangeButton"));
    // Enter in one of the boxes presses this button; the close button gives up autoDefault so that
    // it does not take over that role.
    change->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("닫   기"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(change);
    buttons->addWidget(close);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(change, &QPushButton::clicked, this, [this] {
        // A refused change keeps the dialog and what was typed, so the user can correct it.
        bool done = false;
        withProgramErrorMessage([this, &done] { done = changePassword(); });
        if (done)
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmChangeCashPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TFrmChangeCashPass::FormShow()
{
    clearBoxes();
    m_oldPasswordEdit->setFocus();
}

void TFrmChangeCashPass::clearBoxes()
{
    m_oldPasswordEdit->clear();
    m_newPasswordEdit->clear();
    m_confirmEdit->clear();
}

// Each failed check shows a message and returns false before anything is stored, so the old
// password stays in force. The boxes are cleared only after a successful change.
bool TFrmChangeCashPass::changePassword()
{
    if (m_oldPasswordEdit->text().isEmpty()) {
        dialogs().error(QStringLiteral("비밀번호가 입력되지 않았습니다."));
        return false;
    }
    // Blanks around the new password are dropped before it is hashed, so one made only of blanks
    // becomes empty and is refused below.
    const QString newPassword = m_newPasswordEdit->text().trimmed();
    // The two new entries are compared as typed, blanks included: "abc" and "abc " do not match. A
    // wrong old password gives the same message as a mismatch.
    if (!verifyPassword(m_oldPasswordEdit->text(), m_data.passwordHashOf(CurUserID)) ||
        m_newPasswordEdit->text() != m_confirmEdit->text()) {
        dialogs().error(QStringLiteral("비밀번호가 틀립니다."));
        return false;
    }
    // The login refuses an empty password: storing one would lock the account.
    if (newPassword.isEmpty()) {
        dialogs().error(QStringLiteral("새 비밀번호가 입력되지 않았습니다."));
        return false;
    }
    if (!m_data.setPassword(CurUserID, hashPassword(newPassword))) {
        dialogs().warning(QStringLiteral("수정하는 과정에서 문제가 발생했습니다."));
        return false;
    }
    dialogs().information(QStringLiteral("비밀번호가 성공적으로 변경되었습니다."));
    clearBoxes();
    return true;
}

} // namespace orvela::finance
