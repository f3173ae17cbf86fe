#pragma once

#include "EntryRules.h"
#include "FinanceState.h"
#include "InstallationSettings.h"
#include "Money.h"
#include "PreparedReads.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// The finance program's data module: the one connection and every statement the finance screens
// run. Every statement after login is restricted to glbFinChurchCode, every value is bound, and a
// failed statement throws DatabaseError with the server's reason.
namespace orvela::finance
{

// A finance account row found at login.
struct FinanceAccount {
    QString storedPassword; // the password hash
    QString churchcode;
    int level = 0;
};

struct ContributionRow {
    int recId = 0;
    QString name;
    int perNum = 0;
    QDate contriDay;
    QString contriName;
    Cents cash = 0;
    bool anonymous = false;
};

// The columns of one contribution record, in the order contributionRecordOf reads them; the amount
// comes as decimal text, so cents are read without a binary fraction in between.
QString contributionRecordColumns();
// One row of a read that selected contributionRecordColumns().
ContributionRow contributionRecordOf(const ReadRows &query);

struct HistoryRow {
    QDate day;
    QString contriName;
    Cents total = 0;
};

struct MemberRow {
    int perNum = 0;
    QString familyCode;
    QString name;
    QString birthday;
    QString homeTel;
    QString jikbun;
    QString singub;
    QString kyogu;
    QString guyuk;
};

// An offering type with its income budget.
struct OfferingTypeBudget {
    QString type;
    Cents budget = 0;
};

struct TemporaryMember {
    int perNum = 0;
    QString name;
    QDate registDay;
    QString kyogu;
    QString guyuk;
};

class TDM
{
public:
    TDM();
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Opens FDConnection1; throws DatabaseError with a clear message when it cannot.
    void openConnection(const DatabaseSettings &settings);
    bool isOpen() const;

    // The finance account (category 1, any church) with that user ID, compared trimmed.
    std::optional<FinanceAccount> AuthenticUser(const QString &userName);
    // One activity-log row of the signed-in church.
    void insertLog(const QString &logdate, const QString &loguser, const QString &logwork, const QString &logdetail,
                   const QString &churchcode);

    // Distinct CodeSValue of the church's rows of one category, ascending.
    QStringList codeListValues(int codeId);
    // CodeSValue of the church's first row of that category; empty when none or NULL.
    QString GetCodeSValue(int codeId);
    bool codeListRowHasValue(int codeId, const QString &value);
    // The church's accounts by alias, then the shared ones by alias.
    QList<TInOutCodeMng> accountList();
    // Whether the church keeps its money in dollars (its currency row says "USD").
    bool churchUsesDollars();
    // The church's offering types with their income budgets, in cents.
    QList<OfferingTypeBudget> offeringTypeBudgets();
    // Sets the income budget of the church's offering type; false when the church has no such type.
    bool setOfferingTypeBudget(const QString &type, Cents budget);

    // Inserts one contribution of the church; returns its REC_ID.
    int AddContribution(const ContributionRow &row);
    // Changes type and amount, or deletes, the church's row with that key; false when the church
    // has no such row.
    bool updateContribution(int recId, const QString &contriName, Cents cash);
    bool deleteContribution(int recId);
    QList<ContributionRow> LoadTodayList(const QDate &day, DayListOrder order);
    // The member's sums per day and type from fromDay on, newest day first.
    QList<HistoryRow> LoadPersonHistory(int perNum, const QDate &fromDay);

    std::optional<MemberRow> memberByNumber(int perNum);
    // Members whose name contains the text (taken literally).
    QList<MemberRow> membersByName(const QString &name);
    QList<MemberRow> familyMembers(const QString &familyCode);

    // The church's highest member number plus one; 1 when it has none.
    int nextMemberNumber();
    // Inserts the temporary member; false when its number was taken meanwhile (another program
    // may have given it to a member since it was proposed). Any other failure throws.
    bool insertTemporaryMember(const TemporaryMember &member);

    QSqlDatabase database() const;
    // Runs one statement with its values bound in order; throws DatabaseError when it fails.
    // The finance screens' own data classes run their statements through it.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // Runs one read, kept prepared on the connection from its first run on. A read that finds the
    // connection gone (the server restarted) outside a transaction opens it again and runs once
    // more: it stores nothing.
    // Read the rows to the end before the next statement. Throws DatabaseError when it fails.
    ReadRows read(const QString &sql, const QVariantList &values = {});

private:
    friend class FinanceTransaction;
    // Opens the connection again after the server dropped it; the kept reads go with the old one.
    void reconnect();

    QString m_connectionName;
    PreparedReads m_reads;
    // A transaction dies with its connection: a read inside one is not run again on a new
    // connection, where the writes after it would no longer be part of it.
    int m_openTransactions = 0;
};

// Prepares, binds and runs one statement; throws DatabaseError with the server's reason.
QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// The one data module of the program.
TDM &DM();
void setDM(TDM *instance);

} // namespace orvela::finance
