/*
 * Builds the card's report over an empty row source, declared before the report so that it
 * outlives it.
 */
#include "TPrintRegist.h"

namespace orvela::membership
{

TPrintRegist::TPrintRegist(const ChurchCaption &caption, const QString &churchTitle)
    : m_noRows(QStringList{}), m_report(registrationCardDefinition(caption, churchTitle), m_noRows)
{
}

} // namespace orvela::membership
