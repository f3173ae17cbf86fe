#pragma once

#include "InstallationSettings.h"

#include <QSqlDatabase>

namespace orvela::service
{

// The calling worker thread's own database connection, opened on first use and reconnecting when
// the server dropped it. Throws DatabaseError when the database cannot be reached.
QSqlDatabase workerDatabase(const DatabaseSettings &settings);

} // namespace orvela::service
