// PassUpdater.php, LogInsert.php and the account and log-view scripts (UserInsert.php,
// UserUpdate.php, UserDelete.php, LogList.php) that keep password hashing in one place.
#include "PasswordHash.h"
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <QHash>
#include <algorithm>
#include <chrono>

namespace orvela::service
{

namespace
{

bool isSessionUser(const ScriptContext &ctx, const QString &userId)
{
    return ctx.session->kind == AccountKind::Membership && !userId.isEmpty() &&
           isAcceptedSpelling(userId, ctx.session->userId);
}

// The current password as the account stores it: a hash, or the text of an account imported from
// the old system (which this change replaces by a hash).
bool isCurrentPassword(const QString &typed, const QString &stored)
{
    if (stored.startsWith(QLatin1String("$argon2")))
        return verifyPassword(typed, stored);
    return !stored.isEmpty() && typed == stored;
}

// Nobody changes another user's password here: the password form only ever sends its own ID. A
// token alone is not enough: the current password must come along ("oldpassword"), so whoever
// holds a stolen or forgotten open session cannot take the account over. Wrong guesses count
// like failed sign-ins of the account.
Answer updatePassword(ScriptContext &ctx)
{
    using namespace std::chrono_literals;
    const QString userId = ctx.params.value(QStringLiteral("userid"));
    const QString password = ctx.params.value(QStringLiteral("password"));
    if (!isSessionUser(ctx, userId) || isDemoChurch(ctx))
        return denied();
    if (password.isEmpty())
        return badValue();
    const auto current = ctx.params.get(QStringLiteral("oldpassword"));
    if (!current || current->isEmpty())
        return textAnswer(QStringLiteral("ERROR BAD_VALUE oldpassword"), 400);
    const QString guesses = QStringLiteral("password-change:") + ctx.church() + QLatin1Char(':') + ctx.session->userId;
    if (!ctx.throttle->allows(guesses, ctx.settings->loginFailuresPerId, 15min))
        return denied();
    QSqlQuery stored = runQuery(
        ctx.db,
        QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = ? AND CodeID = 0 AND CodeFValue = ?"),
        {ctx.church(), ctx.session->userId});
    if (!stored.next())
        return notFound();
    if (!isCurrentPassword(*current, stored.value(0).toString())) {
        ctx.throttle->record(guesses);
        return denied();
    }
    ctx.throttle->clear(guesses);
    QSqlQuery q = runQuery(
        ctx.db,
        QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE churchcode = ? AND CodeID = 0 AND CodeFValue = ?"),
        {hashPassword(password), ctx.church(), ctx.session->userId});
    if (q.numRowsAffected() < 1)
        return notFound();
    // Whoever knew the old password keeps no session opened with it.
    ctx.sessions->revokeOthers(ctx.db, ctx.church(), ctx.session->userId, ctx.token);
    return textAnswer(QStringLiteral("OK"));
}

// The right behind each work text the client logs: a row says the work was done, so only a user
// who may do it writes one. Sign-ins and texts of other screens need only a level with rights.
std::optional<Right> rightOfWork(const QString &work)
{
    static const QHash<QString, Right> rights = {
        {QStringLiteral("정보조회"), Right::PersonR},  {QStringLiteral("정보수정"), Right::PersonU},
        {QStringLiteral("심방조회"), Right::SimbangR}, {QStringLiteral("심방추가"), Right::SimbangC},
        {QStringLiteral("심방수정"), Right::SimbangU}, {QStringLiteral("심방삭제"), Right::SimbangD},
        {QStringLiteral("제적추가"), Right::PersonU},  {QStringLiteral("제적수정"), Right::PersonU},
        {QStringLiteral("성도삭제"), Right::PersonD},  {QStringLiteral("새신자등록"), Right::PersonC},
        {QStringLiteral("가족추가"), Right::PersonC},
    };
    const auto it = rights.constFind(work.trimmed());
    return it == rights.constEnd() ? std::nullopt : std::optional<Right>(*it);
}

// The log's user is who is signed in, whatever name the request carries.
Answer insertLog(ScriptContext &ctx)
{
    if (auto refusal = requireMembershipWriter(ctx))
        return *refusal;
    if (const auto right = rightOfWork(ctx.params.value(QStringLiteral("logwork"))))
        if (auto refusal = requireAnyRight(ctx, {*right}))
            return *refusal;
    runQuery(
        ctx.db,
        QStringLiteral("INSERT INTO Log (churchcode, logdate, loguser, logwork, logdetail) VALUES (?, ?, ?, ?, ?)"),
        {ctx.church(), ctx.params.value(QStringLiteral("logdate")), ctx.session->userId,
         ctx.params.value(QStringLiteral("logwork")), ctx.params.value(QStringLiteral("logdetail"))});
    return textAnswer(QStringLiteral("OK"));
}

// The newest rows of a church with years of log are enough to open the view at once; "limit"
// asks for more of them, up to a bound the server sets.
int logRowLimit(const Params &params)
{
    constexpr int kDefaultRows = 1000;
    constexpr int kMostRows = 20000;
    bool isNumber = false;
    const int asked = params.value(QStringLiteral("limit")).toInt(&isNumber);
    if (!isNumber || asked <= 0)
        return kDefaultRows;
    return std::min(asked, kMostRows);
}

// Ordered by when the row was written: the date texts come in more than one format.
Answer listLog(ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::System}))
        return *refusal;
    static const RowLayout layout(
        {QStringLiteral("logdate"), QStringLiteral("LogUser"), QStringLiteral("LogWork"), QStringLiteral("LogDetail")});
    return streamedRowAnswer(ctx,
                             QStringLiteral("SELECT logdate, loguser, logwork, logdetail FROM Log WHERE churchcode = ?"
                                            " ORDER BY created_at DESC, RECID DESC LIMIT ?"),
                             {ctx.church(), logRowLimit(ctx.params)}, layout);
}

// ---- the users editor's account rows -----------------------------------------------------------

// "전체성도" and "전체구역" are the editor's texts for "no binding", stored as empty text.
QString binding(const QString &value, const QString &everything)
{
    return value.trimmed() == everything ? QString(QStringLiteral("")) : value;
}

struct AccountRequest {
    QString userId;
    QString password;
    QString userName;
    QString charged;
    QString charged2;
};

AccountRequest accountRequest(const Params &params)
{
    return {params.value(QStringLiteral("userid")).trimmed(), params.value(QStringLiteral("password")),
            params.value(QStringLiteral("username")),
            binding(params.value(QStringLiteral("charged")), QStringLiteral("전체성도")),
            binding(params.value(QStringLiteral("charged2")), QStringLiteral("전체구역"))};
}

// Account rows belong to the system function of the church, and never to the shared demo church.
std::optional<Answer> authoriseAccountWrite(const ScriptContext &ctx)
{
    if (auto refusal = requireAnyRight(ctx, {Right::System}))
        return refusal;
    if (isDemoChurch(ctx))
        return denied();
    return std::nullopt;
}

bool accountIdTaken(QSqlDatabase db, const QString &userId)
{
    QSqlQuery q =
        runQuery(db, QStringLiteral("SELECT 1 FROM CodeList WHERE CodeID = 0 AND CodeFValue = ? LIMIT 1"), {userId});
    return q.next();
}

Answer insertUser(ScriptContext &ctx)
{
    if (auto refusal = authoriseAccountWrite(ctx))
        return *refusal;
    const AccountRequest r = accountRequest(ctx.params);
    // An ID that the look-up would match with other spellings could never be typed as stored.
    if (r.userId.isEmpty() || r.password.isEmpty() || r.userId != accountIdSpelling(r.userId))
        return badValue();
    if (accountIdTaken(ctx.db, r.userId))
        return errorAnswer(QStringLiteral("DUP"));
    // Account IDs are unique over all churches; a concurrent insert of the same ID is refused here.
    const auto recId = insertUnlessDuplicate(
        ctx.db,
        QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, CodeLevel,"
                       " CodeCharged, CodeCharged2, CodeUserName) VALUES (?, 0, '0', ?, ?, 0, ?, ?, ?)"),
        {ctx.church(), r.userId, hashPassword(r.password), r.charged, r.charged2, r.userName});
    if (!recId)
        return errorAnswer(QStringLiteral("DUP"));
    return textAnswer(QStringLiteral("OK %1").arg(recId->toLongLong()));
}

// An empty password keeps the stored hash: the editor cannot show it, so it sends nothing.
Answer updateUser(ScriptContext &ctx)
{
    if (auto refusal = authoriseAccountWrite(ctx))
        return *refusal;
    const AccountRequest r = accountRequest(ctx.params);
    QSqlQuery found =
        runQuery(ctx.db,
                 QStringLiteral("SELECT REC_ID, CodeFValue FROM CodeList WHERE churchcode = ? AND CodeID = 0"
                                " AND CodeFValue = ?"),
                 {ctx.church(), r.userId});
    if (r.userId.isEmpty() || !found.next())
        return notFound();
    const int recId = found.value(0).toInt();
    const QString storedId = found.value(1).toString();
    SqlTransaction transaction(ctx.db);
    runQuery(ctx.db,
             QStringLiteral("UPDATE CodeList SET CodeUserName = ?, CodeCharged = ?, CodeCharged2 = ?, CodeLevel = 0"
                            " WHERE REC_ID = ?"),
             {r.userName, r.charged, r.charged2, recId});
    if (!r.password.isEmpty())
        runQuery(ctx.db, QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE REC_ID = ?"),
                 {hashPassword(r.password), recId});
    transaction.commit();
    // Sessions opened with the old password end with it.
    if (!r.password.isEmpty())
        ctx.sessions->revokeOthers(ctx.db, ctx.church(), storedId, ctx.token);
    return textAnswer(QStringLiteral("OK 1"));
}

// The account row and all its right rows go together, and so do its sessions.
Answer deleteUser(ScriptContext &ctx)
{
    if (auto refusal = authoriseAccountWrite(ctx))
        return *refusal;
    const QString userId = ctx.params.value(QStringLiteral("userid")).trimmed();
    QSqlQuery found = runQuery(
        ctx.db,
        QStringLiteral("SELECT CodeFValue FROM CodeList WHERE churchcode = ? AND CodeID = 0 AND CodeFValue = ?"),
        {ctx.church(), userId});
    if (userId.isEmpty() || !found.next())
        return notFound();
    const QString storedId = found.value(0).toString();
    // A church must not lose the account that is managing it.
    if (isSessionUser(ctx, storedId))
        return denied();
    SqlTransaction transaction(ctx.db);
    runQuery(ctx.db, QStringLiteral("DELETE FROM CodeList WHERE churchcode = ? AND CodeID = 0 AND CodeFValue = ?"),
             {ctx.church(), storedId});
    runQuery(
        ctx.db,
        QStringLiteral("DELETE FROM CodeList WHERE churchcode = ? AND CodeID BETWEEN 201 AND 243 AND CodeSValue = ?"),
        {ctx.church(), storedId});
    transaction.commit();
    ctx.sessions->revokeOthers(ctx.db, ctx.church(), storedId, QString());
    return textAnswer(QStringLiteral("OK 1"));
}

} // namespace

void addAccountScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("PassUpdater.php"), Access::Session, updatePassword});
    registry.add({QStringLiteral("LogInsert.php"), Access::Session, insertLog});
    registry.add({QStringLiteral("LogList.php"), Access::Session, listLog});
    registry.add({QStringLiteral("UserInsert.php"), Access::Session, insertUser});
    registry.add({QStringLiteral("UserUpdate.php"), Access::Session, updateUser});
    registry.add({QStringLiteral("UserDelete.php"), Access::Session, deleteUser});
}

} // namespace orvela::service
