#pragma once

#include "FinanceDataModule.h"

#include <QWidget>

class QDateEdit;
class QTableWidget;
class QTabWidget;

namespace orvela::finance
{

// Where the rows of the daily sheet stand: 13 entries per side on paper, more when the day has
// more, with everything below moved down.
struct DailySheetRows {
    int entries = 13;
    int total() const { return entries + 1; }
    int lowerHeading() const { return entries + 2; }
    int lowerTotal() const { return entries + 16; }
    int cashHeading() const { return entries + 17; }
    int cash() const { return entries + 18; }
    int deposit() const { return entries + 19; }
    int count() const { return entries + 24; }
};

// The daily sheet ("일계표"): the vouchers recorded on one day, withdrawals and deposits side by side.
class TFrmOutDaySum : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmOutDaySum(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    void fillSheet();
    void exportSheet();

    Cents withdrawalTotal() const { return m_withdrawalTotal; }
    Cents depositTotal() const { return m_depositTotal; }
    DailySheetRows rows() const { return m_rows; }

private:
    void buildLayout();
    void drawLayout();

    TDM &m_dm;
    DailySheetRows m_rows;
    Cents m_withdrawalTotal = 0;
    Cents m_depositTotal = 0;
    QDateEdit *m_dayPicker = nullptr;
    QTableWidget *m_sheet = nullptr;
    QTabWidget *m_memoPages = nullptr;
};

} // namespace orvela::finance
