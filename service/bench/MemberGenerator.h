#pragma once

#include <QSqlDatabase>
#include <QString>

namespace orvela::service::bench
{

// Adds `count` members to a church the way a large congregation looks: Korean surnames at their
// real frequencies and given names as thinly spread as real ones, households of one to six people who share a family
// code, address, home telephone, district and area, districts and areas as churches name them,
// and addresses in the URL form the clients store. Member numbers start at firstNumber; the same
// seed gives the same church. False (with the reason on stderr) when a statement fails.
bool addMembers(QSqlDatabase db, const QString &church, int count, int firstNumber, unsigned seed = 7351);

} // namespace orvela::service::bench
