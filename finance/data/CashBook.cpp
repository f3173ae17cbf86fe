/*
 * Makes the cash book of a period in two steps: loadCashBookInput collects the data, and
 * buildCashBook turns it into printed lines and totals. A single running balance starts from
 * everything before the period and then passes through each month, contributions first and
 * vouchers after them, so the lines are not strictly in date order. For the earlier sums and the
 * period's vouchers alike, directionOf picks income or expense from the account list. Both
 * therefore depend on what accountByCode finds at the time of the call.
 */
#include "CashBook.h"

#include "FinanceState.h"

#include <QMap>

namespace orvela::finance
{

namespace
{

enum class Direction { Withdrawal, Deposit, None };

Direction directionOf(const QString &account)
{
    const TInOutCodeMng *entry = accountByCode(account);
    if (!entry)
        return Direction::None;
    if (entry->inouttype == 1)
        return Direction::Withdrawal;
    if (entry->inouttype == 0)
        return Direction::Deposit;
    return Direction::None;
}

QString monthText(const QDate &month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

CashBook buildCashBook(const CashBookInput &input)
{
    CashBook book;
    Cents incomeBefore = input.contributionsBefore;
    Cents expenseBefore = 0;
    for (auto it = input.voucherSumsBefore.cbegin(); it != input.voucherSumsBefore.cend(); ++it) {
        switch (directionOf(it.key())) {
        case Direction::Withdrawal:
            expenseBefore += it.value();
            break;
        case Direction::Deposit:
            incomeBefore += it.value();
            break;
        case Direction::None:
            break;
        }
    }
    // With earlier contributions of 1000, deposits of 200 and withdrawals of 300, the balance
    // carried over is 1200 - 300 = 900.
    Cents balance = incomeBefore - expenseBefore;
    book.carriedOver = balance;
    book.cumulativeIncome = incomeBefore;
    book.cumulativeExpense = expenseBefore;
    book.lines.append({{}, {}, QStringLiteral("(이월금 합계)"), {}, {}, balance, {}, {}});
    book.lines.append(CashBookLine{});

    // Sorted maps, so the report's income items come out by name; a hash would give them in no
    // fixed order.
    QMap<QString, Cents> incomeByType;
    QMap<QString, Cents> incomeByAccount;
    // Months are filed by year and month of the record date, the date the period selects by.
    for (QDate month(input.from.year(), input.from.month(), 1); month <= input.to; month = month.addMonths(1)) {
        // Starts afresh for each month. A period from 15 March to 2 May makes blocks for March,
        // April and May, and a month without entries still gets its two subtotal lines.
        Cents monthIncome = 0, monthDeposits = 0, monthExpenses = 0;
        for (const ContributionSum &sum : input.contributions) {
            // The year is compared as well, or a period longer than twelve months would file the
            // same row under two blocks.
            if (sum.day.year() != month.year() || sum.day.month() != month.month())
                continue;
            monthIncome += sum.amount;
            balance += sum.amount;
            incomeByType[sum.type] += sum.amount;
            book.lines.append(
                {{}, sum.day.toString(QStringLiteral("yyyy-MM-dd")), sum.type, sum.amount, {}, balance, {}, {}});
        }
        book.lines.append(
            {{}, {}, QStringLiteral("(월계(수입):%1)").arg(monthText(month)), monthIncome, {}, {}, {}, {}});
        for (const VoucherRow &voucher : input.vouchers) {
            if (voucher.transactdate.year() != month.year() || voucher.transactdate.month() != month.month())
                continue;
            const TInOutCodeMng *account = accountByCode(voucher.account);
            // The voucher is filed by transactdate but shows inoutdate, so the printed date can
            // lie outside its block's month. A voucher on an unknown account still gets a line,
            // with an empty description, no amount and an unchanged balance.
            CashBookLine line{voucher.transactid,
                              voucher.inoutdate.toString(QStringLiteral("yyyy-MM-dd")),
                              account ? account->NAME : QString(),
                              {},
                              {},
                              {},
                              voucher.department,
                              voucher.memo};
            switch (directionOf(voucher.account)) {
            case Direction::Withdrawal:
                line.expense = voucher.amount;
                monthExpenses += voucher.amount;
                balance -= voucher.amount;
                // The account needs no null check here or in the deposit case: directionOf gives
                // these two directions only when accountByCode found an entry.
                book.expenses.append({account->GroupName, account->NAME, voucher.amount, voucher.memo});
                break;
            case Direction::Deposit:
                line.income = voucher.amount;
                monthDeposits += voucher.amount;
                balance += voucher.amount;
                // Keyed by name, so deposit accounts that share a name are added into one item.
                incomeByAccount[account->NAME] += voucher.amount;
                break;
            case Direction::None:
                break;
            }
            line.balance = balance;
            book.lines.append(line);
        }
        // The income column holds the deposits only. The month's contributions stand in the
        // subtotal before the vouchers, and the month's income is the two together.
        book.lines.append({{},
                           {},
                           QStringLiteral("(월계(지출):%1)").arg(monthText(month)),
                           monthDeposits,
                           monthExpenses,
                           {},
                           {},
                           {}});
        book.periodIncome += monthIncome + monthDeposits;
        book.periodExpense += monthExpenses;
    }
    // The cumulative totals held only the amounts before the period until now. Adding the period
    // once, after the loop, makes their difference equal the last running balance and
    // closingBalance().
    book.cumulativeIncome += book.periodIncome;
    book.cumulativeExpense += book.periodExpense;
    book.lines.append(CashBookLine{});
    // This balance is the result of the period alone, without the amount carried over. If 900 was
    // carried over from 1200 and 300, an income of 500 and an expense of 200 give 300 here and
    // 1700 - 500 = 1200 in the cumulative line.
    book.lines.append({QStringLiteral("(소계)"),
                       {},
                       QStringLiteral("(소계)"),
                       book.periodIncome,
                       book.periodExpense,
                       book.periodIncome - book.periodExpense,
                       {},
                       {}});
    book.lines.append({QStringLiteral("(누계)"),
                       {},
                       QStringLiteral("(누계)"),
                       book.cumulativeIncome,
                       book.cumulativeExpense,
                       book.cumulativeIncome - book.cumulativeExpense,
                       {},
                       {}});
    // Types and accounts are kept in separate maps, so a type and an account of the same name
    // remain two items.
    for (auto it = incomeByType.cbegin(); it != incomeByType.cend(); ++it)
        book.incomeItems.append({it.key(), it.value()});
    for (auto it = incomeByAccount.cbegin(); it != incomeByAccount.cend(); ++it)
        book.incomeItems.append({it.key(), it.value()});
    return book;
}

CashBookInput loadCashBookInput(TDM &dm, const QDate &from, const QDate &to)
{
    BudgetData budgets(dm);
    CashBookInput input;
    input.from = from;
    input.to = to;
    // Takes days before the first day, while the period's contributions include it, so a
    // contribution on that day is counted once.
    input.contributionsBefore = budgets.countedContributionsBefore(from);
    input.voucherSumsBefore = budgets.voucherSumsBefore(from);
    input.contributions = budgets.countedContributions(from, to);
    input.vouchers = VoucherData(dm).periodVouchers(from, to);
    return input;
}

} // namespace orvela::finance
