// Pastoral visits: one row per visit to a family, kept under the family code with the district
// and area the visit counts for.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service
{

namespace
{

// A family's visits follow the binding of the family's own district: the household head's, or
// any member's when the head is gone. A family with no member left has no district to guard.
std::optional<Answer> requireFamilyReach(const ScriptContext &ctx, const QString &familyCode)
{
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT KYOGU, GUYUK FROM Person WHERE churchcode = ? AND FAMILY_CODE = ?"
                                          " ORDER BY (relation = '세대주') DESC, PER_NUM LIMIT 1"),
                           {ctx.church(), familyCode});
    if (familyCode.isEmpty() || !q.next())
        return std::nullopt;
    return requireReach(ctx, q.value(0).toString(), q.value(1).toString());
}

Answer searchVisits(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::SimbangR}))
        return *refusal;
    if (auto refusal = requireFamilyReach(ctx, ctx.params.value(QStringLiteral("familycode"))))
        return *refusal;
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT sb_date, sb_pastor, sb_name, sb_subject, sb_gyogu, sb_guyuk, sb_memo, id"
                                " FROM simbang WHERE churchcode = ? AND sb_code = ? ORDER BY sb_date DESC, id DESC"),
                 {ctx.church(), ctx.params.value(QStringLiteral("familycode"))});
    RowDocument doc({QStringLiteral("sb_date"), QStringLiteral("sb_pastor"), QStringLiteral("sb_name"),
                     QStringLiteral("sb_subject"), QStringLiteral("sb_gyogu"), QStringLiteral("sb_guyuk"),
                     QStringLiteral("sb_memo"), QStringLiteral("id")});
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

// What the visit card asks for before it adds a visit: the family, the person visited, the area,
// a subject and a content, and a minister other than the list's prompt. A visit without them
// cannot be found again or says nothing.
bool hasVisitDetails(const Params &params)
{
    for (const char *key : {"sbcode", "sbname", "sbguyuk", "sbsubject", "sbmemo", "sbpastor"})
        if (params.value(QLatin1String(key)).trimmed().isEmpty())
            return false;
    return params.value(QStringLiteral("sbpastor")).trimmed() != QStringLiteral("심방목사선택");
}

Answer insertVisit(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::SimbangC}))
        return *refusal;
    const QString kyogu = ctx.params.value(QStringLiteral("sbgyogu"));
    const QString guyuk = ctx.params.value(QStringLiteral("sbguyuk"));
    if (auto refusal = requireReach(ctx, kyogu, guyuk))
        return *refusal;
    const auto day = requestDate(ctx.params.value(QStringLiteral("sbdate")));
    if (!day || day->isNull() || !hasVisitDetails(ctx.params))
        return badValue();
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("INSERT INTO simbang (churchcode, sb_date, sb_pastor, sb_code, sb_name, sb_gyogu,"
                                " sb_guyuk, sb_subject, sb_memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {ctx.church(), *day, ctx.params.value(QStringLiteral("sbpastor")),
                  ctx.params.value(QStringLiteral("sbcode")), ctx.params.value(QStringLiteral("sbname")), kyogu, guyuk,
                  ctx.params.value(QStringLiteral("sbsubject")), ctx.params.value(QStringLiteral("sbmemo"))});
    return textAnswer(QStringLiteral("OK ") + q.lastInsertId().toString());
}

// The visit a request names by its key, checked against the right and the district and area the
// visit is stored under.
std::optional<Answer> checkStoredVisit(const ScriptContext &ctx, Right right, std::optional<quint32> *id)
{
    if (auto refusal = requireAnyRight(ctx, {right}))
        return refusal;
    *id = memberNumber(ctx.params.value(QStringLiteral("selectcode")));
    if (!*id)
        return badValue();
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("SELECT sb_gyogu, sb_guyuk FROM simbang WHERE id = ? AND churchcode = ?"),
                 {**id, ctx.church()});
    if (!q.next())
        return notFound();
    return requireReach(ctx, q.value(0).toString(), q.value(1).toString());
}

// Only the date, minister, subject and content of a visit change; whom it was for stays.
Answer updateVisit(ScriptContext &ctx)
{
    std::optional<quint32> id;
    if (auto refusal = checkStoredVisit(ctx, Right::SimbangU, &id))
        return *refusal;
    const auto day = requestDate(ctx.params.value(QStringLiteral("sbdate")));
    if (!day)
        return badValue();
    runQuery(ctx.db,
             QStringLiteral("UPDATE simbang SET sb_date = ?, sb_pastor = ?, sb_subject = ?, sb_memo = ?"
                            " WHERE id = ? AND churchcode = ?"),
             {*day, ctx.params.value(QStringLiteral("sbpastor")), ctx.params.value(QStringLiteral("sbsubject")),
              ctx.params.value(QStringLiteral("sbmemo")), *id, ctx.church()});
    return textAnswer(QStringLiteral("OK 1"));
}

Answer deleteVisit(ScriptContext &ctx)
{
    std::optional<quint32> id;
    if (auto refusal = checkStoredVisit(ctx, Right::SimbangD, &id))
        return *refusal;
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("DELETE FROM simbang WHERE id = ? AND churchcode = ?"), {*id, ctx.church()});
    return textAnswer(QStringLiteral("OK %1").arg(q.numRowsAffected()));
}

} // namespace

void addVisitScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("getSimbangInfo.php"), Access::Session, &searchVisits});
    registry.add({QStringLiteral("SimbangInsert.php"), Access::Session, &insertVisit});
    registry.add({QStringLiteral("SimbangUpdate.php"), Access::Session, &updateVisit});
    registry.add({QStringLiteral("SimbangDelete.php"), Access::Session, &deleteVisit});
}

} // namespace orvela::service
