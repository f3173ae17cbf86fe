#pragma once

#include "FinanceDataModule.h"
#include "Money.h"

#include <QList>
#include <QString>
#include <optional>

// The statements of the finance set-up screens: the church's finance users, its settings rows,
// offering types and budgets, and its expense account groups and items. Every statement is
// restricted to glbFinChurchCode; the shared rows ("common") are read, never changed.
namespace orvela::finance
{

inline constexpr char kSharedChurch[] = "common";

// A finance account row of the church (category 1). The password hash is never read into a screen.
struct FinanceUserRow {
    int recId = 0;
    QString userId;
    QString userName;
    int level = 4;
};

struct OfferingTypeRow {
    int recId = 0;
    QString name;
    bool setAside = false; // CodeCharged "-1": counted per person, left out of settlement statistics
    Cents budget = 0;
};

// An expense account group ("항"), CodeList category 200.
struct ExpenseGroupRow {
    int recId = 0;
    QString code;
    QString name;
    QString remark;
    QString churchcode;
    bool shared() const { return churchcode == QLatin1String(kSharedChurch); }
};

// An expense account item ("목"), a row of InOutAccount.
struct ExpenseAccountRow {
    QString alias;
    QString groupName;
    QString name;
    int inouttype = 1;
    int acct = 5;
    int reftype = 0;
    QString churchcode;
    bool shared() const { return churchcode == QLatin1String(kSharedChurch); }
};

// A fiscal period as the church keeps it: "YYYY-MM ~ YYYY-MM", real months, the start not after
// the end.
bool isFiscalPeriod(const QString &text);

class FinanceSetupData
{
public:
    explicit FinanceSetupData(TDM &dm) : m_dm(dm) {}

    // ---- finance users ----
    QList<FinanceUserRow> users();
    // Whether a finance account with that ID exists in any church (the login finds it by ID alone).
    bool userIdTaken(const QString &userId);
    // False when the ID was taken meanwhile (the database keeps finance IDs unique).
    bool addUser(const QString &userId, const QString &passwordHash, const QString &userName, int level);
    // An empty hash keeps the stored password. False when the church has no such account.
    bool changeUser(int recId, const QString &passwordHash, const QString &userName, int level);
    bool renameUserId(int recId, const QString &userId);
    bool deleteUser(int recId);
    // The stored hash of the church's account with that ID; empty when there is none.
    QString passwordHashOf(const QString &userId);
    bool setPassword(const QString &userId, const QString &passwordHash);

    // ---- settings rows ----
    QString GetSettingValue(int codeId);
    // True when a row was made, false when the church's row was changed.
    bool SaveSettingValue(int codeId, const QString &value);

    // ---- offering types and income budgets ----
    QList<OfferingTypeRow> offeringTypes();
    bool offeringTypeExists(const QString &name);
    void addOfferingType(const QString &name, bool setAside);
    bool deleteOfferingType(int recId);
    // Replaces the income budget lines of one period by the given ones.
    void saveIncomeBudgets(const QString &term, const QList<OfferingTypeRow> &types);
    // Copies the budget lines of one kind (0 income, 1 expense) from a past period over the
    // current one; the number of lines copied (0: the past period has none and nothing changed).
    int copyBudgetLines(int kind, const QString &pastTerm, const QString &currentTerm);
    int budgetLineCount(int kind, const QString &term);

    // ---- expense account groups ----
    QList<ExpenseGroupRow> expenseGroups(bool includeShared);
    // Whether the code is used by a group of the church or a shared one.
    bool groupCodeTaken(const QString &code);
    void addGroup(const QString &code, const QString &name, const QString &remark);
    // False when the church has no group with that code.
    bool modifyGroup(const QString &code, const QString &name, const QString &remark);
    // Whether accounts of the church belong to the group.
    bool groupInUse(const QString &name);
    bool deleteGroup(int recId);

    // ---- expense account items ----
    QList<ExpenseAccountRow> expenseAccounts(bool includeShared);
    // The church's or the shared account with that code.
    std::optional<ExpenseAccountRow> account(const QString &alias);
    // False when the code was taken meanwhile.
    bool addAccount(const ExpenseAccountRow &row);
    bool modifyAccount(const ExpenseAccountRow &row);
    // Whether vouchers of the church are booked on the account.
    bool accountInUse(const QString &alias);
    bool deleteAccount(const QString &alias);

private:
    TDM &m_dm;
};

} // namespace orvela::finance
