/*
 * Checks three sets of small functions on fixed input, without a window or a service: the next
 * free member number, the church details and default captions looked up by code, and the text
 * shown for an exception. Each test compares returned values only, so the tests share no state and
 * can run in any order. An empty string is the common answer for a code or an exception that has
 * no text of its own.
 */
#include "ChurchInfo.h"
#include "AppException.h"
#include "Database.h"

#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

struct NumberCase {
    QStringList numbers;
    // Mode 1 asks for the highest number plus one, mode 0 for the first gap after the lowest
    // number listed. Any other value is expected to give 0, as the last case does with 2.
    int gbcode;
    int expected;
};

TEST(NextPerNum, HighestPlusOneOrFirstGap)
{
    // With 1, 2, 3 and 7 mode 1 gives 8 and mode 0 gives 4. With 5, 6 and 7 there is no gap, so
    // both give 8. An empty list gives 0 in mode 0 but 1 in mode 1.
    const std::vector<NumberCase> cases = {
        {{"1", "2", "3", "7"}, 1, 8},
        {{"1", "2", "3", "7"}, 0, 4},
        {{"5", "6", "7"}, 0, 8},
        {{"5", "6", "7"}, 1, 8},
        {{}, 0, 0},
        {{}, 1, 1},
        // Numbers below the first one listed are never offered.
        {{"3", "4", "6"}, 0, 5},
        // The highest number, wherever the answer lists it.
        {{"7", "3", "2"}, 1, 8},
        // A number that is no number is passed over instead of ending the program.
        {{"1", "x12", "2"}, 1, 3},
        {{"1", "", "2", "4"}, 0, 3},
        {{"abc"}, 1, 1},
        {{"1", "2"}, 2, 0},
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(nextPerNum(c.numbers, c.gbcode), c.expected)
            << c.numbers.join(',').toStdString() << " mode " << c.gbcode;
}

TEST(ChurchInfo, FirstEntryOfTheItemOrEmpty)
{
    // The second value is the one matched. Two entries carry 5 and the earlier in the list wins,
    // while 18 is carried by none.
    TCodeMng other{1, 6, "0", "", "213-555-0110", 0, "", "", ""};
    TCodeMng name{2, 5, "0", "", "새빛교회", 0, "", "", ""};
    TCodeMng second{3, 5, "0", "", "다른이름", 0, "", "", ""};
    const QList<TCodeMng> list{other, name, second};
    EXPECT_EQ(churchInfoOf(list, 5), QStringLiteral("새빛교회"));
    EXPECT_EQ(churchInfoOf(list, 18), QString());
    EXPECT_EQ(churchInfoOf({}, 5), QString());
}

TEST(ChurchInfo, SixteenFieldCaptionDefaults)
{
    const QStringList captions = {"취임일자",   "소속부서", "봉사부서", "가족구분코드", "세례일",   "세례교역자",
                                  "섬기는교회", "직업",     "이전교회", "학력",         "최종학교", "전공",
                                  "자동차번호", "직장명",   "구역",     "교구"};
    // Code 101 is the first caption and 116 the sixteenth, so the index is the code less 101. The
    // codes on either side have no default.
    for (int code = 101; code <= 116; ++code)
        EXPECT_EQ(defaultItemCaption(code), captions[code - 101]) << code;
    EXPECT_EQ(defaultItemCaption(100), QString());
    EXPECT_EQ(defaultItemCaption(117), QString());
}

TEST(AppException, ExplainsEditMaskAndDatabaseErrorsOnly)
{
    EXPECT_EQ(appExceptionText(EDBEditError("bad date")),
              QStringLiteral("날짜를 정확하게 입력하십시요,\n입력하지 않을 때는 ESC를 누르십시요."));
    // The error code decides the text here, not the message: the two codes below give different
    // explanations, and the second shares its text with DatabaseError.
    EXPECT_EQ(appExceptionText(EOleException(QStringLiteral("lost"), 0x80004005u)),
              QStringLiteral("DATABASE와 통신이 끊어져서 재연결하였습니다."));
    const QString badCommand = QStringLiteral("DATABASE 명령어가 잘못되었습니다.\n다른 기능을 사용하십시요.");
    EXPECT_EQ(appExceptionText(EOleException(QStringLiteral("syntax"), 0x80040E14u)), badCommand);
    EXPECT_EQ(appExceptionText(DatabaseError(QStringLiteral("refused"))), badCommand);
    EXPECT_EQ(appExceptionText(std::runtime_error("anything else")), QString());
}

} // namespace
} // namespace orvela::membership
