#pragma once

#include "FinanceSetupData.h"

#include <QDialog>

class QLineEdit;

namespace orvela::finance
{

// The signed-in finance user changes his own password. The old password is checked against the
// stored hash, so a second change in one run needs the password of the first.
class TFrmChangeCashPass : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmChangeCashPass(TDM &dm, QWidget *parent = nullptr);

    QString CurUserID;

    void FormShow();
    // True when the new password was stored; the dialog closes only then.
    bool changePassword();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void clearBoxes();

    FinanceSetupData m_data;
    QLineEdit *m_oldPasswordEdit = nullptr;
    QLineEdit *m_newPasswordEdit = nullptr;
    QLineEdit *m_confirmEdit = nullptr;
};

} // namespace orvela::finance
