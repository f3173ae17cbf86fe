#pragma once

#include "ClientDataset.h"
#include "MemberPrints.h"
#include "Report.h"

#include <memory>

namespace orvela::membership
{

// The attendance search's printout: the found rows (per_name, AttendDay, PrayName) under the title,
// the period and the search word, with the number of attendances at the end.
class TPrintSearchAttend
{
public:
    orvela::Report &report(const ClientDataset &rows, const QString &period, const QString &searchWord);

private:
    std::unique_ptr<DatasetRowSource> m_rows;
    std::unique_ptr<orvela::Report> m_report;
};

orvela::ReportDefinition attendanceSearchDefinition();

} // namespace orvela::membership
