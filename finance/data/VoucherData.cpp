/*
 * Stores and reads expense vouchers and looks up the accounts they are booked on. Values are bound
 * to the statements, which are limited to glbFinChurchCode; the account lookups can also take in
 * the shared church. A new voucher gets its number from the highest one saved for its record date,
 * and a clash on saving leads to another number. Listings share one column list and one row
 * reader, so these two must change together.
 */
#include "VoucherData.h"

#include "Database.h"
#include "FinanceSql.h"
#include "FinanceState.h"
#include "SqlLikePattern.h"

#include <QVariant>

namespace orvela::finance
{

namespace
{

// Amounts come back as decimal text, so cents are read without a binary fraction in between.
const QString kVoucherSelect =
    QStringLiteral("SELECT PKID, transactid, transactdate, inoutdate, inoutaccountid, CAST(amount AS CHAR),"
                   " Refname, RefMemo, Refalias FROM INOUT_ WHERE churchcode = ? ");

// Columns are read by position, so the indexes must follow the order in kVoucherSelect. All rows
// are read here, which leaves the connection free for the next statement.
QList<VoucherRow> voucherRows(ReadRows &query)
{
    QList<VoucherRow> rows;
    while (query.next()) {
        VoucherRow row;
        row.pkid = int(query.number(0));
        row.transactid = query.text(1);
        row.transactdate = query.date(2);
        row.inoutdate = query.date(3);
        row.account = query.text(4);
        row.amount = centsFromStored(query.text(5));
        row.department = query.text(6);
        row.memo = query.text(7);
        row.recordedBy = query.text(8);
        rows.append(row);
    }
    return rows;
}

// The result is joined into the SQL, since a column name cannot be bound; it comes only from these
// fixed texts. The voucher number breaks ties, so equal dates, accounts or amounts keep a steady
// order.
QString orderBy(VoucherOrder order)
{
    switch (order) {
    case VoucherOrder::ByExpenseDate:
        return QStringLiteral("inoutdate, transactid");
    case VoucherOrder::ByAccount:
        return QStringLiteral("inoutaccountid, transactid");
    case VoucherOrder::ByAmount:
        return QStringLiteral("amount DESC, transactid");
    case VoucherOrder::ByNumber:
        break;
    }
    return QStringLiteral("transactid");
}

// The fields are filled by position, in the column order of kAccountSelect.
QList<ExpenseAccountRow> accountRows(QSqlQuery &query)
{
    QList<ExpenseAccountRow> rows;
    while (query.next())
        rows.append({columnText(query, 0), columnText(query, 1), columnText(query, 2), query.value(3).toInt(),
                     query.value(4).toInt(), query.value(5).toInt(), columnText(query, 6)});
    return rows;
}

const QString kAccountSelect =
    QStringLiteral("SELECT Alias, Groupname, name, inouttype, Acct, Reftype, churchcode FROM InOutAccount ");

} // namespace

// Sequence 7 on 2024-03-05 gives "2024-03-05-00007". The zero padding makes text order match
// number order up to 99999, which nextVoucherNumber relies on when it sorts by transactid.
QString voucherNumber(const QDate &recordDate, int sequence)
{
    return isoDate(recordDate) + QLatin1Char('-') + QStringLiteral("%1").arg(sequence, 5, 10, QLatin1Char('0'));
}

int voucherSequence(const QString &number)
{
    // The date part is "yyyy-MM-dd": the sequence starts after it and its hyphen.
    return number.mid(11).toInt();
}

// Takes the day's highest number plus one, or 1 for a day without vouchers. Nothing is reserved:
// another program can take the same number before the insert, which is why insertVoucher retries.
QString VoucherData::nextVoucherNumber(const QDate &recordDate)
{
    QSqlQuery query = m_dm.exec(QStringLiteral("SELECT transactid FROM INOUT_ WHERE churchcode = ? AND transactdate = ?"
                                               " ORDER BY transactid DESC LIMIT 1"),
                                {glbFinChurchCode, isoDate(recordDate)});
    return voucherNumber(recordDate, query.next() ? voucherSequence(columnText(query, 0)) + 1 : 1);
}

QString VoucherData::insertVoucher(const VoucherRow &row)
{
    QString number = row.transactid.trimmed();
    // The church's numbers are unique per record date; a program that saved under the same number
    // a moment earlier leaves the next one to this voucher.
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The caller's number is used on the first try only. After a clash the number is read anew
        // from the table, so the voucher may be saved under another number than the one given;
        // callers must use the returned one.
        if (attempt > 0 || number.isEmpty())
            number = nextVoucherNumber(row.transactdate);
        // The user's ID goes into Refalias, which voucherRows reads back as recordedBy.
        if (execUnlessDuplicate(
                m_dm.database(),
                QStringLiteral("INSERT INTO INOUT_ (transactid, transactdate, busipartid, inchargeid, inoutdate,"
                               " inoutaccountid, amount, Reftype, Refid, Refalias, Refname, RefMemo, churchcode)"
                               " VALUES (?, ?, 0, 0, ?, ?, ?, 0, 0, ?, ?, ?, ?)"),
                {number, isoDate(row.transactdate), isoDate(row.inoutdate), row.account.trimmed(),
                 centsToDecimalText(row.amount), glbFinUserID, row.department.trimmed(), row.memo.trimmed(),
                 glbFinChurchCode}))
            return number;
    }
    // Reached only when all 20 attempts met a duplicate, so no voucher was stored.
    throw DatabaseError(QStringLiteral("전표번호를 정하지 못해 저장하지 못했습니다. 다시 저장해 주십시요."));
}

bool VoucherData::updateVoucher(const VoucherRow &row)
{
    // The voucher number, both dates and the recording user stay as first saved; changes to them
    // in the row are ignored.
    m_dm.exec(QStringLiteral("UPDATE INOUT_ SET inoutaccountid = ?, amount = ?, Refname = ?, RefMemo = ?"
                             " WHERE PKID = ? AND churchcode = ?"),
              {row.account.trimmed(), centsToDecimalText(row.amount), row.department.trimmed(), row.memo.trimmed(),
               row.pkid, glbFinChurchCode});
    // The server counts changed rows only; an unchanged voucher still exists.
    return m_dm
        .exec(QStringLiteral("SELECT 1 FROM INOUT_ WHERE PKID = ? AND churchcode = ?"), {row.pkid, glbFinChurchCode})
        .next();
}

bool VoucherData::deleteVoucher(int pkid)
{
    // False when the church has no voucher with that key, including one that was already deleted.
    return m_dm.exec(QStringLiteral("DELETE FROM INOUT_ WHERE PKID = ? AND churchcode = ?"), {pkid, glbFinChurchCode})
               .numRowsAffected() > 0;
}

QList<VoucherRow> VoucherData::dayVouchers(const QDate &recordDate, VoucherOrder order)
{
    ReadRows query = m_dm.read(kVoucherSelect + QStringLiteral("AND transactdate = ? ORDER BY ") + orderBy(order),
                               {glbFinChurchCode, isoDate(recordDate)});
    return voucherRows(query);
}

QList<VoucherRow> VoucherData::accountHistory(const QString &account)
{
    ReadRows query =
        m_dm.read(kVoucherSelect + QStringLiteral("AND inoutaccountid = ? ORDER BY transactdate DESC, transactid DESC"),
                  {glbFinChurchCode, account.trimmed()});
    return voucherRows(query);
}

QList<VoucherRow> VoucherData::periodVouchers(const QDate &from, const QDate &to, const QString &account)
{
    QString sql = kVoucherSelect + QStringLiteral("AND transactdate BETWEEN ? AND ? ");
    QVariantList values{glbFinChurchCode, isoDate(from), isoDate(to)};
    // An empty account lists every account. The condition and its value are added together, after
    // the dates, because values are bound in the order of the question marks.
    if (!account.isEmpty()) {
        sql += QStringLiteral("AND inoutaccountid = ? ");
        values.append(account);
    }
    ReadRows query = m_dm.read(sql + QStringLiteral("ORDER BY transactid"), values);
    return voucherRows(query);
}

QList<ExpenseAccountRow> VoucherData::GetAccountbyName(const QString &name, bool includeShared)
{
    // Without the shared accounts, the church's own code fills both placeholders, so one statement
    // serves both cases. The leading "%" lets the match start anywhere in the name.
    QSqlQuery query =
        m_dm.exec(kAccountSelect + QStringLiteral("WHERE (churchcode = ? OR churchcode = ?)"
                                                  " AND name LIKE ? ORDER BY Alias"),
                  {glbFinChurchCode, includeShared ? QString::fromLatin1(kSharedChurch) : glbFinChurchCode,
                   QStringLiteral("%") + common::likePrefixPattern(name.trimmed())});
    return accountRows(query);
}

QList<ExpenseAccountRow> VoucherData::GetAccountbyCode(const QString &code)
{
    // Unlike the lookup by name, this one takes in the shared church's accounts in every case.
    QSqlQuery query = m_dm.exec(kAccountSelect + QStringLiteral("WHERE (churchcode = ? OR churchcode = ?)"
                                                                " AND Alias LIKE ? ORDER BY Alias"),
                                {glbFinChurchCode, QString::fromLatin1(kSharedChurch),
                                 QStringLiteral("%") + common::likePrefixPattern(code.trimmed())});
    return accountRows(query);
}

} // namespace orvela::finance
