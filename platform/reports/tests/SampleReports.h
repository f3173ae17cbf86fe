#pragma once

#include "ReportDefinition.h"
#include "RowSource.h"

// The contributions list the finance screens print, grouped by offering type, and its rows.
namespace samples
{

// 30 contributions in three runs of ten: "감사헌금" 12,345 each (subtotal 123,450), "십일조"
// 250,000 each (2,500,000), "주일헌금" 1,000 to 10,000 (55,000); total 2,678,450.
orvela::ListRowSource contributions();

// Title with the named label "search", column titles, a group per CONTRINAME with "건 수: N건" and
// "소계 : " in its footer, "총 N건" and "합계 : " in the summary, "출력일자 : " and "%1 페이지" at
// the foot of every page. The amount element is named "amount".
orvela::ReportDefinition groupedContributions();

// Only a detail band with the name, for column layouts.
orvela::ReportDefinition namesOnly(int columns, qreal detailHeight);

} // namespace samples
