/*
 * Converts between spreadsheet references and positions counted from 0. Letters act as digits from
 * A=1 to Z=26 with no zero, which is why both directions shift by one.
 */
#include "CellReference.h"

namespace orvela
{

std::optional<CellPosition> parseCellReference(QStringView reference)
{
    qsizetype i = 0;
    const qsizetype n = reference.size();
    if (i < n && reference[i] == u'$')
        ++i;
    qint64 column = 0;
    const qsizetype lettersStart = i;
    for (; i < n && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return std::nullopt;
        // "AA" gives 1, then 1*26+1 = 27, so column 26. Checking the limit at each letter keeps
        // long input from overflowing.
        column = column * 26 + (c - u'A' + 1);
        if (column > kMaxSheetColumns)
            return std::nullopt;
    }
    if (i == lettersStart)
        return std::nullopt;
    if (i < n && reference[i] == u'$')
        ++i;
    qint64 row = 0;
    const qsizetype digitsStart = i;
    for (; i < n && reference[i].isDigit(); ++i) {
        row = row * 10 + reference[i].digitValue();
        if (row > kMaxSheetRows)
            return std::nullopt;
    }
    // Refuses "B", "B3x" and "B0".
    if (i == digitsStart || i != n || row == 0)
        return std::nullopt;
    return CellPosition{int(row - 1), int(column - 1)};
}

QString columnLetters(int column)
{
    QString letters;
    // 26 starts as 27: (27-1)%26 gives "A", the rest becomes 1 and gives another "A".
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters;
}

} // namespace orvela
