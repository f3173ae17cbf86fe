/*
 * Trims blanks and picks out digits; CountDigits and IsDigitsOnly both rest on DigitsOf.
 */
#include "TextHelpers.h"

namespace orvela
{

namespace
{
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}
bool isDigit(QChar c)
{
    // QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString CutLeftBlanks(const QString &s)
{
    qsizetype start = 0;
    while (start < s.size() && isBlank(s[start]))
        ++start;
    return s.mid(start);
}

QString CutRightBlanks(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    return s.left(end);
}

QString CutBlanks(const QString &s)
{
    return CutLeftBlanks(CutRightBlanks(s));
}

QString DigitsOf(const QString &s)
{
    if (CutBlanks(s).isEmpty())
        return {};
    QString digits;
    for (const QChar c : s)
        if (isDigit(c))
            digits += c;
    return digits;
}

int CountDigits(const QString &s)
{
    return static_cast<int>(DigitsOf(s).size());
}

bool IsDigitsOnly(const QString &s)
{
    // Equal only when nothing was dropped: "12-3" yields "123" and fails, and a single space fails
    // against the empty result.
    return s == DigitsOf(s);
}

} // namespace orvela
