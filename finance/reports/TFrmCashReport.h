#pragma once

#include "CashBook.h"

#include <QWidget>

class QDateEdit;
class QTableWidget;

namespace orvela::finance
{

// The cash book ("현금출납장") of a period within one year, and its settlement report.
class TFrmCashReport : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmCashReport(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    // "검색": checks the period, then fills.
    void search();
    // "새로고침" and the search: the grid from the cash book of the pickers' period.
    void fillGrid();
    void exportGrid();
    // "재정결산보고": the settlement of the pickers' period, computed as the cash book computes it.
    void settlementReport();

    const CashBook &cashBook() const { return m_book; }

private:
    void buildLayout();
    // The period checks shared by the grid and the report; false when they stop the work.
    bool checkPeriod();

    TDM &m_dm;
    CashBook m_book;
    QDateEdit *m_fromPicker = nullptr;
    QDateEdit *m_toPicker = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace orvela::finance
