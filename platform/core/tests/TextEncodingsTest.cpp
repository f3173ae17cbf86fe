// The URL form of stored texts (the member address) and the code-page pass around it.
#include "TextEncodings.h"

#include <gtest/gtest.h>

using namespace orvela;

namespace
{

TEST(UrlForm, EncodesAsTheServiceStoresAddresses)
{
    EXPECT_EQ(toUrlForm("1420 S 320th St, Federal Way, WA"), "1420+S+320th+St%2C+Federal+Way%2C+WA");
    EXPECT_EQ(toUrlForm("!$'()*-.@_"), "!$'()*-.@_");
    EXPECT_EQ(toUrlForm("서울 1+1%"), "%EC%84%9C%EC%9A%B8+1%2B1%25");
}

TEST(UrlForm, DecodesTheInverseAndKeepsStrayPercentSigns)
{
    EXPECT_EQ(fromUrlForm("1420+S+320th+St%2C+Federal+Way%2C+WA"), "1420 S 320th St, Federal Way, WA");
    EXPECT_EQ(fromUrlForm("%EC%84%9C%EC%9A%B8"), "서울");
    EXPECT_EQ(fromUrlForm("100%+sure%2"), "100% sure%2");
}

TEST(UrlForm, CharactersTheKoreanCodePageCannotHoldBecomeQuestionMarks)
{
    // Hangul, Hanja and ASCII survive; Thai and an emoji do not.
    EXPECT_EQ(throughCp949("한글 漢字 abc"), "한글 漢字 abc");
    EXPECT_EQ(throughCp949("aไb😀c"), "a?b?c");
    EXPECT_EQ(toUrlForm("😀"), "%3F");
    EXPECT_EQ(fromUrlForm("%F0%9F%98%80x"), "?x");
}

} // namespace
