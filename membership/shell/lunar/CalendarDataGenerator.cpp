/*
 * Walks a source of chosen days once per lunar month, or once per lunar year for user-defined
 * dates, and turns each into an entry with its solar date and summary. Each NextData call resolves
 * the day, converts it, refills the one shared entry and only then advances the source. The
 * source's cursor is part of the generator's state, so nothing else may move it between calls.
 * Callers must use an entry before asking for the next.
 */
#include "CalendarDataGenerator.h"

#include "SpecifiedData.h"

#include <QStringList>
#include <algorithm>

namespace orvela
{

namespace
{

QString lunarMonthName(int month)
{
    static const QStringList names = {QStringLiteral("정월"), QStringLiteral("이월"),   QStringLiteral("삼월"),
                                      QStringLiteral("사월"), QStringLiteral("오월"),   QStringLiteral("유월"),
                                      QStringLiteral("칠월"), QStringLiteral("팔월"),   QStringLiteral("구월"),
                                      QStringLiteral("시월"), QStringLiteral("동짓달"), QStringLiteral("섣달")};
    // A month outside 1 to 12 gives an empty name instead of reading past the list.
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString plainSummary(const TLunarDateRec &lunar)
{
    return QString::asprintf("%s%d.%d", lunar.IsLeapMonth ? "(윤)" : "", lunar.Month, lunar.Day);
}

} // namespace

TCalendarDataGenerator::TCalendarDataGenerator(TCalendarSource &source, int firstYear, int lastYear)
    : m_source(source), m_firstYear(firstYear), m_lastYear(lastYear)
{
    m_source.First();
}

TLunarCalendarDataGenerator::TLunarCalendarDataGenerator(TLunarCalendarSource &source, int firstYear, int lastYear)
    : TCalendarDataGenerator(source, firstYear, lastYear), m_lunarSource(source),
      // Years before the table have no months; skipping them at once keeps a tiny first year quick.
      m_year(std::max(firstYear, lunar_table::FirstYear))
{
}

// Under type 3, leap month 4 gives "윤사월" for day 1, "보름" for day 15 and "(윤)4.10" for day 10. The
// last-day label depends on the day as chosen, so a 29 picked by number stays "4.29" even when the
// month ends there.
QString TLunarCalendarDataGenerator::Summary(int displayType, const TLunarDateRec &lunar, int displayDay)
{
    if (displayType != 3)
        return plainSummary(lunar);
    if (lunar.Day == 1)
        return (lunar.IsLeapMonth ? QStringLiteral("윤") : QString()) + lunarMonthName(lunar.Month);
    if (lunar.Day == 15)
        return QStringLiteral("보름");
    if (displayDay == TLunarCalendarSource::LastDayOfMonth)
        return QStringLiteral("그믐(%1)").arg(lunar.Day);
    return plainSummary(lunar);
}

// The position counts months within the year, a leap month taking one of its own. It moves on when
// the source runs out of days; in a year of 12 months, position 13 is invalid and becomes position
// 1 of the next year. With an empty source the loop still advances month by month until the years
// run out, then returns null.
TCalendarData *TLunarCalendarDataGenerator::NextData()
{
    for (;;) {
        // Beyond the table no year has months; stopping there also keeps a huge last year finite.
        if (m_year > m_lastYear || m_year > lunar_table::LastYear)
            return nullptr;
        if (!m_source.HasNext()) {
            ++m_position;
            m_source.First();
        }
        if (!m_converter.InvalidMonthIndex(m_year, m_position)) {
            ++m_year;
            m_position = 1;
            continue;
        }
        if (m_source.HasNext())
            break;
    }

    bool leap = false;
    int month = 0;
    m_converter.GetLunarMonthFromMonthIndex(m_year, m_position, leap, month);
    const int displayDay = m_lunarSource.Day();
    // 31 stands for the month's last day, which is 29 or 30 depending on year, month and leap
    // flag.
    const int day = displayDay < 31 ? displayDay : m_converter.GetLunarDaysOfMonth(m_year, month, leap);
    const TLunarDateRec lunar{std::uint16_t(m_year), std::uint16_t(month), std::uint16_t(day), leap};
    const TSolarDateRec solar = m_converter.LunarToSolar(lunar);

    m_data.SetData(solar, lunar, QString(), Summary(m_lunarSource.DisplayType(), lunar, displayDay));
    m_source.Next();
    return &m_data;
}

TSpecifiedCalendarDataGenerator::TSpecifiedCalendarDataGenerator(TSpecifiedCalendarSource &source, int firstYear,
                                                                 int lastYear)
    : TCalendarDataGenerator(source, firstYear, lastYear), m_specifiedSource(source), m_year(firstYear)
{
}

TCalendarData *TSpecifiedCalendarDataGenerator::NextData()
{
    // The list restarts for the next year before the range check, so finishing the last year's
    // dates ends in null.
    if (!m_source.HasNext()) {
        ++m_year;
        m_source.First();
        if (!m_source.HasNext()) // an empty list has nothing for any year
            return nullptr;
    }
    if (m_year > m_lastYear)
        return nullptr;

    const int month = m_specifiedSource.GetMonth();
    int day = m_specifiedSource.GetDay();
    // Resolved anew each year, as the same month can differ in length; these dates always fall in
    // the ordinary month, never the leap one.
    if (day == TSpecifiedData::LastDayOfMonth)
        day = m_converter.GetLunarDaysOfMonth(m_year, month, false);
    const TLunarDateRec lunar{std::uint16_t(m_year), std::uint16_t(month), std::uint16_t(day), false};
    const TSolarDateRec solar = m_converter.LunarToSolar(lunar);

    QString summary = m_specifiedSource.GetSummary();
    // Month 4, day 8 puts "(4/8)" before the user's text.
    if (m_specifiedSource.ShowDate())
        summary.prepend(QString::asprintf("(%d/%d)", lunar.Month, lunar.Day));
    m_data.SetData(solar, lunar, QString(), summary);
    m_source.Next();
    return &m_data;
}

} // namespace orvela
