#pragma once

#include "vqLunarDateType.h"

#include <QDateTime>
#include <QString>

namespace orvela
{

// One entry of a calendar file: a lunar day, its solar date and what the calendar shows.
class TCalendarData
{
public:
    // Refills the entry; its creation time becomes now.
    void SetData(const TSolarDateRec &solar, const TLunarDateRec &lunar, const QString &description,
                 const QString &summary);

    QDateTime FCreated;
    TSolarDateRec FSolarDate;
    TLunarDateRec FLunarDate;
    QString FSummary;
    QString FDescription;
};

} // namespace orvela
