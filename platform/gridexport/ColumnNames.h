#pragma once

#include <QChar>
#include <QString>

namespace orvela
{

// Spreadsheet column letters of a column counted from 1: 1 gives "A", 26 "Z", 27 "AA", 52 "AZ",
// 53 "BA", 703 "AAA". Empty for 0 or less.
QString ExcelColumnName(int index);

// Text without any occurrence of ch.
QString StripChar(const QString &text, QChar ch);

} // namespace orvela
