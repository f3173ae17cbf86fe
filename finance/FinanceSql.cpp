/*
 * Holds the small SQL helpers of the finance code: an insert that reports a duplicate key as
 * false, and text forms for columns and dates.
 */
#include "FinanceSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace orvela::finance
{

bool execUnlessDuplicate(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    // 1062 is MySQL's duplicate-key error. It is an expected outcome here, while other failures
    // still throw.
    if (query.lastError().nativeErrorCode() == QLatin1String("1062"))
        return false;
    throw DatabaseError(query.lastError().text());
}

QString columnText(const QSqlQuery &query, int column)
{
    const QVariant value = query.value(column);
    return value.isNull() ? QString() : value.toString();
}

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace orvela::finance
