// Budgets, the daily sheet, the cash book with its settlement report and the expense statistics
// against a small fixture of a past year in the demo church: screens and prints against hand sums.
#include "DesktopOpener.h"
#include "FinancePreview.h"
#include "FinanceReportScreens.h"
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "PaperCheck.h"
#include "PdfText.h"
#include "Report.h"
#include "TFrmAddBudget.h"
#include "TFrmCashReport.h"
#include "TFrmCashStat.h"
#include "TFrmOutDaySum.h"
#include "TFrmSetBudget.h"
#include "TfrmOutStats.h"
#include "XlsxReader.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

namespace orvela::finance::testing
{
namespace
{

// Stored both as the church's fiscal period and as the term of the budget lines. The two texts
// must be equal for a line to belong to the current period.
const QString kPeriod = QStringLiteral("2011-01 ~ 2011-12");

// Loads a small set of vouchers and contributions for each test, signs in, and catches printed
// reports as PDFs. The tests add budget lines of their own and compare grids and printed lines
// with sums worked out by hand from loadThreeMonths.
class ExpenseReportsTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // CodeID 20 holds the fiscal period; two tests blank it later to see the refusal.
        adminExec(QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE churchcode = 'demo_7351' AND CodeID = 20"),
                  {kPeriod});
        loadThreeMonths();
        signedInWindow(QStringLiteral("fin1"));
        glbDollarOption = false;
        // Stands in for the preview: it keeps the report as a file for pdfText. As pdfPath is
        // filled in here, it stays empty until something is printed, and a test relies on that.
        setFinancePreviewHook([this](const Report &report) {
            pdfPath = temp.filePath(QStringLiteral("report.pdf"));
            EXPECT_TRUE(report.writePdf(pdfPath));
            EXPECT_EQ(papercheck::misfits(report), QStringList()) << "every expense print fits Letter and A4";
        });
    }
    void TearDown() override
    {
        // The hook captures this and must not outlive the fixture.
        setFinancePreviewHook({});
        window.reset();
        // The two tables name their date column differently, and the first letter of the table
        // picks the right one. The limit covers the seeds of December 2010 and of 2011.
        for (const char *table : {"INOUT_", "CONTRIBUTION"})
            adminExec(
                QStringLiteral("DELETE FROM %1 WHERE churchcode = 'demo_7351' AND %2 < '2012-01-01'")
                    .arg(QString::fromLatin1(table), QLatin1String(table[0] == 'I' ? "transactdate" : "ContriDay")));
        adminExec(QStringLiteral("DELETE FROM BudgetTable WHERE churchcode = 'demo_7351' AND BudgetTerm = ?"),
                  {kPeriod});
        // Added by the test of the expense statistics alone; for the others this deletes nothing.
        adminExec(QStringLiteral("DELETE FROM InOutAccount WHERE churchcode = 'demo_7351' AND Alias = '2004'"));
        FinanceTestBase::TearDown();
    }

    // The voucher has two dates, the day it was recorded (transactdate) and the day the money was
    // spent (inoutdate). Reports choose the month by the first and the cash book shows the second.
    void voucher(const QString &number, const QString &recorded, const QString &spent, const QString &account,
                 const QString &amount, const QString &memo = {})
    {
        adminExec(QStringLiteral("INSERT INTO INOUT_ (churchcode, transactid, transactdate, inoutdate, inoutaccountid,"
                                 " amount, Refname, RefMemo) VALUES ('demo_7351', ?, ?, ?, ?, ?, '관리부', ?)"),
                  {number, recorded, spent, account, amount, memo});
    }
    void contribution(const QString &day, const QString &type, const QString &amount)
    {
        adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash)"
                                 " VALUES ('demo_7351', '김철수', 1, ?, ?, ?)"),
                  {day, type, amount});
    }
    // CodeID 1 marks an expense line; the income test writes its own rows with 0. The term is
    // fixed to kPeriod, so a line belongs to the period set in SetUp.
    void budgetLine(const QString &alias, const QString &group, const QString &name, const QString &amount,
                    const QString &remark = {})
    {
        adminExec(QStringLiteral("INSERT INTO BudgetTable (churchcode, CodeID, BudgetAlias, BudgetGroup, BudgetName,"
                                 " AmountMoney, BudgetTerm, etc) VALUES ('demo_7351', 1, ?, ?, ?, ?, ?, ?)"),
                  {alias, group, name, amount, kPeriod, remark});
    }

    // December before the period, three months in it (one of them without contributions), April after.
    void loadThreeMonths()
    {
        // December gives the opening balance of 2011: 100,000 received, plus 5,000 on the deposit
        // account 9001, less 30,000 spent, is 75,000. The 50,000 of 지정헌금 stays out of it.
        contribution(QStringLiteral("2010-12-05"), QStringLiteral("십일조"), QStringLiteral("100000"));
        contribution(QStringLiteral("2010-12-05"), QStringLiteral("지정헌금"), QStringLiteral("50000"));
        voucher(QStringLiteral("2010-12-10-00001"), QStringLiteral("2010-12-10"), QStringLiteral("2010-12-10"),
                QStringLiteral("1001"), QStringLiteral("30000"));
        voucher(QStringLiteral("2010-12-15-00001"), QStringLiteral("2010-12-15"), QStringLiteral("2010-12-15"),
                QStringLiteral("9001"), QStringLiteral("5000"));
        // Two gifts of one type on one day, which the cash book shows as a single row of 200,000.
        contribution(QStringLiteral("2011-01-02"), QStringLiteral("십일조"), QStringLiteral("150000"));
        contribution(QStringLiteral("2011-01-02"), QStringLiteral("십일조"), QStringLiteral("50000"));
        contribution(QStringLiteral("2011-01-09"), QStringLiteral("감사헌금"), QStringLiteral("40000"));
        // Of the type that is counted out, so 99,000 must be missing from the receipts of January.
        contribution(QStringLiteral("2011-01-09"), QStringLiteral("지정헌금"), QStringLiteral("99000"));
        voucher(QStringLiteral("2011-01-10-00001"), QStringLiteral("2011-01-10"), QStringLiteral("2011-01-10"),
                QStringLiteral("1001"), QStringLiteral("120000"), QStringLiteral("1월 사례비"));
        // Recorded in January for a December expense of the year before.
        voucher(QStringLiteral("2011-01-31-00001"), QStringLiteral("2011-01-31"), QStringLiteral("2010-12-28"),
                QStringLiteral("2004"), QStringLiteral("10000"), QStringLiteral("성탄 꽃"));
        contribution(QStringLiteral("2011-02-06"), QStringLiteral("십일조"), QStringLiteral("80000"));
        // Entered as a voucher, but 9001 is a deposit account: the amount adds to the balance and
        // is no spending.
        voucher(QStringLiteral("2011-02-15-00001"), QStringLiteral("2011-02-15"), QStringLiteral("2011-02-15"),
                QStringLiteral("9001"), QStringLiteral("2500"));
        voucher(QStringLiteral("2011-03-20-00001"), QStringLiteral("2011-03-20"), QStringLiteral("2011-03-20"),
                QStringLiteral("1001"), QStringLiteral("60000"), QStringLiteral("3월 사례비"));
        // After the three months of the cash book but inside the fiscal year, so account 1001 has
        // 180,000 up to March and 181,000 against its budget.
        voucher(QStringLiteral("2011-04-02-00001"), QStringLiteral("2011-04-02"), QStringLiteral("2011-04-02"),
                QStringLiteral("1001"), QStringLiteral("1000"));
    }

    // Missing items become empty text, so a row can be compared with a list as long as the grid is
    // wide.
    static QStringList row(QTableWidget *grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return cells;
    }
    static void setPeriod(QWidget *screen, const QDate &from, const QDate &to)
    {
        screen->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(from);
        screen->findChild<QDateEdit *>(QStringLiteral("DateTimePicker2"))->setDate(to);
    }
    QString pdfText() { return pdftext::toolOutput(QStringLiteral("pdftotext"), pdfPath); }
    // The numbers printed on the line that begins with the caption. The text layer drops the blanks
    // between Hangul syllables that the layout spaces out, so lines are compared without blanks.
    static QStringList numbersOnLine(const QString &text, const QString &caption)
    {
        // Blanks are removed from the caption and from the line alike, so either may be spaced
        // out. The first line that begins with the caption decides.
        const QString start = QString(caption).remove(QLatin1Char(' '));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (!QString(line).remove(QLatin1Char(' ')).startsWith(start))
                continue;
            QStringList numbers;
            // The words are taken from the line with its blanks, or neighbouring numbers would run
            // together. Only plain numbers pass: 10,000 and -10,000 do, while 18% and ₩191,000 do
            // not.
            for (const QString &word : line.simplified().split(QLatin1Char(' ')))
                if (word.contains(QRegularExpression(QStringLiteral("^-?[0-9][0-9,.]*$"))))
                    numbers.append(word);
            return numbers;
        }
        // A caption that is not found gives an empty list, which fails against any expected
        // number.
        return {};
    }

    QTemporaryDir temp;
    QString pdfPath;
};

// Checks the cash book row by row and then the settlement report for the same period, so that the
// two cannot drift apart.
TEST_F(ExpenseReportsTest, CashBookOfThreeMonthsGivesThePinnedRowsAndTheSettlementMatchesIt)
{
    TFrmCashReport book(*dm);
    book.FormShow();
    setPeriod(&book, QDate(2011, 1, 1), QDate(2011, 3, 31));
    book.search();
    auto *grid = book.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    // The balance column runs on from the opening 75,000: +200,000 is 275,000, +40,000 is 315,000,
    // -120,000 is 195,000, -10,000 is 185,000, +80,000 is 265,000, +2,500 is 267,500 and -60,000
    // is 207,500. The first closing row covers the three months, 322,500 less 190,000; the second
    // adds December, 105,000 in and 30,000 out. The interest of 2,500 stands in the receipts
    // column but under the month's voucher subtotal. March has no contributions and still gets its
    // receipts subtotal, left blank.
    const QList<QStringList> expected = {
        {"", "", "(이월금 합계)", "", "", "75,000", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"", "2011-01-02", "십일조", "200,000", "", "275,000", "", ""},
        {"", "2011-01-09", "감사헌금", "40,000", "", "315,000", "", ""},
        {"", "", "(월계(수입):2011-01)", "240,000", "", "", "", ""},
        {"2011-01-10-00001", "2011-01-10", "담임목사사례비", "", "120,000", "195,000", "관리부", "1월 사례비"},
        // Filed by its record date, the date the period is chosen by.
        {"2011-01-31-00001", "2010-12-28", "꽃꽂이", "", "10,000", "185,000", "관리부", "성탄 꽃"},
        {"", "", "(월계(지출):2011-01)", "", "130,000", "", "", ""},
        {"", "2011-02-06", "십일조", "80,000", "", "265,000", "", ""},
        {"", "", "(월계(수입):2011-02)", "80,000", "", "", "", ""},
        {"2011-02-15-00001", "2011-02-15", "예금이자", "2,500", "", "267,500", "관리부", ""},
        {"", "", "(월계(지출):2011-02)", "2,500", "", "", "", ""},
        {"", "", "(월계(수입):2011-03)", "", "", "", "", ""},
        {"2011-03-20-00001", "2011-03-20", "담임목사사례비", "", "60,000", "207,500", "관리부", "3월 사례비"},
        {"", "", "(월계(지출):2011-03)", "", "60,000", "", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"(소계)", "", "(소계)", "322,500", "190,000", "132,500", "", ""},
        {"(누계)", "", "(누계)", "427,500", "220,000", "207,500", "", ""},
    };
    // Fatal on a mismatch, because the loop below reads the grid by the expected row numbers.
    ASSERT_EQ(grid->rowCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        EXPECT_EQ(row(grid, r), expected[r]) << "row " << r;

    book.settlementReport();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("재정 결산 보고")));
    // The four sums have to close: 75,000 + 322,500 - 190,000 = 207,500, the last balance of the
    // cash book.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("이 월 금 액  계")), QStringList{"75,000"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("수 입 금 액  계")), QStringList{"322,500"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("지 출 금 액  계")), QStringList{"190,000"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("마 감 잔 액  계")), QStringList{"207,500"});
    // The spending total is printed a second time under the list of expenses, with a caption of
    // its own.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("지출금액 계 :")), QStringList{"190,000"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("감사헌금")), QStringList{"40,000"});
    // January and February together, 200,000 + 80,000, where the cash book has a row for each day.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("십일조")), QStringList{"280,000"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("예금이자")), QStringList{"2,500"});
    EXPECT_FALSE(text.contains(QStringLiteral("지정헌금")));
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("예배비 꽃꽂이")), QStringList{"10,000"});
}

// Two refusals: a search whose period touches two years, and a settlement report while no fiscal
// period is set. Neither may leave rows or a print behind.
TEST_F(ExpenseReportsTest, CashBookRefusesAPeriodAcrossYearsAndAMissingFiscalPeriod)
{
    TFrmCashReport book(*dm);
    book.FormShow();
    auto *grid = book.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    setPeriod(&book, QDate(2010, 12, 1), QDate(2011, 1, 31));
    book.search();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("조회 기간의 년도를 동일하게 맞춰주시기 바랍니다."));
    EXPECT_EQ(grid->rowCount(), 0);

    adminExec(QStringLiteral("UPDATE CodeList SET CodeSValue = '' WHERE churchcode = 'demo_7351' AND CodeID = 20"));
    dialogs.clear();
    setPeriod(&book, QDate(2011, 1, 1), QDate(2011, 1, 31));
    // The dates are valid this time, so the blank period is the one reason left to refuse.
    book.settlementReport();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("회기 년도 설정을 진행해주시기 바랍니다.")});
    // The path is set by the preview hook, so an empty one proves that no report was made.
    EXPECT_TRUE(pdfPath.isEmpty());
}

// Three budget lines stand for the three cases: spent on, spent on with nothing budgeted, and
// budgeted but not spent. The screen and the print must agree on them.
TEST_F(ExpenseReportsTest, ExpenseBudgetAgainstSpendingWithTotalRowAndPrint)
{
    budgetLine(QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"),
               QStringLiteral("1000000"), QStringLiteral("연간"));
    budgetLine(QStringLiteral("2004"), QStringLiteral("예배비"), QStringLiteral("꽃꽂이"), QStringLiteral("0"));
    budgetLine(QStringLiteral("3001"), QStringLiteral("교육비"), QStringLiteral("주일학교"), QStringLiteral("50000"));
    TFrmSetBudget screen(*dm);
    screen.FormShow();
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    // The three lines and the total row.
    ASSERT_EQ(grid->rowCount(), 4);
    // Spent in the year is 120,000 + 60,000 + 1,000 = 181,000, which is 18.1 percent and shown as
    // 18%, and 819,000 is left.
    EXPECT_EQ(row(grid, 0),
              (QStringList{"1001", "인건비", "담임목사사례비", kPeriod, "1,000,000", "181,000", "18%", "819,000"}));
    // Nothing budgeted: no ratio rather than a division by zero.
    EXPECT_EQ(row(grid, 1), (QStringList{"2004", "예배비", "꽃꽂이", kPeriod, "", "10,000", "", "-10,000"}));
    EXPECT_EQ(row(grid, 2), (QStringList{"3001", "교육비", "주일학교", kPeriod, "50,000", "", "0%", "50,000"}));
    // 181,000 + 10,000 = 191,000 of 1,050,000 is 18.19 percent. The 2,500 on 9001 is a deposit and
    // not part of the spending.
    EXPECT_EQ(row(grid, 3), (QStringList{"", "", "누계", "", "1,050,000", "191,000", "18%", "859,000"}));
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("Label5"))->text(), QStringLiteral("18%"));

    screen.preview();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("예산 현황(지출지부)")));
    // On paper the ratio keeps up to two decimals, 18.1 and 18.19, where the grid rounds both to
    // 18%.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("인건비 담임목사사례비")),
              (QStringList{"1,000,000", "181,000", "18.1", "819,000"}));
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("합계 :")), (QStringList{"1,050,000", "191,000", "18.19", "859,000"}));
}

// Two lines of one account are used on purpose: a change or a deletion that went by the account
// and not by the line would hit both.
TEST_F(ExpenseReportsTest, BudgetLinesAreAddedModifiedAndDeletedOneByOne)
{
    budgetLine(QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"),
               QStringLiteral("1000000"), QStringLiteral("연간"));
    budgetLine(QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"),
               QStringLiteral("200000"), QStringLiteral("추경"));
    TFrmSetBudget screen(*dm);
    screen.FormShow();
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    // The two lines, the flowers account spent on without a line, the total row.
    ASSERT_EQ(grid->rowCount(), 4);

    // Modify keeps the remark unless the user changes it.
    TFrmAddBudget modify(*dm);
    // The smallest id is the first line inserted. The amount is passed in cents, so 1,000,000 is
    // written as 100000000.
    modify.startModifying(
        {adminValue(QStringLiteral("SELECT MIN(id) FROM BudgetTable WHERE BudgetTerm = ?"), {kPeriod}).toInt(),
         QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"), 100000000, kPeriod,
         QStringLiteral("연간")});
    // Typed with a thousands separator, which must be understood and not stored: the row ends up
    // as 900000.00.
    modify.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("900,000"));
    modify.modifyLine();
    // The second line keeps its 200000.00, so the update went to one id.
    EXPECT_EQ(adminRows(QStringLiteral("SELECT CAST(AmountMoney AS CHAR), etc FROM BudgetTable WHERE BudgetTerm = ?"
                                       " ORDER BY id"),
                        {kPeriod}),
              (QList<QVariantList>{{"900000.00", "연간"}, {"200000.00", "추경"}}));

    // Delete removes the chosen line only.
    screen.fillGrid();
    // Row 1 is the line with the remark 추경. The grid was refilled first so that it shows the
    // changed amount and current lines.
    grid->setCurrentCell(1, 0);
    // deleteLine asks for confirmation while it runs, so the answer has to be ready beforehand.
    dialogs.answerYes();
    screen.deleteLine();
    EXPECT_EQ(adminRows(QStringLiteral("SELECT etc FROM BudgetTable WHERE BudgetTerm = ?"), {kPeriod}),
              (QList<QVariantList>{{"연간"}}));

    // A new line goes to the current fiscal period; without one nothing is written.
    TFrmAddBudget add(*dm);
    add.startAdding();
    auto *accounts = add.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    // Entries read code, name, group, in another order than the arguments of budgetLine.
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("3001|주일학교|교육비")));
    add.findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QStringLiteral("50000"));
    add.addLine();
    EXPECT_EQ(adminRows(QStringLiteral("SELECT BudgetAlias, BudgetGroup, BudgetName, CAST(AmountMoney AS CHAR) FROM"
                                       " BudgetTable WHERE BudgetTerm = ? AND BudgetAlias = '3001'"),
                        {kPeriod}),
              (QList<QVariantList>{{"3001", "교육비", "주일학교", "50000.00"}}));
    // The form is still filled in from the line just added, so the missing period is the one thing
    // that can stop the second addLine.
    adminExec(QStringLiteral("UPDATE CodeList SET CodeSValue = '' WHERE churchcode = 'demo_7351' AND CodeID = 20"));
    dialogs.clear();
    add.addLine();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("회기 년도 설정을 진행해주시기 바랍니다.")});
    // A line with an empty term would belong to no period, so it is looked for directly.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM BudgetTable WHERE BudgetTerm = ''")).toInt(), 0);
}

// Opening a budget must work without a message for a read-only user, while deleting a line must be
// refused and leave the row where it is.
TEST_F(ExpenseReportsTest, ReadOnlyUserViewsBothBudgetsButCannotChangeThem)
{
    addFinanceAccount(QStringLiteral("budgetread"), QStringLiteral("budget-read"), 2);
    signedInWindow(QStringLiteral("budgetread"), QStringLiteral("budget-read"));
    // Both screens open for him: the expense budget modally (closed here once it shows), the income
    // budget as an owned window.
    QString opened;
    // A modal dialog holds runCommand until it is closed, so a timer has to close it from within
    // the dialog's own event loop. It is started before the command and looks every 10 ms until a
    // dialog is active.
    auto *closer = new QTimer(window.get());
    QObject::connect(closer, &QTimer::timeout, closer, [closer, &opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Noted before the dialog is closed, because the test asks afterwards which one it
            // was.
            opened = dialog->objectName();
            dialog->reject();
            // One dialog is enough; left running, the timer would close later ones as well.
            closer->deleteLater();
        }
    });
    closer->start(10);
    dialogs.clear();
    window->runCommand(QStringLiteral("acSettingBudgetExecute"));
    EXPECT_EQ(opened, QStringLiteral("FrmSetBudget"));
    window->runCommand(QStringLiteral("acSettingInputExecute"));
    // This command returns at once, and the screen is found again by the command's name. The check
    // is fatal because the pointer is used right after it.
    ASSERT_NE(openedReportScreen(QStringLiteral("acSettingInputExecute")), nullptr);
    EXPECT_TRUE(openedReportScreen(QStringLiteral("acSettingInputExecute"))->isVisible());
    openedReportScreen(QStringLiteral("acSettingInputExecute"))->close();
    EXPECT_FALSE(dialogs.texts().contains(QString::fromUtf8(kReadOnlyMessage)))
        << dialogs.texts().join(" | ").toStdString();
    budgetLine(QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"), QStringLiteral("1"));
    TFrmSetBudget screen(*dm);
    screen.FormShow();
    screen.findChild<QTableWidget *>(QStringLiteral("StringGrid1"))->setCurrentCell(0, 0);
    dialogs.clear();
    screen.deleteLine();
    // The refusal is the one message, so it comes before any question whether to delete.
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(kReadOnlyMessage)});
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM BudgetTable WHERE BudgetTerm = ?"), {kPeriod}).toInt(),
              1);
}

// The income side compares budget lines with contributions of the same name, not with vouchers.
TEST_F(ExpenseReportsTest, IncomeBudgetAgainstContributions)
{
    // CodeID 0 marks income lines, which budgetLine does not write. The names are inserted out of
    // order; the grid is expected sorted.
    adminExec(QStringLiteral("INSERT INTO BudgetTable (churchcode, CodeID, BudgetName, AmountMoney, BudgetTerm) VALUES"
                             " ('demo_7351', 0, '십일조', 1000000, ?), ('demo_7351', 0, '감사헌금', 0, ?),"
                             " ('demo_7351', 0, '선교헌금', 100000, ?)"),
              {kPeriod, kPeriod, kPeriod});
    TFrmCashStat screen(*dm);
    screen.FormShow();
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    ASSERT_EQ(grid->rowCount(), 4);
    // With a budget of zero the received 40,000 is shown, but neither a ratio nor a remainder.
    EXPECT_EQ(row(grid, 0), (QStringList{"감사헌금", "", "40,000", "", ""}));
    EXPECT_EQ(row(grid, 1), (QStringList{"선교헌금", "100,000", "", "", ""}));
    // 150,000 + 50,000 + 80,000 = 280,000, which is 28% of the million.
    EXPECT_EQ(row(grid, 2), (QStringList{"십일조", "1,000,000", "280,000", "28%", "720,000"}));
    // 320,000 of 1,100,000 is 29.09 percent, shown as 29%. The 99,000 of 지정헌금 has no line here and
    // is not added.
    EXPECT_EQ(row(grid, 3), (QStringList{"누계", "1,100,000", "320,000", "29%", "780,000"}));
}

// Fills one day with more vouchers than fit the usual sheet, and checks the rows, both sums, the
// cash line and the exported file.
TEST_F(ExpenseReportsTest, DailySheetOfFortyVouchersGrowsPastItsRows)
{
    const QString day = QStringLiteral("2011-05-10");
    Cents withdrawals = 0, deposits = 0;
    for (int i = 1; i <= 40; ++i) {
        // Every fourth voucher is a deposit, so there are 10 deposits and 30 withdrawals.
        const bool deposit = i % 4 == 0;
        const int amount = 1000 + i;
        (deposit ? deposits : withdrawals) += amount * 100;
        // The running number is padded to five digits, 7 becoming 00007.
        voucher(QStringLiteral("2011-05-10-%1").arg(i, 5, 10, QLatin1Char('0')), day, day,
                QLatin1String(deposit ? "9002" : "6001"), QString::number(amount));
    }
    // An account nobody knows any more: placed on neither side, not on the previous voucher's.
    voucher(QStringLiteral("2011-05-10-00041"), day, day, QStringLiteral("ZZ99"), QStringLiteral("777"));
    TFrmOutDaySum sheet(*dm);
    sheet.FormShow();
    sheet.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(QDate(2011, 5, 10));
    auto *grid = sheet.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    const DailySheetRows rows = sheet.rows();
    // The longer side decides the number of entry rows: 30 withdrawals beside 10 deposits.
    ASSERT_EQ(rows.entries, 30);
    EXPECT_EQ(row(grid, 0), (QStringList{"출금(비용)", "", "입금(수입)", "", "매출", ""}));
    EXPECT_EQ(row(grid, 1), (QStringList{"임대료", "1,001", "잡수입", "1,004", "", ""}));
    // The thirtieth withdrawal is voucher 39, since 40 is a deposit. The deposits ended at row 10,
    // so that side is blank.
    EXPECT_EQ(row(grid, 30), (QStringList{"임대료", "1,039", "", "", "", ""}));
    // 1 to 40 add up to 820 and the multiples of four to 220. The withdrawals are therefore 30,000
    // + 600 = 30,600 and the deposits 10,000 + 220 = 10,220, kept in cents.
    EXPECT_EQ(withdrawals, 3000000 + 100 * (820 - 220));
    // The 777 of the unknown account is in neither sum.
    EXPECT_EQ(row(grid, rows.total()), (QStringList{"계", "30,600", "계", "10,220", "계", "0"}));
    EXPECT_EQ(row(grid, rows.lowerHeading()).first(), QStringLiteral("출금"));
    // Deposits less withdrawals: 10,220 - 30,600 = -20,380.
    EXPECT_EQ(row(grid, rows.cash()), (QStringList{"현금", "-20,380", "", "", "", "0"}));
    EXPECT_EQ(sheet.withdrawalTotal(), withdrawals);
    EXPECT_EQ(sheet.depositTotal(), deposits);

    // The export starts with the sheet's own heading row, without the grid's column numbers.
    const QString path = temp.filePath(QStringLiteral("sheet.xlsx"));
    // The export asks for a file name while it runs, so the answer is set first.
    dialogs.answerFileName(path);
    // Declared before the scope that refers to it, so it is destroyed after that scope. Inside the
    // scope the export's request to open a file is recorded here instead of reaching the desktop.
    RecordingDesktopOpener opener;
    ScopedDesktopOpener openerScope(opener);
    sheet.exportSheet();
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1) << dialogs.texts().join(" | ").toStdString();
    for (const QStringList &line : sheets[0].rows)
        EXPECT_NE(line, (QStringList{"1", "2", "3", "4", "5", "6"}));
    // The sheet's heading is the third row of the file. value returns an empty entry for a missing
    // row, so a short file fails the comparison and does not crash.
    EXPECT_EQ(sheets[0].rows.value(2).value(0), QStringLiteral("출금(비용)"));
    EXPECT_EQ(sheets[0].rows.value(3).mid(0, 4), (QStringList{"임대료", "1,001", "잡수입", "1,004"}));
}

// Checks the monthly view, the plain sums and the print of the same statistics.
TEST_F(ExpenseReportsTest, ExpenseStatisticsMatchHandSumsAndListEachAccountOnce)
{
    // The church's own account with a shared account's code: one row, under the church's name.
    adminExec(QStringLiteral("INSERT INTO InOutAccount (churchcode, Alias, Groupname, name, Acct, Reftype, inouttype)"
                             " VALUES ('demo_7351', '2004', '예배비', '강단꽃', 5, 0, 1)"));
    // Reads the codes again, so that the account inserted above is known before the screen opens.
    window->GetCodeListFromServer();
    budgetLine(QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"),
               QStringLiteral("1000000"));
    budgetLine(QStringLiteral("2004"), QStringLiteral("예배비"), QStringLiteral("강단꽃"), QStringLiteral("0"));
    TfrmOutStats stats(*dm);
    stats.FormShow();
    setPeriod(&stats, QDate(2011, 1, 1), QDate(2011, 12, 31));
    stats.searchMonthly();
    auto *grid = stats.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    // One row each for 1001, 2004 and 9001. A fourth would mean that the shared and the church's
    // own 2004 were listed apart.
    ASSERT_EQ(grid->rowCount(), 3);
    const QStringList blank9(9, QString());
    // Months in thousands of won; total, budget and difference in won.
    EXPECT_EQ(row(grid, 0), QStringList({"인건비", "담임목사사례비", "1001", "120", "", "60", "1"}) + blank9.mid(0, 8) +
                                QStringList({"181,000", "1,000,000", "18%", "819,000"}));
    // The flowers count in January, when they were recorded, although the money was spent in
    // December.
    EXPECT_EQ(row(grid, 1), QStringList({"예배비", "강단꽃", "2004", "10"}) + QStringList(11, QString()) +
                                QStringList({"10,000", "", "", "-10,000"}));
    EXPECT_EQ(row(grid, 2).mid(0, 3), (QStringList{"기타수입", "예금이자", "9001"}));
    // Column 15 is the total, after three labels and twelve months.
    EXPECT_EQ(row(grid, 2).at(15), QStringLiteral("2,500"));

    stats.searchSums();
    ASSERT_EQ(grid->rowCount(), 3);
    // The same 181,000 as in the monthly view, this time without the months.
    EXPECT_EQ(row(grid, 0), (QStringList{"인건비", "담임목사사례비", "1001", "", "181,000"}));

    // The print follows the screen's scale: whole dollars under the dollar option, with their cents.
    glbDollarOption = true;
    stats.preview();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("지출항목 월별 통계")));
    // February and the later months are blank and give no number. The months are no longer cut to
    // thousands, so the printed line adds up by itself: 120,000 + 60,000 + 1,000 = 181,000.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("인건비 담임목사사례비")),
              (QStringList{"120,000.00", "60,000.00", "1,000.00", "181,000.00", "1,000,000.00", "18.1", "819,000.00"}));
}

TEST_F(ExpenseReportsTest, SpendingWithoutABudgetLineCountsOnScreenAndOnPaper)
{
    // Only 1001 has a budget line; 2004 was spent on too (10,000 recorded in January); 9001 is a
    // deposit account (interest received), which is no spending.
    budgetLine(QStringLiteral("1001"), QStringLiteral("인건비"), QStringLiteral("담임목사사례비"),
               QStringLiteral("1000000"));
    TFrmSetBudget screen(*dm);
    screen.FormShow();
    auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    // The line for 1001, the row for 2004 and the total. The deposit account gets no row.
    ASSERT_EQ(grid->rowCount(), 3);
    // Without a line the budget, its period, the ratio and the remainder stay blank, unlike a line
    // budgeted at zero, which shows -10,000 as its remainder.
    EXPECT_EQ(row(grid, 1), (QStringList{"2004", "예배비", "꽃꽂이", "", "", "10,000", "", ""}));
    // The unbudgeted 10,000 counts in the total: 191,000 spent, 809,000 left.
    EXPECT_EQ(row(grid, 2), (QStringList{"", "", "누계", "", "1,000,000", "191,000", "19%", "809,000"}));
    EXPECT_EQ(screen.findChild<QLineEdit *>(QStringLiteral("Edit2"))->text(), QStringLiteral("₩191,000"));

    screen.preview();
    QString text = pdfText();
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("예배비 꽃꽂이")), QStringList{"10,000"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("합계 :")), (QStringList{"1,000,000", "191,000", "19.1", "809,000"}));

    // The monthly print adds up to what the statistics screen lists for the expense accounts.
    TfrmOutStats stats(*dm);
    stats.FormShow();
    setPeriod(&stats, QDate(2011, 1, 1), QDate(2011, 12, 31));
    stats.preview();
    text = pdfText();
    // The first number is January in thousands, the second the total in whole won.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("예배비 꽃꽂이")), (QStringList{"10", "10,000"}));
    // January is 120 + 10 = 130. The months 130, 60 and 1 in thousands match the total of 191,000.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("합계 :")),
              (QStringList{"130", "60", "1", "191,000", "1,000,000", "19.1", "809,000"}));
    // The statistics screen lists the deposit account, but the print is for expenses and must
    // leave it out.
    EXPECT_FALSE(text.contains(QStringLiteral("예금이자")));
}

// Uses amounts that do not end in whole units, so that rounding anywhere on the way to paper would
// show.
TEST_F(ExpenseReportsTest, DollarPrintsShowEveryAmountWithItsTwoCents)
{
    glbDollarOption = true;
    voucher(QStringLiteral("2011-03-21-00001"), QStringLiteral("2011-03-21"), QStringLiteral("2011-03-21"),
            QStringLiteral("3001"), QStringLiteral("235.40"));
    budgetLine(QStringLiteral("3001"), QStringLiteral("교육비"), QStringLiteral("주일학교"), QStringLiteral("500.50"));
    TFrmSetBudget budget(*dm);
    budget.FormShow();
    budget.preview();
    QString text = pdfText();
    // 235.40 of 500.50 is 47.033 percent, printed as 47.03, and 265.10 is left.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("교육비 주일학교")),
              (QStringList{"500.50", "235.40", "47.03", "265.10"}));

    TFrmCashReport book(*dm);
    book.FormShow();
    // March alone: what came before it has to arrive through the opening balance.
    setPeriod(&book, QDate(2011, 3, 1), QDate(2011, 3, 31));
    book.search();
    book.settlementReport();
    text = pdfText();
    // The 60,000 of account 1001 and the 235.40 added above.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("지 출 금 액  계")), QStringList{"60,235.40"});
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("지출금액 계 :")), QStringList{"60,235.40"});
    // The balance at the end of February, 267,500 in the three-month cash book, now with its two
    // cents printed.
    EXPECT_EQ(numbersOnLine(text, QStringLiteral("이 월 금 액  계")), QStringList{"267,500.00"});
}

} // namespace
} // namespace orvela::finance::testing
