// The sign-up form's own checks and the settings' small-group captions, headless.
#include "SignupRules.h"
#include "SettingsLabels.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// A form that breaks no rule. The tests copy it and spoil one part, so a refusal can come only
// from that part. The values go in by position, and two swapped strings would still compile.
SignupInput completeInput()
{
    return {QStringLiteral("grace2024"),    QStringLiteral("secret1"),
            QStringLiteral("secret1"),      QStringLiteral("4821"),
            QStringLiteral("김담당"),       QStringLiteral("1"),
            QStringLiteral("2135550199"),   QStringLiteral("office@grace.example"),
            QStringLiteral("은혜한인교회"), QStringLiteral("이목사")};
}

// Each case names the message and the box the refusal must carry, so changing a text or the order
// of the checks in signupInputRefusal shows up here.
TEST(SignupRules, TheFirstBrokenRuleIsNamedWithItsBox)
{
    struct Case {
        const char *what;
        std::function<void(SignupInput &)> change;
        QString message;
        QString box;
    };
    // The inputs are picked to reach one rule and no earlier one. The Korean ID has six
    // characters, so length cannot refuse it; the short password is set in both boxes, so they
    // still agree. The code in Arabic-Indic digits has four characters that Unicode counts as
    // digits, so a check by QChar::isDigit would let it pass. Blanks alone count as empty for the
    // contact name and the pastor.
    const std::vector<Case> cases = {
        {"no contact name", [](SignupInput &i) { i.contactName = QStringLiteral("  "); },
         QStringLiteral("담당자 이름을 입력해 주세요."), QStringLiteral("EditR1")},
        {"empty contact number", [](SignupInput &i) { i.contactNumber.clear(); },
         QStringLiteral("담당자 연락처를 입력해 주세요."), QStringLiteral("EditR21")},
        {"no e-mail", [](SignupInput &i) { i.email.clear(); }, QStringLiteral("담당자 Email을 입력해 주세요."),
         QStringLiteral("EditR3")},
        {"e-mail without a dot", [](SignupInput &i) { i.email = QStringLiteral("office@grace"); },
         QStringLiteral("E-mail 주소가 올바르지 않습니다."), QStringLiteral("EditR3")},
        {"three-character ID", [](SignupInput &i) { i.adminId = QStringLiteral("abc"); },
         QStringLiteral("교적아이디는 4자 이상이어야 합니다."), QStringLiteral("EditR4")},
        {"ID with an underscore", [](SignupInput &i) { i.adminId = QStringLiteral("grace_1"); }, kSignupIdLettersDigits,
         QStringLiteral("EditR4")},
        {"ID with a path", [](SignupInput &i) { i.adminId = QStringLiteral("../grace"); }, kSignupIdLettersDigits,
         QStringLiteral("EditR4")},
        {"Korean ID", [](SignupInput &i) { i.adminId = QStringLiteral("은혜교회01"); }, kSignupIdLettersDigits,
         QStringLiteral("EditR4")},
        {"short password", [](SignupInput &i) { i.password = i.confirmation = QStringLiteral("abc"); },
         QStringLiteral("교적비밀번호는 4자리 이상이어야 합니다."), QStringLiteral("EditR5")},
        {"confirmation differs", [](SignupInput &i) { i.confirmation = QStringLiteral("secret2"); },
         QStringLiteral("교적비밀번호가 일치하지 않습니다."), QStringLiteral("Edit1")},
        {"code with a letter", [](SignupInput &i) { i.cryptCode = QStringLiteral("48a1"); },
         QStringLiteral("암호화코드를 숫자4자리로 입력하세요"), QStringLiteral("EditR8")},
        {"code of three digits", [](SignupInput &i) { i.cryptCode = QStringLiteral("482"); },
         QStringLiteral("암호화코드를 숫자4자리로 입력하세요"), QStringLiteral("EditR8")},
        {"code of other digits", [](SignupInput &i) { i.cryptCode = QStringLiteral("٤٨٢١"); },
         QStringLiteral("암호화코드를 숫자4자리로 입력하세요"), QStringLiteral("EditR8")},
        {"no church name", [](SignupInput &i) { i.churchName.clear(); }, QStringLiteral("신청교회명을 입력하세요"),
         QStringLiteral("EditR9")},
        {"no pastor", [](SignupInput &i) { i.pastor = QStringLiteral(" "); },
         QStringLiteral("담임목사님 성명을 입력하세요."), QStringLiteral("EditR10")},
        // Several faults: the contact comes first.
        {"everything empty", [](SignupInput &i) { i = SignupInput{}; }, QStringLiteral("담당자 이름을 입력해 주세요."),
         QStringLiteral("EditR1")},
    };
    // Without this baseline a rule that refused the complete form would blur what the cases below
    // prove.
    EXPECT_EQ(signupInputRefusal(completeInput()), std::nullopt);
    for (const Case &c : cases) {
        // A fresh copy for each case keeps one case's fault out of the next.
        SignupInput input = completeInput();
        c.change(input);
        const auto refusal = signupInputRefusal(input);
        // Has to be an ASSERT: the next lines dereference the refusal, which is undefined for an
        // empty optional.
        ASSERT_TRUE(refusal.has_value()) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
        EXPECT_EQ(refusal->box, c.box) << c.what;
    }
}

TEST(SignupRules, ContactPhoneAndChurchCode)
{
    EXPECT_EQ(signupContactPhone(QStringLiteral("+1"), QStringLiteral("2135550199")), QStringLiteral("1-2135550199"));
    // The leading plus is dropped from the number as well as from the country code, while the
    // hyphen inside the number stays.
    EXPECT_EQ(signupContactPhone(QStringLiteral("82"), QStringLiteral("+10-1234")), QStringLiteral("82-10-1234"));
    // The ID rule refuses underscores, so the only one in the church code is the joint between ID
    // and code.
    EXPECT_EQ(signupChurchCode(QStringLiteral("grace2024"), QStringLiteral("4821")), QStringLiteral("grace2024_4821"));
}

TEST(SettingsLabels, SmallGroupCaptionsFollowTheChurchesWord)
{
    // This word is the irregular one: its leader is 속장, not the whole word with 장 added.
    const SmallGroupLabels sokhoe = smallGroupLabels(QStringLiteral("속회"));
    EXPECT_EQ(sokhoe.leaderLabel, QStringLiteral("속장"));
    EXPECT_EQ(sokhoe.leaderBox, QStringLiteral("속장입력"));
    EXPECT_EQ(sokhoe.tab, QStringLiteral("속회설정"));
    EXPECT_EQ(sokhoe.gridTitle, QStringLiteral("속회목록"));
    EXPECT_EQ(sokhoe.nameLabel, QStringLiteral("속회명칭"));
    const SmallGroupLabels guyuk = smallGroupLabels(QStringLiteral("구역"));
    // Here the leader is simply the word plus 장, the regular way.
    EXPECT_EQ(guyuk.leaderLabel, QStringLiteral("구역장"));
    EXPECT_EQ(guyuk.leaderBox, QStringLiteral("구역장입력"));
    EXPECT_EQ(guyuk.tab, QStringLiteral("구역설정"));
    EXPECT_EQ(guyuk.listLabel, QStringLiteral("구역목록입력"));
}

} // namespace
} // namespace orvela::membership
