/*
 * Supplies the days a calendar generator repeats: a fixed day table chosen by display type for
 * lunar months, or the entries of a borrowed list for yearly dates. Each source keeps just an
 * index over its data, and past the end the getters return 0 or empty text instead of failing.
 */
#include "CalendarSource.h"

#include "SpecifiedData.h"

namespace orvela
{

namespace
{

QList<int> displayDays(int displayType)
{
    constexpr int last = TLunarCalendarSource::LastDayOfMonth;
    switch (displayType) {
    case 0:
    case 3:
        return {1, 5, 10, 15, 20, 25, last};
    case 1:
        return {1, 10, 20, last};
    case 2:
        return {1, 15, last};
    default:
        // An unknown type such as 4 or -1 has no days, so HasNext() is false from the start.
        return {};
    }
}

} // namespace

TLunarCalendarSource::TLunarCalendarSource(int displayType)
    : m_displayType(displayType), m_days(displayDays(displayType))
{
}

TSpecifiedCalendarSource::TSpecifiedCalendarSource(bool showDate, const TSpecifiedDataList &entries)
    : m_showDate(showDate), m_entries(entries)
{
}

bool TSpecifiedCalendarSource::HasNext() const
{
    // Asking the list each time makes this follow its current size, even if entries are added or
    // removed during a walk.
    return m_entries.Get(m_index) != nullptr;
}

int TSpecifiedCalendarSource::GetMonth() const
{
    const TSpecifiedData *entry = m_entries.Get(m_index);
    return entry ? entry->Month() : 0;
}

int TSpecifiedCalendarSource::GetDay() const
{
    const TSpecifiedData *entry = m_entries.Get(m_index);
    return entry ? entry->Day() : 0;
}

QString TSpecifiedCalendarSource::GetSummary() const
{
    const TSpecifiedData *entry = m_entries.Get(m_index);
    return entry ? entry->Summary() : QString();
}

} // namespace orvela
