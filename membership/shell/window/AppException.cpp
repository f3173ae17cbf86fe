/*
 * Catches exceptions leaving Qt event handlers and passes them to one installed handler, while
 * appExceptionText separately maps an error to the user's message. Exceptions not derived from
 * std::exception are swallowed without reaching the handler.
 */
#include "AppException.h"

#include "Database.h"

namespace orvela::membership
{

namespace
{
// A local static is built on first use, so a handler can be installed before the application
// object exists.
std::function<void(const std::exception &)> &exceptionHandler()
{
    static std::function<void(const std::exception &)> handler;
    return handler;
}

const QString kBadCommand = QStringLiteral("DATABASE 명령어가 잘못되었습니다.\n다른 기능을 사용하십시요.");
} // namespace

QString appExceptionText(const std::exception &error)
{
    if (dynamic_cast<const EDBEditError *>(&error))
        return QStringLiteral("날짜를 정확하게 입력하십시요,\n입력하지 않을 때는 ESC를 누르십시요.");
    if (const auto *ole = dynamic_cast<const EOleException *>(&error)) {
        if (ole->errorCode() == EOleException::E_FAIL_CODE)
            return QStringLiteral("DATABASE와 통신이 끊어져서 재연결하였습니다.");
        return kBadCommand;
    }
    if (dynamic_cast<const orvela::DatabaseError *>(&error))
        return kBadCommand;
    return {};
}

bool ShellApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // The handler must not throw: the catch-all below does not cover this clause.
        if (exceptionHandler())
            exceptionHandler()(error);
    } catch (...) {
    }
    return false;
}

void ShellApplication::setExceptionHandler(std::function<void(const std::exception &)> handler)
{
    exceptionHandler() = std::move(handler);
}

} // namespace orvela::membership
