#pragma once

#include <QApplication>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>

// The membership client's last word on errors no screen handled: a value that does not fit an edit
// mask and a failed database command are explained to the user, everything else is dropped.

namespace orvela::membership
{

// A typed value does not fit the edit mask of its box (a date box, mostly).
class EDBEditError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A database command failed; errorCode E_FAIL means the connection dropped and was made again.
class EOleException : public std::runtime_error
{
public:
    static constexpr std::uint32_t E_FAIL_CODE = 0x80004005u;
    EOleException(const QString &message, std::uint32_t errorCode)
        : std::runtime_error(message.toStdString()), m_errorCode(errorCode)
    {
    }
    std::uint32_t errorCode() const { return m_errorCode; }

private:
    std::uint32_t m_errorCode;
};

// What the handler shows for an error: the text of its error box, or empty for none.
// A DatabaseError of the data layer counts as a failed database command.
QString appExceptionText(const std::exception &error);

// The application of the membership client: an exception that leaves an event handler goes to the
// installed handler instead of ending the program.
class ShellApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;

    static void setExceptionHandler(std::function<void(const std::exception &)> handler);
};

} // namespace orvela::membership
