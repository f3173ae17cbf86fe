#pragma once

#include "Database.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace orvela::finance
{

class TDM;

// One transaction on the data module's connection: committed by commit(), rolled back when it ends
// without one (an exception on the way), so a half-done replacement never stays in the database.
class FinanceTransaction
{
public:
    explicit FinanceTransaction(TDM &dm);
    ~FinanceTransaction();
    FinanceTransaction(const FinanceTransaction &) = delete;
    FinanceTransaction &operator=(const FinanceTransaction &) = delete;

    void commit();

private:
    TDM &m_dm;
    QSqlDatabase m_db;
    bool m_done = false;
};

// Runs one insert or update whose values a unique key guards: false when the key refused them
// (ER_DUP_ENTRY), true when it ran; any other failure throws DatabaseError.
bool execUnlessDuplicate(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// A column of the current row as text; a NULL reads as an empty text.
QString columnText(const QSqlQuery &query, int column);
// A date as the finance tables store and compare it: "yyyy-MM-dd".
QString isoDate(const QDate &date);
// An offering type's budget for the INT column CodeLevel, which older readers take as the budget in
// whole units: capped at the column's largest value, so a budget above it is still saved (its exact
// amount lives in CodeAmount, which every read prefers).
qint64 codeLevelOfBudget(qint64 cents);

} // namespace orvela::finance
