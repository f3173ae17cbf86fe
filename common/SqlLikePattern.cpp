/*
 * Builds a LIKE prefix pattern: "5%_a" becomes "5\%\_a%", where only the last percent sign is a
 * wildcard.
 */
#include "SqlLikePattern.h"

namespace orvela::common
{

QString likePrefixPattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

} // namespace orvela::common
