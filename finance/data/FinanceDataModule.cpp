/*
 * Keeps one named database connection per TDM and sends the statements of the finance screens over
 * it in two ways. One-off statements are prepared, bound and executed by run(), which turns a
 * failure into DatabaseError; the day list and the person history go through read(), which keeps
 * its statements prepared in m_reads and can reconnect. openConnection() has to come first, and
 * most statements also need glbFinChurchCode to be set by then, because they pick it up at the
 * moment of the call. m_reads is emptied whenever the connection beneath it is about to close or
 * be opened again.
 */
#include "FinanceDataModule.h"

#include "Database.h"
#include "EntryRules.h"
#include "FinanceSql.h"
#include "SqlLikePattern.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace orvela::finance
{

namespace
{

// Not owned. setDM() only stores the pointer, and the destructor of the module it points to clears
// it.
TDM *currentDM = nullptr;

// Values are bound by position, so the list must follow the order of the question marks in the
// text.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
    return query;
}

// The same columns in every member read.
const QString kMemberColumns =
    QStringLiteral("PER_NUM, FAMILY_CODE, NAME, BIRTHDAY, HOME_TEL, JIKBUN, SINGUB, KYOGU, GUYUK");

// Reads by position: indexes 0 to 8 must stay in step with kMemberColumns, and a new column
// belongs at the end of both.
QList<MemberRow> memberRows(QSqlQuery &query)
{
    QList<MemberRow> rows;
    while (query.next()) {
        MemberRow row;
        row.perNum = query.value(0).toInt();
        row.familyCode = columnText(query, 1);
        row.name = columnText(query, 2);
        const QVariant birthday = query.value(3);
        row.birthday = birthday.isNull() ? QString() : birthday.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        row.homeTel = columnText(query, 4);
        row.jikbun = columnText(query, 5);
        row.singub = columnText(query, 6);
        row.kyogu = columnText(query, 7);
        row.guyuk = columnText(query, 8);
        rows.append(row);
    }
    return rows;
}

// A column name cannot be bound as a value, so the result is joined into the SQL text; it has to
// stay one of these fixed literals. REC_ID after the name or type settles ties, so equal rows keep
// the same order on every load.
QString orderColumn(DayListOrder order)
{
    switch (order) {
    case DayListOrder::ByName:
        return QStringLiteral("name, REC_ID");
    case DayListOrder::ByOfferingType:
        return QStringLiteral("contriName, REC_ID");
    case DayListOrder::ByInputOrder:
        break;
    }
    // Rows of one day share their date; the key is the order they were entered in.
    return QStringLiteral("REC_ID");
}

} // namespace

QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    return run(db, sql, values);
}

// setDM() must have been given a living module before the first call; Q_ASSERT checks that only in
// builds with assertions switched on.
TDM &DM()
{
    Q_ASSERT(currentDM);
    return *currentDM;
}

void setDM(TDM *instance)
{
    currentDM = instance;
}

TDM::TDM()
{
    // Qt finds connections by name, so every module takes its own: finance-0, finance-1 and so on.
    // The atomic counter keeps the names distinct even if modules are constructed on different
    // threads.
    static QAtomicInt counter;
    m_connectionName = QStringLiteral("finance-%1").arg(counter.fetchAndAddRelaxed(1));
}

TDM::~TDM()
{
    // Destroying some other module must leave the current one in place.
    if (currentDM == this)
        currentDM = nullptr;
    m_reads.clear(); // before the connection under them closes
    if (QSqlDatabase::contains(m_connectionName)) {
        // The false stops Qt from opening a closed connection just to close it. The temporary
        // handle is gone at the end of this statement, which matters because removeDatabase()
        // expects no handle to the connection to be in use.
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void TDM::openConnection(const DatabaseSettings &settings)
{
    // Reads prepared on an earlier connection of this name must be gone before openDatabase()
    // works on the name again.
    m_reads.clear();
    openDatabase(settings, m_connectionName);
}

bool TDM::isOpen() const
{
    // Reports what Qt knows of the connection and sends nothing to the server, so a connection the
    // server has dropped can still count as open until a statement fails. That case is left to
    // read().
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QSqlDatabase TDM::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery TDM::exec(const QString &sql, const QVariantList &values)
{
    // The rows of an earlier read() must be used up by now, because that read is finished before
    // the next statement goes out on the same connection.
    m_reads.finishOpenRead();
    return run(database(), sql, values);
}

ReadRows TDM::read(const QString &sql, const QVariantList &values)
{
    try {
        return m_reads.run(database(), sql, values);
    } catch (const ReadError &error) {
        // Only a lost connection outside a transaction earns a second attempt. An error in the
        // statement itself, such as an unknown column, would fail again and is passed on at once.
        // The repeated run stands outside the try block, so its failure reaches the caller and
        // there are at most two attempts.
        if (!error.connectionLost() || m_openTransactions > 0)
            throw;
    }
    reconnect();
    return m_reads.run(database(), sql, values);
}

void TDM::reconnect()
{
    m_reads.clear();
    QSqlDatabase db = database();
    reopenDatabase(db);
}

std::optional<FinanceAccount> TDM::AuthenticUser(const QString &userName)
{
    // The church is not known yet at login; it is learned from the churchcode of the row found, so
    // the search covers every church except 'common'. If the ID occurs more than once, the row
    // with the lowest REC_ID wins. The password is not compared here: the stored hash goes back to
    // the caller for that.
    QSqlQuery query =
        run(database(),
            QStringLiteral("SELECT CodeSValue, churchcode, CodeLevel FROM CodeList"
                           " WHERE CodeFValue = ? AND CodeID = 1 AND churchcode <> 'common' ORDER BY REC_ID"),
            {userName.trimmed()});
    if (!query.next())
        return std::nullopt;
    return FinanceAccount{columnText(query, 0), columnText(query, 1), query.value(2).toInt()};
}

// The church comes from the argument and not from glbFinChurchCode, unlike in the statements that
// follow.
void TDM::insertLog(const QString &logdate, const QString &loguser, const QString &logwork, const QString &logdetail,
                    const QString &churchcode)
{
    run(database(),
        QStringLiteral("INSERT INTO Log (logdate, loguser, logwork, logdetail, churchcode) VALUES (?, ?, ?, ?, ?)"),
        {logdate, loguser, logwork, logdetail, churchcode});
}

QStringList TDM::codeListValues(int codeId)
{
    QSqlQuery query = run(database(),
                          QStringLiteral("SELECT DISTINCT CodeSValue FROM CodeList WHERE churchcode = ? AND CodeID = ?"
                                         " ORDER BY CodeSValue"),
                          {glbFinChurchCode, codeId});
    QStringList values;
    while (query.next())
        values.append(columnText(query, 0));
    return values;
}

QString TDM::GetCodeSValue(int codeId)
{
    QSqlQuery query =
        run(database(),
            QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = ? AND CodeID = ? ORDER BY REC_ID"),
            {glbFinChurchCode, codeId});
    return query.next() ? columnText(query, 0) : QString();
}

bool TDM::codeListRowHasValue(int codeId, const QString &value)
{
    QSqlQuery query =
        run(database(),
            QStringLiteral("SELECT 1 FROM CodeList WHERE churchcode = ? AND CodeID = ? AND CodeSValue = ? LIMIT 1"),
            {glbFinChurchCode, codeId, value});
    return query.next();
}

QList<TInOutCodeMng> TDM::accountList()
{
    QList<TInOutCodeMng> accounts;
    // Runs once per church code and appends, so nothing is merged: if the church and the shared
    // list both have an alias, both accounts are in the result, the church's own first.
    const auto load = [&](const QString &church) {
        QSqlQuery query =
            run(database(),
                QStringLiteral("SELECT Groupname, name, inouttype, Alias FROM InOutAccount WHERE churchcode = ?"
                               " ORDER BY Alias"),
                {church});
        while (query.next()) {
            TInOutCodeMng account;
            account.GroupName = columnText(query, 0);
            account.NAME = columnText(query, 1);
            account.inouttype = query.value(2).isNull() ? 0 : query.value(2).toInt();
            account.alias = columnText(query, 3);
            accounts.append(account);
        }
    };
    // The shared accounts are always known: vouchers and statements name them whatever the lists show.
    load(glbFinChurchCode);
    load(QStringLiteral("common"));
    return accounts;
}

bool TDM::churchUsesDollars()
{
    // A missing currency row reads as an empty text and so means no dollars; " usd " counts as
    // dollars because blanks and letter case are ignored.
    return GetCodeSValue(kChurchCurrencyCategory).trimmed().compare(QLatin1String("USD"), Qt::CaseInsensitive) == 0;
}

QList<OfferingTypeBudget> TDM::offeringTypeBudgets()
{
    // CodeAmount wins when it is set; a row with NULL there falls back to the whole units in
    // CodeLevel. A CodeAmount of 1200.50 gives 120050 cents, while NULL with a CodeLevel of 1200
    // gives 120000.
    QSqlQuery query =
        run(database(),
            QStringLiteral("SELECT CodeSValue, CAST(COALESCE(CodeAmount, CodeLevel) AS CHAR) FROM CodeList"
                           " WHERE churchcode = ? AND CodeID = 14 ORDER BY CodeSValue, REC_ID"),
            {glbFinChurchCode});
    QList<OfferingTypeBudget> budgets;
    while (query.next())
        budgets.append({columnText(query, 0), centsFromStored(columnText(query, 1))});
    return budgets;
}

// Both columns change in one statement, so the exact amount and the whole units cannot drift
// apart. The row is found by type name, not by key.
bool TDM::setOfferingTypeBudget(const QString &type, Cents budget)
{
    // CodeLevel keeps the whole units for readers that know only the level column.
    QSqlQuery query = run(database(),
                          QStringLiteral("UPDATE CodeList SET CodeAmount = ?, CodeLevel = ?"
                                         " WHERE churchcode = ? AND CodeID = 14 AND CodeSValue = ?"),
                          {centsToDecimalText(budget), codeLevelOfBudget(budget), glbFinChurchCode, type});
    return query.numRowsAffected() > 0;
}

// row.recId is ignored, since the key is given by the insert and read back from the same query
// object. The amount travels as decimal text, so no binary fraction can alter the cents.
int TDM::AddContribution(const ContributionRow &row)
{
    QSqlQuery query = run(
        database(),
        QStringLiteral("INSERT INTO CONTRIBUTION (name, per_num, ContriDay, contriName, Cash, anonymous, churchcode)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {row.name, row.perNum, row.contriDay.toString(QStringLiteral("yyyy-MM-dd")), row.contriName,
         centsToDecimalText(row.cash), row.anonymous ? 1 : 0, glbFinChurchCode});
    return query.lastInsertId().toInt();
}

// Name, member number and day stay as they were. Here and in deleteContribution() the church
// stands beside the key in the condition, so a REC_ID of another church touches no row.
bool TDM::updateContribution(int recId, const QString &contriName, Cents cash)
{
    QSqlQuery query =
        run(database(),
            QStringLiteral("UPDATE CONTRIBUTION SET contriName = ?, Cash = ? WHERE REC_ID = ? AND churchcode = ?"),
            {contriName, centsToDecimalText(cash), recId, glbFinChurchCode});
    return query.numRowsAffected() > 0;
}

bool TDM::deleteContribution(int recId)
{
    QSqlQuery query = run(database(), QStringLiteral("DELETE FROM CONTRIBUTION WHERE REC_ID = ? AND churchcode = ?"),
                          {recId, glbFinChurchCode});
    return query.numRowsAffected() > 0;
}

QString contributionRecordColumns()
{
    return QStringLiteral("REC_ID, name, per_num, ContriDay, contriName, CAST(Cash AS CHAR), anonymous");
}

ContributionRow contributionRecordOf(const ReadRows &query)
{
    ContributionRow row;
    row.recId = int(query.number(0));
    row.name = query.text(1);
    row.perNum = int(query.number(2));
    row.contriDay = query.date(3);
    row.contriName = query.text(4);
    row.cash = centsFromStored(query.text(5));
    // Only 1, the value AddContribution() writes for a nameless gift, reads as true; any other
    // number is false.
    row.anonymous = query.number(6) == 1;
    return row;
}

// The day is bound while the order is part of the text, so the statement has just three forms
// whatever day is shown. That keeps the number of prepared reads small.
QList<ContributionRow> TDM::LoadTodayList(const QDate &day, DayListOrder order)
{
    ReadRows query = read(QStringLiteral("SELECT ") + contributionRecordColumns() +
                              QStringLiteral(" FROM CONTRIBUTION WHERE churchcode = ? AND ContriDay = ? ORDER BY ") +
                              orderColumn(order),
                          {glbFinChurchCode, day.toString(QStringLiteral("yyyy-MM-dd"))});
    QList<ContributionRow> rows;
    while (query.next())
        rows.append(contributionRecordOf(query));
    return rows;
}

QList<HistoryRow> TDM::LoadPersonHistory(int perNum, const QDate &fromDay)
{
    // The server adds up before the amount becomes text: gifts of 10.00 and 5.50 of one type on
    // one day come back as a single row of 1550 cents. fromDay itself is included.
    ReadRows query =
        read(QStringLiteral("SELECT ContriDay, contriName, CAST(SUM(Cash) AS CHAR) AS Totsum FROM CONTRIBUTION"
                            " WHERE churchcode = ? AND per_num = ? AND ContriDay >= ?"
                            " GROUP BY ContriDay, contriName ORDER BY ContriDay DESC, contriName"),
             {glbFinChurchCode, perNum, fromDay.toString(QStringLiteral("yyyy-MM-dd"))});
    QList<HistoryRow> rows;
    while (query.next())
        rows.append({query.date(0), query.text(1), centsFromStored(query.text(2))});
    return rows;
}

std::optional<MemberRow> TDM::memberByNumber(int perNum)
{
    QSqlQuery query = run(database(),
                          QStringLiteral("SELECT ") + kMemberColumns +
                              QStringLiteral(" FROM Person WHERE churchcode = ? AND PER_NUM = ?"),
                          {glbFinChurchCode, perNum});
    const QList<MemberRow> rows = memberRows(query);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<MemberRow> TDM::membersByName(const QString &name)
{
    // The helper's pattern is for names that begin with the text; the percent sign put before it
    // lets the text stand anywhere in the name.
    QSqlQuery query =
        run(database(),
            QStringLiteral("SELECT ") + kMemberColumns +
                QStringLiteral(" FROM Person WHERE churchcode = ? AND NAME LIKE ? ORDER BY NAME, PER_NUM"),
            {glbFinChurchCode, QStringLiteral("%") + common::likePrefixPattern(name)});
    return memberRows(query);
}

// An empty code is compared like any other value and could match members whose code is stored
// empty, so a caller should settle that case first.
QList<MemberRow> TDM::familyMembers(const QString &familyCode)
{
    QSqlQuery query = run(database(),
                          QStringLiteral("SELECT ") + kMemberColumns +
                              QStringLiteral(" FROM Person WHERE churchcode = ? AND FAMILY_CODE = ? ORDER BY PER_NUM"),
                          {glbFinChurchCode, familyCode.trimmed()});
    return memberRows(query);
}

// Gaps are not filled: with the numbers 1, 2 and 7 the answer is 8. Nothing is reserved by asking.
int TDM::nextMemberNumber()
{
    QSqlQuery query =
        run(database(), QStringLiteral("SELECT PER_NUM FROM Person WHERE churchcode = ? ORDER BY PER_NUM DESC LIMIT 1"),
            {glbFinChurchCode});
    return query.next() ? query.value(0).toInt() + 1 : 1;
}

// Two columns get borrowed values: the trimmed name is also stored as the family code, and
// registDay also as the birthday. familyMembers() therefore finds temporary members of the same
// name together.
bool TDM::insertTemporaryMember(const TemporaryMember &member)
{
    // False when the church's member number key refused a number given away meanwhile.
    return execUnlessDuplicate(
        database(),
        QStringLiteral(
            "INSERT INTO Person (PER_NUM, NAME, FAMILY_CODE, BIRTHDAY, REGISTDAY, KYOGU, GUYUK, STATE, churchcode)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {member.perNum, member.name.trimmed(), member.name.trimmed(), member.registDay, member.registDay,
         member.kyogu.trimmed(), member.guyuk.trimmed(), QStringLiteral("헌금기관"), glbFinChurchCode});
}

} // namespace orvela::finance
