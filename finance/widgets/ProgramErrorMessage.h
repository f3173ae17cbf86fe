#pragma once

#include <functional>

namespace orvela::finance
{

// Runs a handler the way the program runs every handler: an error it does not catch ends it and
// its message is shown as the program's error message; the window keeps its state.
void withProgramErrorMessage(const std::function<void()> &handler);

} // namespace orvela::finance
