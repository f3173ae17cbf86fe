#pragma once

#include "DatabaseErrors.h"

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
