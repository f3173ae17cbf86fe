/*
 * Keeps sign-in sessions in the ServiceSession table and resolves a bearer token to its Session.
 * create() stores a row and hands out the token, find() answers from a short-lived memory cache or
 * else from the database, and revokeOthers() removes sessions from both. Table and cache are keyed
 * by the token's hash, so neither holds the token itself. Threads share the cache under
 * m_cacheMutex. A change made directly in the database reaches a cached session only once its
 * entry is older than m_lifetime.cached.
 */
#include "Session.h"

#include "Database.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <openssl/rand.h>

namespace orvela::service
{

bool Session::holdsAny(std::initializer_list<Right> list) const
{
    for (Right r : list)
        if (holds(r))
            return true;
    return false;
}

// An empty scharged means no district limit, whatever scharged2 holds. With scharged "3" and
// scharged2 empty, every guyuk of kyogu "3" is reached and none of "4"; a scharged2 of "7" narrows
// that to guyuk "7".
bool Session::reaches(const QString &kyogu, const QString &guyuk) const
{
    if (scharged.isEmpty())
        return true;
    if (kyogu != scharged)
        return false;
    return scharged2.isEmpty() || guyuk == scharged2;
}

namespace
{
// A NULL text column read back is a null QString, which would bind as NULL again.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

// No salt: the same token must give the same 32 bytes each time, since rows and cache entries are
// found by equality.
QByteArray SessionStore::tokenHash(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

// The token leaves this method only once its row is stored; a failed random source or insert gives
// nullopt.
std::optional<QString> SessionStore::create(QSqlDatabase db, const Session &s, const QString &clientAddress) const
{
    unsigned char random[32];
    if (RAND_bytes(random, sizeof random) != 1)
        return std::nullopt;
    // 32 random bytes become 43 characters without padding, well within the 100 that find()
    // accepts.
    const QString token =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random), sizeof random)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO ServiceSession (token_hash, churchcode, user_id, account_kind, level, rights, scharged, scharged2,"
        " created_at, last_seen, expires_at, client_addr)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, NOW(), NOW(), NOW() + INTERVAL ? HOUR, ?)"));
    q.addBindValue(tokenHash(token));
    q.addBindValue(s.churchcode);
    q.addBindValue(s.userId);
    q.addBindValue(static_cast<int>(s.kind));
    q.addBindValue(s.level);
    q.addBindValue(static_cast<quint32>(s.rights));
    q.addBindValue(notNull(s.scharged));
    q.addBindValue(notNull(s.scharged2));
    // Fixed at sign-in: find() moves only last_seen, so steady use does not extend a session past
    // this.
    q.addBindValue(static_cast<int>(m_lifetime.absolute.count()));
    q.addBindValue(clientAddress.left(64));
    if (!q.exec())
        return std::nullopt;
    return token;
}

// Builds the mask from the account's rows; a right without a row stays off. Throws on a failed
// query, so that a database error is not taken for an account without rights.
std::uint32_t accountRights(QSqlDatabase db, const QString &churchcode, const QString &userId)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT CodeID, CodeLevel FROM CodeList WHERE churchcode = ? AND CodeSValue = ?"
                             " AND CodeID BETWEEN 201 AND 243 ORDER BY REC_ID"));
    q.addBindValue(churchcode);
    q.addBindValue(userId);
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    std::uint32_t mask = 0;
    std::uint32_t seen = 0; // the oldest row of a right decides
    while (q.next()) {
        const std::uint32_t bit = rightBit(q.value(0).toInt());
        // Rows (201, 0) then (201, 1) leave the right off: the first marks it as seen and the
        // second is skipped.
        if (seen & bit)
            continue;
        seen |= bit;
        if (q.value(1).toInt() != 0)
            mask |= bit;
    }
    return mask;
}

std::optional<Session> SessionStore::find(QSqlDatabase db, const QString &token) const
{
    // Turned away before any hashing or database work.
    if (token.isEmpty() || token.size() > 100)
        return std::nullopt;
    const QByteArray hash = tokenHash(token);
    // A hit skips the expiry checks and the last_seen update below, so both can lag by up to
    // m_lifetime.cached.
    if (auto known = cachedSession(hash))
        return known;
    // Level, district binding and rights are read from the account as it is now, not as it was at
    // sign-in: taking a right away must reach sessions that are already open. An account that is
    // gone has no session left.
    QSqlQuery q(db);
    // The account is matched by kind and user id together, as in "1:kim". The church is a LEFT
    // JOIN so that one without a Church row, or with a NULL status, still signs in; only
    // 'disabled' shuts it out.
    q.prepare(
        QStringLiteral("SELECT s.churchcode, s.user_id, s.account_kind, a.CodeLevel, a.CodeCharged, a.CodeCharged2,"
                       " (s.last_seen < NOW() - INTERVAL 1 MINUTE) FROM ServiceSession s"
                       " JOIN CodeList a ON a.acct_key = CONCAT(s.account_kind, ':', s.user_id)"
                       " AND a.churchcode = s.churchcode"
                       " LEFT JOIN Church c ON c.churchcode = s.churchcode"
                       " WHERE s.token_hash = ? AND s.expires_at > NOW() AND s.last_seen > NOW() - INTERVAL ? HOUR"
                       " AND (c.status IS NULL OR c.status <> 'disabled')"));
    q.addBindValue(hash);
    q.addBindValue(static_cast<int>(m_lifetime.idle.count()));
    // A statement that failed says nothing about the token: answering "no session" would sign the
    // user out on every database hiccup, and the worker would never learn its connection died.
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    // Unknown, expired, idle and disabled all end here alike. The miss is not cached, so the same
    // token is queried again next time.
    if (!q.next())
        return std::nullopt;
    Session s;
    s.churchcode = q.value(0).toString();
    s.userId = q.value(1).toString();
    s.kind = q.value(2).toInt() == 1 ? AccountKind::Finance : AccountKind::Membership;
    s.level = q.value(3).toInt();
    s.scharged = notNull(q.value(4).toString());
    s.scharged2 = notNull(q.value(5).toString());
    const bool touch = q.value(6).toBool();
    // A finance account carries no rights bits. If this throws, nothing has been remembered yet.
    s.rights = s.kind == AccountKind::Membership ? accountRights(db, s.churchcode, s.userId) : 0;
    if (touch) { // slide the idle expiry, at most once a minute
        QSqlQuery slide(db);
        slide.prepare(QStringLiteral("UPDATE ServiceSession SET last_seen = NOW() WHERE token_hash = ?"));
        slide.addBindValue(hash);
        // The result is not checked: the session found is still valid, and a later uncached
        // look-up tries the update again.
        slide.exec();
    }
    remember(hash, s);
    return s;
}

// The shared lock lets readers run side by side, and the session is copied out while it is held. A
// stale entry is only passed over here; remember() replaces or sweeps it.
std::optional<Session> SessionStore::cachedSession(const QByteArray &hash) const
{
    std::shared_lock lock(m_cacheMutex);
    const auto it = m_cache.constFind(hash);
    if (it == m_cache.cend() || std::chrono::steady_clock::now() - it->checkedAt >= m_lifetime.cached)
        return std::nullopt;
    return it->session;
}

void SessionStore::remember(const QByteArray &hash, const Session &session) const
{
    if (m_lifetime.cached.count() <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_cacheMutex);
    // A sweep threshold, not a hard cap: only stale entries go, so 10001 fresh ones all stay and
    // the new one is still added.
    if (m_cache.size() > 10000) {
        for (auto it = m_cache.begin(); it != m_cache.end();)
            it = now - it->checkedAt >= m_lifetime.cached ? m_cache.erase(it) : std::next(it);
    }
    m_cache.insert(hash, {session, now});
}

// Ends the user's sessions in this church except the one of keepToken; with an empty keepToken,
// all of them.
void SessionStore::revokeOthers(QSqlDatabase db, const QString &churchcode, const QString &userId,
                                const QString &keepToken) const
{
    const QByteArray keep = keepToken.isEmpty() ? QByteArray() : tokenHash(keepToken);
    {
        std::lock_guard lock(m_cacheMutex);
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            // User ids are compared without regard to case, so "KIM" also drops entries cached
            // under "kim".
            const bool revoked = it.key() != keep && it->session.churchcode == churchcode &&
                                 it->session.userId.compare(userId, Qt::CaseInsensitive) == 0;
            it = revoked ? m_cache.erase(it) : std::next(it);
        }
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM ServiceSession WHERE churchcode = ? AND user_id = ? AND token_hash <> ?"));
    q.addBindValue(churchcode);
    q.addBindValue(userId);
    q.addBindValue(keepToken.isEmpty() ? QByteArray(32, '\0') : tokenHash(keepToken));
    q.exec();
}

} // namespace orvela::service
