#pragma once

#include "InstallationSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

namespace orvela
{

// The database could not be reached or refused a statement; the text is meant for the user.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// Opens a named connection to the shared database (QMYSQL, utf8mb4, short connect timeout so a
// server that does not answer is reported quickly). Throws DatabaseError with the server's reason.
QSqlDatabase openDatabase(const DatabaseSettings &settings, const QString &connectionName);

} // namespace orvela
