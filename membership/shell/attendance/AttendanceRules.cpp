/*
 * Sorts the service's text answer to an attendance insert into three outcomes, by its prefix and
 * number.
 */
#include "AttendanceRules.h"

namespace orvela::membership
{

AttendanceInsertOutcome attendanceInsertOutcome(const QString &answer)
{
    const QString text = answer.trimmed();
    // An empty answer fails here, as does a bare "OK".
    if (!text.startsWith(QLatin1String("OK ")))
        return AttendanceInsertOutcome::Failed;
    bool isNumber = false;
    const qlonglong row = text.mid(3).trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return AttendanceInsertOutcome::Failed;
    return row > 0 ? AttendanceInsertOutcome::Registered : AttendanceInsertOutcome::AlreadyRegistered;
}

} // namespace orvela::membership
