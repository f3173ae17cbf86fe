// Members of the church's own groups. The group form saves a group's member list as a whole in one
// request (GroupMemberReplace.php); the clear-and-add-one-by-one pair stays for older clients.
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

// The member numbers of a replace request: digits separated by commas; an empty list empties the group.
std::optional<QList<quint32>> memberNumbers(const QString &text)
{
    QList<quint32> numbers;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto number = memberNumber(part.trimmed());
        if (!number)
            return std::nullopt;
        if (!numbers.contains(*number))
            numbers.append(*number);
    }
    return numbers;
}

// A group's members replaced in one transaction: a save that fails halfway (a member of another
// church, a dropped connection) leaves the group as it was instead of half emptied. The form lists
// the group's active members only, so only their rows are replaced: a removed member keeps his
// membership for the day he is registered again.
Answer replaceGroupMembers(ScriptContext &ctx)
{
    if (auto refusal = requireMembershipWriter(ctx))
        return *refusal;
    const QString group = ctx.params.value(QStringLiteral("groupname"));
    const auto numbers = memberNumbers(ctx.params.value(QStringLiteral("per_nums")));
    if (group.isEmpty() || !numbers)
        return badValue();
    for (quint32 number : *numbers)
        if (!memberPlace(ctx, QString::number(number)))
            return notFound();
    SqlTransaction transaction(ctx.db);
    runQuery(ctx.db,
             QStringLiteral("DELETE g FROM GroupMembers g WHERE g.churchcode = ? AND g.groupname = ?"
                            " AND NOT EXISTS (SELECT 1 FROM Person p WHERE p.churchcode = g.churchcode"
                            " AND p.PER_NUM = g.per_num AND p.STATE <> '교인')"),
             {ctx.church(), group});
    // A removed member listed again keeps the row he still has.
    for (quint32 number : *numbers)
        runQuery(ctx.db,
                 QStringLiteral("INSERT IGNORE INTO GroupMembers (churchcode, groupname, per_num) VALUES (?, ?, ?)"),
                 {ctx.church(), group, number});
    transaction.commit();
    return textAnswer(QStringLiteral("OK %1").arg(numbers->size()));
}

} // namespace

void addGroupScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("GroupMemberInsert.php"), Access::Session, &insertGroupMember});
    registry.add({QStringLiteral("GroupMemberDelete.php"), Access::Session, &deleteGroupMembers});
    registry.add({QStringLiteral("GroupMemberReplace.php"), Access::Session, &replaceGroupMembers});
}

} // namespace orvela::service
