#pragma once

#include "FinanceDataModule.h"
#include "FinanceSetupData.h"
#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>

// The statements of the expense voucher entry: voucher numbers, the day list, an account's
// history, saving, changing and deleting vouchers, and the account look-ups of the pick dialog.
namespace orvela::finance
{

struct VoucherRow {
    int pkid = 0;
    QString transactid;
    QDate transactdate;
    QDate inoutdate;
    QString account;
    Cents amount = 0;
    QString department;
    QString memo;
    QString recordedBy;
};

// The day list's orders of the choice "정렬방식".
enum class VoucherOrder { ByNumber = 0, ByExpenseDate = 1, ByAccount = 2, ByAmount = 3 };

// "2004-08-12-00007": the record date, a "-" and the day's sequence in five digits.
QString voucherNumber(const QDate &recordDate, int sequence);
// The sequence of a voucher number (the digits after the date); 0 when there are none.
int voucherSequence(const QString &number);

class VoucherData
{
public:
    explicit VoucherData(TDM &dm) : m_dm(dm) {}

    // The number the next voucher of that record date gets: the day's highest sequence plus one.
    QString nextVoucherNumber(const QDate &recordDate);
    // Saves the voucher under its proposed number or, when another program took that number
    // meanwhile, under the next free one; returns the number it was saved under.
    QString insertVoucher(const VoucherRow &row);
    // Changes account, amount, department and description; false when the voucher is gone.
    bool updateVoucher(const VoucherRow &row);
    bool deleteVoucher(int pkid);

    QList<VoucherRow> dayVouchers(const QDate &recordDate, VoucherOrder order = VoucherOrder::ByNumber);
    QList<VoucherRow> accountHistory(const QString &account);
    // Vouchers recorded from one day to another (inclusive), by number; only those of one account
    // when it is given.
    QList<VoucherRow> periodVouchers(const QDate &from, const QDate &to, const QString &account = {});

    // Accounts whose name contains the text (all accounts for an empty one), by code; the shared
    // ones only when asked.
    QList<ExpenseAccountRow> GetAccountbyName(const QString &name, bool includeShared);
    // The church's and the shared accounts whose code contains the text.
    QList<ExpenseAccountRow> GetAccountbyCode(const QString &code);

private:
    TDM &m_dm;
};

} // namespace orvela::finance
