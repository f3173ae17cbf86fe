#pragma once

#include "FinanceDataModule.h"
#include "ReportDefinition.h"
#include "RowSource.h"

#include <functional>

class QWidget;

namespace orvela
{
class Report;
}

// The printed lists of the contribution screens: the query reports, the approval and bulletin
// lists, their rows and the one way they reach the preview or the printer.
namespace orvela::finance
{

// The text an anonymous giver shows where names are listed for others to read.
inline constexpr char kAnonymousName[] = "익명";

// Search results as report rows: NAME, per_num, ContriDay, CONTRINAME, Cash (also as TotalCash,
// the totals screens' name for it) and anonymous. Amounts are exact decimal texts, so the report's
// sums add up to the cent.
class ContributionRowSource : public RowSource
{
public:
    ContributionRowSource() = default;
    ContributionRowSource(QList<ContributionRow> rows, bool anonymousAsName);

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override;
    QVariant value(int row, const QString &field) const override;

private:
    QList<ContributionRow> m_rows;
    bool m_anonymousAsName = false;
};

// "원" or "$".
QString currencyUnit(bool dollar);

// The list of the query screens: name, date, type and amount columns (elements QRExpr7, QRExpr11,
// QRExpr13, QRExpr12 and the total QRExpr14, which a screen hides for what its result lacks); the
// labels QRLabel17 (title), search and Search2.
ReportDefinition printSearchCash(bool dollar);
// The same grouped by offering type with counts and subtotals, in one or two columns a page.
ReportDefinition printSearchCashGrouped(bool dollar, int columnsPerPage);
// The approval list: names and amounts in two columns with the sign-off boxes; grouped by type
// with counts and subtotals when asked. Currency labels QRLabel8 (and QRLabel9 when grouped).
ReportDefinition printSign(bool dollar, bool groupedByType);
// The bulletin list: names in four columns; grouped by type with counts when asked.
ReportDefinition printAdvSel(bool groupedByType);

enum class ReportOutput { Preview, Printer };

// Shows the report in the preview window or sends it to the printer. A test installs a sink that
// receives the report instead; nullptr puts the real output back.
void showReport(const Report &report, ReportOutput output, QWidget *parent);
void setReportSink(std::function<void(const Report &, ReportOutput)> sink);

} // namespace orvela::finance
