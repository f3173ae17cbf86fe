/*
 * Prepares the all-members report. The constructor ties the report to a row source over m_members,
 * and loadMembers later fills and filters that same dataset, so it has to succeed before the
 * report has members to show.
 */
#include "TPrintPerson.h"

#include "DataModule.h"
#include "RecordFilter.h"

namespace orvela::membership
{

TPrintPerson::TPrintPerson(const QString &churchTitle)
    : m_rows(m_members), m_report(memberListDefinition(churchTitle), m_rows)
{
}

bool TPrintPerson::loadMembers(const QString &chargedDistrict)
{
    try {
        DM->db_mysql_getPersonInfoAll(1, m_members);
    } catch (const std::exception &) {
        return false;
    }
    if (!chargedDistrict.isEmpty())
        m_members.setFilter(textEquals(QStringLiteral("kyogu"), chargedDistrict));
    else
        m_members.clearFilter();
    return true;
}

} // namespace orvela::membership
