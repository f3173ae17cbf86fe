#pragma once

namespace orvela::membership
{

// Adds the shell's own screens (administration, attendance, birthdays, messages, transfers) to the
// screen registry under their command names. Safe to call more than once.
void registerShellScreens();

} // namespace orvela::membership
