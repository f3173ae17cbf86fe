#pragma once

#include <QString>
#include <QStringList>

namespace orvela
{

// The longest worksheet name a spreadsheet program accepts.
inline constexpr int kMaxSheetNameLength = 31;

// Turns any text into a name a worksheet may carry: without []:*?/\ and control characters, without
// apostrophes at either end, at most 31 characters (never cutting a character in half), and not
// empty ("Sheet<n>" with n = 1 + the number of names already taken).
QString cleanSheetName(const QString &wanted, int sheetsSoFar = 0);

// cleanSheetName, then made different from every name in `taken` (compared without regard to case,
// as spreadsheet programs do) by a " (2)", " (3)"... suffix that still fits in 31 characters.
QString uniqueSheetName(const QString &wanted, const QStringList &taken);

} // namespace orvela
