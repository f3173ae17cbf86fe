#pragma once

#include "FinanceStatisticsData.h"
#include "Report.h"
#include "RowSource.h"

#include <QWidget>
#include <memory>

class QDateEdit;
class QTableWidget;

namespace orvela::finance
{

// One offering type of the monthly statistics with its budget.
struct TypeBudgetRow {
    TypeMonths type;
    std::optional<Cents> budget; // nullopt: the church has no such offering type
};

// "헌금 항목 월별 통계": each offering type's months of a period beside its budget, or its total only.
class TfrmInStats : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmInStats(TDM &dm, QWidget *owner = nullptr);

    void FormShow();
    // "검색(월별)": a row per type with the months of the period, total, budget, ratio, difference.
    void searchMonthly();
    // "검색(합산)": a row per type with its total.
    void searchTotals();
    // "헌금항목 월별 통계" (TfrmPrintInMonthly) of the period the boxes hold, read afresh; nullptr
    // (after the warning) when the period is wrong.
    Report *monthlyReport();
    void previewMonthlyReport();
    void exportGrid();
    // The contributions of the row's type in the fiscal year, in a list window.
    void showTypeList(int row);

    QTableWidget *grid() const { return m_grid; }

private:
    // What the monthly search and its print show for the period in the boxes.
    struct MonthlyFigures {
        QDate first;
        QDate last;
        QList<QDate> months;
        QList<TypeBudgetRow> rows;
    };
    std::optional<MonthlyFigures> monthlyFigures();
    void buildLayout();
    bool periodChecked();
    void setTitles(const QStringList &titles);

    TDM &m_dm;
    QList<QDate> m_months;
    QList<TypeBudgetRow> m_rows;
    std::unique_ptr<ListRowSource> m_reportRows;
    std::unique_ptr<Report> m_report;
    QDateEdit *m_firstDay = nullptr;
    QDateEdit *m_lastDay = nullptr;
    QTableWidget *m_grid = nullptr;
};

// The monthly statistics as printed: A4 landscape, the months of the period as columns, in
// thousands when the amounts are won.
// The period is printed under the title.
ReportDefinition printInMonthlyDefinition(const QStringList &monthCaptions, bool thousands, const QDate &first,
                                          const QDate &last);

} // namespace orvela::finance
