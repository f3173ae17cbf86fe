#pragma once

#include "Rights.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace orvela::service
{

enum class AccountKind { Membership = 0, Finance = 1 };

// Who a request acts for: the signed-in user's church, level, rights snapshot and district binding.
struct Session {
    QString churchcode;
    QString userId;
    AccountKind kind = AccountKind::Membership;
    int level = 0;
    std::uint32_t rights = 0;
    QString scharged;  // district the rights are bound to; empty = every district
    QString scharged2; // area within it; empty = every area

    bool holds(Right right) const { return level <= kHighestLevelWithRights && (rights & rightBit(right)) != 0; }
    bool holdsAny(std::initializer_list<Right> rights) const;
    // The district binding of member rights: the member's district (and area, when the user is
    // bound to one) must be the user's.
    bool reaches(const QString &kyogu, const QString &guyuk) const;
};

struct SessionLifetime {
    std::chrono::hours idle{24};
    std::chrono::hours absolute{24 * 30};
    // How long a checked session is taken from memory before the table is asked again. A
    // revocation made by another service instance reaches this one within that time.
    std::chrono::seconds cached{10};
};

// The right flags of a membership account as its right rows give them now. Throws DatabaseError.
std::uint32_t accountRights(QSqlDatabase db, const QString &churchcode, const QString &userId);

// Sessions live in the ServiceSession table; only the SHA-256 of a token is stored.
class SessionStore
{
public:
    explicit SessionStore(SessionLifetime lifetime = {}) : m_lifetime(lifetime) {}

    // A new random token (43 characters, base64url) for the session; nullopt when it cannot be stored.
    std::optional<QString> create(QSqlDatabase db, const Session &session, const QString &clientAddress) const;
    // The live session of a token, sliding its idle expiry; nullopt for unknown, expired or
    // revoked tokens and for churches that are disabled. Throws DatabaseError when the table cannot be read.
    std::optional<Session> find(QSqlDatabase db, const QString &token) const;
    // Ends every session of the user except the one of keepToken (may be empty), here at once and
    // in other instances when their memory of it runs out.
    void revokeOthers(QSqlDatabase db, const QString &churchcode, const QString &userId,
                      const QString &keepToken) const;

    static QByteArray tokenHash(const QString &token);

private:
    struct Cached {
        Session session;
        std::chrono::steady_clock::time_point checkedAt;
    };
    std::optional<Session> cachedSession(const QByteArray &hash) const;
    void remember(const QByteArray &hash, const Session &session) const;

    SessionLifetime m_lifetime;
    mutable std::shared_mutex m_cacheMutex;    // many threads look up at once; few write
    mutable QHash<QByteArray, Cached> m_cache; // by token hash
};

} // namespace orvela::service
