/*
 * Finds the n-th word by scanning from the start, and cuts it out by the positions found.
 */
#include "WordRoutines.h"

namespace orvela
{

namespace
{

bool isDelimiter(QChar c, QStringView delimiters)
{
    return c.unicode() < 256 && delimiters.contains(c);
}

} // namespace

void FindWordBounds(int n, QStringView s, QStringView delimiters, qsizetype &wordEnd, qsizetype &wordStart)
{
    wordEnd = 0;
    wordStart = 0;
    int count = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        while (i < s.size() && isDelimiter(s[i], delimiters))
            ++i;
        // Only delimiters were left, so no further word is counted.
        if (i == s.size())
            break;
        ++count;
        const qsizetype first = i;
        while (i < s.size() && !isDelimiter(s[i], delimiters))
            ++i;
        if (count == n) {
            // In "ab,cd" the second word has first = 3 and i = 5, giving positions 4 to 5.
            wordStart = first + 1;
            wordEnd = i;
            return;
        }
    }
}

QString TakeWord(int n, QStringView s, QStringView delimiters)
{
    qsizetype wordEnd = 0;
    qsizetype wordStart = 0;
    FindWordBounds(n, s, delimiters, wordEnd, wordStart);
    // Zero also covers n below 1, as counting starts at 1.
    if (wordStart == 0)
        return {};
    return s.mid(wordStart - 1, wordEnd - wordStart + 1).toString();
}

QByteArray TakeWordAnsi(const QByteArray &s, QStringView delimiters, int n)
{
    // Decoding first makes the scan see characters, not UTF-8 bytes.
    return TakeWord(n, QString::fromUtf8(s), delimiters).toUtf8();
}

} // namespace orvela
