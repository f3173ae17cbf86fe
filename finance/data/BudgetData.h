#pragma once

#include "FinanceDataModule.h"
#include "Money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The statements of the budget, cash book and statistics screens: budget lines, what was spent on
// each account, and the counted contributions. Every statement is restricted to glbFinChurchCode.
namespace orvela::finance
{

inline constexpr int kFiscalPeriodCategory = 20;
inline constexpr char kNoFiscalPeriodMessage[] = "회기 년도 설정을 진행해주시기 바랍니다.";

// The church's fiscal period setting: "YYYY-MM ~ YYYY-MM", from the first day of the first month to
// the last day of the last.
struct FiscalPeriod {
    QString text; // the setting as stored; budget lines are keyed by it
    QDate start;
    QDate end;
    bool isSet() const { return start.isValid() && end.isValid(); }
};
FiscalPeriod fiscalPeriodFrom(const QString &setting);

// One budget line of BudgetTable.
struct BudgetLine {
    int id = 0;
    QString alias; // the account code (expense lines)
    QString group;
    QString name; // the account's item name, or the offering type (income lines)
    Cents amount = 0;
    QString term;
    QString remark;
};

// A sum of counted contributions of one day and offering type.
struct ContributionSum {
    QDate day;
    QString type;
    Cents amount = 0;
};

// What was recorded on each account between two days.
struct AccountSpending {
    QString account;
    Cents months[12] = {}; // by the record date's month
    Cents total = 0;
};

// A line for every expense account (any account but a deposit one) that was spent on but that no
// budget line names, in account order, its
// group and item from the account list (amount 0, id 0: there is no such budget line). Spending
// without a budget is still spending: the budget screen, its print and the monthly print show it.
QList<BudgetLine> unbudgetedAccounts(const QList<BudgetLine> &lines, const QList<AccountSpending> &spending);

class BudgetData
{
public:
    explicit BudgetData(TDM &dm) : m_dm(dm) {}

    FiscalPeriod fiscalPeriod();

    // Expense lines (kind 1) or income lines (kind 0) of one period, in the order they were written.
    QList<BudgetLine> budgetLines(int kind, const QString &term);
    void addExpenseLine(const BudgetLine &line);
    // Changes amount and remark of the church's expense line with that key; false when it is gone.
    bool modifyExpenseLine(int id, Cents amount, const QString &remark);
    bool deleteExpenseLine(int id);

    // The spending of every account with vouchers recorded between the two days (inclusive): the
    // one definition the budget screen, its print and the statistics share.
    QList<AccountSpending> spendingByAccount(const QDate &from, const QDate &to);

    // Contributions of each offering type between the two days, all types (the income budget).
    QHash<QString, Cents> contributionsByType(const QDate &from, const QDate &to);
    // Counted contributions (types not set aside) per day and type between the two days.
    QList<ContributionSum> countedContributions(const QDate &from, const QDate &to);
    // Counted contributions before a day.
    Cents countedContributionsBefore(const QDate &day);
    // Voucher sums per account recorded before a day.
    QHash<QString, Cents> voucherSumsBefore(const QDate &day);

private:
    TDM &m_dm;
};

} // namespace orvela::finance
