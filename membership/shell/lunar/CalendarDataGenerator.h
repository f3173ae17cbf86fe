#pragma once

#include "CalendarData.h"
#include "CalendarSource.h"
#include "vqLunarDateConverter.h"

namespace orvela
{

// Produces the entries of a calendar for the lunar years firstYear .. lastYear, one at a time.
// The source stays the caller's and must outlive the generator.
class TCalendarDataGenerator
{
public:
    TCalendarDataGenerator(TCalendarSource &source, int firstYear, int lastYear);
    virtual ~TCalendarDataGenerator() = default;

    // The next entry (refilled on every call), nullptr when the range is done. Converter errors
    // pass on.
    virtual TCalendarData *NextData() = 0;

protected:
    TCalendarSource &m_source;
    int m_firstYear;
    int m_lastYear;
    TvqLunarDateConverter m_converter;
    TCalendarData m_data;
};

// Chosen days of every lunar month, leap months included.
class TLunarCalendarDataGenerator : public TCalendarDataGenerator
{
public:
    TLunarCalendarDataGenerator(TLunarCalendarSource &source, int firstYear, int lastYear);
    TCalendarData *NextData() override;

    // What the calendar shows for a day of a lunar month under a display type.
    static QString Summary(int displayType, const TLunarDateRec &lunar, int displayDay);

private:
    TLunarCalendarSource &m_lunarSource;
    int m_year;
    int m_position = 1;
};

// User-defined dates repeated every lunar year.
class TSpecifiedCalendarDataGenerator : public TCalendarDataGenerator
{
public:
    TSpecifiedCalendarDataGenerator(TSpecifiedCalendarSource &source, int firstYear, int lastYear);
    TCalendarData *NextData() override;

private:
    TSpecifiedCalendarSource &m_specifiedSource;
    int m_year;
};

} // namespace orvela
