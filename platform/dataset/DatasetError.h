#pragma once

#include <QString>
#include <stdexcept>

namespace orvela
{

// A dataset was asked for something it cannot do: an unknown field, a value that does not convert to
// its field's type, a change outside edit or insert state. Meant for the developer and the log.
class DatasetError : public std::runtime_error
{
public:
    explicit DatasetError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace orvela
