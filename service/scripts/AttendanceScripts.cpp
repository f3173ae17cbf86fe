// Attendance at the services of worship: one row per member, service and day.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service
{

namespace
{

// The tags follow the column order of the SELECT below; a column added to one must be added at the
// same place in the other.
const QStringList kAttendanceTags = {QStringLiteral("RecID"), QStringLiteral("Per_num"), QStringLiteral("Per_name"),
                                     QStringLiteral("PrayName"), QStringLiteral("attendDay")};

const QString kAttendanceColumns =
    QStringLiteral("SELECT RecID, Per_num, Per_name, PrayName, attendDay FROM attendance");

// One of the four rights is enough, so a user who may only record or delete attendance can still
// see the lists and the day's counts.
std::optional<Answer> requireAttendanceReader(const ScriptContext &ctx)
{
    return requireAnyRight(ctx, {Right::AttendC, Right::AttendR, Right::AttendU, Right::AttendD});
}

// The texts of where and order go straight into the SQL, so callers pass fixed text there and put
// request values in values. The church is bound first because its mark comes before those in
// where.
Answer attendanceRows(ScriptContext &ctx, const QString &where, const QVariantList &values, const QString &order)
{
    QVariantList bound{ctx.church()};
    bound += values;
    static const RowLayout layout(kAttendanceTags);
    return streamedRowAnswer(ctx,
                             kAttendanceColumns + QStringLiteral(" WHERE churchcode = ? AND ") + where +
                                 QStringLiteral(" ORDER BY ") + order,
                             bound, layout);
}

// The day range of the list reads; prayName empty means every service.
Answer searchAttendList(ScriptContext &ctx, bool byService)
{
    if (auto refusal = requireAttendanceReader(ctx))
        return *refusal;
    const auto from = requestDate(ctx.params.value(QStringLiteral("keyword1")));
    const auto to = requestDate(ctx.params.value(QStringLiteral("keyword2")));
    if (!from || !to)
        return badValue();
    // RecID comes last to give members of the same name on one day and service a steady order.
    const QString order = QStringLiteral("attendDay, PrayName, Per_name, RecID");
    // BETWEEN takes in both end days: the same date twice reads that one day, and a first date
    // after the second matches no row.
    if (byService)
        return attendanceRows(ctx, QStringLiteral("PrayName = ? AND attendDay BETWEEN ? AND ?"),
                              {ctx.params.value(QStringLiteral("prayname")), *from, *to}, order);
    return attendanceRows(ctx, QStringLiteral("attendDay BETWEEN ? AND ?"), {*from, *to}, order);
}

// One member's history, newest day first. It asks for the reading right itself, which is narrower
// than what the lists accept.
Answer searchMemberAttendance(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::AttendR}))
        return *refusal;
    const auto member = memberNumber(ctx.params.value(QStringLiteral("personcode")));
    if (!member)
        return badValue();
    return attendanceRows(ctx, QStringLiteral("Per_num = ?"), {*member}, QStringLiteral("attendDay DESC, RecID DESC"));
}

Answer dayStatistics(ScriptContext &ctx)
{
    if (auto refusal = requireAttendanceReader(ctx))
        return *refusal;
    const auto day = requestDate(ctx.params.value(QStringLiteral("attendday")));
    if (!day)
        return badValue();
    // Counts rows per service on one day: three members recorded at one service give one row with
    // 3. A service nobody attended has no row at all, not a zero.
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT attendDay, PrayName, COUNT(*) FROM attendance WHERE churchcode = ?"
                                          " AND attendDay = ? GROUP BY attendDay, PrayName ORDER BY PrayName"),
                           {ctx.church(), *day});
    RowDocument doc({QStringLiteral("attendDay"), QStringLiteral("PrayName"), QStringLiteral("COLUMN3")},
                    {QStringLiteral("COLUMN3")});
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

// One request per checked member; a member already recorded for that service and day is left as
// it is and answered "OK 0".
Answer insertAttendance(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::AttendC}))
        return *refusal;
    const QString number = ctx.params.value(QStringLiteral("personcode"));
    const QString service = ctx.params.value(QStringLiteral("prayname")).trimmed();
    const auto day = requestDate(ctx.params.value(QStringLiteral("attendday")));
    // A date can be present and still null, so both are checked: a row needs a real day.
    if (!memberNumber(number) || service.isEmpty() || !day || day->isNull())
        return badValue();
    // A malformed number was refused above as a bad value; a well-formed one with no such member
    // ends here as not found.
    if (!memberPlace(ctx, number))
        return notFound();
    // The insert itself detects the duplicate, so no separate look-up can be overtaken by a second
    // request. Per_name is stored as the request sends it.
    const auto recId = insertUnlessDuplicate(
        ctx.db,
        QStringLiteral(
            "INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) VALUES (?, ?, ?, ?, ?)"),
        {ctx.church(), *memberNumber(number), ctx.params.value(QStringLiteral("username")), service, *day});
    return textAnswer(QStringLiteral("OK ") + (recId ? recId->toString() : QStringLiteral("0")));
}

Answer deleteAttendance(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::AttendD}))
        return *refusal;
    // selectcode is the RecID of an attendance row; memberNumber serves here only to check and
    // convert the number.
    const auto recId = memberNumber(ctx.params.value(QStringLiteral("selectcode")));
    if (!recId)
        return badValue();
    // With the church in the condition, a RecID of another church deletes nothing and is answered
    // like a row already gone.
    QSqlQuery q = runQuery(ctx.db, QStringLiteral("DELETE FROM attendance WHERE RecID = ? AND churchcode = ?"),
                           {*recId, ctx.church()});
    if (q.numRowsAffected() == 0)
        return notFound();
    return textAnswer(QStringLiteral("OK %1").arg(q.numRowsAffected()));
}

} // namespace

void addAttendanceScripts(ScriptRegistry &registry)
{
    // Both list scripts share one function; the flag fixed here, not the request, decides whether
    // prayname filters the rows.
    registry.add({QStringLiteral("SearchAttendList.php"), Access::Session,
                  [](ScriptContext &ctx) { return searchAttendList(ctx, true); }});
    registry.add({QStringLiteral("SearchAttendListAll.php"), Access::Session,
                  [](ScriptContext &ctx) { return searchAttendList(ctx, false); }});
    registry.add({QStringLiteral("SearchAttendance.php"), Access::Session, &searchMemberAttendance});
    registry.add({QStringLiteral("statisticsAttend3.php"), Access::Session, &dayStatistics});
    registry.add({QStringLiteral("AttendanceInsert.php"), Access::Session, &insertAttendance});
    registry.add({QStringLiteral("AttendanceDelete.php"), Access::Session, &deleteAttendance});
}

} // namespace orvela::service
