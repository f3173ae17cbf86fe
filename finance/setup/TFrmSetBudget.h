#pragma once

#include "BudgetData.h"

#include <QDialog>
#include <QPointer>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace orvela::finance
{

class TFrmOutList;

// The expense budget of the fiscal period against what was spent on each account.
class TFrmSetBudget : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetBudget(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    // Fills the grid over the pickers' period: one row per line, then "누계".
    void fillGrid();
    void registerLine();
    void modifyLine();
    void deleteLine();
    void showLineVouchers(int row);
    void exportGrid();
    void preview();

    // Budget, spent and difference of the last fill, in cents.
    Cents budgetTotal() const { return m_budgetTotal; }
    Cents spentTotal() const { return m_spentTotal; }

private:
    void buildLayout();
    // The line of the chosen grid row; nullptr on the total row or with nothing chosen.
    const BudgetLine *chosenLine() const;
    bool refuseReadOnly() const;

    TDM &m_dm;
    BudgetData m_data;
    FiscalPeriod m_period;
    QList<BudgetLine> m_lines;
    QList<BudgetLine> m_unbudgeted; // accounts spent on without a budget line, shown after the lines
    Cents m_budgetTotal = 0;
    Cents m_spentTotal = 0;
    QPointer<TFrmOutList> m_voucherList;
    QLabel *m_title = nullptr;
    QDateEdit *m_fromPicker = nullptr;
    QDateEdit *m_toPicker = nullptr;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_budgetTotalEdit = nullptr;
    QLineEdit *m_spentTotalEdit = nullptr;
    QLabel *m_ratioLabel = nullptr;
    QLineEdit *m_differenceEdit = nullptr;
};

} // namespace orvela::finance
