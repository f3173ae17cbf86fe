#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace orvela
{

// Display masks of printed values, written the way the programs' masks are written.
//
// Number masks: '#' an optional digit, '0' a required digit, ',' thousands separators, '.' the
// decimal point; text before and after the digits is copied. "###,###" prints 1234567 as
// "1,234,567" and zero as nothing; "###,###.##" prints 1234.5 as "1,234.5" (no trailing zeros,
// no point without decimals). Values round half away from zero.
QString formatNumber(double value, const QString &mask);

// Date masks: "yyyy", "yy", "m"/"mm" month ("mm" after "hh" is minutes), "d"/"dd", "hh", "nn"
// minutes, "ss"; text in quotes is copied. "yyyy-mm-dd" prints 2024-03-05 as "2024-03-05".
QString formatDateTime(const QDateTime &value, const QString &mask);

bool isNumberMask(const QString &mask);

// A value as printed under a mask: a number mask formats numbers (and text that reads as a
// number), a date mask formats dates (and "yyyy-MM-dd" text); anything else prints as its text.
// Without a mask dates print as "yyyy-MM-dd".
QString formatValue(const QVariant &value, const QString &mask = {});

} // namespace orvela
