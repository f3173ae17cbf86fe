#pragma once

#include "InstallationSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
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

// Whether a failed statement failed because the connection to the server is gone (server
// restarted or gone away, connection lost or killed), rather than because of the statement.
bool connectionLost(const QSqlError &error);

// Opens an existing connection again with its own parameters, after the server dropped it.
// Throws DatabaseError with the server's reason.
void reopenDatabase(QSqlDatabase &db);

} // namespace orvela
