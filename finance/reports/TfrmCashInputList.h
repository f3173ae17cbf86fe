#pragma once

#include "TCashSearch.h"

namespace orvela::finance
{

// "입력순 자료조회": every contribution of a period in the order it was entered, which is not the
// date order (a record entered later with an earlier date still comes later).
class TfrmCashInputList : public TCashSearch
{
    Q_OBJECT
public:
    explicit TfrmCashInputList(TDM &dm, QWidget *parent = nullptr);

    void outputReport(ReportButton button) override;
    void exportToExcel() override;
};

} // namespace orvela::finance
