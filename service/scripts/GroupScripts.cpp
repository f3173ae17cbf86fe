// Members of the church's own groups. The group form saves a group by clearing its member rows and
// adding the listed members one request at a time.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service
{

namespace
{

// A member listed twice in the form is stored once; the second request answers "OK 0".
Answer insertGroupMember(ScriptContext &ctx)
{
    if (auto refusal = requireMembershipWriter(ctx))
        return *refusal;
    const QString number = ctx.params.value(QStringLiteral("per_num"));
    const QString group = ctx.params.value(QStringLiteral("groupname"));
    if (!memberNumber(number) || group.isEmpty())
        return badValue();
    if (!memberPlace(ctx, number))
        return notFound();
    const auto recId = insertUnlessDuplicate(
        ctx.db, QStringLiteral("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES (?, ?, ?)"),
        {ctx.church(), group, *memberNumber(number)});
    return textAnswer(recId ? QStringLiteral("OK 1") : QStringLiteral("OK 0"));
}

Answer deleteGroupMembers(ScriptContext &ctx)
{
    if (auto refusal = requireMembershipWriter(ctx))
        return *refusal;
    const QString group = ctx.params.value(QStringLiteral("groupname"));
    if (group.isEmpty())
        return badValue();
    QSqlQuery q = runQuery(ctx.db, QStringLiteral("DELETE FROM GroupMembers WHERE churchcode = ? AND groupname = ?"),
                           {ctx.church(), group});
    return textAnswer(QStringLiteral("OK %1").arg(q.numRowsAffected()));
}

} // namespace

void addGroupScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("GroupMemberInsert.php"), Access::Session, &insertGroupMember});
    registry.add({QStringLiteral("GroupMemberDelete.php"), Access::Session, &deleteGroupMembers});
}

} // namespace orvela::service
