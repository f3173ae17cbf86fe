#pragma once

#include <QString>

// Blank trimming and digit tests. A blank is any character whose code is 32 or less (space and
// control characters); a digit is "0" to "9" only.

namespace orvela
{

QString CutLeftBlanks(const QString &s);
QString CutRightBlanks(const QString &s);
QString CutBlanks(const QString &s);
// The digits of S in their order; empty when S is blank.
QString DigitsOf(const QString &s);
int CountDigits(const QString &s);
// True when S consists of digits only, and for the empty text.
bool IsDigitsOnly(const QString &s);

} // namespace orvela
