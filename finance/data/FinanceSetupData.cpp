/*
 * Reads and writes the setup rows of the signed-in church through the data module m_dm. Users,
 * settings, offering types and expense groups share the table CodeList, whose columns hold
 * different things for each CodeID: 1 is a user, 14 an offering type, 200 an expense group. Every
 * statement on that table therefore names the CodeID, even when it already has the key. Writes
 * stay within glbFinChurchCode, while the reads of groups and accounts can add the shared church's
 * rows. The two methods that replace a period's budget lines do so inside a FinanceTransaction.
 */
#include "FinanceSetupData.h"

#include "FinanceSql.h"
#include "FinanceState.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QVariant>

namespace orvela::finance
{

namespace
{

const QString kShared = QString::fromLatin1(kSharedChurch);

// A null text would be bound as NULL; the remark column holds an empty text instead.
QString notNull(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

bool isFiscalPeriod(const QString &text)
{
    // Digits and blanks are fixed, so "2024-1 ~ 2024-12" is refused for its one-digit month.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2}) ~ (\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return false;
    // The first day stands for the whole month, which lets QDate refuse a month 00 or 13. "2024-03
    // ~ 2025-02" passes and so does a single month such as "2024-03 ~ 2024-03"; "2025-02 ~
    // 2024-03" fails because it runs backwards. The length of the period is not limited.
    const QDate start(match.captured(1).toInt(), match.captured(2).toInt(), 1);
    const QDate end(match.captured(3).toInt(), match.captured(4).toInt(), 1);
    return start.isValid() && end.isValid() && start <= end;
}

// ---- finance users ------------------------------------------------------------------------------

QList<FinanceUserRow> FinanceSetupData::users()
{
    // CodeSValue, which holds the password hash in these rows, is left out of the list;
    // passwordHashOf() reads it for one user.
    QSqlQuery query = m_dm.exec(QStringLiteral("SELECT REC_ID, CodeFValue, CodeUserName, CodeLevel FROM CodeList"
                                               " WHERE churchcode = ? AND CodeID = 1 ORDER BY REC_ID"),
                                {glbFinChurchCode});
    QList<FinanceUserRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), columnText(query, 1), columnText(query, 2), query.value(3).toInt()});
    return rows;
}

// Asks across all churches, because the login finds a user by ID alone before it knows the church.
// The answer can be out of date by the time addUser() runs, so that insert still reports a
// duplicate itself.
bool FinanceSetupData::userIdTaken(const QString &userId)
{
    return m_dm.exec(QStringLiteral("SELECT 1 FROM CodeList WHERE CodeID = 1 AND CodeFValue = ? LIMIT 1"), {userId})
        .next();
}

// The ID is stored as given, while passwordHashOf() and setPassword() trim the ID they look for,
// so it should arrive trimmed. False means the ID is already there.
bool FinanceSetupData::addUser(const QString &userId, const QString &passwordHash, const QString &userName, int level)
{
    return execUnlessDuplicate(
        m_dm.database(),
        QStringLiteral("INSERT INTO CodeList (CodeID, CodeParent, CodeFValue, CodeSValue, CodeCharged,"
                       " CodeUserName, CodeLevel, churchcode) VALUES (1, '0', ?, ?, ?, ?, ?, ?)"),
        {userId, passwordHash, QStringLiteral("재정추가"), userName, level, glbFinChurchCode});
}

bool FinanceSetupData::changeUser(int recId, const QString &passwordHash, const QString &userName, int level)
{
    // An empty hash means the password stays. CodeSValue is then left out of the statement, since
    // writing the empty text would wipe the stored hash.
    if (passwordHash.isEmpty())
        m_dm.exec(QStringLiteral("UPDATE CodeList SET CodeUserName = ?, CodeLevel = ?"
                                 " WHERE REC_ID = ? AND churchcode = ? AND CodeID = 1"),
                  {userName, level, recId, glbFinChurchCode});
    else
        m_dm.exec(QStringLiteral("UPDATE CodeList SET CodeSValue = ?, CodeUserName = ?, CodeLevel = ?"
                                 " WHERE REC_ID = ? AND churchcode = ? AND CodeID = 1"),
                  {passwordHash, userName, level, recId, glbFinChurchCode});
    // The server counts changed rows only; an unchanged row still exists.
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM CodeList WHERE REC_ID = ? AND churchcode = ? AND CodeID = 1"),
              {recId, glbFinChurchCode})
        .next();
}

// The ID has to stay unique, so a clash comes back as false and not as an exception. Password,
// name and level are left alone.
bool FinanceSetupData::renameUserId(int recId, const QString &userId)
{
    return execUnlessDuplicate(m_dm.database(),
                               QStringLiteral("UPDATE CodeList SET CodeFValue = ?"
                                              " WHERE REC_ID = ? AND churchcode = ? AND CodeID = 1"),
                               {userId, recId, glbFinChurchCode});
}

// The affected count is a sound answer for a delete, because a removed row is always counted; an
// update that leaves the values as they were is not.
bool FinanceSetupData::deleteUser(int recId)
{
    return m_dm.exec(QStringLiteral("DELETE FROM CodeList WHERE REC_ID = ? AND churchcode = ? AND CodeID = 1"),
                     {recId, glbFinChurchCode})
               .numRowsAffected() > 0;
}

// An empty result means that this church has no such user or no hash for him. Callers must take it
// as a refusal and not as a hash to compare with.
QString FinanceSetupData::passwordHashOf(const QString &userId)
{
    QSqlQuery query = m_dm.exec(
        QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = ? AND CodeID = 1 AND CodeFValue = ?"),
        {glbFinChurchCode, userId.trimmed()});
    return query.next() ? columnText(query, 0) : QString();
}

bool FinanceSetupData::setPassword(const QString &userId, const QString &passwordHash)
{
    return m_dm.exec(QStringLiteral("UPDATE CodeList SET CodeSValue = ?"
                                    " WHERE churchcode = ? AND CodeID = 1 AND CodeFValue = ?"),
                     {passwordHash, glbFinChurchCode, userId.trimmed()})
               .numRowsAffected() > 0;
}

// ---- settings rows ------------------------------------------------------------------------------

QString FinanceSetupData::GetSettingValue(int codeId)
{
    return m_dm.GetCodeSValue(codeId);
}

// The result tells whether a row was created: true after an insert, false after an update. False
// is therefore no failure; failures are thrown.
bool FinanceSetupData::SaveSettingValue(int codeId, const QString &value)
{
    // Asked beforehand because the affected count of an update is 0 when the value is unchanged,
    // and going by that would insert a second row.
    const bool exists = m_dm.exec(QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = ? LIMIT 1"),
                                  {glbFinChurchCode, codeId})
                            .next();
    if (exists) {
        // Every row of the category takes the value, so this method suits only categories with one
        // row per church. Called with 1 or 14 it would overwrite the password hashes or the names
        // of the offering types.
        m_dm.exec(QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE churchcode = ? AND CodeID = ?"),
                  {value, glbFinChurchCode, codeId});
        return false;
    }
    m_dm.exec(QStringLiteral("INSERT INTO CodeList (CodeID, CodeParent, churchcode, CodeSValue) VALUES (?, '0', ?, ?)"),
              {codeId, glbFinChurchCode, value});
    return true;
}

// ---- offering types and budgets -----------------------------------------------------------------

QList<OfferingTypeRow> FinanceSetupData::offeringTypes()
{
    // CodeCharged is "-1" for a type that is set aside, as addOfferingType() writes it; anything
    // else reads as false. The budget falls back to CodeLevel where CodeAmount is NULL. The order
    // is that of entry, not by name as in the data module's list.
    QSqlQuery query =
        m_dm.exec(QStringLiteral("SELECT REC_ID, CodeSValue, CodeCharged, CAST(COALESCE(CodeAmount, CodeLevel) AS CHAR)"
                                 " FROM CodeList WHERE churchcode = ? AND CodeID = 14 ORDER BY REC_ID"),
                  {glbFinChurchCode});
    QList<OfferingTypeRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), columnText(query, 1),
                     columnText(query, 2).trimmed() == QLatin1String("-1"), centsFromStored(columnText(query, 3))});
    return rows;
}

bool FinanceSetupData::offeringTypeExists(const QString &name)
{
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = 14 AND CodeSValue = ? LIMIT 1"),
              {glbFinChurchCode, name})
        .next();
}

// Does not look for an equal name, so offeringTypeExists() has to be asked first. The budget
// columns keep their table defaults until a budget is saved.
void FinanceSetupData::addOfferingType(const QString &name, bool setAside)
{
    m_dm.exec(QStringLiteral("INSERT INTO CodeList (CodeID, CodeParent, CodeSValue, CodeCharged, churchcode)"
                             " VALUES (14, '0', ?, ?, ?)"),
              {name, setAside ? QStringLiteral("-1") : QStringLiteral("0"), glbFinChurchCode});
}

// Contributions and budget lines carry the type as text, so those already stored keep the name
// after the type is gone.
bool FinanceSetupData::deleteOfferingType(int recId)
{
    return m_dm.exec(QStringLiteral("DELETE FROM CodeList WHERE REC_ID = ? AND churchcode = ? AND CodeID = 14"),
                     {recId, glbFinChurchCode})
               .numRowsAffected() > 0;
}

void FinanceSetupData::saveIncomeBudgets(const QString &term, const QList<OfferingTypeRow> &types)
{
    // The budget is kept in two tables that must agree, so both change together or, if a statement
    // throws before commit(), not at all.
    FinanceTransaction transaction(m_dm);
    // Removing the period's lines first lets the same period be saved again without doubling them.
    // With an empty type list the period ends up with no income lines.
    m_dm.exec(QStringLiteral("DELETE FROM BudgetTable WHERE churchcode = ? AND CodeID = 0 AND BudgetTerm = ?"),
              {glbFinChurchCode, term});
    for (const OfferingTypeRow &type : types) {
        // CodeList has one budget per type and none per period, so the period saved last decides
        // it. The row is found by its key, whereas the budget line below stores the name, so both
        // must come from the same type.
        m_dm.exec(QStringLiteral("UPDATE CodeList SET CodeAmount = ?, CodeLevel = ?"
                                 " WHERE REC_ID = ? AND churchcode = ? AND CodeID = 14"),
                  {centsToDecimalText(type.budget), codeLevelOfBudget(type.budget), type.recId, glbFinChurchCode});
        m_dm.exec(QStringLiteral("INSERT INTO BudgetTable (CodeID, BudgetName, AmountMoney, BudgetTerm, churchcode)"
                                 " VALUES (0, ?, ?, ?, ?)"),
                  {type.name, centsToDecimalText(type.budget), term, glbFinChurchCode});
    }
    transaction.commit();
}

int FinanceSetupData::budgetLineCount(int kind, const QString &term)
{
    QSqlQuery query = m_dm.exec(
        QStringLiteral("SELECT COUNT(*) FROM BudgetTable WHERE churchcode = ? AND CodeID = ? AND BudgetTerm = ?"),
        {glbFinChurchCode, kind, term});
    return query.next() ? query.value(0).toInt() : 0;
}

// Returns the number of lines copied, not of those replaced; 0 means that nothing was changed.
int FinanceSetupData::copyBudgetLines(int kind, const QString &pastTerm, const QString &currentTerm)
{
    QSqlQuery past = m_dm.exec(
        QStringLiteral("SELECT BudgetAlias, BudgetGroup, BudgetName, CAST(AmountMoney AS CHAR), etc FROM BudgetTable"
                       " WHERE churchcode = ? AND CodeID = ? AND BudgetTerm = ? ORDER BY id"),
        {glbFinChurchCode, kind, pastTerm});
    QList<QVariantList> lines;
    // The values stay QVariants, so a NULL alias, group or remark is copied as NULL and not as an
    // empty text; the amount goes over as the decimal text that was read. All lines are in memory
    // before the delete runs, so even equal periods would get their own lines back.
    while (past.next())
        lines.append({past.value(0), past.value(1), past.value(2), past.value(3), past.value(4)});
    // Leaves before the delete, since an empty past period must not wipe the current one.
    if (lines.isEmpty())
        return 0;
    // The current period's lines are replaced all at once or not at all.
    FinanceTransaction transaction(m_dm);
    m_dm.exec(QStringLiteral("DELETE FROM BudgetTable WHERE churchcode = ? AND CodeID = ? AND BudgetTerm = ?"),
              {glbFinChurchCode, kind, currentTerm});
    for (const QVariantList &line : std::as_const(lines))
        m_dm.exec(QStringLiteral("INSERT INTO BudgetTable (CodeID, BudgetAlias, BudgetGroup, BudgetName, AmountMoney,"
                                 " BudgetTerm, etc, churchcode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {kind, line[0], line[1], line[2], line[3], currentTerm, line[4], glbFinChurchCode});
    transaction.commit();
    return int(lines.size());
}

// ---- expense account groups ---------------------------------------------------------------------

QList<ExpenseGroupRow> FinanceSetupData::expenseGroups(bool includeShared)
{
    // Without the shared groups the church's own code is bound twice: the second condition then
    // adds nothing, and one statement serves both cases. The churchcode column tells own and
    // shared groups apart in the result.
    QSqlQuery query =
        m_dm.exec(QStringLiteral("SELECT REC_ID, CodeCharged, CodeFValue, CodeSValue, churchcode FROM CodeList"
                                 " WHERE CodeID = 200 AND (churchcode = ? OR churchcode = ?)"
                                 " ORDER BY CodeCharged, REC_ID"),
                  {glbFinChurchCode, includeShared ? kShared : glbFinChurchCode});
    QList<ExpenseGroupRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), columnText(query, 1), columnText(query, 2), columnText(query, 3),
                     columnText(query, 4)});
    return rows;
}

// Shared codes count as taken even when a list hides them, because own and shared groups can stand
// side by side.
bool FinanceSetupData::groupCodeTaken(const QString &code)
{
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM CodeList WHERE CodeID = 200 AND CodeCharged = ?"
                             " AND (churchcode = ? OR churchcode = ?) LIMIT 1"),
              {code, glbFinChurchCode, kShared})
        .next();
}

// In these rows CodeCharged holds the group's code, CodeFValue its name and CodeSValue the remark.
void FinanceSetupData::addGroup(const QString &code, const QString &name, const QString &remark)
{
    m_dm.exec(
        QStringLiteral("INSERT INTO CodeList (CodeID, CodeParent, CodeCharged, CodeFValue, CodeSValue, churchcode)"
                       " VALUES (200, '0', ?, ?, ?, ?)"),
        {code, name, notNull(remark), glbFinChurchCode});
}

// The code finds the group and cannot be changed here. True means the church has the group, even
// if nothing in it changed; a code that only the shared church has gives false.
bool FinanceSetupData::modifyGroup(const QString &code, const QString &name, const QString &remark)
{
    m_dm.exec(QStringLiteral("UPDATE CodeList SET CodeFValue = ?, CodeSValue = ?"
                             " WHERE churchcode = ? AND CodeID = 200 AND CodeCharged = ?"),
              {name, notNull(remark), glbFinChurchCode, code});
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = 200 AND CodeCharged = ?"),
              {glbFinChurchCode, code})
        .next();
}

// Accounts refer to their group by its name, not by code or key, so the name must be passed as it
// is stored.
bool FinanceSetupData::groupInUse(const QString &name)
{
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM InOutAccount WHERE churchcode = ? AND Groupname = ? LIMIT 1"),
              {glbFinChurchCode, name})
        .next();
}

// Does not ask groupInUse() itself. The caller has to, or accounts would be left naming a group
// that is gone.
bool FinanceSetupData::deleteGroup(int recId)
{
    return m_dm.exec(QStringLiteral("DELETE FROM CodeList WHERE REC_ID = ? AND churchcode = ? AND CodeID = 200"),
                     {recId, glbFinChurchCode})
               .numRowsAffected() > 0;
}

// ---- expense account items ----------------------------------------------------------------------

namespace
{

const QString kAccountColumns = QStringLiteral("Alias, Groupname, name, inouttype, Acct, Reftype, churchcode");

// Filled by position: the indexes follow kAccountColumns and the braces follow the member order of
// ExpenseAccountRow, so a new column has to be added in all three places.
ExpenseAccountRow accountRow(const QSqlQuery &query)
{
    return {columnText(query, 0),   columnText(query, 1),   columnText(query, 2), query.value(3).toInt(),
            query.value(4).toInt(), query.value(5).toInt(), columnText(query, 6)};
}

} // namespace

QList<ExpenseAccountRow> FinanceSetupData::expenseAccounts(bool includeShared)
{
    // The last sort term is a comparison that yields 1 or 0, so descending order puts the church's
    // own account before a shared one with the same alias.
    QSqlQuery query = m_dm.exec(QStringLiteral("SELECT ") + kAccountColumns +
                                    QStringLiteral(" FROM InOutAccount WHERE churchcode = ? OR churchcode = ?"
                                                   " ORDER BY Alias, churchcode = ? DESC"),
                                {glbFinChurchCode, includeShared ? kShared : glbFinChurchCode, glbFinChurchCode});
    QList<ExpenseAccountRow> rows;
    while (query.next())
        rows.append(accountRow(query));
    return rows;
}

std::optional<ExpenseAccountRow> FinanceSetupData::account(const QString &alias)
{
    // The church's own row comes first when both have the code (from before codes were checked).
    QSqlQuery query = m_dm.exec(QStringLiteral("SELECT ") + kAccountColumns +
                                    QStringLiteral(" FROM InOutAccount WHERE Alias = ? AND (churchcode = ? OR"
                                                   " churchcode = ?) ORDER BY churchcode = ? DESC"),
                                {alias, glbFinChurchCode, kShared, glbFinChurchCode});
    if (!query.next())
        return std::nullopt;
    return accountRow(query);
}

// The church a row was read with plays no part: the account is stored under glbFinChurchCode. An
// alias that is already there gives false.
bool FinanceSetupData::addAccount(const ExpenseAccountRow &row)
{
    return execUnlessDuplicate(
        m_dm.database(),
        QStringLiteral("INSERT INTO InOutAccount (Alias, Groupname, name, inouttype, Acct,"
                       " Reftype, churchcode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {row.alias, row.groupName, row.name, row.inouttype, row.acct, row.reftype, glbFinChurchCode});
}

// The alias finds the account, so it cannot be changed here, and the group name in the row is not
// written either. As with groups, the SELECT afterwards answers whether the church has the
// account, changed or not.
bool FinanceSetupData::modifyAccount(const ExpenseAccountRow &row)
{
    m_dm.exec(QStringLiteral("UPDATE InOutAccount SET name = ?, Acct = ?, Reftype = ?, inouttype = ?"
                             " WHERE churchcode = ? AND Alias = ?"),
              {row.name, row.acct, row.reftype, row.inouttype, glbFinChurchCode, row.alias});
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM InOutAccount WHERE churchcode = ? AND Alias = ?"),
              {glbFinChurchCode, row.alias})
        .next();
}

// INOUT_ rows name their account by alias in inoutaccountid; only this church's rows are looked
// at.
bool FinanceSetupData::accountInUse(const QString &alias)
{
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM INOUT_ WHERE churchcode = ? AND inoutaccountid = ? LIMIT 1"),
              {glbFinChurchCode, alias})
        .next();
}

// Ask accountInUse() first, because nothing here stops the removal of an account that INOUT_ rows
// still name. A shared account of the same alias stays and is what account() finds from then on.
bool FinanceSetupData::deleteAccount(const QString &alias)
{
    return m_dm.exec(QStringLiteral("DELETE FROM InOutAccount WHERE churchcode = ? AND Alias = ?"),
                     {glbFinChurchCode, alias})
               .numRowsAffected() > 0;
}

} // namespace orvela::finance
