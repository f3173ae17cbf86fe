#pragma once

#include "Answer.h"
#include "RowDocument.h"
#include "ScriptContext.h"

#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <optional>

namespace orvela::service {

// A prepared statement with its values bound in order; throws DatabaseError when it fails, which
// the dispatcher answers with "ERROR DB".
QSqlQuery runQuery(QSqlDatabase db, const QString &sql, std::initializer_list<QVariant> values);
QSqlQuery runQuery(QSqlDatabase db, const QString &sql, const QVariantList &values);

// Refusal when the session lacks every one of the rights; nullopt when it holds one.
std::optional<Answer> requireAnyRight(const ScriptContext &ctx, std::initializer_list<Right> rights);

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

inline Answer badValue() { return errorAnswer(QStringLiteral("BAD_VALUE")); }
inline Answer notFound() { return errorAnswer(QStringLiteral("NOT_FOUND")); }
inline Answer denied() { return errorAnswer(QStringLiteral("DENIED")); }

}  // namespace orvela::service
