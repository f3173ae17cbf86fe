#pragma once

#include "BudgetData.h"
#include "Money.h"
#include "VoucherData.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The cash book of a period: the carried-over balance, the month blocks, the subtotal and the
// cumulative total, and what the settlement report prints of the same period. One routine computes
// all of them from the same dates, so the report's totals are the cash book's.
namespace orvela::finance
{

struct CashBookLine {
    QString number;
    QString date;
    QString description;
    std::optional<Cents> income;
    std::optional<Cents> expense;
    std::optional<Cents> balance;
    QString department;
    QString memo;
};

// A withdrawal voucher as the settlement report lists it.
struct SettlementExpense {
    QString group;
    QString name;
    Cents amount = 0;
    QString memo;
};

struct CashBook {
    QList<CashBookLine> lines;
    Cents carriedOver = 0;
    Cents periodIncome = 0; // contributions and deposit vouchers of the period
    Cents periodExpense = 0;
    Cents cumulativeIncome = 0;
    Cents cumulativeExpense = 0;
    // Income of the period by offering type (by name) and then by deposit account, for the report.
    QList<QPair<QString, Cents>> incomeItems;
    QList<SettlementExpense> expenses;
    Cents closingBalance() const { return carriedOver + periodIncome - periodExpense; }
};

// What the cash book is made from.
struct CashBookInput {
    QDate from;
    QDate to;
    Cents contributionsBefore = 0;
    QHash<QString, Cents> voucherSumsBefore; // by account code
    QList<ContributionSum> contributions;    // of the period, by day and type
    QList<VoucherRow> vouchers;              // recorded in the period, by number
};

// Direction of a voucher's own account: 1 withdrawal, 0 deposit, anything else (also an unknown
// account) carries no amount.
CashBook buildCashBook(const CashBookInput &input);

// Reads the input of a period from the database; errors are thrown, never counted as zero.
CashBookInput loadCashBookInput(TDM &dm, const QDate &from, const QDate &to);

} // namespace orvela::finance
