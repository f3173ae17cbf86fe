#pragma once

#include <QString>

// Starting the update program beside the client and waiting for it, the one way both the start-up
// and the login dialog's forced update do it.

namespace orvela::membership
{

inline const QString kCannotStartProgram = QStringLiteral("프로그램을 실행할 수 없습니다");

// Starts the update program (kMembershipUpdaterExe in the executable's folder, no arguments, that
// folder as working folder) and waits until it ends or the application quits. The event loop keeps
// running meanwhile, so the windows stay responsive without spinning the processor. When it cannot
// be started, "프로그램을 실행할 수 없습니다" is shown and false answered.
bool RunUpdaterAndWait();

// How long the start-up waits for an update program that is still running. The update program
// restarts the client and only then opens the readme and cleans its work folder, so the client it
// restarted finds it still running for a moment; a second client start must not give up then.
inline constexpr int kUpdaterFinishingGraceMs = 15000;

// Waits, with the event loop running, until no update program runs or graceMs has passed; true
// when none runs any more.
bool WaitForUpdaterToEnd(int graceMs);

} // namespace orvela::membership
