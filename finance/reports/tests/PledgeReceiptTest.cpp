// Pledges and donation receipts against the real database: what a pledge counts as given, its
// ratios, the church boundary of its changes, and the receipt's months, total and printed text.
#include "FinanceState.h"
#include "FinanceStatisticsData.h"
#include "FinanceTestBase.h"
#include "IniSettings.h"
#include "PaperCheck.h"
#include "PdfText.h"
#include "TFrmDecisionContri.h"
#include "TFrmPrintDetail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace orvela::finance::testing
{
namespace
{

// Serves both suites below through the aliases PledgeTest and ReceiptTest, so a change here
// reaches the pledge and the receipt cases alike. Rows are written with SQL and the screens then
// read them back, which lets a case check what a screen shows against amounts it did not compute
// itself.
class StatisticsScreenTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function. Without
        // this check the deletes below would still run after the base had given up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The suite's own database: its cases count only the rows they add.
        adminExec(QStringLiteral("DELETE FROM CONTRIBUTION"));
        // Only section 10, the pledges, is emptied. PersonRecord keeps its rows of other sections,
        // so counts on that table must filter by RecSection or RecNo.
        adminExec(QStringLiteral("DELETE FROM PersonRecord WHERE RecSection = 10"));
        signedInWindow(QStringLiteral("fin1"));
    }

    // Adds one gift. The amount travels as text, so 1000.10 reaches the database without passing
    // through a binary fraction. The name column gets "giver 4" and the like, never the member's
    // real name, so a receipt showing the right name cannot have taken it from here.
    void give(int perNum, const QString &day, const QString &type, const QString &cash,
              const QString &church = QStringLiteral("demo_7351"))
    {
        adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {church, QStringLiteral("giver %1").arg(perNum), perNum, day, type, cash});
    }

    // Adds a row to PersonRecord and returns its RecNo. The type goes into TermRecord, the span
    // into Term and the amount, as text, into Ext. The defaults make it a pledge of the demo
    // church; another section or church gives a row the pledge code has to leave alone.
    int pledge(int perNum, const QString &type, const QString &term, const QString &amount, int section = 10,
               const QString &church = QStringLiteral("demo_7351"))
    {
        adminExec(QStringLiteral("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, Ext)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {church, perNum, section, term, type, amount});
        // The highest RecNo is taken to be the row just inserted, which holds as long as numbers
        // rise and nothing else inserts in between.
        return adminValue(QStringLiteral("SELECT MAX(RecNo) FROM PersonRecord")).toInt();
    }

    // Finds a child widget by object name at any depth; the type must match as well as the name.
    // It uses EXPECT because the ASSERT macros work only in functions that return void.
    template <typename T> T *in(QWidget &screen, const char *name)
    {
        T *found = screen.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

using PledgeTest = StatisticsScreenTest;

// Finds the row by member number, so the cases with two pledges need not assume the order the
// screen lists them in. With several pledges of one member the first is returned; with none the
// test fails and gets -1.
int rowOfMember(const TFrmDecisionContri &screen, int perNum)
{
    for (int r = 0; r < screen.pledges().size(); ++r)
        if (screen.pledges()[r].perNum == perNum)
            return r;
    ADD_FAILURE() << perNum;
    return -1;
}

// Only the gifts of 100,000 and 200,000 match member, type and span, so 300,000 is given. Against
// the pledge of 1,000,000 that is 30.0%; the pledge is 25.0% of the church's 4,000,000, and the
// 300,000 is 7.5% of it.
TEST_F(PledgeTest, GivenAmountCountsTheWholeSpanAndTheRatiosFollow)
{
    // The unit is global state that outlives a test, so a case that checks amounts sets it before
    // its screen is built. False shows whole won, true shows dollars with two decimals.
    glbDollarOption = false;
    pledge(4, QStringLiteral("십일조"), QStringLiteral("2024-01 ~ 2024-06"), QStringLiteral("1000000"));
    pledge(8, QStringLiteral("건축헌금"), QStringLiteral("2024-01 ~ 2024-12"), QStringLiteral("3000000"));
    give(4, QStringLiteral("2024-01-01"), QStringLiteral("십일조"), QStringLiteral("100000"));
    give(4, QStringLiteral("2024-06-30"), QStringLiteral("십일조"), QStringLiteral("200000")); // last day counts
    give(4, QStringLiteral("2024-07-01"), QStringLiteral("십일조"), QStringLiteral("50000"));  // after the span
    give(4, QStringLiteral("2024-03-03"), QStringLiteral("감사헌금"), QStringLiteral("999"));  // another type
    give(8, QStringLiteral("2024-03-03"), QStringLiteral("십일조"), QStringLiteral("777"));    // another member

    TFrmDecisionContri screen(*dm, window.get());
    screen.FormShow();
    ASSERT_EQ(screen.pledges().size(), 2);
    screen.pickPledge(rowOfMember(screen, 4));
    EXPECT_FALSE(in<QLineEdit>(screen, "Edit2")->isEnabled());
    EXPECT_EQ(in<QLineEdit>(screen, "MaskEdit1")->text(), "2024-01 ~ 2024-06");
    EXPECT_EQ(in<QLineEdit>(screen, "CurrencyEdit2")->text(), "300,000");

    in<QTabWidget>(screen, "PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(in<QLineEdit>(screen, "statPaidRatio")->text(), "30.0%");
    EXPECT_EQ(in<QLineEdit>(screen, "statPledgeShare")->text(), "25.0%");
    EXPECT_EQ(in<QLineEdit>(screen, "statPaidShare")->text(), "7.5%");
    EXPECT_EQ(in<QLineEdit>(screen, "statChurchTotal")->text(), "4,000,000");
    EXPECT_FALSE(in<QPushButton>(screen, "BitBtn6")->isEnabled());

    // A pledge of nothing has no ratio to show; the page still shows the rest.
    in<QTabWidget>(screen, "PageControl1")->setCurrentIndex(0);
    // The church total must stay at the saved 4,000,000 while the box says 0: 300,000 of it is
    // still 7.5%. Were the edited amount taken out of the total, the share would be 10.0%.
    in<QLineEdit>(screen, "CurrencyEdit1")->setText(QStringLiteral("0"));
    // QTabWidget reports a change only when the index really differs, hence the trip back to page
    // 0 before the statistics are opened a second time.
    in<QTabWidget>(screen, "PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(in<QLineEdit>(screen, "statPaidRatio")->text(), "");
    EXPECT_EQ(in<QLineEdit>(screen, "statPaidShare")->text(), "7.5%");
}

TEST_F(PledgeTest, PaidRatioIsRoundedOnceInDecimal)
{
    glbDollarOption = true;
    pledge(4, QStringLiteral("십일조"), QStringLiteral("2024-01 ~ 2024-12"), QStringLiteral("1000"));
    give(4, QStringLiteral("2024-05-05"), QStringLiteral("십일조"), QStringLiteral("375.50"));
    TFrmDecisionContri screen(*dm, window.get());
    screen.FormShow();
    screen.pickPledge(rowOfMember(screen, 4));
    in<QTabWidget>(screen, "PageControl1")->setCurrentIndex(1);
    // 37.55 % is 37.6 %, not the 37.5 % a binary fraction rounds to.
    EXPECT_EQ(in<QLineEdit>(screen, "statPaidRatio")->text(), "37.6%");
    EXPECT_EQ(in<QLineEdit>(screen, "CurrencyEdit2")->text(), "375.50");
}

// The leap year decides the first half: the gift of 29 February 2024 counts and that of 1 March
// does not, giving 40 rather than 0 or 100. The pledge without gifts shows "0", not an empty box.
TEST_F(PledgeTest, FebruaryEndsOnItsLastDayAndAPledgeWithoutGivingShowsNothingGiven)
{
    glbDollarOption = false;
    pledge(4, QStringLiteral("선교헌금"), QStringLiteral("2024-02 ~ 2024-02"), QStringLiteral("500"));
    pledge(8, QStringLiteral("선교헌금"), QStringLiteral("2023-02 ~ 2023-02"), QStringLiteral("500"));
    give(4, QStringLiteral("2024-02-29"), QStringLiteral("선교헌금"), QStringLiteral("40"));
    give(4, QStringLiteral("2024-03-01"), QStringLiteral("선교헌금"), QStringLiteral("60"));
    TFrmDecisionContri screen(*dm, window.get());
    screen.FormShow();
    screen.pickPledge(rowOfMember(screen, 4));
    EXPECT_EQ(in<QLineEdit>(screen, "CurrencyEdit2")->text(), "40");
    screen.pickPledge(rowOfMember(screen, 8));
    EXPECT_EQ(in<QLineEdit>(screen, "CurrencyEdit2")->text(), "0");
}

TEST_F(PledgeTest, StartingOverInsertsANewPledgeInDollarsAndTheOldOneStays)
{
    glbDollarOption = true;
    const int first = pledge(4, QStringLiteral("십일조"), QStringLiteral("2024-01 ~ 2024-06"), QStringLiteral("1000"));
    TFrmDecisionContri screen(*dm, window.get());
    screen.FormShow();
    // Picking the saved pledge first is the point of the case: startNewPledge has to drop that
    // selection, or saving would overwrite this row instead of inserting one.
    screen.pickPledge(0);
    screen.startNewPledge();
    // Edit2 is locked while a saved pledge is picked, as the first case checks, and opens again
    // for a new one.
    EXPECT_TRUE(in<QLineEdit>(screen, "Edit2")->isEnabled());
    in<QLineEdit>(screen, "Edit1")->setText(QStringLiteral("8"));
    screen.lookUpMemberNumber();
    in<QComboBox>(screen, "Edit3")->setEditText(QStringLiteral("건축헌금"));
    in<QLineEdit>(screen, "MaskEdit1")->setText(QStringLiteral("2024-03 ~ 2024-09"));
    in<QLineEdit>(screen, "CurrencyEdit1")->setText(QStringLiteral("1,234.56"));
    screen.savePledge();
    EXPECT_EQ(dialogs.lastText(), "작정헌금 입력 완료.");

    const QList<QVariantList> rows = adminRows(QStringLiteral(
        "SELECT RecNo, PersonNo, TermRecord, Term, Ext FROM PersonRecord WHERE RecSection = 10 ORDER BY RecNo"));
    ASSERT_EQ(rows.size(), 2);
    // Each field of the first pledge is compared, so a save that touched the old row would show
    // here even with two rows present.
    EXPECT_EQ(rows[0], (QVariantList{first, 4, QStringLiteral("십일조"), QStringLiteral("2024-01 ~ 2024-06"),
                                     QStringLiteral("1000")}));
    // The RecNo is left out because the database assigns it. The amount typed as 1,234.56 is
    // stored without its thousands separator, and the grid puts it back for display.
    EXPECT_EQ(rows[1].mid(1), (QVariantList{8, QStringLiteral("건축헌금"), QStringLiteral("2024-03 ~ 2024-09"),
                                            QStringLiteral("1234.56")}));
    EXPECT_EQ(in<QTableWidget>(screen, "DBGrid1")->item(1, 3)->text(), "1,234.56");

    // A span that ends before it starts is not saved.
    screen.startNewPledge();
    in<QLineEdit>(screen, "Edit1")->setText(QStringLiteral("8"));
    screen.lookUpMemberNumber();
    in<QLineEdit>(screen, "MaskEdit1")->setText(QStringLiteral("2024-09 ~ 2024-03"));
    in<QLineEdit>(screen, "CurrencyEdit1")->setText(QStringLiteral("10"));
    screen.savePledge();
    EXPECT_EQ(dialogs.lastText(), "작정 기간을 확인하시기 바랍니다.");
    // The message alone would not prove that nothing was written; the count still being 2 does.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE RecSection = 10")).toInt(), 2);
}

TEST_F(PledgeTest, ChangesAndDeletesReachOnlyThisChurchsPledges)
{
    // The two rows each miss one condition: this one has the right church but section 0, the next
    // has section 10 but another church. A check that dropped either condition would let one of
    // them through.
    const int history = pledge(4, QStringLiteral("장로"), QStringLiteral("2010-01 ~ 2010-01"), QString(), 0);
    const int foreign = pledge(4, QStringLiteral("십일조"), QStringLiteral("2024-01 ~ 2024-06"), QStringLiteral("500"),
                               10, QStringLiteral("other_church"));
    const PledgeValues values{4, QStringLiteral("x"), QStringLiteral("2024-01 ~ 2024-02"), 100, QString()};
    for (int recNo : {history, foreign}) {
        EXPECT_FALSE(updatePledge(*dm, recNo, values)) << recNo;
        EXPECT_FALSE(deletePledge(*dm, recNo)) << recNo;
    }
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE RecNo IN (?, ?)"), {history, foreign})
                  .toInt(),
              2);
    // The count above catches a delete; the unchanged 500 catches an update that wrote the 100 and
    // still returned false.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT Ext FROM PersonRecord WHERE RecNo = ?"), {foreign}).toString(), "500");

    const int own = pledge(4, QStringLiteral("십일조"), QStringLiteral("2024-01 ~ 2024-06"), QStringLiteral("500"));
    TFrmDecisionContri screen(*dm, window.get());
    screen.FormShow();
    // Row 0 is the church's own pledge. The list being empty after the delete also shows that the
    // other two rows were never on the screen.
    in<QTableWidget>(screen, "DBGrid1")->setCurrentCell(0, 0);
    // The answer is set before removePledge, which asks for confirmation while it runs.
    dialogs.answerYes();
    screen.removePledge();
    EXPECT_EQ(dialogs.lastText(), "작정헌금 삭제 완료.");
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE RecNo = ?"), {own}).toInt(), 0);
    EXPECT_TRUE(screen.pledges().isEmpty());
}

using ReceiptTest = StatisticsScreenTest;

// Months sit at row month minus one: March is row 2, December row 11, and June, row 5, stays
// blank. 1,000.10 and 234.40 make 1,234.50; the gift of 1 January 2024 falls outside the year.
TEST_F(ReceiptTest, MonthsTotalAndFamilyOfTheYear)
{
    glbDollarOption = true;
    give(4, QStringLiteral("2023-03-05"), QStringLiteral("십일조"), QStringLiteral("1000.10"));
    give(4, QStringLiteral("2023-12-31"), QStringLiteral("감사헌금"), QStringLiteral("234.40"));
    give(4, QStringLiteral("2024-01-01"), QStringLiteral("십일조"), QStringLiteral("5000"));
    give(5, QStringLiteral("2023-03-12"), QStringLiteral("십일조"), QStringLiteral("50"));

    TFrmPrintDetail screen(*dm, window.get());
    screen.setAttribute(Qt::WA_DeleteOnClose, false); // on the stack: never freed by a close
    screen.FormShow();
    in<QSpinBox>(screen, "Edit3")->setValue(2023);
    in<QLineEdit>(screen, "Edit4")->setText(QStringLiteral("4"));
    screen.lookUpMemberNumber();
    const QString name =
        adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 4")).toString();
    EXPECT_EQ(in<QLineEdit>(screen, "Edit13")->text(), name);
    // The address the receipt is mailed to ends in the member's ZIP code.
    EXPECT_EQ(in<QLineEdit>(screen, "Edit2")->text(), "3800 Wilshire Blvd #1204, Los Angeles, CA 90010");
    auto *grid = in<QTableWidget>(screen, "AdvStringGrid1");
    ASSERT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->item(2, 1)->text(), "1,000.10");
    EXPECT_EQ(grid->item(11, 1)->text(), "234.40");
    EXPECT_EQ(grid->item(5, 1)->text(), "");
    EXPECT_EQ(in<QLineEdit>(screen, "Edit1")->text(), "1,234.50");
    EXPECT_EQ(in<QLabel>(screen, "totalUnit")->text(), "$");
    // yearTotal counts in cents, so 1,234.50 is 123450 and the comparison is exact.
    EXPECT_EQ(screen.yearTotal(), 123450);

    in<QRadioButton>(screen, "withFamily")->setChecked(true);
    // The family may hold more than two members. The sums below still stand, since only members 4
    // and 5 have gifts: the 50 of member 5 lifts March to 1,050.10 and the year to 1,284.50.
    EXPECT_GE(in<QListWidget>(screen, "RxCB")->count(), 2);
    screen.searchMonths();
    EXPECT_EQ(in<QLineEdit>(screen, "Edit1")->text(), "1,284.50");
    EXPECT_EQ(grid->item(2, 1)->text(), "1,050.10");

    // Nobody ticked: nothing to add up, and no amount left from before.
    auto *family = in<QListWidget>(screen, "RxCB");
    for (int i = 0; i < family->count(); ++i)
        family->item(i)->setCheckState(Qt::Unchecked);
    screen.searchMonths();
    EXPECT_EQ(in<QLineEdit>(screen, "Edit1")->text(), "");
    // With nobody ticked the grid has no rows at all, unlike a month without gifts, which keeps
    // its row and shows a blank.
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(ReceiptTest, ReceiptPdfCarriesNameAddressAndTheExactYearTotalInEitherUnit)
{
    give(4, QStringLiteral("2023-03-05"), QStringLiteral("십일조"), QStringLiteral("1000.10"));
    give(4, QStringLiteral("2023-12-31"), QStringLiteral("감사헌금"), QStringLiteral("234.40"));
    QTemporaryDir out;
    const QString name =
        adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 4")).toString();
    struct Case {
        bool dollar;
        ReceiptLayout layout;
        QString amount;
        QString letter;
    };
    // Two runs cover both layouts and both units. In won, 1,234.50 prints as 1,235: the half is
    // rounded up, and only in the final total.
    const Case cases[] = {
        {true, ReceiptLayout::Korean, QStringLiteral("$ 1,234.50"),
         QStringLiteral("지난 한 해 동안 헌금하신 헌금내역 보고서입니다.")},
        {false, ReceiptLayout::English, QStringLiteral("1,235 원"),
         QStringLiteral("For the calendar year of 2023, our records")},
    };
    for (const Case &c : cases) {
        glbDollarOption = c.dollar;
        TFrmPrintDetail screen(*dm, window.get());
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.FormShow();
        in<QSpinBox>(screen, "Edit3")->setValue(2023);
        in<QLineEdit>(screen, "Edit6")->setText(name);
        // Armed beforehand because the search by name opens a modal dialog, which holds up this
        // thread until it is accepted.
        acceptNextModalDialog();
        screen.searchMemberByName();
        in<QLineEdit>(screen, "Edit5")->setText(QStringLiteral("A-17"));
        in<QLineEdit>(screen, "Edit12")->setText(QStringLiteral("95-1234567"));
        const QString pdf = out.filePath(QStringLiteral("receipt%1.pdf").arg(int(c.layout)));
        ASSERT_TRUE(screen.receipt(c.layout).writePdf(pdf));
        EXPECT_EQ(papercheck::misfits(screen.receipt(c.layout)), QStringList()) << "the receipt fits Letter and A4";
        // Line breaks and runs of spaces become single spaces, so a phrase is found even where the
        // layout wraps it.
        const QString text = pdftext::pages(pdf).join(QLatin1Char('\n')).simplified();
        for (const QString &expected :
             {QStringLiteral("Dear ") + name, QStringLiteral("3800 Wilshire Blvd #1204, Los Angeles, CA"),
              QStringLiteral("( 1/1/2023 - 12/31/2023 )"), QStringLiteral("FOR THE YEAR OF 2023 WAS"), c.amount,
              c.letter, QStringLiteral("Federal Tax ID : 95-1234567"), QStringLiteral("A-17"),
              QStringLiteral("새빛한인장로교회"), QStringLiteral("Treasurer, 최은혁")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CA 90010"))) << text.toStdString();
        // Ties the amount to the sentence about the year; the plain search above would also accept
        // it elsewhere on the page.
        EXPECT_TRUE(text.contains(QStringLiteral("WAS ") + c.amount + QStringLiteral(" [Grand Total]")))
            << text.toStdString();
        // These are the percent-encoded forms of "+" and "#". The address contains "#1204", so
        // text left encoded would show up here.
        EXPECT_FALSE(text.contains(QStringLiteral("%2B")) || text.contains(QStringLiteral("%23")));
        screen.close();
    }
    // What the boxes held is what the next receipt starts from.
    EXPECT_EQ(ReadIniValue(QStringLiteral("SetPrint"), QStringLiteral("BizNum"), QString()), "95-1234567");
    // The test never types the church's name, so the stored value must have come from the screen
    // itself.
    EXPECT_EQ(ReadIniValue(QStringLiteral("SetPrint"), QStringLiteral("Name"), QString()), "새빛한인장로교회");
}

TEST_F(ReceiptTest, ReceiptPrintsTheTotalOfTheYearAndMemberItNames)
{
    glbDollarOption = true;
    give(4, QStringLiteral("2025-02-02"), QStringLiteral("십일조"), QStringLiteral("1200.00"));
    give(4, QStringLiteral("2025-11-30"), QStringLiteral("감사헌금"), QStringLiteral("300.50"));
    give(4, QStringLiteral("2026-01-04"), QStringLiteral("십일조"), QStringLiteral("3480.00"));
    give(5, QStringLiteral("2025-05-05"), QStringLiteral("십일조"), QStringLiteral("70.00"));
    QTemporaryDir out;
    // Builds the receipt afresh from the screen's present state on each call and overwrites the
    // same file, so the text returned belongs to the latest call only.
    const auto printed = [&out](TFrmPrintDetail &screen, ReceiptLayout layout) {
        const QString pdf = out.filePath(QStringLiteral("receipt.pdf"));
        EXPECT_TRUE(screen.receipt(layout).writePdf(pdf));
        return pdftext::pages(pdf).join(QLatin1Char('\n')).simplified();
    };

    TFrmPrintDetail screen(*dm, window.get());
    screen.FormShow();
    in<QSpinBox>(screen, "Edit3")->setValue(2026);
    in<QLineEdit>(screen, "Edit4")->setText(QStringLiteral("4"));
    screen.lookUpMemberNumber();
    EXPECT_EQ(in<QLineEdit>(screen, "Edit1")->text(), "3,480.00");

    // The year changed after the look-up, without "조  회": screen and receipt follow it.
    in<QSpinBox>(screen, "Edit3")->setValue(2025);
    // 1,200.00 and 300.50 of 2025; the 3,480.00 of 2026 must be gone from the box and from the
    // paper.
    EXPECT_EQ(in<QLineEdit>(screen, "Edit1")->text(), "1,500.50");
    QString text = printed(screen, ReceiptLayout::English);
    EXPECT_TRUE(text.contains(QStringLiteral("( 1/1/2025 - 12/31/2025 )"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("FOR THE YEAR OF 2025 WAS $ 1,500.50 [Grand Total]")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("3,480"))) << text.toStdString();

    // A number typed over the member's without a look-up does not put another member's money under
    // his name; ticking the family in adds the family's gifts of that same year.
    in<QLineEdit>(screen, "Edit4")->setText(QStringLiteral("5"));
    text = printed(screen, ReceiptLayout::Korean);
    EXPECT_TRUE(text.contains(QStringLiteral("FOR THE YEAR OF 2025 WAS $ 1,500.50"))) << text.toStdString();
    // No searchMonths call follows, so the receipt itself has to take in the new choice: 1,500.50
    // and 70.00 make 1,570.50.
    in<QRadioButton>(screen, "withFamily")->setChecked(true);
    text = printed(screen, ReceiptLayout::Korean);
    EXPECT_TRUE(text.contains(QStringLiteral("FOR THE YEAR OF 2025 WAS $ 1,570.50"))) << text.toStdString();

    // A year without gifts prints no amount rather than the last one shown.
    in<QSpinBox>(screen, "Edit3")->setValue(2024);
    text = printed(screen, ReceiptLayout::English);
    EXPECT_TRUE(text.contains(QStringLiteral("FOR THE YEAR OF 2024 WAS [Grand Total]"))) << text.toStdString();
    // The prefix "$ 1," matches both totals printed earlier, 1,500.50 and 1,570.50, so neither can
    // linger.
    EXPECT_FALSE(text.contains(QStringLiteral("$ 1,"))) << text.toStdString();
}

} // namespace
} // namespace orvela::finance::testing
