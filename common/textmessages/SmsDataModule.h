#pragma once

#include "Database.h"
#include "SenderRules.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace orvela::messaging
{

// A membership account row (CodeList category 0) as the login needs it.
struct MembershipAccount {
    QString userId; // as stored: the ID whose failures count, whatever spelling found it
    QString churchcode;
    QString passwordHash;
    int level = 0;
};

// The church's messaging account (CodeList category 3). The token is a secret: it goes only into
// the request's credentials.
struct MessageAccount {
    QString sid;
    QString token;
    QString number;
};

// One row of smslog.
struct SmsLogRow {
    QString name;
    QString handPhone;
    QString sender;
    QString senderPhone;
    QString message;
    QDateTime createAt;
    QString status = QStringLiteral("sent");
    QString reason;
};

inline constexpr int kSmsRightCode = 241;

// The message sender's data module: every statement of the program, bound values only, each
// restricted by the signed-in church once there is one. Each instance owns its own connection, so
// two senders (or two threads) never share a session. Failures throw DatabaseError.
class TDM
{
public:
    TDM();
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    void open(const DatabaseSettings &settings);
    bool isOpen() const;
    QSqlDatabase &connection() { return m_db; }

    // The account by user ID alone: the login does not know the church yet.
    std::optional<MembershipAccount> membershipAccount(const QString &userId);
    // Failed sign-ins of one failure key (LoginFailure) within the last `minutes`.
    int loginFailuresWithin(const QString &failureKey, int minutes);
    // Notes one failure of the key and drops every failure older than `minutes`, which counts for
    // nothing any more.
    void recordLoginFailure(const QString &failureKey, int minutes);
    void clearLoginFailures(const QString &failureKey);
    // Whether the user's right row of that number grants it (first row; none: not granted).
    bool rightGranted(const QString &church, const QString &userId, int rightCode);
    // The first message account row; missing values stay empty.
    MessageAccount messageAccount(const QString &church);

    QList<Recipient> allMembers(const QString &church, bool registeredOnly);
    QList<Recipient> groupMembers(const QString &church, const QString &groupName);
    QStringList groupNames(const QString &church);

    // CodeLevel of the message account; no row or null is 0.
    int balance(const QString &church);
    QList<SmsLogRow> history(const QString &church);
    void insertLog(const QString &church, const SmsLogRow &row);

    // The charge of one text, through the database's charge routines (an installation cannot change
    // its balance otherwise), each a short statement of its own so that no row stays locked while
    // the provider answers (every sender of the church would wait on a slow one):
    //  1. reserveCharge takes one unit off the balance, only while it is above zero, and writes the
    //     log row as "pending" under this connection; nullopt when the balance was already 0;
    //  2. the text is sent;
    //  3. confirmCharge keeps the unit and marks the row "sent", or refundCharge gives the unit back
    //     and marks the row "failed" with the reason.
    // A sender that dies between 1 and 3 leaves a pending row whose connection is gone;
    // settleAbandonedCharges refunds those (the provider's answer never arrived, so the text
    // counts as not sent). Every program that sends texts goes through these.
    std::optional<int> reserveCharge(const QString &church, const SmsLogRow &row);
    void confirmCharge(int reservation);
    void refundCharge(int reservation, const QString &reason);
    // How many abandoned reservations of the church were refunded.
    int settleAbandonedCharges(const QString &church);

private:
    QSqlDatabase m_db;
    QString m_name;
};

} // namespace orvela::messaging
