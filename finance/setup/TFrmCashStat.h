#pragma once

#include "BudgetData.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace orvela::finance
{

// The income budget of the fiscal period against the contributions of each offering type.
class TFrmCashStat : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCashStat(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    // Compares the budget lines with the contributions between the pickers' days.
    void compare();
    void exportGrid();

    Cents budgetTotal() const { return m_budgetTotal; }
    Cents incomeTotal() const { return m_incomeTotal; }

private:
    void buildLayout();

    BudgetData m_data;
    Cents m_budgetTotal = 0;
    Cents m_incomeTotal = 0;
    QLabel *m_title = nullptr;
    QDateEdit *m_fromPicker = nullptr;
    QDateEdit *m_toPicker = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_budgetTotalEdit = nullptr;
    QLineEdit *m_incomeTotalEdit = nullptr;
    QLabel *m_ratioLabel = nullptr;
    QLineEdit *m_differenceEdit = nullptr;
};

} // namespace orvela::finance
