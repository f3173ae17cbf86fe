/*
 * Decides what a signed-in user may do. Every decision ends in isRightRole, which finds the
 * function name in a table, reads the matching flag of TUserInfo and then applies the district
 * binding stored beside it. mayReadMember asks it the read question for one member,
 * readsEveryMember asks whether the answer is yes for all, and readableMembers turns both into a
 * record filter. Unknown names and unknown bindings end in a refusal.
 */
#include "Rights.h"

#include "ClientDataset.h"

#include <QHash>
#include <memory>

namespace orvela::membership
{

// Pointers to members let code set or read a flag from its number without a branch per right. The
// array size is part of the type, so a new right also needs the count changed here and in the
// header.
const std::array<RightFlag, 19> kRightFlags = {{
    {201, &TUserInfo::bPersonC},   {202, &TUserInfo::bPersonR},   {203, &TUserInfo::bPersonU},
    {204, &TUserInfo::bPersonD},   {211, &TUserInfo::bSimbangC},  {212, &TUserInfo::bSimbangR},
    {213, &TUserInfo::bSimbangU},  {214, &TUserInfo::bSimbangD},  {221, &TUserInfo::bAttendC},
    {222, &TUserInfo::bAttendR},   {223, &TUserInfo::bAttendU},   {224, &TUserInfo::bAttendD},
    {231, &TUserInfo::bScheduleC}, {232, &TUserInfo::bScheduleR}, {233, &TUserInfo::bScheduleU},
    {234, &TUserInfo::bScheduleD}, {241, &TUserInfo::bSMS},       {242, &TUserInfo::bExport},
    {243, &TUserInfo::bSystem},
}};

namespace
{

// How far a granted flag reaches for a user in charge of a district: everywhere, his district and
// area, his district whatever the area, or nowhere. A user without a district is limited by none
// of these.
enum class Binding { None, DistrictAndArea, DistrictOnly, UnboundUsersOnly };

struct FunctionRight {
    bool TUserInfo::*flag;
    Binding binding;
};

// Adding a function means adding a row here; until then isRightRole refuses its name. Several
// names may share one flag and still differ in binding, as "교적-수정" and "일괄수정" do with bPersonU.
const QHash<QString, FunctionRight> &functionRights()
{
    static const QHash<QString, FunctionRight> table = {
        {QStringLiteral("사용자관리"), {&TUserInfo::bSystem, Binding::None}},
        {QStringLiteral("환경설정"), {&TUserInfo::bSystem, Binding::None}},
        {QStringLiteral("시스템-로그"), {&TUserInfo::bSystem, Binding::None}},
        {QStringLiteral("소속부서설정"), {&TUserInfo::bSystem, Binding::None}},
        {QStringLiteral("일괄수정"), {&TUserInfo::bPersonU, Binding::UnboundUsersOnly}},
        {QStringLiteral("교적-입력"), {&TUserInfo::bPersonC, Binding::DistrictAndArea}},
        {QStringLiteral("교적-수정"), {&TUserInfo::bPersonU, Binding::DistrictAndArea}},
        {QStringLiteral("교적-보기수정"), {&TUserInfo::bPersonR, Binding::DistrictOnly}},
        {QStringLiteral("교적-삭제"), {&TUserInfo::bPersonD, Binding::DistrictAndArea}},
        {QStringLiteral("교적-조회"), {&TUserInfo::bPersonR, Binding::DistrictAndArea}},
        {QStringLiteral("심방-입력"), {&TUserInfo::bSimbangC, Binding::DistrictAndArea}},
        {QStringLiteral("심방-수정"), {&TUserInfo::bSimbangU, Binding::DistrictAndArea}},
        {QStringLiteral("심방-삭제"), {&TUserInfo::bSimbangD, Binding::DistrictAndArea}},
        {QStringLiteral("심방-조회"), {&TUserInfo::bSimbangR, Binding::DistrictAndArea}},
        {QStringLiteral("출석-입력"), {&TUserInfo::bAttendC, Binding::None}},
        {QStringLiteral("출석-수정"), {&TUserInfo::bAttendU, Binding::None}},
        {QStringLiteral("출석-삭제"), {&TUserInfo::bAttendD, Binding::None}},
        {QStringLiteral("출석-조회"), {&TUserInfo::bAttendR, Binding::None}},
        {QStringLiteral("일정-입력"), {&TUserInfo::bScheduleC, Binding::None}},
        {QStringLiteral("일정-수정"), {&TUserInfo::bScheduleU, Binding::None}},
        {QStringLiteral("일정-삭제"), {&TUserInfo::bScheduleD, Binding::None}},
        {QStringLiteral("일정-조회"), {&TUserInfo::bScheduleR, Binding::None}},
        {QStringLiteral("문자메시지"), {&TUserInfo::bSMS, Binding::None}},
        {QStringLiteral("내보내기"), {&TUserInfo::bExport, Binding::None}},
    };
    return table;
}

} // namespace

// Only these three functions get their name in front; any other name returns the common text
// unchanged.
QString settingRefusalFor(const QString &functionName)
{
    if (functionName == u"문자메시지" || functionName == u"내보내기" || functionName == u"출석-조회")
        return QLatin1Char('[') + functionName + QLatin1Char(']') + kRefusalNoSettingRight;
    return kRefusalNoSettingRight;
}

bool isRightRole(const TUserInfo &user, const QString &functionName, const QString &kyogu, const QString &guyuk)
{
    // A member without a district still never matches a bound user's district.
    const QString memberKyogu = kyogu.isEmpty() ? QStringLiteral("NULL") : kyogu;
    const QString memberGuyuk = guyuk.isEmpty() ? QStringLiteral("NULL") : guyuk;
    // Roles above 2 are refused before the flags are looked at, so a granted flag does not help
    // them.
    if (user.iRole > 2)
        return false;
    const auto found = functionRights().constFind(functionName);
    if (found == functionRights().constEnd())
        return false;
    const bool granted = user.*(found->flag);
    switch (found->binding) {
    case Binding::None:
        return granted;
    case Binding::UnboundUsersOnly:
        // The function concerns no single member, so a user bound to a district is refused
        // whatever district is passed.
        return user.scharged.isEmpty() && granted;
    case Binding::DistrictOnly:
        // The area is left out on purpose of the binding: a user bound to area 2 of his district
        // passes for a member of area 5 there.
        return (user.scharged.isEmpty() || memberKyogu == user.scharged) && granted;
    case Binding::DistrictAndArea:
        // Without a district the user is unbound, and scharged2 is not consulted even if it is
        // filled.
        if (user.scharged.isEmpty())
            return granted;
        if (memberKyogu != user.scharged)
            return false;
        // An empty scharged2 covers the whole district. With scharged "3" and scharged2 "2", a
        // member of "3"/"2" passes, "3"/"5" fails here, and "4"/"2" has already failed on the
        // district.
        if (!user.scharged2.isEmpty() && memberGuyuk != user.scharged2)
            return false;
        return granted;
    }
    // Reached only if binding holds a value outside the cases above; the answer is then a refusal.
    return false;
}

bool mayReadMember(const TUserInfo &user, const QString &kyogu, const QString &guyuk)
{
    // The member view checks a member without a district as "NoValue", which no binding names.
    return isRightRole(user, QStringLiteral("교적-조회"), kyogu.isEmpty() ? QStringLiteral("NoValue") : kyogu, guyuk);
}

// The scharged test has to come first in meaning: for a bound user, one member's answer says
// nothing about members of other districts.
bool readsEveryMember(const TUserInfo &user)
{
    // Unbound, a user's answer is the same for every district: one member stands for all.
    return user.scharged.isEmpty() && mayReadMember(user, QString(), QString());
}

RecordFilter readableMembers(const TUserInfo &user)
{
    // The empty filter spares unrestricted users a rights check on each record.
    if (readsEveryMember(user))
        return {};
    // The district and area fields are looked up once per dataset structure, not once per record.
    struct Fields {
        const ClientDataset *dataset = nullptr;
        quint64 structure = 0;
        int kyogu = -1;
        int guyuk = -1;
    };
    // The cache sits behind a shared pointer because the lambda's own captures are read-only when
    // it is called. Copies of the filter share it without locking, so they must not run in several
    // threads at once. The user is captured by value, so a later change of rights needs a new
    // filter.
    auto fields = std::make_shared<Fields>();
    return [user, fields](const RecordView &record) {
        const ClientDataset &dataset = record.dataset();
        // Both the address and the structure version are compared, since the same dataset object
        // can change its fields and the old positions would then read the wrong columns.
        if (fields->dataset != &dataset || fields->structure != dataset.structureVersion())
            *fields = {&dataset, dataset.structureVersion(), dataset.findField(QStringLiteral("kyogu")),
                       dataset.findField(QStringLiteral("guyuk"))};
        // Without a district field nobody can tell whose member this is, so the record is
        // withheld.
        if (fields->kyogu < 0)
            return false;
        // A missing area field counts as an empty area. That hides the record from a user bound to
        // an area, but not from one bound to a whole district.
        const QString guyuk = fields->guyuk < 0 ? QString() : record.value(fields->guyuk).toString();
        return mayReadMember(user, record.value(fields->kyogu).toString(), guyuk);
    };
}

} // namespace orvela::membership
