// Notes on a member kept by the member view: a text, its state and when it was written.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

namespace orvela::service
{

namespace
{

// Lists one member's notes, newest first; any one of the four member rights is enough. A code that
// is no number is refused, but a number without a member row passes requireMemberReach, so the
// notes of a deleted member can still be read.
Answer searchMemos(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonC, Right::PersonR, Right::PersonU, Right::PersonD}))
        return *refusal;
    const auto member = memberNumber(ctx.params.value(QStringLiteral("code")));
    if (!member)
        return badValue();
    if (auto refusal = requireMemberReach(ctx, QString::number(*member)))
        return *refusal;
    // recid breaks the tie between notes with the same recorddate, so their order does not change
    // from one call to the next.
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT recid, recorddate, etc, completed FROM PersonMemo"
                                          " WHERE churchcode = ? AND per_num = ? ORDER BY recorddate DESC, recid DESC"),
                           {ctx.church(), *member});
    RowDocument doc(
        {QStringLiteral("recid"), QStringLiteral("recorddate"), QStringLiteral("etc"), QStringLiteral("completed")});
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

Answer insertMemo(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return *refusal;
    const QString number = ctx.params.value(QStringLiteral("per_num"));
    const QString text = ctx.params.value(QStringLiteral("etc"));
    // The text is trimmed for this test only: blanks alone are refused, while " call back " is
    // stored with its blanks.
    if (!memberNumber(number) || text.trimmed().isEmpty())
        return badValue();
    // Looked up here rather than through requireMemberReach, which lets a missing member pass: a
    // new note needs an existing member row.
    const auto place = memberPlace(ctx, number);
    if (!place)
        return notFound();
    if (auto refusal = requireReach(ctx, place->kyogu, place->guyuk))
        return *refusal;
    // The database's clock dates the note. Parsing the number again cannot fail, as the same text
    // was checked above.
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("INSERT INTO PersonMemo (churchcode, per_num, recorddate, etc, completed)"
                                          " VALUES (?, ?, NOW(), ?, ?)"),
                           {ctx.church(), *memberNumber(number), text, ctx.params.value(QStringLiteral("completed"))});
    // The new key goes back to the client, "OK 57" for recid 57, and is what update and delete
    // expect as recid.
    return textAnswer(QStringLiteral("OK ") + q.lastInsertId().toString());
}

// The member a stored note belongs to, as text for the district check; nullopt when the church has
// no such note.
std::optional<QString> memoOwner(const ScriptContext &ctx, quint32 recid)
{
    QSqlQuery q = runQuery(ctx.db, QStringLiteral("SELECT per_num FROM PersonMemo WHERE recid = ? AND churchcode = ?"),
                           {recid, ctx.church()});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// The note a request names by its key, checked against the session's rights and district. The
// member view sends "xxx" when no note was clicked.
std::optional<Answer> checkStoredMemo(const ScriptContext &ctx, std::optional<quint32> *recid)
{
    if (auto refusal = requireAnyRight(ctx, {Right::PersonU}))
        return refusal;
    *recid = memberNumber(ctx.params.value(QStringLiteral("recid")));
    // "xxx" does not parse as a number, so a request without a clicked note ends here as a bad
    // value, before any query.
    if (!*recid)
        return badValue();
    // The owner comes from the stored row, not from the request, so a caller cannot name a member
    // of his own district to reach another's note.
    const auto owner = memoOwner(ctx, **recid);
    if (!owner)
        return notFound();
    return requireMemberReach(ctx, *owner);
}

Answer updateMemo(ScriptContext &ctx)
{
    // Filled by checkStoredMemo; it holds a value whenever no refusal came back, which is what
    // makes *recid below valid.
    std::optional<quint32> recid;
    if (auto refusal = checkStoredMemo(ctx, &recid))
        return *refusal;
    const QString text = ctx.params.value(QStringLiteral("etc"));
    if (text.trimmed().isEmpty())
        return badValue();
    // recorddate is left out, so an edited note keeps its date and its place in the list.
    runQuery(ctx.db, QStringLiteral("UPDATE PersonMemo SET etc = ?, completed = ? WHERE recid = ? AND churchcode = ?"),
             {text, ctx.params.value(QStringLiteral("completed")), *recid, ctx.church()});
    return textAnswer(QStringLiteral("OK 1"));
}

Answer deleteMemo(ScriptContext &ctx)
{
    std::optional<quint32> recid;
    if (auto refusal = checkStoredMemo(ctx, &recid))
        return *refusal;
    QSqlQuery q = runQuery(ctx.db, QStringLiteral("DELETE FROM PersonMemo WHERE recid = ? AND churchcode = ?"),
                           {*recid, ctx.church()});
    // Counts what was really deleted: "OK 0" if another request removed the note after the check
    // above.
    return textAnswer(QStringLiteral("OK %1").arg(q.numRowsAffected()));
}

} // namespace

void addMemoScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("SearchPersonMemo.php"), Access::Session, &searchMemos});
    registry.add({QStringLiteral("PersonMemoInsert.php"), Access::Session, &insertMemo});
    registry.add({QStringLiteral("PersonMemoUpdate.php"), Access::Session, &updateMemo});
    registry.add({QStringLiteral("PersonMemoDelete.php"), Access::Session, &deleteMemo});
}

} // namespace orvela::service
