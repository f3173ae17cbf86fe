// The member view's save rules, without the form.
#include "MemberSaveRules.h"

#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// Keeps the order in which the pairs are sent, which the tests below compare along with the keys
// themselves.
QStringList keysOf(const common::ServiceQuery &query)
{
    QStringList keys;
    for (const auto &[key, value] : query.pairs())
        keys << key;
    return keys;
}

QString valueOf(const common::ServiceQuery &query, const QString &key)
{
    for (const auto &[k, value] : query.pairs())
        if (k == key)
            return value;
    // A missing key is a failure of its own. Otherwise the empty text returned here would pass
    // wherever an empty value is expected.
    ADD_FAILURE() << "no key " << key.toStdString();
    return {};
}

TEST(MemberSaveRules, DatesAreReadInEitherFormEmptyStaysEmptyAndGarbageIsRefused)
{
    // Two outcomes must stay apart: an empty text means that no date was given, nullopt that the
    // typed text is refused.
    struct Case {
        const char *typed;
        std::optional<QString> expected;
    };
    // Having the right shape is not enough: 1970-13-45 and 02/30/2020 are well formed but name no
    // day. One-digit parts are padded, so 5/4/1970 gives 1970-05-04, with the month read first.
    const std::vector<Case> cases = {
        {"1970-05-14", QStringLiteral("1970-05-14")},
        {"05/14/1970", QStringLiteral("1970-05-14")},
        {"5/4/1970", QStringLiteral("1970-05-04")},
        {"", QString()},
        {"   ", QString()},
        {"1970-13-45", std::nullopt},
        {"14.05.1970", std::nullopt},
        {"내일", std::nullopt},
        {"02/30/2020", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(requestDateText(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST(MemberSaveRules, ListPromptsAreNoChoice)
{
    // The comparison is made after trimming, as the last prompt with its blanks shows.
    for (const char *prompt : {"직분선택", "신급선택", "선택", "교구선택", "구역선택", " 직분선택 "})
        EXPECT_EQ(chosenListText(QString::fromUtf8(prompt)), QString()) << prompt;
    // The prompt has to be the whole text: "선택받은" merely begins with "선택" and is kept as a value.
    for (const char *value : {"집사", "1교구", "선택받은"})
        EXPECT_EQ(chosenListText(QString::fromUtf8(value)), QString::fromUtf8(value)) << value;
}

TEST(MemberSaveRules, KoreanAgeCountsTheYearOfBirth)
{
    // The birth year counts as one: 2026 - 1966 + 1 = 61. Both date formats give the same age.
    EXPECT_EQ(koreanAge(QStringLiteral("1966-03-01"), 2026), QStringLiteral("61"));
    EXPECT_EQ(koreanAge(QStringLiteral("03/01/1966"), 2026), QStringLiteral("61"));
    // Without a readable date the age is left empty rather than worked out from nothing.
    EXPECT_EQ(koreanAge(QString(), 2026), QString());
    EXPECT_EQ(koreanAge(QStringLiteral("모름"), 2026), QString());
}

TEST(MemberSaveRules, ChangeTextRunsTheChangedFieldsTogether)
{
    // The unchanged middle pair adds nothing, and the two changes follow each other without a
    // separator.
    EXPECT_EQ(changeText({{"김철수", "김철호"}, {"1교구", "1교구"}, {"한인타운1구역", "한인타운2구역"}}),
              QStringLiteral("김철수>>김철호한인타운1구역>>한인타운2구역"));
    EXPECT_EQ(changeText({{"a", "a"}}), QString());
}

// Holds the cases the save has to tidy up: blanks around the name and district, and list prompts
// in three fields. Most other fields stay unset, so a test can see that they are sent all the
// same.
MemberUpdate sampleMember()
{
    MemberUpdate m;
    m.per_num = "8";
    m.name = " 박정훈 ";
    m.jikbun = "직분선택";
    m.singub = "신급선택";
    m.guyuk = "선택";
    m.kyogu = " 1교구 ";
    m.church = "다른교회";
    m.address = "928+S+Serrano";
    m.isKyoguLeader = true;
    return m;
}

TEST(MemberSaveRules, MemberUpdateSendsEveryKeyInOrder)
{
    const common::ServiceQuery query = personInfoUpdateQuery(sampleMember(), "demo_7351");
    // The whole list is compared, so a key that is dropped, added or moved fails the test,
    // including keys whose fields the sample never sets.
    const QStringList expected = {
        "per_num",     "per_code",     "per_nummng", "name",       "name2",      "family_code",   "sex",
        "birthday",    "registDay",    "lunar_sun",  "wedding",    "office_tel", "home_tel",      "post_num",
        "hand_phone",  "singub",       "jikbun",     "address",    "church",     "leader",        "leader_tel",
        "kyogu",       "guyuk",        "state",      "email",      "appointday", "youa_day",      "youa_man",
        "part_code",   "support_part", "school",     "lastschool", "major",      "prechurch",     "job",
        "office_name", "carnum",       "relation",   "churchcode", "etc",        "iskyoguleader", "isguyukleader"};
    EXPECT_EQ(keysOf(query), expected);
    EXPECT_EQ(valueOf(query, "name"), QStringLiteral("박정훈"));
    EXPECT_EQ(valueOf(query, "jikbun"), QString());
    EXPECT_EQ(valueOf(query, "singub"), QString());
    EXPECT_EQ(valueOf(query, "guyuk"), QString());
    EXPECT_EQ(valueOf(query, "kyogu"), QStringLiteral("1교구"));
    EXPECT_EQ(valueOf(query, "church"), QStringLiteral("다른교회"));
    // The address is passed on exactly as given: its plus signs are neither decoded nor encoded a
    // second time.
    EXPECT_EQ(valueOf(query, "address"), QStringLiteral("928+S+Serrano"));
    // Flags travel as the texts 1 and 0, and an unset flag is sent as 0 instead of being left out.
    EXPECT_EQ(valueOf(query, "iskyoguleader"), QStringLiteral("1"));
    EXPECT_EQ(valueOf(query, "isguyukleader"), QStringLiteral("0"));
}

TEST(MemberSaveRules, MemberCodesThatWereNeverReadAreNotSent)
{
    MemberUpdate m = sampleMember();
    // The flag is on unless cleared, as the full key list of the test above shows.
    m.sendMemberCodes = false;
    const QStringList keys = keysOf(personInfoUpdateQuery(m, "demo_7351"));
    EXPECT_FALSE(keys.contains("per_code"));
    EXPECT_FALSE(keys.contains("per_nummng"));
    // The remaining keys close up in their old order, so name follows per_num directly.
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"per_num", "name", "name2"}));
}

TEST(MemberSaveRules, FamilyUpdateKeysInOrder)
{
    const common::ServiceQuery query =
        personFamilyUpdateQuery("demo_7351", "8", "213-555-0000", "90006", " 1 Main St, LA ", "2교구", "구역선택");
    // The family update carries only what a household shares; no name or member number is among
    // its keys.
    EXPECT_EQ(keysOf(query),
              (QStringList{"churchcode", "family_code", "home_tel", "post_num", "address", "kyogu", "guyuk"}));
    EXPECT_EQ(valueOf(query, "address"), QStringLiteral("1 Main St, LA"));
    EXPECT_EQ(valueOf(query, "guyuk"), QString());
}

TEST(MemberSaveRules, OnlyOkAnswersAreSuccess)
{
    // Neither the number after OK nor a trailing line break matters.
    EXPECT_TRUE(isAcceptedAnswer("OK 1"));
    EXPECT_TRUE(isAcceptedAnswer("OK 3\n"));
    // An empty answer and an HTML page must count as failures too, so that a broken connection or
    // a web server's error page is not taken for a successful save.
    for (const char *answer : {"ERROR DENIED", "ERROR NOT_FOUND", "", "<html>"})
        EXPECT_FALSE(isAcceptedAnswer(QString::fromUtf8(answer))) << answer;
    EXPECT_EQ(refusedWriteMessage("ERROR DENIED"),
              QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 수정 권한이 없습니다."));
    // Even without an answer from the service there must be some text to show the user.
    EXPECT_FALSE(refusedWriteMessage("").isEmpty());
}

} // namespace
} // namespace orvela::membership
