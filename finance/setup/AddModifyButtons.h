#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <functional>

class QDialog;

namespace orvela::finance
{

// The "추가", "수정", "닫기" row of the account set-up dialogs. Add and modify run their handler
// under the program's error message; close accepts the dialog. Enter presses none of them on its
// own: the forms move Enter through their boxes.
struct AddModifyButtons {
    QHBoxLayout *row = nullptr;
    QPushButton *add = nullptr;
    QPushButton *modify = nullptr;
};
AddModifyButtons addModifyCloseRow(QDialog *dialog, std::function<void()> add, std::function<void()> modify);

} // namespace orvela::finance
