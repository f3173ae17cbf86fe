/*
 * Checks how a user's level, right flags and district or area binding decide what he may do, and
 * that the different ways of asking agree. Tables of users and expected answers run through
 * isRightRole first, then each right number is tied to its flag. The member tests put the same
 * readers through a dataset filter, a per-member check and isRightRole, and expect one result from
 * all of them. The last test fixes the wording of refusals.
 */
#include "Rights.h"

#include "ClientDataset.h"

#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// Users of the cases: every flag set unless a case takes one away.
TUserInfo userWith(int level, const QString &district = {}, const QString &area = {})
{
    TUserInfo user;
    user.iRole = level;
    // Walks kRightFlags instead of naming the flags, so a right added to that table is granted
    // here without a change.
    for (const RightFlag &right : kRightFlags)
        user.*right.flag = true;
    user.scharged = district;
    user.scharged2 = area;
    return user;
}

struct RightCase {
    const char *why;
    TUserInfo user;
    QString function;
    QString kyogu;
    QString guyuk;
    bool expected;
};

// Takes the user by value, so the shared admin and district users stay intact from one row to the
// next.
TUserInfo without(TUserInfo user, bool TUserInfo::*flag)
{
    user.*flag = false;
    return user;
}

TEST(IsRightRole, AnswersEveryFunctionNameByFlagLevelAndBinding)
{
    // Three bindings at work: admin has no district, district1 is tied to a district, and area1 to
    // a district and an area within it.
    const TUserInfo admin = userWith(1);
    const TUserInfo district1 = userWith(2, QStringLiteral("1교구"));
    const TUserInfo area1 = userWith(2, QStringLiteral("1교구"), QStringLiteral("1구역"));
    const QString d1 = QStringLiteral("1교구"), d2 = QStringLiteral("2교구");
    const QString a1 = QStringLiteral("1구역"), a2 = QStringLiteral("2구역");

    // Most rows change one thing from a user who would be allowed. For area1, asking with d1 and
    // a2 is refused for 교적-수정 because the area differs, but allowed for 교적-보기수정, which compares
    // the district only. An area without a district binds nothing, and attendance, schedule and
    // export rows show functions that ignore the district altogether.
    const std::vector<RightCase> cases = {
        {"level 3 is refused even the system functions", userWith(3), "사용자관리", {}, {}, false},
        {"level 3 is refused member reads", userWith(3), "교적-조회", d1, a1, false},
        {"unknown function name", admin, "교적-열람", {}, {}, false},
        {"system functions follow bSystem", admin, "환경설정", {}, {}, true},
        {"system functions without bSystem", without(admin, &TUserInfo::bSystem), "시스템-로그", {}, {}, false},
        {"department settings follow bSystem", without(admin, &TUserInfo::bSystem), "소속부서설정", {}, {}, false},
        {"user management follows bSystem", admin, "사용자관리", {}, {}, true},
        {"batch changes for an unbound user", admin, "일괄수정", {}, {}, true},
        {"batch changes refused to a district-bound user", district1, "일괄수정", d1, {}, false},
        {"batch changes need bPersonU", without(admin, &TUserInfo::bPersonU), "일괄수정", {}, {}, false},
        {"unbound user reads any district", admin, "교적-조회", d2, a2, true},
        {"district user reads his district", district1, "교적-조회", d1, a2, true},
        {"district user reads no other district", district1, "교적-조회", d2, a1, false},
        {"district user without a member's district", district1, "교적-조회", {}, {}, false},
        {"district user: the view flag decides", without(district1, &TUserInfo::bPersonR), "교적-조회", d1, a1, false},
        {"area user: right district, other area", area1, "교적-수정", d1, a2, false},
        {"area user: right district and area", area1, "교적-수정", d1, a1, true},
        {"area user: district-only binding ignores the area", area1, "교적-보기수정", d1, a2, true},
        {"district-only binding still checks the district", area1, "교적-보기수정", d2, a1, false},
        {"an area binding alone has no effect", userWith(2, {}, a1), "교적-삭제", d2, a2, true},
        {"member entry follows bPersonC", without(admin, &TUserInfo::bPersonC), "교적-입력", d1, a1, false},
        {"member deletion follows bPersonD", without(admin, &TUserInfo::bPersonD), "교적-삭제", d1, a1, false},
        {"visit deletion needs bSimbangD, not bSimbangU", without(admin, &TUserInfo::bSimbangD), "심방-삭제", d1, a1,
         false},
        {"visit change with bSimbangU", without(admin, &TUserInfo::bSimbangD), "심방-수정", d1, a1, true},
        {"visit entry bound by district", district1, "심방-입력", d2, {}, false},
        {"visit read follows bSimbangR", without(admin, &TUserInfo::bSimbangR), "심방-조회", d1, a1, false},
        {"attendance is not bound by district", district1, "출석-입력", d2, {}, true},
        {"attendance read follows bAttendR", without(admin, &TUserInfo::bAttendR), "출석-조회", {}, {}, false},
        {"attendance change follows bAttendU", without(admin, &TUserInfo::bAttendU), "출석-수정", {}, {}, false},
        {"attendance deletion follows bAttendD", without(admin, &TUserInfo::bAttendD), "출석-삭제", {}, {}, false},
        {"schedule entry follows bScheduleC", without(admin, &TUserInfo::bScheduleC), "일정-입력", {}, {}, false},
        {"schedule read follows bScheduleR", without(admin, &TUserInfo::bScheduleR), "일정-조회", {}, {}, false},
        {"schedule change follows bScheduleU", without(admin, &TUserInfo::bScheduleU), "일정-수정", {}, {}, false},
        {"schedule deletion follows bScheduleD", without(admin, &TUserInfo::bScheduleD), "일정-삭제", {}, {}, false},
        {"schedule for a bound user", district1, "일정-삭제", d2, {}, true},
        {"messages follow bSMS", without(admin, &TUserInfo::bSMS), "문자메시지", {}, {}, false},
        {"export follows bExport", without(admin, &TUserInfo::bExport), "내보내기", {}, {}, false},
        {"export for a bound user with the flag", district1, "내보내기", {}, {}, true},
    };
    for (const RightCase &c : cases)
        EXPECT_EQ(isRightRole(c.user, c.function, c.kyogu, c.guyuk), c.expected) << c.why;
}

// Crosses each right with every sample, so a flag that grants too much fails as surely as one that
// grants too little. With only right 212 set, 심방-조회 must be true and the other samples false.
TEST(IsRightRole, RightNumbersMapToTheirFlags)
{
    // One right row granted at a time must grant exactly the function that flag stands for.
    const std::vector<std::pair<int, const char *>> samples = {
        {201, "교적-입력"}, {202, "교적-조회"},  {203, "교적-수정"}, {204, "교적-삭제"}, {211, "심방-입력"},
        {212, "심방-조회"}, {213, "심방-수정"},  {214, "심방-삭제"}, {221, "출석-입력"}, {222, "출석-조회"},
        {223, "출석-수정"}, {224, "출석-삭제"},  {231, "일정-입력"}, {232, "일정-조회"}, {233, "일정-수정"},
        {234, "일정-삭제"}, {241, "문자메시지"}, {242, "내보내기"},  {243, "환경설정"},
    };
    for (const RightFlag &right : kRightFlags) {
        // Starts from an empty user, not userWith, since a second flag left set would blur which
        // one granted the function. Level 1 without a binding keeps the district from deciding.
        TUserInfo user;
        user.iRole = 1;
        user.*right.flag = true;
        for (const auto &[number, function] : samples)
            EXPECT_EQ(isRightRole(user, QString::fromUtf8(function), {}, {}), number == right.number)
                << "right " << right.number << " asked for " << function;
    }
}

// Members of the cases: district and area as a member record holds them.
struct Member {
    const char *kyogu;
    const char *guyuk;
};
// The order is fixed: the sees lists are matched to it by position. The last two entries are the
// edge cases, a member with no district and one with a district but no area.
const Member kMembers[] = {{"1교구", "1구역"}, {"1교구", "2구역"}, {"2교구", "1구역"}, {"", ""}, {"1교구", ""}};

struct ReaderCase {
    const char *why;
    TUserInfo user;
    // Which of kMembers the user may see, in order.
    std::vector<bool> sees;
};

// The last member, 1교구 without an area, separates the two bindings: the district-bound reader sees
// him, the area-bound one does not, because an empty area does not match 1구역.
std::vector<ReaderCase> readerCases()
{
    return {
        {"unbound reader sees every member, with or without a district", userWith(1), {true, true, true, true, true}},
        {"district-bound reader sees his district only",
         userWith(2, QStringLiteral("1교구")),
         {true, true, false, false, true}},
        {"district- and area-bound reader sees his area only",
         userWith(2, QStringLiteral("1교구"), QStringLiteral("1구역")),
         {true, false, false, false, false}},
        {"without the read right nobody is seen",
         without(userWith(1), &TUserInfo::bPersonR),
         {false, false, false, false, false}},
        {"level 3 sees nobody whatever his rows grant", userWith(3), {false, false, false, false, false}},
        {"a read right alone is enough",
         [] {
             // Built by hand because userWith would set the other flags too. Level 2 with no
             // district counts as unbound, so this reader sees everyone.
             TUserInfo user;
             user.iRole = 2;
             user.bPersonR = true;
             return user;
         }(),
         {true, true, true, true, true}},
    };
}

// Guards against a list showing a member whom the member view would refuse, or hiding one it would
// show. A change to the rule must reach the filter, mayReadMember and isRightRole together.
TEST(MemberReadRule, ListsSeeExactlyTheMembersTheMemberViewShows)
{
    for (const ReaderCase &c : readerCases()) {
        ClientDataset members;
        // The order of the fields gives the positions 0, 1 and 2 used below.
        members.setFields({textField(QStringLiteral("KYOGU"), 25), textField(QStringLiteral("GUYUK"), 25),
                           textField(QStringLiteral("NAME"), 25)});
        for (int i = 0; i < int(std::size(kMembers)); ++i) {
            members.append();
            members.setValue(0, QString::fromUtf8(kMembers[i].kyogu));
            members.setValue(1, QString::fromUtf8(kMembers[i].guyuk));
            // NAME carries the member's index, which lets the walk over the filtered rows tell
            // which members are left.
            members.setValue(2, QString::number(i));
            members.post();
        }
        members.setFilter(readableMembers(c.user));
        // Starts all false, so a member whose row is filtered out stays unseen without further
        // work.
        std::vector<bool> listed(std::size(kMembers), false);
        for (members.first(); !members.eof(); members.next())
            listed[members.text(2).toInt()] = true;
        EXPECT_EQ(listed, c.sees) << c.why;
        for (int i = 0; i < int(std::size(kMembers)); ++i) {
            // Kept raw for mayReadMember, while isRightRole gets NoValue in place of an empty
            // district. Both must agree: an unbound reader sees that member, and one bound to 1교구
            // does not.
            const QString kyogu = QString::fromUtf8(kMembers[i].kyogu);
            // The member view's own check of the member: the same answer.
            const bool view =
                isRightRole(c.user, QStringLiteral("교적-조회"), kyogu.isEmpty() ? QStringLiteral("NoValue") : kyogu,
                            QString::fromUtf8(kMembers[i].guyuk));
            EXPECT_EQ(mayReadMember(c.user, kyogu, QString::fromUtf8(kMembers[i].guyuk)), view) << c.why << " " << i;
            EXPECT_EQ(view, c.sees[i]) << c.why << " " << i;
        }
        // True exactly when sees holds no false, so readsEveryMember may not claim full access for
        // a reader who misses even one member.
        EXPECT_EQ(readsEveryMember(c.user), std::find(c.sees.begin(), c.sees.end(), false) == c.sees.end()) << c.why;
    }
}

// Rows without a KYOGU field cannot prove their district, so a bound reader gets none of them,
// while an unbound reader still gets the row.
TEST(MemberReadRule, ARestrictedReaderSeesNothingOfRowsThatDoNotSayTheDistrict)
{
    ClientDataset rows;
    rows.setFields({textField(QStringLiteral("NAME"), 25)});
    rows.append();
    rows.setValue(0, QStringLiteral("김선영"));
    rows.post();
    rows.setFilter(readableMembers(userWith(2, QStringLiteral("1교구"))));
    EXPECT_EQ(rows.recordCount(), 0);
    // Replaces the earlier filter on the same row, so the count goes from 0 to 1 through the
    // reader alone.
    rows.setFilter(readableMembers(userWith(1)));
    EXPECT_EQ(rows.recordCount(), 1);
}

// Messages, export and attendance reads put the function name in brackets before the common text;
// 환경설정 gets the plain constant.
TEST(RefusalTexts, NameTheFunctionForMessagesExportAndAttendanceReads)
{
    EXPECT_EQ(settingRefusalFor(QStringLiteral("내보내기")),
              QStringLiteral("[내보내기]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
    EXPECT_EQ(settingRefusalFor(QStringLiteral("문자메시지")),
              QStringLiteral("[문자메시지]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
    EXPECT_EQ(settingRefusalFor(QStringLiteral("출석-조회")),
              QStringLiteral("[출석-조회]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
    EXPECT_EQ(settingRefusalFor(QStringLiteral("환경설정")), kRefusalNoSettingRight);
}

} // namespace
} // namespace orvela::membership
