#pragma once

#include "MemberPrints.h"
#include "Report.h"
#include "RowSource.h"

namespace orvela::membership
{

// "교적카드양식출력": the blank registration card, to be filled in by hand. The card has no rows;
// the church's own captions replace the customisable ones and its title goes into the footer.
class TPrintRegist
{
public:
    TPrintRegist(const ChurchCaption &caption, const QString &churchTitle);

    orvela::Report &report() { return m_report; }

private:
    orvela::ListRowSource m_noRows;
    orvela::Report m_report;
};

} // namespace orvela::membership
