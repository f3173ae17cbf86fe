#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <optional>

// Period and ratio rules of the pledge and statistics screens, kept apart from the screens so that
// they are checked without a window.
namespace orvela::finance
{

// A pledge span as the pledge list keeps it: "YYYY-MM ~ YYYY-MM".
struct MonthSpan {
    QDate first; // the first day of the start month
    QDate last;  // the real last day of the end month

    // The span's text, always with "-" between year and month, whatever the desktop's date format.
    QString text() const;
};

// Reads "YYYY-MM ~ YYYY-MM" ("/" or "." accepted between year and month, as older rows were saved
// with the desktop's separator). Nullopt when a month is not 1..12 or the span ends before it starts.
std::optional<MonthSpan> parseMonthSpan(const QString &text);

// The last day of that month (February 29 in a leap year).
QDate lastDayOfMonth(int year, int month);

// The fiscal period setting "YYYY-MM ~ YYYY-MM" as its first and last day; nullopt when empty or
// unreadable.
std::optional<MonthSpan> fiscalPeriod(const QString &setting);

// part / whole x 100 with one decimal and "%" ("30.0%"); empty when the whole is zero, as no
// share of nothing can be given.
QString percentText(Cents part, Cents whole);

// A week of the weekly statistics: the year it belongs to and its number (weeks begin on Sunday;
// the days before a year's first Sunday belong to the last week of the year before), shown as
// "YYYY-WW" so that weeks of different years never share a point.
QString weekLabel(int yearWeek);

// The months a monthly statistic shows as columns: those of the period, in order, at most twelve so
// that the same month of two years never shares a column. Nullopt for a longer or reversed period.
std::optional<QList<QDate>> periodMonths(const QDate &first, const QDate &last);

} // namespace orvela::finance
