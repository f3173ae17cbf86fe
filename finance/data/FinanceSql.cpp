/*
 * Ties a database transaction to an object's lifetime and holds the small conversions shared by
 * the finance statements. Failures surface as DatabaseError, except a duplicate key, which
 * execUnlessDuplicate turns into a plain false.
 */
#include "FinanceSql.h"

#include "FinanceDataModule.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace orvela::finance
{

FinanceTransaction::FinanceTransaction(TDM &dm) : m_dm(dm), m_db(dm.database())
{
    if (!m_db.transaction())
        throw DatabaseError(m_db.lastError().text());
    // Counted only once the transaction has started: a constructor that throws runs no destructor,
    // so an earlier increment would never be taken back.
    ++m_dm.m_openTransactions;
}

FinanceTransaction::~FinanceTransaction()
{
    // Also true after commit() threw, since m_done is set only past a successful commit.
    if (!m_done)
        m_db.rollback();
    --m_dm.m_openTransactions;
}

void FinanceTransaction::commit()
{
    if (!m_db.commit())
        throw DatabaseError(m_db.lastError().text());
    m_done = true;
}

bool execUnlessDuplicate(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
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

qint64 codeLevelOfBudget(qint64 cents)
{
    constexpr qint64 largestInt = 2'147'483'647;
    // The division drops the cents toward zero: 12,345 cents become 123.
    return std::clamp<qint64>(cents / 100, -largestInt - 1, largestInt);
}

} // namespace orvela::finance
