#pragma once

#include <QString>
#include <stdexcept>

namespace orvela
{

// A date the lunar converter cannot take; what() holds the user's message in UTF-8.
class LunarRangeError : public std::range_error
{
public:
    explicit LunarRangeError(const QString &message) : std::range_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A calendar file that could not be made (no entries, a file that cannot be written).
class CalendarError : public std::runtime_error
{
public:
    explicit CalendarError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace orvela
