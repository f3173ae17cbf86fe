#pragma once

#include "LoginState.h"
#include "RecordFilter.h"

#include <QString>
#include <array>

// The rights of the signed-in user: which right row grants which flag, the one check every screen
// asks before a privileged action, and the refusal texts the screens show when it says no.

namespace orvela::membership
{

// A right row's CodeID and the flag of TUserInfo it grants, in the order the login reads them.
struct RightFlag {
    int number;
    bool TUserInfo::*flag;
};
extern const std::array<RightFlag, 19> kRightFlags;

// Refusals: the check shows nothing itself; the calling screen shows one of these.
inline const QString kRefusalNoRight = QStringLiteral("현재 로그인 UserID는 권한이 없습니다.");
inline const QString kRefusalNoSettingRight =
    QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다.");
inline const QString kRefusalNoInfoRight = QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 권한이 없습니다.");
inline const QString kRefusalNoUpdateRight =
    QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 수정 권한이 없습니다.");
// "[문자메시지]…", "[내보내기]…", "[출석-조회]…": the setting refusal with the function name in front.
QString settingRefusalFor(const QString &functionName);

// Whether user may perform the function named functionName on a member of district kyogu and
// area guyuk (both empty for actions that concern no single member). Unknown names are refused.
bool isRightRole(const TUserInfo &user, const QString &functionName, const QString &kyogu, const QString &guyuk);

// Whether user may see a member of district kyogu and area guyuk: exactly when the member view
// would show that member to him. Every list, print and export of members asks this, so none of
// them hands out what the member view refuses.
bool mayReadMember(const TUserInfo &user, const QString &kyogu, const QString &guyuk);
// Whether user may see every member of the church, whatever district and area; lists then need
// no filter at all.
bool readsEveryMember(const TUserInfo &user);
// The member records user may see, by each record's district ("kyogu") and area ("guyuk") fields;
// an empty filter when he may see every member. A restricted user sees nothing of a dataset that
// does not say the member's district.
RecordFilter readableMembers(const TUserInfo &user);

} // namespace orvela::membership
