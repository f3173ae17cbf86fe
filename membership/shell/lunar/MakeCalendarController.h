#pragma once

#include "vqLunarDateConverter.h"

#include <QString>

namespace orvela
{

class TCalendarDataGenerator;
class TCalendarDataSaver;
class TSpecifiedDataList;

// The lunar calendar as the rest of the membership client uses it: date conversion and calendar
// files. The main window keeps one for the run.
class TMakeCalendarController
{
public:
    // Both raise LunarRangeError for a date outside the calendar.
    TLunarDateRec SolarToLunar(const TSolarDateRec &solar) const { return m_converter.SolarToLunar(solar); }
    TSolarDateRec LunarToSolar(const TLunarDateRec &lunar) const { return m_converter.LunarToSolar(lunar); }

    // True for the lunar years the calendar covers; otherwise false with the user's message.
    static bool SupportRangeYear(int year, QString &message);

    // Writes an iCalendar file of chosen days of every lunar month (display type 0 to 3, see
    // TLunarCalendarSource) for the lunar years firstYear .. lastYear. Raises CalendarError
    // "해당하는 데이터가 없습니다." when the range gives no entry (the file is left empty), and passes
    // on converter and file errors; true otherwise.
    bool MakeLunarCalendar(int firstYear, int lastYear, const QString &filePath, int displayType);
    // The same for yearly lunar dates; showDate puts "(month/day)" before each summary.
    bool MakeSpecifiedCalendar(int firstYear, int lastYear, const QString &filePath, const TSpecifiedDataList &entries,
                               bool showDate);

private:
    static bool writeCalendar(TCalendarDataGenerator &generator, TCalendarDataSaver &saver);

    TvqLunarDateConverter m_converter;
};

} // namespace orvela
