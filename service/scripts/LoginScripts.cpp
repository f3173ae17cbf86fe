// Sign-in of membership accounts: verifies the password hash, reads the user's rights and
// issues the session token later requests carry.
#include "PasswordHash.h"
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <QCryptographicHash>
#include <chrono>

namespace orvela::service
{

namespace
{

using namespace std::chrono_literals;

const QStringList kLoginTags = {QStringLiteral("CodeUserName"), QStringLiteral("churchcode"),
                                QStringLiteral("codeLevel"),    QStringLiteral("CodeCharged"),
                                QStringLiteral("CodeCharged2"), QStringLiteral("token")};

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    const QByteArray ha = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (int i = 0; i < ha.size(); ++i)
        diff |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return diff == 0;
}

// Work done for a sign-in whose ID has no account, so that the answer takes as long as a wrong
// password for an existing ID: the time must not tell which IDs exist.
void verifyAgainstDummy(const QString &typed)
{
    static const QString dummy = hashPassword(QStringLiteral("no account has this password"));
    verifyPassword(typed, dummy);
}

// Checks the typed password against the stored value. Rows imported from the old system may
// still hold the password as text: those are accepted once and replaced by their hash.
bool passwordMatches(QSqlDatabase db, int recId, const QString &typed, const QString &stored)
{
    if (stored.startsWith(QLatin1String("$argon2")))
        return verifyPassword(typed, stored);
    verifyAgainstDummy(typed);
    if (stored.isEmpty() || !constantTimeEquals(typed.toUtf8(), stored.toUtf8()))
        return false;
    runQuery(db, QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE REC_ID = ?"), {hashPassword(typed), recId});
    return true;
}

// The failure counter of an ID: the stored spelling of the account found, so that other
// spellings the look-up also matches count against the same account.
QString failureKey(const QString &accountId)
{
    return QStringLiteral("login-id:") + accountIdSpelling(accountId).toLower();
}

Answer login(ScriptContext &ctx, AccountKind kind)
{
    const RowDocument refused(kLoginTags);
    const QString id = ctx.params.value(QStringLiteral("id1")).trimmed();
    const QString password = ctx.params.value(QStringLiteral("passwd1"));
    const QString addressKey = QStringLiteral("login-addr:") + ctx.clientAddress;
    if (id.isEmpty() || !ctx.throttle->allows(addressKey, ctx.settings->loginFailuresPerAddress, 15min))
        return refused.answer(ctx.answerCp949);

    QSqlQuery q = runQuery(ctx.db,
                           QStringLiteral("SELECT c.REC_ID, c.churchcode, c.CodeSValue, c.CodeUserName, c.CodeLevel,"
                                          " c.CodeCharged, c.CodeCharged2, c.CodeFValue FROM CodeList c"
                                          " LEFT JOIN Church ch ON ch.churchcode = c.churchcode"
                                          " WHERE c.CodeID = ? AND c.CodeFValue = ? AND c.churchcode <> 'common'"
                                          " AND (ch.status IS NULL OR ch.status <> 'disabled')"),
                           {static_cast<int>(kind), id});
    const bool found = q.next();
    const QString idKey = failureKey(found ? q.value(7).toString() : id);
    if (!ctx.throttle->allows(idKey, ctx.settings->loginFailuresPerId, 15min)) {
        // As much work as a sign-in of an ID that has no account: a locked account refused at once
        // would tell which IDs exist (any spelling of a locked ID answered fast, unknown ones not).
        verifyAgainstDummy(password);
        return refused.answer(ctx.answerCp949);
    }
    bool accepted = false;
    if (!found)
        verifyAgainstDummy(password);
    else
        accepted = passwordMatches(ctx.db, q.value(0).toInt(), password, q.value(2).toString()) &&
                   isAcceptedSpelling(id, q.value(7).toString());
    if (!accepted) {
        ctx.throttle->record(idKey);
        ctx.throttle->record(addressKey);
        return refused.answer(ctx.answerCp949);
    }
    ctx.throttle->clear(idKey);

    Session session;
    session.churchcode = q.value(1).toString();
    session.userId = q.value(7).toString();
    session.kind = kind;
    session.level = q.value(4).toInt();
    session.scharged = q.value(5).toString();
    session.scharged2 = q.value(6).toString();
    session.rights = kind == AccountKind::Membership ? accountRights(ctx.db, session.churchcode, session.userId) : 0;
    const auto token = ctx.sessions->create(ctx.db, session, ctx.clientAddress);
    if (!token)
        return errorAnswer(QStringLiteral("DB"));

    RowDocument doc(kLoginTags, {QStringLiteral("codeLevel")});
    doc.addRow({q.value(3).toString(), session.churchcode, QString::number(session.level), session.scharged,
                session.scharged2, *token});
    return doc.answer(ctx.answerCp949);
}

} // namespace

void addLoginScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("loginRfull.php"), Access::Public,
                  [](ScriptContext &ctx) { return login(ctx, AccountKind::Membership); }});
    registry.add({QStringLiteral("loginFin.php"), Access::Public,
                  [](ScriptContext &ctx) { return login(ctx, AccountKind::Finance); }});
}

} // namespace orvela::service
