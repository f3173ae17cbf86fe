// Removed members: the removal rows and the registration rows of the family-add form, and the
// state changes of removal and re-registration.
#include "ParishGroups.h"
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <variant>

namespace orvela::service
{

namespace
{

const QString kActive = QStringLiteral("교인");
const QStringList kCategories = {QStringLiteral("타교회출석"), QStringLiteral("사망"),     QStringLiteral("이사"),
                                 QStringLiteral("이주"),       QStringLiteral("장기결석"), QStringLiteral("미등록"),
                                 QStringLiteral("헌금기관")};

// Whether the member has an open removal row; locks his member row so that two removals sent at
// once are decided one after the other.
bool isRemoved(const ScriptContext &ctx, quint32 number)
{
    runQuery(ctx.db, QStringLiteral("SELECT PER_NUM FROM Person WHERE churchcode = ? AND PER_NUM = ? FOR UPDATE"),
             {ctx.church(), number});
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT COUNT(*) FROM PersonDel WHERE churchcode = ? AND per_num = ?"
                                          " AND COALESCE(state, '') <> ?"),
                           {ctx.church(), number, kActive});
    return q.next() && q.value(0).toInt() > 0;
}

// The removal list of one category, or of every category when none is named. The name comes from
// the member row while it exists, from the removal row once the member was deleted.
Answer searchPersonDel(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonC, Right::PersonR, Right::PersonU, Right::PersonD}))
        return *refusal;
    const QString category = ctx.params.value(QStringLiteral("gbcode")).trimmed();
    QString sql =
        QStringLiteral("SELECT COALESCE(p.NAME, d.name), p.KYOGU, p.GUYUK, p.HOME_TEL, p.HAND_PHONE, p.REGISTDAY, "
                       "p.BIRTHDAY, p.SINGUB,"
                       " p.JIKBUN, d.per_num, d.state, d.out_date, d.out_reason, d.death_date"
                       " FROM PersonDel d LEFT JOIN Person p ON p.churchcode = d.churchcode AND p.PER_NUM = d.per_num"
                       " WHERE d.churchcode = ? AND d.state <> ?");
    QVariantList values = {ctx.church(), kActive};
    if (!category.isEmpty()) {
        sql += QStringLiteral(" AND d.state = ?");
        values << category;
    }
    sql += QStringLiteral(" ORDER BY d.out_date DESC, d.RecID DESC");
    static const RowLayout layout(
        {QStringLiteral("name"), QStringLiteral("kyogu"), QStringLiteral("guyuk"), QStringLiteral("home_tel"),
         QStringLiteral("hand_phone"), QStringLiteral("registday"), QStringLiteral("birthday"),
         QStringLiteral("singub"), QStringLiteral("jikbun"), QStringLiteral("per_num"), QStringLiteral("state"),
         QStringLiteral("out_date"), QStringLiteral("out_reason"), QStringLiteral("death_date")},
        {QStringLiteral("per_num")});
    return streamedRowAnswer(ctx, sql, values, layout);
}

// A removal row, or from the family-add form a registration row (state "교인"), which needs the
// right to register rather than to change.
Answer personDelInsert(ScriptContext &ctx)
{
    const QString state = ctx.params.value(QStringLiteral("state"));
    const Right right = state.trimmed() == kActive ? Right::PersonC : Right::PersonU;
    if (auto refusal = requireAnyRight(ctx, {right}))
        return *refusal;
    const auto member = reachableMember(ctx, QStringLiteral("per_num"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    const auto outDate = requestDate(ctx.params.value(QStringLiteral("out_date")));
    const auto deathDate = requestDate(ctx.params.value(QStringLiteral("death_date")));
    if (!outDate || !deathDate)
        return badValue();
    const bool removal = state.trimmed() != kActive;
    if (removal && !kCategories.contains(state.trimmed()))
        return badValue(); // a removal names one of the form's categories
    SqlTransaction transaction(ctx.db);
    // A member who is already removed is not removed a second time: two open removals would list
    // him twice and the re-registration would have to undo both.
    if (removal && isRemoved(ctx, std::get<quint32>(member)))
        return errorAnswer(QStringLiteral("DUP"));
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("INSERT INTO PersonDel (churchcode, per_num, name, out_reason, out_date, state,"
                                " death_date) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {ctx.church(), std::get<quint32>(member), ctx.params.value(QStringLiteral("name")),
                  ctx.params.value(QStringLiteral("out_reason")), *outDate, state, *deathDate});
    transaction.commit();
    return textAnswer(QStringLiteral("OK ") + q.lastInsertId().toString());
}

// Sets the member's state: the category on removal, "교인" on re-registration.
Answer personDelUpdate(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return *refusal;
    const auto member = reachableMember(ctx, QStringLiteral("personcode"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    const QString state = ctx.params.value(QStringLiteral("gbcode")).trimmed();
    if (state.isEmpty())
        return badValue();
    const quint32 number = std::get<quint32>(member);
    SqlTransaction transaction(ctx.db);
    const auto before = parishStanding(ctx, number);
    runQuery(ctx.db, QStringLiteral("UPDATE Person SET STATE = ? WHERE churchcode = ? AND PER_NUM = ?"),
             {state, ctx.church(), number});
    if (const auto after = parishStanding(ctx, number); before && after)
        keepParishGroups(ctx, number, *before, *after);
    transaction.commit();
    return textAnswer(QStringLiteral("OK 1"));
}

// Re-registration drops the member's removal rows; his registration rows stay as his history.
Answer personDelDelete(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return *refusal;
    const auto member = reachableMember(ctx, QStringLiteral("personcode"));
    if (const auto *refusal = std::get_if<Answer>(&member))
        return *refusal;
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("DELETE FROM PersonDel WHERE churchcode = ? AND per_num = ?"
                                          " AND COALESCE(state, '') <> ?"),
                           {ctx.church(), std::get<quint32>(member), kActive});
    return textAnswer(QStringLiteral("OK ") + QString::number(q.numRowsAffected()));
}

} // namespace

void addRemovedMemberScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("SearchPersonDel.php"), Access::Session, searchPersonDel});
    registry.add({QStringLiteral("PersonDelInsert.php"), Access::Session, personDelInsert});
    registry.add({QStringLiteral("PersonDelUpdate.php"), Access::Session, personDelUpdate});
    registry.add({QStringLiteral("PersonDelDelete.php"), Access::Session, personDelDelete});
}

} // namespace orvela::service
