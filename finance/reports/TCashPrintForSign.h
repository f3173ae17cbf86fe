#pragma once

#include "TCashSearch.h"

namespace orvela::finance
{

// "결제용 헌금목록": the givers and amounts of one offering type (or of every type counted in the
// totals) for the sign-off of the treasurer, the head of finance and the chairman; printed with
// or without subtotals per type, exported as the list or, for every type, one column block a type.
class TCashPrintForSign : public TCashSearch
{
    Q_OBJECT
public:
    explicit TCashPrintForSign(TDM &dm, QWidget *parent = nullptr);

    void outputReport(ReportButton button) override;
    void exportToExcel() override;
    // The wide form: for each offering type with records in the period, its names and amounts in
    // two columns, the amount column titled with the type's sum. False when the period is wrong.
    bool fillWideGrid();

protected:
    QString displayName(const ContributionRow &row) const override;

private:
    QCheckBox *m_anonymousCheck = nullptr;
};

} // namespace orvela::finance
