#pragma once

#include <QSqlDatabase>
#include <QString>

namespace orvela::service
{

// Gives a church its own database account, through the database's routine for it (the service's
// account may call that routine and make no account of its own). The password is random and kept
// nowhere: the operator gives the account a fresh one when issuing the church's installation file.
// False, with the reason in the service's log, when the routine refused; the next start of the
// database's migrations makes the account then.
bool makeChurchDatabaseAccount(QSqlDatabase db, const QString &church);

} // namespace orvela::service
