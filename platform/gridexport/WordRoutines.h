#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orvela
{

// A word is a longest run of characters that are not delimiters. A character is a delimiter when
// its code is below 256 and it occurs in `delimiters`; Hangul and other characters from 256 on never
// are. Positions count characters from 1 and are not limited to 255.

// Sets wordStart and wordEnd to the first and last position of the n-th word of s, both 0 when s
// has fewer than n words.
void FindWordBounds(int n, QStringView s, QStringView delimiters, qsizetype &wordEnd, qsizetype &wordStart);

// The n-th word of s; empty when there is none.
QString TakeWord(int n, QStringView s, QStringView delimiters);

// TakeWord over UTF-8 bytes, the text form of every file and wire format here (the old programs
// passed the machine's code page). Note the parameter order, unlike TakeWord.
QByteArray TakeWordAnsi(const QByteArray &s, QStringView delimiters, int n);

} // namespace orvela
