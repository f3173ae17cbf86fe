/*
 * Reads and writes the budget lines of one church and sums its vouchers and contributions, either
 * between two days or for everything before a day. Amounts leave the database as decimal text and
 * become Cents through centsFromStored; centsToDecimalText takes them back. The statements bind
 * the global glbFinChurchCode when they run, so it has to be set before a call. The results of
 * budgetLines and spendingByAccount meet in unbudgetedAccounts, which works on the two lists
 * without a query. The sums before a day use a strict comparison, so they join a period starting
 * on that day without overlap.
 */
#include "BudgetData.h"

#include "FinanceSetupData.h"
#include "FinanceSql.h"
#include "FinanceState.h"

#include <QSet>
#include <QVariant>

namespace orvela::finance
{

namespace
{

// A contribution counts unless its type is set aside ("-1") in the church's offering types.
const QString kCounted =
    QStringLiteral(" AND contriName NOT IN (SELECT CodeSValue FROM CodeList WHERE churchcode = ? AND CodeID = 14"
                   " AND CodeCharged = '-1' AND CodeSValue IS NOT NULL)");

} // namespace

// Cuts the setting at fixed positions: in "2024-03 ~ 2025-02", characters 0 to 6 are the first
// month and 10 to 16 the last. A setting that isFiscalPeriod rejects keeps its text but gets no
// dates, so isSet() is false.
FiscalPeriod fiscalPeriodFrom(const QString &setting)
{
    FiscalPeriod period;
    period.text = setting;
    if (!isFiscalPeriod(setting))
        return period;
    period.start = QDate::fromString(setting.mid(0, 7) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    const QDate endMonth = QDate::fromString(setting.mid(10, 7) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    // The last day is found by going one month on and one day back, so month lengths and leap
    // years need no table: 2024-02-01 becomes 2024-03-01, then 2024-02-29.
    if (endMonth.isValid())
        period.end = endMonth.addMonths(1).addDays(-1);
    return period;
}

FiscalPeriod BudgetData::fiscalPeriod()
{
    return fiscalPeriodFrom(m_dm.GetCodeSValue(kFiscalPeriodCategory));
}

// The term is compared as text with the stored one, so lines saved under one period setting are
// not found under a differently written one.
QList<BudgetLine> BudgetData::budgetLines(int kind, const QString &term)
{
    QSqlQuery query = m_dm.exec(
        QStringLiteral("SELECT id, BudgetAlias, BudgetGroup, BudgetName, CAST(AmountMoney AS CHAR), BudgetTerm, etc"
                       " FROM BudgetTable WHERE churchcode = ? AND CodeID = ? AND BudgetTerm = ? ORDER BY id"),
        {glbFinChurchCode, kind, term});
    QList<BudgetLine> lines;
    while (query.next())
        lines.append({query.value(0).toInt(), columnText(query, 1), columnText(query, 2), columnText(query, 3),
                      centsFromStored(columnText(query, 4)), columnText(query, 5), columnText(query, 6)});
    return lines;
}

// The id in the given line is ignored and CodeID is fixed at 1, so no income line can be written
// here.
void BudgetData::addExpenseLine(const BudgetLine &line)
{
    m_dm.exec(
        QStringLiteral("INSERT INTO BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney,"
                       " BudgetTerm, etc, churchcode) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
        {line.alias, line.group, line.name, centsToDecimalText(line.amount), line.term, line.remark, glbFinChurchCode});
}

bool BudgetData::modifyExpenseLine(int id, Cents amount, const QString &remark)
{
    // Asked first: the server counts an update that changes nothing as no row.
    if (!m_dm.exec(QStringLiteral("SELECT 1 FROM BudgetTable WHERE churchcode = ? AND CodeID = 1 AND id = ?"),
                   {glbFinChurchCode, id})
             .next())
        return false;
    m_dm.exec(QStringLiteral("UPDATE BudgetTable SET AmountMoney = ?, etc = ? WHERE churchcode = ? AND CodeID = 1"
                             " AND id = ?"),
              {centsToDecimalText(amount), remark, glbFinChurchCode, id});
    return true;
}

// False means that no row matched: the id is gone, belongs to another church or is an income line.
bool BudgetData::deleteExpenseLine(int id)
{
    return m_dm.exec(QStringLiteral("DELETE FROM BudgetTable WHERE churchcode = ? AND CodeID = 1 AND id = ?"),
                     {glbFinChurchCode, id})
               .numRowsAffected() > 0;
}

// Compares by account code: with a budget line for "101" and spending on "101" and "205", only
// "205" comes back. The order is that of the spending list, which spendingByAccount sorts by
// account.
QList<BudgetLine> unbudgetedAccounts(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending)
{
    QSet<QString> budgeted;
    for (const BudgetLine &line : lines)
        budgeted.insert(line.alias);
    QList<BudgetLine> accounts;
    for (const AccountSpending &sum : spending) {
        if (budgeted.contains(sum.account))
            continue;
        const TInOutCodeMng *account = accountByCode(sum.account);
        // Money received on a deposit account (interest, other income) is no spending.
        if (account && account->inouttype == 0)
            continue;
        BudgetLine line;
        line.alias = sum.account;
        // A voucher on an account no longer in the list still counts, under its code.
        if (account) {
            line.group = account->GroupName;
            line.name = account->NAME;
        }
        accounts.append(line);
    }
    return accounts;
}

// The query gives one row per account and month, and the loop folds them into one entry per
// account. Months are told apart by number alone: for 2023-07 to 2024-06, slots 6 to 11 hold 2023
// and slots 0 to 5 hold 2024.
QList<AccountSpending> BudgetData::spendingByAccount(const QDate &from, const QDate &to)
{
    QSqlQuery query =
        m_dm.exec(QStringLiteral("SELECT inoutaccountid, MONTH(transactdate), CAST(SUM(amount) AS CHAR) FROM INOUT_"
                                 " WHERE churchcode = ? AND transactdate BETWEEN ? AND ?"
                                 " GROUP BY inoutaccountid, MONTH(transactdate) ORDER BY inoutaccountid"),
                  {glbFinChurchCode, isoDate(from), isoDate(to)});
    QList<AccountSpending> sums;
    while (query.next()) {
        const QString account = columnText(query, 0);
        // Looks only at the last entry, so it relies on ORDER BY inoutaccountid. Without that
        // order an account could be split over several entries.
        if (sums.isEmpty() || sums.last().account != account)
            sums.append(AccountSpending{account});
        const Cents amount = centsFromStored(columnText(query, 2));
        // March, month 3, goes to index 2. The bounds keep the index inside the twelve slots
        // whatever number is read.
        sums.last().months[qBound(1, query.value(1).toInt(), 12) - 1] += amount;
        sums.last().total += amount;
    }
    return sums;
}

// A type without contributions in the range has no key, so reading it with value() gives 0.
QHash<QString, Cents> BudgetData::contributionsByType(const QDate &from, const QDate &to)
{
    QSqlQuery query = m_dm.exec(QStringLiteral("SELECT contriName, CAST(SUM(Cash) AS CHAR) FROM CONTRIBUTION"
                                               " WHERE churchcode = ? AND ContriDay BETWEEN ? AND ?"
                                               " GROUP BY contriName"),
                                {glbFinChurchCode, isoDate(from), isoDate(to)});
    QHash<QString, Cents> sums;
    while (query.next())
        sums.insert(columnText(query, 0), centsFromStored(columnText(query, 1)));
    return sums;
}

QList<ContributionSum> BudgetData::countedContributions(const QDate &from, const QDate &to)
{
    // The church code is bound twice, first for CONTRIBUTION and last for the subquery in
    // kCounted. Placeholders are filled by position, so the order of the values must follow the
    // text. The subquery drops nulls because a single null in a NOT IN list would leave no row
    // that passes.
    ReadRows query = m_dm.read(QStringLiteral("SELECT ContriDay, contriName, CAST(SUM(Cash) AS CHAR) FROM CONTRIBUTION"
                                              " WHERE churchcode = ? AND ContriDay BETWEEN ? AND ?") +
                                   kCounted +
                                   QStringLiteral(" GROUP BY ContriDay, contriName"
                                                  " ORDER BY ContriDay, contriName"),
                               {glbFinChurchCode, isoDate(from), isoDate(to), glbFinChurchCode});
    QList<ContributionSum> sums;
    while (query.next())
        sums.append({query.date(0), query.text(1), centsFromStored(query.text(2))});
    return sums;
}

Cents BudgetData::countedContributionsBefore(const QDate &day)
{
    // SUM over no rows is null, and COALESCE turns it into 0 for a church with nothing before that
    // day.
    ReadRows query = m_dm.read(QStringLiteral("SELECT CAST(COALESCE(SUM(Cash), 0) AS CHAR) FROM CONTRIBUTION"
                                              " WHERE churchcode = ? AND ContriDay < ?") +
                                   kCounted,
                               {glbFinChurchCode, isoDate(day), glbFinChurchCode});
    return query.next() ? centsFromStored(query.text(0)) : 0;
}

// The sums carry no direction: deposits and withdrawals both come as recorded, and buildCashBook
// decides by account which side each belongs to.
QHash<QString, Cents> BudgetData::voucherSumsBefore(const QDate &day)
{
    ReadRows query = m_dm.read(QStringLiteral("SELECT inoutaccountid, CAST(SUM(amount) AS CHAR) FROM INOUT_"
                                              " WHERE churchcode = ? AND transactdate < ? GROUP BY inoutaccountid"),
                               {glbFinChurchCode, isoDate(day)});
    QHash<QString, Cents> sums;
    while (query.next())
        sums.insert(query.text(0), centsFromStored(query.text(1)));
    return sums;
}

} // namespace orvela::finance
