#pragma once

#include "BudgetData.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvela::finance
{

// Adds an expense budget line of the current fiscal period, or changes the amount and remark of one.
class TFrmAddBudget : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAddBudget(TDM &dm, QWidget *parent = nullptr);

    // Add mode: an account is chosen from the list.
    void startAdding();
    // Modify mode for one line: only amount and remark change.
    void startModifying(const BudgetLine &line);

    void FormShow();
    void chooseAccount(int index);
    void addLine();
    void modifyLine();

private:
    void buildLayout();
    std::optional<Cents> typedAmount() const;

    TDM &m_dm;
    BudgetData m_data;
    int m_lineId = 0;
    QLabel *m_header = nullptr;
    QComboBox *m_accountCombo = nullptr;
    QLineEdit *m_codeEdit = nullptr;
    QLineEdit *m_groupEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_amountEdit = nullptr;
    QPlainTextEdit *m_remarkEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
};

} // namespace orvela::finance
