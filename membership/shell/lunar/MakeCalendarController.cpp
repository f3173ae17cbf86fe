/*
 * Turns a year range and a day source into an iCalendar file. Both makers put a generator over the
 * source and a saver on the path, and writeCalendar pulls entries from the one into the other
 * until the generator returns null. The saver exists before the first entry is asked for, so an
 * old file of that path is already replaced when no entry turns up or a conversion fails.
 */
#include "MakeCalendarController.h"

#include "CalendarDataGenerator.h"
#include "CalendarDataSaver.h"
#include "LunarErrors.h"

namespace orvela
{

bool TMakeCalendarController::SupportRangeYear(int year, QString &message)
{
    // Both bounds are included: 1881 and 2100 pass, 1880 and 2101 do not. On success message keeps
    // its old value.
    if (year >= lunar_table::FirstYear && year <= lunar_table::LastYear)
        return true;
    message = QStringLiteral("'%1'년도는 지원하지 않습니다.\r\n(지원기간: %2년 ~ %3년)")
                  .arg(year)
                  .arg(lunar_table::FirstYear)
                  .arg(lunar_table::LastYear);
    return false;
}

bool TMakeCalendarController::writeCalendar(TCalendarDataGenerator &generator, TCalendarDataSaver &saver)
{
    // The first entry is fetched before BeginSave(), so a range without entries raises the error
    // with not even a header written.
    const TCalendarData *entry = generator.NextData();
    if (!entry)
        throw CalendarError(QStringLiteral("해당하는 데이터가 없습니다."));
    saver.BeginSave();
    for (; entry; entry = generator.NextData())
        saver.AddData(*entry);
    saver.EndSave();
    return true;
}

bool TMakeCalendarController::MakeLunarCalendar(int firstYear, int lastYear, const QString &filePath, int displayType)
{
    TLunarCalendarSource source(displayType);
    TLunarCalendarDataGenerator generator(source, firstYear, lastYear);
    TCalendarSaverToICS saver(filePath);
    return writeCalendar(generator, saver);
}

bool TMakeCalendarController::MakeSpecifiedCalendar(int firstYear, int lastYear, const QString &filePath,
                                                    const TSpecifiedDataList &entries, bool showDate)
{
    TSpecifiedCalendarSource source(showDate, entries);
    TSpecifiedCalendarDataGenerator generator(source, firstYear, lastYear);
    TCalendarSaverToICS saver(filePath);
    return writeCalendar(generator, saver);
}

} // namespace orvela
