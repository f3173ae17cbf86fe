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

    // One charge: a transaction that takes one unit off the balance only while it is above zero.
    // The row stays locked until commit or rollback, so a second sender for the same church waits
    // and then sees the new balance. Rolled back unless commitWithLog() ran.
    class Charge
    {
    public:
        Charge(TDM &dm, const QString &church);
        ~Charge();
        Charge(const Charge &) = delete;
        Charge &operator=(const Charge &) = delete;
        // False when the balance was already 0: nothing was taken.
        bool taken() const { return m_taken; }
        void commitWithLog(const SmsLogRow &row);
        void rollback();

    private:
        TDM &m_dm;
        QString m_church;
        bool m_open = false;
        bool m_taken = false;
    };

private:
    QSqlDatabase m_db;
    QString m_name;
};

} // namespace orvela::messaging
