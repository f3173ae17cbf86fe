#pragma once

#include "BudgetData.h"
#include "CashBook.h"
#include "ReportDefinition.h"
#include "RowSource.h"

#include <QDate>

// The finance program's budget, settlement and monthly expense prints: their layouts and the rows
// they print, made from the same figures the screens show.
namespace orvela::finance
{

// "예산 현황(지출지부)" (TfrmPrintOutBudget): the expense budget lines with what was spent.
ReportDefinition budgetReportDefinition();
ListRowSource budgetReportRows(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending);

// "재정 결산 보고" (TFrmWeekStat): the settlement of a period, from its cash book.
ReportDefinition settlementReportDefinition(const CashBook &book, const QDate &from, const QDate &to);
ListRowSource settlementReportRows(const CashBook &book);
// The income block has 17 named slots; what does not fit is summed under "그 외".
inline constexpr int kIncomeSlots = 17;

// "지출항목 월별 통계" (TfrmPrintOutMonthly): the budgeted accounts month by month.
ReportDefinition monthlyReportDefinition();
ListRowSource monthlyReportRows(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending);

// The sum of an amount field over the band's rows, exact, shown as formatAmount shows it.
ReportElement amountSum(const QString &field, const QRectF &rect, const QString &mask);

// The month cells' scale: thousands of won, whole dollars under the dollar option.
Cents monthCell(Cents cents);

} // namespace orvela::finance
