// GetCodeList.php, getCodeList2.php, getGroupList.php, CodelistInsert/Update/Delete.php.
//
// The code list holds a church's settings, coded lists, groups, accounts and rights in one table,
// so every write is authorised by its category: a user who may edit a coded list must not be able
// to grant himself a right, create an account or touch the shared rows.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <QSet>

namespace orvela::service
{

namespace
{

constexpr int kGroup = -1;
constexpr int kMembershipAccount = 0;
constexpr int kFinanceAccount = 1;
constexpr int kMessagePassword = 22;
constexpr int kMailPassword = 25;

const QString kCodeListColumns = QStringLiteral("REC_ID, CodeParent, CodeID, CodeFValue, CodeSValue, CodeLevel,"
                                                " CodeCharged, CodeCharged2, CodeUserName");

// ---- who may write which category --------------------------------------------------------------

enum class Write { InsertOrUpdate, Delete };

bool isRightRow(int codeId)
{
    return rightBit(codeId) != 0;
}
bool isCaption(int codeId)
{
    return codeId >= 101 && codeId <= 116;
}

bool isSystemList(int codeId)
{
    static const QSet<int> lists = {2, 8, 9, 10, 11, 12, 13, 14, 19, 23, 26};
    return lists.contains(codeId);
}

bool isSystemSetting(int codeId)
{
    static const QSet<int> settings = {4, 5, 6, 7, 18, 28, 21, 22};
    return settings.contains(codeId);
}

// What writing a category asks of the session.
enum class Need { MembershipWriter, System, SystemOrPersonU, Never };

// Accounts, the message balance, finance settings and the update address are never written
// through the service.
Need needToWrite(int codeId, Write write)
{
    // The groups form checks no right of its own, but a level without rights writes nothing.
    if (codeId == kGroup)
        return Need::MembershipWriter;
    if (isSystemList(codeId))
        return Need::System;
    if (write == Write::Delete)
        return Need::Never;
    if (isSystemSetting(codeId) || isRightRow(codeId))
        return Need::System;
    if (isCaption(codeId))
        return Need::SystemOrPersonU;
    return Need::Never;
}

std::optional<Answer> authoriseWrite(const ScriptContext &ctx, int codeId, Write write)
{
    // The shared demo church keeps its accounts and rights as shipped.
    if (isRightRow(codeId) && isDemoChurch(ctx))
        return denied();
    switch (needToWrite(codeId, write)) {
    case Need::MembershipWriter:
        return requireMembershipWriter(ctx);
    case Need::System:
        return requireAnyRight(ctx, {Right::System});
    case Need::SystemOrPersonU:
        return requireAnyRight(ctx, {Right::System, Right::PersonU});
    case Need::Never:
        break;
    }
    return denied();
}

// ---- reads -------------------------------------------------------------------------------------

// Password columns never leave the service for accounts; the message and mail passwords only for
// users who manage the settings.
bool redacted(const ScriptContext &ctx, int codeId)
{
    if (codeId == kMembershipAccount || codeId == kFinanceAccount)
        return true;
    return (codeId == kMessagePassword || codeId == kMailPassword) && !ctx.session->holds(Right::System);
}

// Rows of a query selecting kCodeListColumns, its columns taken in the order of the answer's tags.
void addCodeRows(RowDocument &doc, const ScriptContext &ctx, QSqlQuery &q, const QStringList &columns)
{
    while (q.next()) {
        QStringList values;
        for (const QString &column : columns)
            values << q.value(column).toString();
        if (redacted(ctx, q.value(QStringLiteral("CodeID")).toInt()))
            values[columns.indexOf(QStringLiteral("CodeSValue"))].clear();
        doc.addRow(values);
    }
}

Answer getCodeList(ScriptContext &ctx)
{
    QSqlQuery q = runQuery(
        ctx.db, QStringLiteral("SELECT %1 FROM CodeList WHERE churchcode = ? ORDER BY REC_ID").arg(kCodeListColumns),
        {ctx.church()});
    RowDocument doc({QStringLiteral("REC_ID"), QStringLiteral("CodeParent"), QStringLiteral("codeID"),
                     QStringLiteral("CodeFValue"), QStringLiteral("CodeSValue"), QStringLiteral("CodeLevel"),
                     QStringLiteral("CodeCharged"), QStringLiteral("CodeCharged2"), QStringLiteral("CodeUserName")},
                    {QStringLiteral("REC_ID"), QStringLiteral("codeID"), QStringLiteral("CodeLevel")});
    addCodeRows(doc, ctx, q,
                {QStringLiteral("REC_ID"), QStringLiteral("CodeParent"), QStringLiteral("CodeID"),
                 QStringLiteral("CodeFValue"), QStringLiteral("CodeSValue"), QStringLiteral("CodeLevel"),
                 QStringLiteral("CodeCharged"), QStringLiteral("CodeCharged2"), QStringLiteral("CodeUserName")});
    return doc.answer(ctx.answerCp949);
}

std::optional<int> integerValue(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

Answer getCodeListOfCategory(ScriptContext &ctx)
{
    const auto codeId = integerValue(ctx.params.value(QStringLiteral("codeid")));
    if (!codeId)
        return badValue();
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT %1 FROM CodeList WHERE churchcode = ? AND CodeID = ? ORDER BY REC_ID")
                               .arg(kCodeListColumns),
                           {ctx.church(), *codeId});
    const QStringList columns = {QStringLiteral("REC_ID"),       QStringLiteral("CodeParent"),
                                 QStringLiteral("CodeFValue"),   QStringLiteral("CodeSValue"),
                                 QStringLiteral("CodeLevel"),    QStringLiteral("CodeCharged"),
                                 QStringLiteral("CodeCharged2"), QStringLiteral("CodeUserName")};
    RowDocument doc(columns, {QStringLiteral("REC_ID"), QStringLiteral("CodeLevel")});
    addCodeRows(doc, ctx, q, columns);
    return doc.answer(ctx.answerCp949);
}

Answer getGroupList(ScriptContext &ctx)
{
    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT REC_ID, CodeFValue, CodeParent FROM CodeList"
                                          " WHERE churchcode = ? AND CodeID = -1 ORDER BY REC_ID"),
                           {ctx.church()});
    RowDocument doc({QStringLiteral("REC_ID"), QStringLiteral("CodeFValue"), QStringLiteral("CodeParent")},
                    {QStringLiteral("REC_ID")});
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

// ---- groups ------------------------------------------------------------------------------------

// Members are kept by group name, so two groups of one name would share (and on rename carry off)
// each other's members.
bool groupNameTaken(const ScriptContext &ctx, const QString &name, int exceptRecId)
{
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = -1 AND CodeFValue = ?"
                                " AND REC_ID <> ? LIMIT 1"),
                 {ctx.church(), name, exceptRecId});
    return q.next();
}

// A group hangs under "-1" (top level) or under another group of the same church.
bool isGroupParent(const ScriptContext &ctx, const QString &parent, int ownRecId)
{
    if (parent.trimmed() == QLatin1String("-1"))
        return true;
    const auto recId = integerValue(parent);
    if (!recId || *recId == ownRecId)
        return false;
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = -1 AND REC_ID = ?"),
                 {ctx.church(), *recId});
    return q.next();
}

std::optional<Answer> checkGroupValues(const ScriptContext &ctx, const Params &params, int ownRecId)
{
    if (const auto name = params.get(QStringLiteral("codefvalue")); name && groupNameTaken(ctx, *name, ownRecId))
        return errorAnswer(QStringLiteral("DUP"));
    if (const auto parent = params.get(QStringLiteral("codeparent")); parent && !isGroupParent(ctx, *parent, ownRecId))
        return badValue();
    return std::nullopt;
}

// ---- writes ------------------------------------------------------------------------------------

// The request keys a write may carry and the column each one sets; codeid is handled apart.
struct WritableColumn {
    const char *key;
    const char *column;
    bool integer = false;
};

const std::vector<WritableColumn> &writableColumns()
{
    static const std::vector<WritableColumn> columns = {
        {"codeparent", "CodeParent"}, {"codelevel", "CodeLevel", true}, {"codefvalue", "CodeFValue"},
        {"codesvalue", "CodeSValue"}, {"codecharged", "CodeCharged"},   {"codeusername", "CodeUserName"},
    };
    return columns;
}

// The values of the present keys, each validated; nullopt when a number is no number.
std::optional<QList<QPair<QString, QVariant>>> presentValues(const Params &params)
{
    QList<QPair<QString, QVariant>> values;
    for (const WritableColumn &c : writableColumns()) {
        const auto text = params.get(QLatin1String(c.key));
        if (!text)
            continue;
        if (!c.integer) {
            values.append({QLatin1String(c.column), *text});
            continue;
        }
        const auto n = integerValue(*text);
        if (!n)
            return std::nullopt;
        values.append({QLatin1String(c.column), *n});
    }
    return values;
}

Answer insertCode(ScriptContext &ctx)
{
    const auto codeId = integerValue(ctx.params.value(QStringLiteral("codeid")));
    const auto values = presentValues(ctx.params);
    if (!codeId || !values)
        return badValue();
    if (auto refusal = authoriseWrite(ctx, *codeId, Write::InsertOrUpdate))
        return *refusal;
    if (*codeId == kGroup) {
        if (auto refusal = checkGroupValues(ctx, ctx.params, 0))
            return *refusal;
    }
    QStringList columns = {QStringLiteral("churchcode"), QStringLiteral("CodeID")};
    QVariantList bound = {ctx.church(), *codeId};
    for (const auto &[column, value] : *values) {
        columns << column;
        bound << value;
    }
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    QSqlQuery q = runQuery(
        ctx.db, QStringLiteral("INSERT INTO CodeList (%1) VALUES (%2)").arg(columns.join(u", "), marks.join(u", ")),
        bound);
    return textAnswer(QStringLiteral("OK %1").arg(q.lastInsertId().toLongLong()));
}

struct StoredCode {
    int recId = 0;
    int codeId = 0;
    QString fValue;
};

// The row of the session's church with that key: a key of another church is simply not there.
std::optional<StoredCode> storedCode(const ScriptContext &ctx, const QString &recIdText)
{
    const auto recId = integerValue(recIdText);
    if (!recId || *recId <= 0)
        return std::nullopt;
    QSqlQuery q =
        runQuery(ctx.db, QStringLiteral("SELECT CodeID, CodeFValue FROM CodeList WHERE REC_ID = ? AND churchcode = ?"),
                 {*recId, ctx.church()});
    if (!q.next())
        return std::nullopt;
    return StoredCode{*recId, q.value(0).toInt(), q.value(1).toString()};
}

// A renamed group takes its members along. Rows left under the new name by a group deleted
// earlier belong to no group (the name is free, checked before) and would clash with the members
// moving in, so they go first.
// (Names compare as the collation does: a change of case only keeps the group's own rows.)
void carryGroupMembers(const ScriptContext &ctx, const QString &oldName, const QString &newName)
{
    runQuery(ctx.db,
             QStringLiteral("DELETE FROM GroupMembers WHERE churchcode = ? AND groupname = ? AND groupname <> ?"),
             {ctx.church(), newName, oldName});
    runQuery(ctx.db, QStringLiteral("UPDATE GroupMembers SET groupname = ? WHERE churchcode = ? AND groupname = ?"),
             {newName, ctx.church(), oldName});
}

Answer updateCode(ScriptContext &ctx)
{
    const auto stored = storedCode(ctx, ctx.params.value(QStringLiteral("recid")));
    if (!stored)
        return notFound();
    if (auto refusal = authoriseWrite(ctx, stored->codeId, Write::InsertOrUpdate))
        return *refusal;
    // A list row must not become an account or right row: the category is fixed once written.
    if (const auto codeId = ctx.params.get(QStringLiteral("codeid"))) {
        const auto n = integerValue(*codeId);
        if (!n)
            return badValue();
        if (*n != stored->codeId)
            return denied();
    }
    const auto values = presentValues(ctx.params);
    if (!values)
        return badValue();
    if (stored->codeId == kGroup) {
        if (auto refusal = checkGroupValues(ctx, ctx.params, stored->recId))
            return *refusal;
    }
    if (values->isEmpty())
        return textAnswer(QStringLiteral("OK 1"));

    QStringList assignments;
    QVariantList bound;
    for (const auto &[column, value] : *values) {
        assignments << column + QStringLiteral(" = ?");
        bound << value;
    }
    bound << stored->recId << ctx.church();
    SqlTransaction transaction(ctx.db);
    runQuery(ctx.db,
             QStringLiteral("UPDATE CodeList SET %1 WHERE REC_ID = ? AND churchcode = ?").arg(assignments.join(u", ")),
             bound);
    const auto newName = ctx.params.get(QStringLiteral("codefvalue"));
    if (stored->codeId == kGroup && newName && *newName != stored->fValue)
        carryGroupMembers(ctx, stored->fValue, *newName);
    transaction.commit();
    return textAnswer(QStringLiteral("OK 1"));
}

bool hasChildGroups(const ScriptContext &ctx, int recId)
{
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = -1 AND CodeParent = ?"
                                " LIMIT 1"),
                 {ctx.church(), QString::number(recId)});
    return q.next();
}

// A deleted group takes its member rows along: left behind, they would silently join a group
// created later under the same name. A group with groups under it is refused ("ERROR HAS_CHILDREN"),
// since they would hang under a parent that no longer exists.
Answer deleteCode(ScriptContext &ctx)
{
    const auto stored = storedCode(ctx, ctx.params.value(QStringLiteral("recid")));
    if (!stored)
        return notFound();
    if (auto refusal = authoriseWrite(ctx, stored->codeId, Write::Delete))
        return *refusal;
    if (stored->codeId == kGroup && hasChildGroups(ctx, stored->recId))
        return errorAnswer(QStringLiteral("HAS_CHILDREN"));
    SqlTransaction transaction(ctx.db);
    runQuery(ctx.db, QStringLiteral("DELETE FROM CodeList WHERE REC_ID = ? AND churchcode = ?"),
             {stored->recId, ctx.church()});
    if (stored->codeId == kGroup)
        runQuery(ctx.db, QStringLiteral("DELETE FROM GroupMembers WHERE churchcode = ? AND groupname = ?"),
                 {ctx.church(), stored->fValue});
    transaction.commit();
    return textAnswer(QStringLiteral("OK 1"));
}

} // namespace

void addCodeListScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("getCodeList.php"), Access::Session, getCodeList});
    registry.add({QStringLiteral("getCodeList2.php"), Access::Session, getCodeListOfCategory});
    registry.add({QStringLiteral("getGroupList.php"), Access::Session, getGroupList});
    registry.add({QStringLiteral("CodelistInsert.php"), Access::Session, insertCode});
    registry.add({QStringLiteral("CodelistUpdate.php"), Access::Session, updateCode});
    registry.add({QStringLiteral("CodelistDelete.php"), Access::Session, deleteCode});
}

} // namespace orvela::service
