/*
 * Ties the script families together: each function listed here puts its own handlers into the
 * ScriptRegistry it is given. scriptFamilies() hands out their pointers, so the code that fills a
 * registry can loop over them without knowing any family by name. A new family needs both a
 * declaration and an entry in that list; with the declaration alone everything still compiles, but
 * its scripts are missing from the list.
 */
#pragma once

#include "ScriptRegistry.h"

#include <vector>

namespace orvela::service
{

using AddScripts = void (*)(ScriptRegistry &);

// Each family of scripts lives in a file of its own and adds its scripts here.
void addLoginScripts(ScriptRegistry &registry);
void addSignupScripts(ScriptRegistry &registry);
void addCodeListScripts(ScriptRegistry &registry);
void addAccountScripts(ScriptRegistry &registry);
void addUpdateLookupScripts(ScriptRegistry &registry);
void addMemberReadScripts(ScriptRegistry &registry);
void addMemberWriteScripts(ScriptRegistry &registry);
void addRemovedMemberScripts(ScriptRegistry &registry);
void addHistoryScripts(ScriptRegistry &registry);
void addMemoScripts(ScriptRegistry &registry);
void addVisitScripts(ScriptRegistry &registry);
void addAttendanceScripts(ScriptRegistry &registry);
void addGroupScripts(ScriptRegistry &registry);
void addStatisticsScripts(ScriptRegistry &registry);
void addZipScripts(ScriptRegistry &registry);
void addPhotoScripts(ScriptRegistry &registry);

// Must stay inline, because several source files include this header.
inline std::vector<AddScripts> scriptFamilies()
{
    return {&addLoginScripts,        &addSignupScripts,     &addCodeListScripts,    &addAccountScripts,
            &addUpdateLookupScripts, &addMemberReadScripts, &addMemberWriteScripts, &addRemovedMemberScripts,
            &addHistoryScripts,      &addMemoScripts,       &addVisitScripts,       &addAttendanceScripts,
            &addGroupScripts,        &addStatisticsScripts, &addZipScripts,         &addPhotoScripts};
}

} // namespace orvela::service
