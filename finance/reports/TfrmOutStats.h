#pragma once

#include "BudgetData.h"

#include <QPointer>
#include <QWidget>

class QDateEdit;
class QTableWidget;

namespace orvela::finance
{

class TFrmOutList;

// Expense statistics per account ("지출 그룹별 항목 통계"): month by month with the budget, or one
// sum per account, over the vouchers recorded in a period.
class TfrmOutStats : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmOutStats(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    void searchMonthly();
    void searchSums();
    void showAccountVouchers(int row);
    void exportGrid();
    void preview();

private:
    void buildLayout();
    bool checkPeriod();
    // Group and item name of an account; the church's own account before a shared one.
    void writeAccount(int row, const QString &code);

    TDM &m_dm;
    BudgetData m_data;
    QPointer<TFrmOutList> m_voucherList;
    QDateEdit *m_fromPicker = nullptr;
    QDateEdit *m_toPicker = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace orvela::finance
