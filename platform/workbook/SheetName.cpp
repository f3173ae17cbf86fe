/*
 * Makes text usable as a worksheet name: cleanSheetName strips and shortens it, and
 * uniqueSheetName starts from that result and tries numbered suffixes until no taken name matches.
 */
#include "SheetName.h"

namespace orvela
{

namespace
{

const QString kForbidden = QStringLiteral("[]:*?/\\");

QString cutToLength(QString text, int length)
{
    if (text.size() <= length)
        return text;
    // Never leave half of a surrogate pair at the end.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    text.truncate(length);
    return text;
}

bool isTaken(const QString &name, const QStringList &taken)
{
    return taken.contains(name, Qt::CaseInsensitive);
}

} // namespace

QString cleanSheetName(const QString &wanted, int sheetsSoFar)
{
    QString name;
    name.reserve(wanted.size());
    for (const QChar c : wanted) {
        if (!kForbidden.contains(c) && c.category() != QChar::Other_Control)
            name.append(c);
    }
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    // The cut comes before trailing apostrophes are removed, because it can leave a new one at the
    // end.
    name = cutToLength(name, kMaxSheetNameLength);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Sheet%1").arg(sheetsSoFar + 1);
    return name;
}

QString uniqueSheetName(const QString &wanted, const QStringList &taken)
{
    const QString base = cleanSheetName(wanted, int(taken.size()));
    if (!isTaken(base, taken))
        return base;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The base gives up room for the suffix: " (2)" leaves it 27 characters, " (10)" leaves
        // 26.
        const QString candidate = cutToLength(base, kMaxSheetNameLength - int(suffix.size())) + suffix;
        if (!isTaken(candidate, taken))
            return candidate;
    }
}

} // namespace orvela
