// The expense voucher entry against the demo church: numbers per record date, saving, changing
// and deleting with exact totals, loading from either list, and two programs saving at once.
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "TFrmCash_Out.h"
#include "TFrmSelectAccount.h"
#include "VoucherData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>

namespace orvela::finance::testing
{
namespace
{

// A record date without demo vouchers.
const QDate kDay(2003, 3, 14);

// Runs the tests on a real entry window over the demo church's database. SetUp opens the window
// for one user with both dates on kDay, and each test then fills boxes by name and calls the
// window's methods directly.
class VoucherEntryTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        // A fatal failure or a skip in the base SetUp ends just that call, so it has to be asked
        // about here. Going on would use a database module that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        signedInWindow(QStringLiteral("fin1"));
        // With the dollar option on, the expected amounts below are in cents: 4,500.10 is 450'010.
        glbDollarOption = true;
        entry = std::make_unique<TFrmCash_Out>(*dm);
        entry->FormShow();
        // DateTimePicker2 is the day of the expense and DateTimePicker1 the record date. Both
        // start on kDay because an expense later than its record is refused.
        entry->findChild<QDateEdit *>(QStringLiteral("DateTimePicker2"))->setDate(kDay);
        entry->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(kDay);
    }
    void TearDown() override
    {
        // The window was built on *dm, so it has to go before the base class takes its own state
        // down.
        entry.reset();
        FinanceTestBase::TearDown();
    }
    QLineEdit *edit(const QString &name) { return entry->findChild<QLineEdit *>(name); }

    // Enters one voucher as a user would and tries to save it. A refusal shows up in the dialogs'
    // texts, not as a return value.
    void save(const QString &account, const QString &amount, const QString &memo)
    {
        edit(QStringLiteral("Edit2"))->setText(account);
        // Setting the text by code sends no Enter key, so the lookup that Enter would start is
        // called by hand.
        entry->lookUpAccount();
        edit(QStringLiteral("Edit5"))->setText(amount);
        edit(QStringLiteral("Edit7"))->setText(memo);
        entry->saveVoucher();
    }

    // Reads the day's vouchers straight from the table, apart from the window's own lists, so a
    // test sees what was really written. Date and amount are cast to text to compare exactly, as
    // "4500.10", and the order by number keeps the rows in a fixed sequence.
    QList<QVariantList> stored()
    {
        return adminRows(QStringLiteral("SELECT transactid, CAST(transactdate AS CHAR), inoutaccountid,"
                                        " CAST(amount AS CHAR), RefMemo, Refalias FROM INOUT_"
                                        " WHERE churchcode = 'demo_7351' AND transactdate = ? ORDER BY transactid"),
                         {kDay});
    }

    std::unique_ptr<TFrmCash_Out> entry;
};

// The steps build on each other: the rows left by one are the starting point of the next.
TEST_F(VoucherEntryTest, ThreeVouchersSavedChangedAndDeletedWithExactTotals)
{
    EXPECT_EQ(edit(QStringLiteral("Edit1"))->text(), "2003-03-14-00001");
    save(QStringLiteral("6001"), QStringLiteral("4,500.10"), QStringLiteral("월 임대료"));
    save(QStringLiteral("2004"), QStringLiteral("85.20"), QStringLiteral("꽃꽂이"));
    save(QStringLiteral("7002"), QStringLiteral("0.70"), QStringLiteral("예약금"));
    // The later steps pick vouchers by their position in this list, so a wrong count ends the test
    // here and prints the dialogs that may explain it.
    ASSERT_EQ(entry->dayRows().size(), 3) << dialogs.texts().join(" | ").toStdString();
    // 450'010 + 8'520 + 70 cents.
    EXPECT_EQ(entry->dayTotal(), 458'600);
    EXPECT_EQ(stored(), (QList<QVariantList>{{"2003-03-14-00001", "2003-03-14", "6001", "4500.10", "월 임대료", "fin1"},
                                             {"2003-03-14-00002", "2003-03-14", "2004", "85.20", "꽃꽂이", "fin1"},
                                             {"2003-03-14-00003", "2003-03-14", "7002", "0.70", "예약금", "fin1"}}));
    EXPECT_EQ(edit(QStringLiteral("Edit1"))->text(), "2003-03-14-00004");

    // Refused before anything is written: no amount, an unknown account, an expense after the record.
    const auto refused = [&](const QString &account, const QString &amount, QDate spent) {
        // The expense date is put back after the attempt, so one refused case does not spoil the
        // next.
        entry->findChild<QDateEdit *>(QStringLiteral("DateTimePicker2"))->setDate(spent);
        save(account, amount, QString());
        entry->findChild<QDateEdit *>(QStringLiteral("DateTimePicker2"))->setDate(kDay);
        return dialogs.lastText();
    };
    EXPECT_EQ(refused(QStringLiteral("6001"), QStringLiteral("0"), kDay), "지출금액을 확인하시기 바랍니다.");
    // Digits followed by letters are refused as a whole, not read as 12.
    EXPECT_EQ(refused(QStringLiteral("6001"), QStringLiteral("12abc"), kDay), "지출금액을 확인하시기 바랍니다.");
    // The beginning of an existing code, here of 6001, does not count as that account.
    EXPECT_EQ(refused(QStringLiteral("60"), QStringLiteral("5"), kDay),
              "계정코드를 확인하시기 바랍니다. 계적코드 입력 후 ENTER를 치십시요.");
    EXPECT_EQ(refused(QStringLiteral("6001"), QStringLiteral("5"), kDay.addDays(1)),
              "기록일자가 지출일자보다 이전입니다. 확인 바랍니다.");
    EXPECT_EQ(stored().size(), 3);

    // Change the second one's amount.
    entry->loadDayVoucher(1);
    edit(QStringLiteral("Edit5"))->setText(QStringLiteral("100.05"));
    // The answer is prepared before the call because the confirmation is part of modifyVoucher.
    dialogs.answerYes();
    entry->modifyVoucher();
    EXPECT_EQ(dialogs.lastText(), "수정이 완료되었습니다.");
    // The second voucher went from 8'520 to 10'005 cents, so the total rises by 1'485 from
    // 458'600.
    EXPECT_EQ(entry->dayTotal(), 460'085);
    // The account's history shows the voucher as changed, not as it was.
    bool changedInHistory = false;
    // The voucher is searched by number because its place in the history is not fixed. The flag
    // makes the test fail if it is missing, which the loop alone would pass over.
    for (const VoucherRow &v : entry->historyRows()) {
        if (v.transactid == QLatin1String("2003-03-14-00002")) {
            EXPECT_EQ(v.amount, 10'005);
            changedInHistory = true;
        }
    }
    EXPECT_TRUE(changedInHistory);

    // Delete the third; modifying it afterwards is refused.
    entry->loadDayVoucher(2);
    dialogs.answerYes();
    entry->deleteVoucher();
    // 460'085 less the 70 cents of the deleted voucher.
    EXPECT_EQ(entry->dayTotal(), 460'015);
    EXPECT_EQ(entry->dayRows().size(), 2);
    // Emptied so that the text read next can come just from the attempt to modify.
    dialogs.clear();
    entry->modifyVoucher();
    EXPECT_EQ(dialogs.lastText(), "수정 대상 지출내역을 선택하십시요.");
    // The remaining vouchers keep their numbers after the deletion.
    EXPECT_EQ(stored(), (QList<QVariantList>{{"2003-03-14-00001", "2003-03-14", "6001", "4500.10", "월 임대료", "fin1"},
                                             {"2003-03-14-00002", "2003-03-14", "2004", "100.05", "꽃꽂이", "fin1"}}));

    // An empty day shows its own total, not the last day's.
    entry->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(kDay.addDays(1));
    EXPECT_EQ(entry->dayTotal(), 0);
    EXPECT_EQ(entry->findChild<QLineEdit *>(QStringLiteral("DayCount"))->text(), "0");
}

TEST_F(VoucherEntryTest, HistoryClickLoadsTheClickedVoucher)
{
    save(QStringLiteral("6001"), QStringLiteral("10"), QStringLiteral("첫째"));
    // The account's history holds this voucher and the demo church's monthly rents.
    edit(QStringLiteral("Edit2"))->setText(QStringLiteral("6001"));
    entry->lookUpAccount();
    ASSERT_GE(entry->historyRows().size(), 2);
    // A copy, so the comparison does not depend on the list staying as it was after the click.
    const VoucherRow clicked = entry->historyRows().last();
    entry->loadHistoryVoucher(int(entry->historyRows().size()) - 1);
    // The key identifies the stored row, while Edit1 shows the voucher number; both have to belong
    // to the clicked row.
    EXPECT_EQ(entry->selectedKey(), clicked.pkid);
    EXPECT_EQ(edit(QStringLiteral("Edit1"))->text(), clicked.transactid);
    EXPECT_EQ(edit(QStringLiteral("Edit7"))->text(), clicked.memo);
    EXPECT_EQ(edit(QStringLiteral("Edit4"))->text(), "임대료");
}

TEST_F(VoucherEntryTest, TwoProgramsSavingAtOnceGetDifferentNumbers)
{
    // A second data module with its own connection plays the other program.
    TDM other;
    other.openConnection(fixture->database().desktopSettings());
    VoucherData here(*dm);
    VoucherData there(other);
    VoucherRow row;
    row.transactdate = kDay;
    row.inoutdate = kDay;
    row.account = QStringLiteral("6001");
    row.amount = 1'000;
    // Both computed the number before either saved.
    row.transactid = here.nextVoucherNumber(kDay);
    // Asking for a number reserves nothing, so both get the same one. Without that clash the rest
    // of the test would prove nothing.
    ASSERT_EQ(row.transactid, there.nextVoucherNumber(kDay));
    const QString first = here.insertVoucher(row);
    // The same row, still carrying the number just used, is saved under the next free one. The
    // returned number is the one that counts, not the one in the row.
    const QString second = there.insertVoucher(row);
    EXPECT_EQ(first, "2003-03-14-00001");
    EXPECT_EQ(second, "2003-03-14-00002");
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(VoucherEntryTest, EnterInTheAccountListPicksTheCurrentAccount)
{
    TFrmSelectAccount pick(*dm, entry.get());
    // An empty name has to find at least two accounts, since the second is picked below.
    ASSERT_GE(pick.GetAccountbyName(QString()), 2);
    auto *grid = pick.findChild<QTableWidget *>(QStringLiteral("AccountGrid"));
    // The second row, so that a dialog which simply took the first would fail.
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(pick.result(), QDialog::Accepted);
    ASSERT_TRUE(pick.chosen().has_value());
    // Grid rows and found() share one order, so row 1 is found()[1].
    EXPECT_EQ(pick.chosen()->alias, pick.found()[1].alias);
}

} // namespace
} // namespace orvela::finance::testing
