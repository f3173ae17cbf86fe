#pragma once

#include "Answer.h"
#include "RowDocument.h"
#include "ScriptContext.h"

#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <variant>

namespace orvela::service
{

// A prepared statement with its values bound in order; throws DatabaseError when it fails, which
// the dispatcher answers with "ERROR DB".
QSqlQuery runQuery(QSqlDatabase db, const QString &sql, std::initializer_list<QVariant> values);
QSqlQuery runQuery(QSqlDatabase db, const QString &sql, const QVariantList &values);

// The row document of a read that can list as much as the whole church (members, member numbers,
// attendance, removals, the activity log): its rows come from the database as they are read and
// past a bound go on to a temporary file, so building the answer holds a few megabytes whatever
// its size and the worker's connection is free again once the last row is read. Throws
// DatabaseError like runQuery, AnswerFileError when the temporary file fails.
Answer streamedRowAnswer(const ScriptContext &ctx, const QString &sql, const QVariantList &values,
                         const RowLayout &layout);

// Refusal when the session lacks every one of the rights; nullopt when it holds one.
std::optional<Answer> requireAnyRight(const ScriptContext &ctx, std::initializer_list<Right> rights);

// Refusal unless the session is a membership user whose level carries rights at all: writes whose
// screens check no single right (groups, the activity log) still need that.
std::optional<Answer> requireMembershipWriter(const ScriptContext &ctx);

// "%", "_" and "\" in user text matched literally by LIKE ... ESCAPE '\\'.
QString escapeLike(const QString &text);

// A member's district and area as stored; nullopt when the church has no member of that number.
struct MemberPlace {
    QString kyogu;
    QString guyuk;
};
std::optional<MemberPlace> memberPlace(const ScriptContext &ctx, const QString &memberNumber);

// The district binding: nullopt when the session's user may act on a member of that district and
// area, else the refusal to answer.
std::optional<Answer> requireReach(const ScriptContext &ctx, const QString &kyogu, const QString &guyuk);

// A member number from a request: a decimal integer, else nullopt (answer "ERROR BAD_VALUE").
std::optional<quint32> memberNumber(const QString &text);

// A date from a request: "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]" or "mm/dd/yyyy". An empty text is a
// NULL value; nullopt means the text is no date (answer "ERROR BAD_VALUE").
std::optional<QVariant> requestDate(const QString &text);
std::optional<QVariant> requestDateTime(const QString &text);

// The prompt texts of the entry forms' lists ("선택", "직분선택", ...) stored as empty text.
QString withoutPlaceholder(const QString &value);

// The district binding for rows that may outlive their member (history, notes): when the member is
// gone there is no district left to guard, so only the rights decide.
std::optional<Answer> requireMemberReach(const ScriptContext &ctx, const QString &memberNumber);

// The member named by the request key `key`, when the number is valid, the member exists and lies
// within the user's district; else the answer that refuses the request.
std::variant<quint32, Answer> reachableMember(const ScriptContext &ctx, const QString &key);

// An INSERT that a unique key may refuse: the new row's key, or nullopt when an equal row already
// exists. Any other failure throws DatabaseError like runQuery.
std::optional<QVariant> insertUnlessDuplicate(QSqlDatabase db, const QString &sql,
                                              std::initializer_list<QVariant> values);
std::optional<QVariant> insertUnlessDuplicate(QSqlDatabase db, const QString &sql, const QVariantList &values);

// An account ID as it must be typed: its NFKC form with invisible (format) characters removed. The
// ID look-up's collation also matches full-width letters, superscript digits and zero-width
// characters, so only this spelling of a stored ID is accepted.
QString accountIdSpelling(const QString &id);
// Whether a typed ID is the accepted spelling of the stored one (letters compared without regard
// to case, as the look-up does).
bool isAcceptedSpelling(const QString &typed, const QString &stored);

// Statements that must stand or fall together: rolled back unless commit() was reached.
class SqlTransaction
{
public:
    explicit SqlTransaction(QSqlDatabase db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// The shared demo church (a setting, or a church marked "demo"): its accounts, rights and
// passwords stay as shipped whoever signs in to it.
bool isDemoChurch(const ScriptContext &ctx);

inline Answer badValue()
{
    return errorAnswer(QStringLiteral("BAD_VALUE"));
}
inline Answer notFound()
{
    return errorAnswer(QStringLiteral("NOT_FOUND"));
}
inline Answer denied()
{
    return errorAnswer(QStringLiteral("DENIED"));
}

} // namespace orvela::service
