#pragma once

#include "ClientDataset.h"
#include "MemberPrints.h"
#include "RecordHooks.h"
#include "Report.h"

#include <memory>

namespace orvela::membership
{

// "검색교인출력": the members a search found, one line each on landscape A4, under the search's
// description and with the count at the end. The screen that searched fills and previews it.
class TPrintSearchPerson : public FoundMembersPrint
{
public:
    // The report over the search's result (read through its filter), kept until the next call.
    orvela::Report &report(const ClientDataset &found, const QString &searchText) override;

private:
    std::unique_ptr<DatasetRowSource> m_rows;
    std::unique_ptr<orvela::Report> m_report;
};

// The list's layout; `Search` is the label the printing screen sets to the search description.
orvela::ReportDefinition foundMembersDefinition();

} // namespace orvela::membership
