/*
 * Runs a handler and shows a std::exception thrown from it as an error dialog; other exception
 * types pass through to the caller.
 */
#include "ProgramErrorMessage.h"

#include "Dialogs.h"

#include <exception>

namespace orvela::finance
{

void withProgramErrorMessage(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

} // namespace orvela::finance
