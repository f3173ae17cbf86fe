/*
 * Defines a contribution search screen that lists records in input order, as a variant of
 * TCashSearch. The fixed settings in kInputOrder go to the base class, whose search, rows and grid
 * are used here; the overrides add the report texts and the Excel heading.
 */
#include "TfrmCashInputList.h"

#include "DBGridToExcel2.h"
#include "FinanceState.h"

#include <QPushButton>
#include <QTableWidget>

namespace orvela::finance
{

namespace
{

// The initialisers go by position, so they must keep the member order of QueryScreenKind.
// ByInputOrder is the sole order offered.
const QueryScreenKind kInputOrder{"frmCashInputList",
                                  "입력순 자료조회",
                                  "입력순 자료조회",
                                  SearchField::None,
                                  false,
                                  false,
                                  false,
                                  ContributionSelect::Records,
                                  {{"입력순", ContributionOrder::ByInputOrder}},
                                  {{GridColumn::Day, "헌금일자"},
                                   {GridColumn::Name, "성명"},
                                   {GridColumn::Type, "헌금종류"},
                                   {GridColumn::Amount, "금액"}},
                                  {QStringLiteral("QRExpr7"), QStringLiteral("QRExpr11"), QStringLiteral("QRExpr13")},
                                  "입력한 순서대로 보여 줍니다. 종류나 금액으로 정렬하지 않습니다.\n"
                                  "입력순서는 날짜순서가 아닙니다: 나중에 입력한 지난 날짜의 기록은 뒤에 나옵니다."};

} // namespace

TfrmCashInputList::TfrmCashInputList(TDM &dm, QWidget *parent) : TCashSearch(dm, kInputOrder, parent)
{
    m_closeButton->setText(QStringLiteral("닫   기"));
}

void TfrmCashInputList::outputReport(ReportButton button)
{
    // The search runs again before each output; if it reports failure, nothing is printed.
    if (!runSearch())
        return;
    ReportDefinition definition = printSearchCash(glbDollarOption);
    definition.setText(QStringLiteral("search"), searchPeriodLine());
    definition.setText(QStringLiteral("Search2"), QStringLiteral("검색어 : 입력순서"));
    // The list's own title, not whatever another screen printed last.
    definition.setText(QStringLiteral("QRLabel17"), QString::fromUtf8(m_kind.reportTitle));
    // The first button opens a preview, any other value goes to the printer. definition is moved
    // from here and must not be used afterwards.
    present(std::move(definition), m_rows, false,
            button == ReportButton::First ? ReportOutput::Preview : ReportOutput::Printer);
}

void TfrmCashInputList::exportToExcel()
{
    // Takes the grid as it stands, without a new search.
    DBGridToExcel2(m_grid, QStringLiteral("입력순 헌금|") + periodText(QStringLiteral("~")));
}

} // namespace orvela::finance
