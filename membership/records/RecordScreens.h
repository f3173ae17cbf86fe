#pragma once

namespace orvela::membership
{

// Adds the member-record screens to the shell's screen registry and hands the main window its
// member view. The program calls it once before the main window opens; tests call it in their set-up.
void registerRecordScreens();

} // namespace orvela::membership
