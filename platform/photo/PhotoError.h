#pragma once

#include <QString>
#include <stdexcept>

namespace orvela
{

// A picture file that cannot be read or written; the message names the file.
class PhotoError : public std::runtime_error
{
public:
    explicit PhotoError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace orvela
