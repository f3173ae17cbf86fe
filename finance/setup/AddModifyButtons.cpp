/*
 * Builds the buttons as children of the dialog and lines them up at the right. The row comes back
 * without being put into a layout, so the caller has to add it to its own.
 */
#include "AddModifyButtons.h"

#include "FinanceState.h"
#include "ProgramErrorMessage.h"

#include <QDialog>

namespace orvela::finance
{

AddModifyButtons addModifyCloseRow(QDialog *dialog, std::function<void()> add, std::function<void()> modify)
{
    AddModifyButtons buttons;
    buttons.add = new QPushButton(QStringLiteral("추가"), dialog);
    buttons.add->setObjectName(QStringLiteral("AddButton"));
    buttons.modify = new QPushButton(QStringLiteral("수정"), dialog);
    buttons.modify->setObjectName(QStringLiteral("ModifyButton"));
    auto *close = new QPushButton(QStringLiteral("닫기"), dialog);
    close->setObjectName(QStringLiteral("CloseButton"));
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch();
    for (QPushButton *b : {buttons.add, buttons.modify, close}) {
        // Qt makes push buttons inside a dialog auto-default, which would let Enter click one.
        b->setAutoDefault(false);
        buttons.row->addWidget(b);
    }
    // The handler is copied into the connection, so the caller's own may go out of scope.
    QObject::connect(buttons.add, &QPushButton::clicked, dialog, [add] { withProgramErrorMessage(add); });
    QObject::connect(buttons.modify, &QPushButton::clicked, dialog, [modify] { withProgramErrorMessage(modify); });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return buttons;
}

} // namespace orvela::finance
