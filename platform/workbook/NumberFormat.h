#pragma once

#include <QString>

namespace orvela
{

// Which day a date serial number 0 stands for: 1899-12-31 (with the spreadsheet's phantom
// 1900-02-29 kept) or 1904-01-01, as the workbook says.
enum class DateSystem { Date1900, Date1904 };

// The format code of a built-in number format id, as a US-English spreadsheet program shows it,
// except that the short date (14, and the date of 22) is "yyyy-mm-dd" like every date of our
// programs. Empty for General and for ids without a fixed code.
QString builtInNumberFormat(int id);

// A number as a spreadsheet shows it under a format code: dates and times (y, m, d, h, s codes,
// AM/PM, elapsed [h]), percent, thousands separators, fixed and optional decimals, scientific,
// quoted and escaped literals, and up to three sections (positive;negative;zero). General, "@"
// and what cannot be understood show the number with up to 15 significant digits.
QString formatNumber(double value, const QString &formatCode, DateSystem dates = DateSystem::Date1900);

} // namespace orvela
