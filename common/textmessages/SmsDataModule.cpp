/*
 * Runs the text sender's SQL over one database connection per TDM object. open() must come before
 * the query methods, since they prepare their statements on m_db. A statement goes through
 * prepared(), takes its values by bindValue and is executed by run(); both helpers turn a driver
 * error into a DatabaseError. Charging a text spans two calls: the number reserveCharge returns is
 * handed to confirmCharge or refundCharge once the outcome is known.
 */
#include "SmsDataModule.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace orvela::messaging
{

namespace
{

QSqlQuery prepared(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // Forward-only has to be set before the query is executed. It spares the driver from caching
    // rows, and it limits callers to walking the result once with next().
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    return query;
}

void run(QSqlQuery &query)
{
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

// Shared by all TDM objects of the process and atomic, so two threads constructing one at the same
// moment still draw different numbers.
QAtomicInt g_connectionSerial;

// A text column written from a box that may never have held text (the single sends have no
// recipient name): an empty text, never NULL, so the log reads the same whichever panel sent.
QString textValue(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// The serial makes the connection name unique. Qt replaces an existing connection when another is
// added under the same name, which would cut off an earlier TDM.
TDM::TDM() : m_name(QStringLiteral("tamrisksms-%1").arg(g_connectionSerial.fetchAndAddOrdered(1)))
{
}

TDM::~TDM()
{
    if (m_db.isValid()) {
        m_db.close();
        // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the
        // member is replaced by an empty one first. With the order reversed, removeDatabase would
        // warn that the connection is still in use. An object that was never opened skips the
        // whole block.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

void TDM::open(const DatabaseSettings &settings)
{
    m_db = openDatabase(settings, m_name);
}

bool TDM::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

std::optional<MembershipAccount> TDM::membershipAccount(const QString &userId)
{
    // REC_ID order with LIMIT 1 settles duplicates: the row with the lowest REC_ID is the account.
    // The ID is read back from the row and not copied from the argument, because the column's
    // comparison rules may accept another spelling.
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT CodeFValue, churchcode, CodeSValue, CodeLevel FROM CodeList "
                                                "WHERE CodeID = 0 AND CodeFValue = :id ORDER BY REC_ID LIMIT 1"));
    q.bindValue(":id", userId);
    run(q);
    if (!q.next())
        return std::nullopt;
    return MembershipAccount{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
}

int TDM::loginFailuresWithin(const QString &failureKey, int minutes)
{
    // The window is measured by the database's clock, so the workstation's own time plays no part.
    // With minutes = 10, a failure exactly ten minutes old is already outside.
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT COUNT(*) FROM LoginFailure WHERE failure_key = :key "
                                                "AND failed_at > NOW(3) - INTERVAL :minutes MINUTE"));
    q.bindValue(":key", failureKey);
    q.bindValue(":minutes", minutes);
    run(q);
    return q.next() ? q.value(0).toInt() : 0;
}

void TDM::recordLoginFailure(const QString &failureKey, int minutes)
{
    QSqlQuery insert = prepared(m_db, QStringLiteral("INSERT INTO LoginFailure (failure_key) VALUES (:key)"));
    insert.bindValue(":key", failureKey);
    run(insert);
    // The delete is not limited to this key. A caller passing fewer minutes than another key is
    // counted with would erase failures that still count there, so the callers need to agree on
    // the window.
    QSqlQuery prune =
        prepared(m_db, QStringLiteral("DELETE FROM LoginFailure WHERE failed_at < NOW(3) - INTERVAL :minutes MINUTE"));
    prune.bindValue(":minutes", minutes);
    run(prune);
}

void TDM::clearLoginFailures(const QString &failureKey)
{
    QSqlQuery q = prepared(m_db, QStringLiteral("DELETE FROM LoginFailure WHERE failure_key = :key"));
    q.bindValue(":key", failureKey);
    run(q);
}

bool TDM::rightGranted(const QString &church, const QString &userId, int rightCode)
{
    // Right rows hold the user ID in CodeSValue and the right's number in CodeID, whereas account
    // rows hold the ID in CodeFValue. A level of 0 or NULL reads as 0 and refuses the right, as a
    // missing row does.
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT CodeLevel FROM CodeList WHERE churchcode = :churchcode "
                                                "AND CodeID = :code AND CodeSValue = :id ORDER BY REC_ID LIMIT 1"));
    q.bindValue(":churchcode", church);
    q.bindValue(":code", rightCode);
    q.bindValue(":id", userId);
    run(q);
    return q.next() && q.value(0).toInt() != 0;
}

MessageAccount TDM::messageAccount(const QString &church)
{
    QSqlQuery q =
        prepared(m_db, QStringLiteral("SELECT twiliosid, twiliotoken, twilionumber FROM CodeList "
                                      "WHERE churchcode = :churchcode AND CodeID = 3 ORDER BY REC_ID LIMIT 1"));
    q.bindValue(":churchcode", church);
    run(q);
    // Without a row the account keeps its empty strings, so a caller has to check the fields
    // before sending.
    MessageAccount account;
    if (q.next())
        account = MessageAccount{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return account;
}

QList<Recipient> TDM::allMembers(const QString &church, bool registeredOnly)
{
    QString sql = QStringLiteral("SELECT NAME, HAND_PHONE FROM Person WHERE churchcode = :churchcode");
    if (registeredOnly)
        sql += QStringLiteral(" AND STATE = :state");
    sql += QStringLiteral(" ORDER BY PER_NUM");
    QSqlQuery q = prepared(m_db, sql);
    q.bindValue(":churchcode", church);
    // This test must match the one that extended the SQL: binding :state without its placeholder,
    // or leaving the placeholder unbound, breaks the statement.
    if (registeredOnly)
        q.bindValue(":state", QStringLiteral("교인"));
    run(q);
    QList<Recipient> list;
    while (q.next())
        list.append(Recipient{q.value(0).toString(), q.value(1).toString(), {}});
    return list;
}

QList<Recipient> TDM::groupMembers(const QString &church, const QString &groupName)
{
    // The join compares the church as well as the member number, so a number that occurs in two
    // churches brings in the member of this one only.
    QSqlQuery q = prepared(
        m_db, QStringLiteral("SELECT g.groupname, p.NAME, p.HAND_PHONE FROM GroupMembers g "
                             "JOIN Person p ON p.PER_NUM = g.per_num AND p.churchcode = g.churchcode "
                             "WHERE g.churchcode = :churchcode AND g.groupname = :groupname ORDER BY p.PER_NUM"));
    q.bindValue(":churchcode", church);
    q.bindValue(":groupname", groupName);
    run(q);
    QList<Recipient> list;
    // The SELECT returns group, name, phone, while Recipient takes name, phone, group; hence the
    // index order 1, 2, 0.
    while (q.next())
        list.append(Recipient{q.value(1).toString(), q.value(2).toString(), q.value(0).toString()});
    return list;
}

QStringList TDM::groupNames(const QString &church)
{
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT CodeFValue FROM CodeList WHERE churchcode = :churchcode "
                                                "AND CodeID = -1 ORDER BY CodeFValue"));
    q.bindValue(":churchcode", church);
    run(q);
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

int TDM::balance(const QString &church)
{
    // This picks the same row as messageAccount, so the balance and the credentials belong
    // together even if a church has several such rows.
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT CodeLevel FROM CodeList WHERE churchcode = :churchcode "
                                                "AND CodeID = 3 ORDER BY REC_ID LIMIT 1"));
    q.bindValue(":churchcode", church);
    run(q);
    return q.next() ? q.value(0).toInt() : 0;
}

QList<SmsLogRow> TDM::history(const QString &church)
{
    // The id breaks ties, so entries with the same createat still come out in a fixed order,
    // highest id first.
    QSqlQuery q = prepared(
        m_db,
        QStringLiteral("SELECT name, hand_phone, message, sender, sender_phone, createat, status, reason FROM smslog "
                       "WHERE churchcode = :churchcode ORDER BY createat DESC, id DESC"));
    q.bindValue(":churchcode", church);
    run(q);
    QList<SmsLogRow> rows;
    while (q.next()) {
        SmsLogRow row;
        row.name = q.value(0).toString();
        row.handPhone = q.value(1).toString();
        row.message = q.value(2).toString();
        row.sender = q.value(3).toString();
        row.senderPhone = q.value(4).toString();
        row.createAt = q.value(5).toDateTime();
        row.status = q.value(6).toString();
        row.reason = q.value(7).toString();
        rows.append(row);
    }
    return rows;
}

void TDM::insertLog(const QString &church, const SmsLogRow &row)
{
    QSqlQuery q = prepared(
        m_db,
        QStringLiteral(
            "INSERT INTO smslog (churchcode, name, hand_phone, sender, sender_phone, message, createat, status, "
            "reason) "
            "VALUES (:churchcode, :name, :hand_phone, :sender, :sender_phone, :message, :createat, :status, :reason)"));
    q.bindValue(":churchcode", church);
    q.bindValue(":name", textValue(row.name));
    q.bindValue(":hand_phone", row.handPhone);
    q.bindValue(":sender", row.sender);
    q.bindValue(":sender_phone", row.senderPhone);
    q.bindValue(":message", row.message);
    q.bindValue(":createat", row.createAt);
    q.bindValue(":status", row.status);
    // An empty reason is stored as NULL, unlike an empty name. A longer one is cut to its first
    // 255 characters.
    q.bindValue(":reason", row.reason.isEmpty() ? QVariant() : QVariant(row.reason.left(255)));
    run(q);
}

// The balance is the church's to spend, not to set: the database takes and gives back units only
// through its charge routines, which act for the church of the account this connection signed in
// with (the church argument is that same church, named for the reader).
std::optional<int> TDM::reserveCharge(const QString &church, const SmsLogRow &row)
{
    Q_UNUSED(church);
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT reserve_text_charge(:name, :hand_phone, :sender, "
                                                ":sender_phone, :message, :createat)"));
    q.bindValue(":name", textValue(row.name));
    q.bindValue(":hand_phone", row.handPhone);
    q.bindValue(":sender", row.sender);
    q.bindValue(":sender_phone", row.senderPhone);
    q.bindValue(":message", row.message);
    // A row whose time was not set is charged under the current local time, so the routine does
    // not receive a null date.
    q.bindValue(":createat", row.createAt.isValid() ? row.createAt : QDateTime::currentDateTime());
    run(q);
    // A NULL result reads as 0, and anything not above zero means that no unit was taken. The
    // caller must then not send the text.
    const int reservation = q.next() ? q.value(0).toInt() : 0;
    if (reservation <= 0)
        return std::nullopt;
    return reservation;
}

void TDM::confirmCharge(int reservation)
{
    // The routine is a database function, so it is called through SELECT. Its result is not read:
    // only a failing statement is reported, by run().
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT confirm_text_charge(:id)"));
    q.bindValue(":id", reservation);
    run(q);
}

void TDM::refundCharge(int reservation, const QString &reason)
{
    // Only a reservation still pending is refunded, so two settling senders give the unit back once.
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT refund_text_charge(:id, :reason)"));
    q.bindValue(":id", reservation);
    q.bindValue(":reason", reason.left(255));
    run(q);
}

int TDM::settleAbandonedCharges(const QString &church)
{
    Q_UNUSED(church);
    // A reservation whose connection still exists belongs to a sender that is still waiting.
    QSqlQuery q = prepared(m_db, QStringLiteral("SELECT settle_abandoned_text_charges(:reason)"));
    q.bindValue(":reason", QStringLiteral("전송 결과를 받기 전에 프로그램이 종료되어 요금을 되돌렸습니다."));
    run(q);
    // A missing row or a NULL result counts as nothing refunded.
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace orvela::messaging
