#pragma once

#include <QString>
#include <stdexcept>

namespace orvela
{

// A spreadsheet file that cannot be read or written. The message is meant for the user: Korean
// first, the English reason in brackets, then the file.
class WorkbookError : public std::runtime_error
{
public:
    explicit WorkbookError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace orvela
