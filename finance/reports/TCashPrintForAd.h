#pragma once

#include "TCashSearch.h"

namespace orvela::finance
{

// "주보용 헌금 목록": the givers' names per offering type, without amounts, for the weekly
// bulletin; an anonymous giver shows as "익명". Exported as the list or, for every type, one column
// a type.
class TCashPrintForAd : public TCashSearch
{
    Q_OBJECT
public:
    explicit TCashPrintForAd(TDM &dm, QWidget *parent = nullptr);

    void outputReport(ReportButton button) override;
    void exportToExcel() override;
    // The wide form: one column of names for each offering type with records in the period.
    // False when the period is wrong.
    bool fillWideGrid();

protected:
    void fillGrid() override;
    QString displayName(const ContributionRow &row) const override;

private:
    QCheckBox *m_withoutEmptyTypesCheck = nullptr;
};

} // namespace orvela::finance
