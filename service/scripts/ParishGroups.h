#pragma once

#include "ScriptContext.h"

#include <QString>
#include <optional>

namespace orvela::service
{

// The group tree has a group per district and per area, named like them. An active member belongs
// to the groups named after his district and his area: the member writes keep those GroupMembers
// rows in step with the member's row, so the tree, the text-message form and the message sender,
// which all read a group's members from GroupMembers, list a member registered, moved or removed
// where his row puts him. Other groups are filled by hand and are left alone.

// What decides a member's district and area groups.
struct ParishStanding {
    QString kyogu;
    QString guyuk;
    bool active = false;
};

// The member's standing as stored; nullopt when the church has no such member. Inside a
// transaction the row is locked until it ends.
std::optional<ParishStanding> parishStanding(const ScriptContext &ctx, quint32 member);

// After a write took the member from `before` to `after`: he leaves the groups he no longer
// belongs to and joins those he now belongs to, where a group of that name exists. Nothing changes
// for a name that stays, so a member taken out of such a group by hand stays out until he moves.
void keepParishGroups(const ScriptContext &ctx, quint32 member, const ParishStanding &before,
                      const ParishStanding &after);

} // namespace orvela::service
