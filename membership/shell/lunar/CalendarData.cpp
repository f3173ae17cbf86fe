/*
 * Overwrites an entry in place, stamping it with the local time, so one object can serve many
 * dates.
 */
#include "CalendarData.h"

namespace orvela
{

void TCalendarData::SetData(const TSolarDateRec &solar, const TLunarDateRec &lunar, const QString &description,
                            const QString &summary)
{
    FCreated = QDateTime::currentDateTime();
    FSolarDate = solar;
    FLunarDate = lunar;
    FDescription = description;
    FSummary = summary;
}

} // namespace orvela
