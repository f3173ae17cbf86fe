/*
 * Checks that the three word routines agree on the nth word of a text, by running one table of
 * cases through all of them, and that positions are not limited to one byte.
 */
#include "WordRoutines.h"

#include <gtest/gtest.h>

using namespace orvela;

TEST(WordRoutines, FindsTheNthWord)
{
    // Positions count characters from 1 and include the last one, so "two" spans 5 to 7. A run of
    // delimiters separates once, and a word that is not there gives 0 and 0.
    const struct {
        int n;
        QString text;
        QString delimiters;
        qsizetype wordStart;
        qsizetype wordEnd;
        QString word;
    } cases[] = {
        {2, "one two three", " ", 5, 7, "two"},
        {4, "one two three", " ", 0, 0, ""},
        {1, "  lead", " ", 3, 6, "lead"},
        {2, "a,,;b", ",;", 5, 5, "b"},
        {3, "a b ", " ", 0, 0, ""},
        {1, "", " ", 0, 0, ""},
        {1, "   ", " ", 0, 0, ""},
        {0, "a b", " ", 0, 0, ""},
        {2, "홍길동 김철수", " ", 5, 7, "김철수"},
        {1, "2024-01-07", "-", 1, 4, "2024"},
        {3, "2024-01-07", "-", 9, 10, "07"},
        // Hangul is never a delimiter, even when listed.
        {1, "가나다", "나", 1, 3, "가나다"},
        {1, "abc", "", 1, 3, "abc"},
    };
    for (const auto &c : cases) {
        // Starting at -1 keeps an untouched result from passing for the 0 of a word not found.
        qsizetype wordEnd = -1;
        qsizetype wordStart = -1;
        FindWordBounds(c.n, c.text, c.delimiters, wordEnd, wordStart);
        EXPECT_EQ(wordStart, c.wordStart) << c.n << " of " << qPrintable(c.text);
        EXPECT_EQ(wordEnd, c.wordEnd) << c.n << " of " << qPrintable(c.text);
        EXPECT_EQ(TakeWord(c.n, c.text, c.delimiters), c.word) << c.n << " of " << qPrintable(c.text);
        EXPECT_EQ(TakeWordAnsi(c.text.toUtf8(), c.delimiters, c.n), c.word.toUtf8())
            << c.n << " of " << qPrintable(c.text);
    }
}

TEST(WordRoutines, PositionsGoPast255)
{
    // 300 letters and a blank put "last" at 302 to 305.
    const QString text = QString(300, u'x') + " last";
    qsizetype wordEnd = 0;
    qsizetype wordStart = 0;
    FindWordBounds(2, text, u" ", wordEnd, wordStart);
    EXPECT_EQ(wordStart, 302);
    EXPECT_EQ(wordEnd, 305);
    EXPECT_EQ(TakeWord(2, text, u" "), "last");
}
