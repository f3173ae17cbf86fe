/*
 * Reads what decides a member's parish groups and carries a change of it over to GroupMembers. A
 * write calls parishStanding, updates the Person row, calls parishStanding again and hands both
 * results to keepParishGroups. All of it belongs in one transaction, since the row lock of the
 * first read otherwise ends before the groups are adjusted.
 */
#include "ParishGroups.h"

#include "ScriptHelpers.h"

#include <QStringList>

namespace orvela::service
{

namespace
{

const QString kActiveState = QStringLiteral("교인");

// An inactive member yields no names, so removal takes him out of both groups and re-registration
// puts him back. Blank names are dropped, and a district and area of the same name count once.
QStringList groupNames(const ParishStanding &standing)
{
    QStringList names;
    if (!standing.active)
        return names;
    for (const QString &name : {standing.kyogu, standing.guyuk})
        if (!name.trimmed().isEmpty() && !names.contains(name))
            names << name;
    return names;
}

} // namespace

std::optional<ParishStanding> parishStanding(const ScriptContext &ctx, quint32 member)
{
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT KYOGU, GUYUK, STATE FROM Person WHERE churchcode = ? AND PER_NUM = ?"
                                          " FOR UPDATE"),
                           {ctx.church(), member});
    if (!q.next())
        return std::nullopt;
    return ParishStanding{q.value(0).toString(), q.value(1).toString(), q.value(2).toString() == kActiveState};
}

// Only the difference is written: from A/A1 to A/A2 deletes the A1 row, inserts A2 and never
// touches A.
void keepParishGroups(const ScriptContext &ctx, quint32 member, const ParishStanding &before,
                      const ParishStanding &after)
{
    const QStringList was = groupNames(before);
    const QStringList now = groupNames(after);
    for (const QString &name : was) {
        if (!now.contains(name))
            runQuery(ctx.db,
                     QStringLiteral("DELETE FROM GroupMembers WHERE churchcode = ? AND groupname = ? AND per_num = ?"),
                     {ctx.church(), name, member});
    }
    for (const QString &name : now) {
        if (was.contains(name))
            continue;
        // Only into a group of the tree: a district without a group of its name has no rows.
        runQuery(ctx.db,
                 QStringLiteral("INSERT IGNORE INTO GroupMembers (churchcode, groupname, per_num)"
                                " SELECT churchcode, CodeFValue, ? FROM CodeList"
                                " WHERE churchcode = ? AND CodeID = -1 AND CodeFValue = ? LIMIT 1"),
                 {member, ctx.church(), name});
    }
}

} // namespace orvela::service
