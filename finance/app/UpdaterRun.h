#pragma once

#include <QString>

namespace orvela::finance
{

inline constexpr char kCannotStartProgram[] = "프로그램을 실행할 수 없습니다";

// The finance program's update program beside the running executable.
QString updaterPath();
// The installed update list, beside the executable; deleted to force every file to be fetched.
QString updateListPath();

// Starts a program with no arguments in its own folder and waits for it to end while the window
// keeps painting and answering (the wait sleeps in the event loop). Returns false, having waited
// for nothing, when the program cannot be started.
bool runAndWait(const QString &programPath);

} // namespace orvela::finance
