// The approval and bulletin lists and the input-order list against seeded contributions: grids,
// previews read back from their PDF text, and the wide exports read back from their workbooks.
#include "ContributionQueryFixture.h"

#include "DesktopOpener.h"
#include "FinanceState.h"
#include "PdfText.h"
#include "Report.h"
#include "TCashPrintForAd.h"
#include "TCashPrintForSign.h"
#include "TCash_Input.h"
#include "TfrmCashInputList.h"
#include "XlsxReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace orvela::finance::testing
{
namespace
{

// Periods print as the program shows dates, under any locale (the tests run under C).
QString shortDate(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Adds an export round trip to the query fixture, so a test can compare the written workbook with
// the grid it came from.
class ContributionListsTest : public ContributionQueryTest
{
protected:
    // Clicks the export button, answering the wide-form question, and reads the workbook back.
    SheetGrid exportFrom(QWidget &screen, std::optional<bool> wideAnswer)
    {
        const QString path = folder.filePath(QStringLiteral("list.xlsx"));
        // Several tests export more than once to the same path, so the old workbook goes first;
        // otherwise a failed export could be hidden by the previous one.
        QFile::remove(path);
        // Answers are queued before the click because the dialogs come up during it. nullopt
        // queues none, for exports that should not ask about the wide form.
        if (wideAnswer)
            dialogs.answer(*wideAnswer);
        dialogs.answerFileName(path);
        // Must be in place before the click and stay until the function ends, so that an attempt
        // to open the written file goes to the recorder.
        RecordingDesktopOpener opener;
        ScopedDesktopOpener openerScope(opener);
        screen.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
        // A leftover answer means an expected question or file dialog never appeared, so this also
        // proves that the wide form was offered.
        EXPECT_EQ(dialogs.unusedAnswers(), 0);
        const QList<SheetGrid> sheets = readXlsx(path);
        EXPECT_EQ(sheets.size(), 1) << dialogs.texts().join(" | ").toStdString();
        // value(0) gives an empty grid when nothing could be read, so the caller's comparisons
        // fail instead of indexing past the end.
        return sheets.value(0);
    }

    // Google Test builds a new fixture for each test, so the folder and its workbook are never
    // shared between tests.
    QTemporaryDir folder;
};

// The seed holds two 감사헌금 gifts of 10.50 by the same giver, one of them anonymous. Ticking the box
// changes the name in that one row and must leave the total at 21.00.
TEST_F(ContributionListsTest, ApprovalListShowsAnonymousGiversOnlyWhereAsked)
{
    auto screen = openScreen<TCashPrintForSign>();
    chooseField(*screen, 1, QStringLiteral("감사헌금"));
    auto *anonymous = screen->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        anonymous->setChecked(ticked);
        ASSERT_TRUE(screen->runSearch());
        EXPECT_EQ(gridTitles(*screen),
                  (QStringList{QStringLiteral("성명"), QStringLiteral("헌금종류"), QStringLiteral("금액")}));
        EXPECT_EQ(gridRows(*screen), (QStringList{(ticked ? QStringLiteral("익명") : QStringLiteral("테스트을")) +
                                                      QStringLiteral("|감사헌금|10.50"),
                                                  QStringLiteral("테스트을|감사헌금|10.50")}));
        EXPECT_EQ(boxText(*screen, QStringLiteral("Edit1")), QStringLiteral("21.00"));
    }

    // The sign-off copy prints the stored names.
    screen->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    const QString text = reportText();
    EXPECT_TRUE(text.contains(QStringLiteral("결제용 헌금 명세표")));
    EXPECT_TRUE(text.contains(QStringLiteral("재정부장")));
    EXPECT_TRUE(text.contains(QStringLiteral("재정위원 :")));
    EXPECT_TRUE(text.contains(QStringLiteral("헌금종류 : 감사헌금")));
    EXPECT_TRUE(text.contains(QStringLiteral("검색기간 : ") + shortDate(kFirstDay)));
    // The loop ended with the box ticked, so the grid now hides one name; two hits show that the
    // print does not take its names from the grid.
    EXPECT_EQ(text.count(QStringLiteral("테스트을")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("익명")));
    // Every amount with its two cents: each gift and the total.
    EXPECT_TRUE(text.contains(QStringLiteral("10.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("21.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$")));

    // Its export keeps what the grid shows.
    const SheetGrid sheet = exportFrom(*screen, std::nullopt);
    EXPECT_EQ(sheet.cell(0, 1),
              QStringLiteral("감사헌금|일자 ") + shortDate(kFirstDay) + QLatin1Char('~') + shortDate(kLastDay));
    // Two rows precede the records, so index 2 is the first gift, still under the name the ticked
    // box gave it.
    EXPECT_EQ(sheet.rows.value(2).value(0), QStringLiteral("익명"));
}

// Sorting by amount mixes the types in the grid, and the print must still gather each type under a
// single subtotal.
TEST_F(ContributionListsTest, GroupedApprovalListHasOneGroupPerTypeWhateverTheOrder)
{
    auto screen = openScreen<TCashPrintForSign>();
    chooseField(*screen, 1, QStringLiteral("전체헌금"));
    chooseSort(*screen, 1);
    screen->findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
    ASSERT_TRUE(screen->runSearch());
    EXPECT_EQ(gridRows(*screen).value(0), QStringLiteral("테스트을|십일조|200.25"));
    const QString text = reportText();
    // The four subtotals are 350.76 for 십일조, 21.00 for 감사헌금, 10.50 for 선교헌금 and 5.00 for 선교헌금2.
    // They add up to 387.26, so the 1,000.00 of 지정헌금 is not part of this list.
    EXPECT_EQ(text.count(QStringLiteral("소계")), 4) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("350.76")));
    EXPECT_TRUE(text.contains(QStringLiteral("387.26")));
    EXPECT_FALSE(text.contains(QStringLiteral("지정헌금")));

    // Switches from dollars to won, which print without cents. Since "387" is also found inside
    // "387.26", the second check is what proves that the cents are gone.
    glbDollarOption = false;
    screen->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_TRUE(reportText().contains(QStringLiteral("387")));
    EXPECT_FALSE(reportText().contains(QStringLiteral("387.26")));
    EXPECT_TRUE(reportText().contains(QStringLiteral("원")));
}

TEST_F(ContributionListsTest, WideApprovalExportHasABlockPerTypeWithRecords)
{
    auto screen = openScreen<TCashPrintForSign>();
    chooseField(*screen, 1, QStringLiteral("전체헌금"));
    // Only 십일조 and 선교헌금 have records on that day; the normal list is gone from the export.
    setPeriod(*screen, QDate(2003, 3, 2), QDate(2003, 3, 2));
    ASSERT_TRUE(screen->runSearch());
    const SheetGrid sheet = exportFrom(*screen, true);
    EXPECT_EQ(dialogs.texts().value(0), wideExportQuestion());
    // Each type takes two columns: its name with the number of records, then the amounts with
    // their sum in the title. For 십일조 that is 100.50 + 200.25 = 300.75.
    EXPECT_EQ(sheet.rows.value(1), (QStringList{QStringLiteral("선교헌금(1)"), QStringLiteral("헌금금액[10.50]"),
                                                QStringLiteral("십일조(2)"), QStringLiteral("헌금금액[300.75]")}));
    EXPECT_EQ(sheet.rows.value(2), (QStringList{QStringLiteral("테스트갑"), QStringLiteral("10.50"),
                                                QStringLiteral("테스트갑"), QStringLiteral("100.50")}));
    // 선교헌금 has one record and 십일조 two, so the shorter block is filled with empty cells to keep the
    // longer one in its columns.
    EXPECT_EQ(sheet.rows.value(3),
              (QStringList{QString(), QString(), QStringLiteral("테스트을"), QStringLiteral("200.25")}));
    EXPECT_EQ(sheet.rowCount(), 4);

    // Declined, the list is exported as the grid shows it.
    ASSERT_TRUE(screen->runSearch());
    dialogs.clear();
    const SheetGrid normal = exportFrom(*screen, false);
    EXPECT_EQ(normal.rows.value(1).value(0), QStringLiteral("성명"));
    // Two leading rows and the three records of the day.
    EXPECT_EQ(normal.rowCount(), 5);
}

TEST_F(ContributionListsTest, BulletinListsEachGiverOnceAndAnonymousAsSuch)
{
    auto screen = openScreen<TCashPrintForAd>();
    EXPECT_EQ(screen->findChild<QComboBox *>(QStringLiteral("ComboBox6"))->currentText(), QStringLiteral("헌금종류"));
    chooseField(*screen, 1, QStringLiteral("전체헌금"));
    ASSERT_TRUE(screen->runSearch());
    EXPECT_EQ(gridTitles(*screen), QStringList{QStringLiteral("전체헌금(7)")});
    // A name appears once per type, not once overall: 감사헌금 gives two entries, 선교헌금 and 선교헌금2 one
    // each and 십일조 three, which makes seven. 테스트갑 gave 십일조 twice and still has one entry there.
    EXPECT_EQ(gridRows(*screen),
              (QStringList{QStringLiteral("테스트을"), QStringLiteral("익명"), QStringLiteral("테스트갑"),
                           QStringLiteral("테스트병"), QStringLiteral("테스트갑"), QStringLiteral("테스트병"),
                           QStringLiteral("테스트을")}));
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit2")), QStringLiteral("7"));

    // By amount: the largest gift of each name in the period first.
    chooseSort(*screen, 1);
    ASSERT_TRUE(screen->runSearch());
    // The largest gifts behind these names are 200.25 and 100.50, both 십일조.
    EXPECT_EQ(gridRows(*screen).mid(0, 2), (QStringList{QStringLiteral("테스트을"), QStringLiteral("테스트갑")}));

    for (const char *button : {"BitBtn5", "BitBtn4"}) {
        SCOPED_TRACE(button);
        screen->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        const QString text = reportText();
        EXPECT_TRUE(text.contains(QStringLiteral("주보용 헌금 명세표")));
        EXPECT_TRUE(text.contains(QStringLiteral("헌금종류 : 전체헌금")));
        EXPECT_EQ(text.count(QStringLiteral("익명")), 1) << text.toStdString();
        // Once under 십일조 and once under 선교헌금, even though this giver has three gifts in the
        // period.
        EXPECT_EQ(text.count(QStringLiteral("테스트갑")), 2) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("10.5"))) << "the bulletin carries no amounts";
    }
}

TEST_F(ContributionListsTest, WideBulletinExportHasAColumnPerTypeWithRecords)
{
    auto screen = openScreen<TCashPrintForAd>();
    chooseField(*screen, 1, QStringLiteral("전체헌금"));
    const SheetGrid sheet = exportFrom(*screen, true);
    // The columns differ from the grid's list: 지정헌금 has one here, and 선교헌금2 has none.
    EXPECT_EQ(sheet.rows.value(1), (QStringList{QStringLiteral("감사헌금(2)"), QStringLiteral("선교헌금(1)"),
                                                QStringLiteral("십일조(3)"), QStringLiteral("지정헌금(1)")}));
    EXPECT_EQ(sheet.rows.value(2), (QStringList{QStringLiteral("테스트을"), QStringLiteral("테스트갑"),
                                                QStringLiteral("테스트갑"), QStringLiteral("테스트정")}));
    // An empty cell holds the place of 선교헌금, whose only name is used up. The row ends at the last
    // filled column, so 지정헌금 gets no empty cell after it.
    EXPECT_EQ(sheet.rows.value(3), (QStringList{QStringLiteral("익명"), QString(), QStringLiteral("테스트병")}));
    EXPECT_EQ(sheet.rows.value(4), (QStringList{QString(), QString(), QStringLiteral("테스트을")}));

    // A single type asks nothing.
    chooseField(*screen, 1, QStringLiteral("십일조"));
    ASSERT_TRUE(screen->runSearch());
    dialogs.clear();
    // With no answer queued the export has to go through on the file name alone.
    const SheetGrid single = exportFrom(*screen, std::nullopt);
    EXPECT_EQ(single.rows.value(1), QStringList{QStringLiteral("십일조(3)")});
    EXPECT_FALSE(dialogs.texts().contains(wideExportQuestion()));
}

TEST_F(ContributionListsTest, InputOrderListFollowsTheOrderOfEntryAndPrintsItsOwnTitle)
{
    auto screen = openScreen<TfrmCashInputList>();
    ASSERT_TRUE(screen->runSearch());
    // The 0.01 gift is dated 2003-03-01, the earliest day, yet stands eighth, so the rows follow
    // entry and not date. This list also includes the 지정헌금 gift, which brings the total to 387.26
    // + 1,000.00 = 1,387.26.
    EXPECT_EQ(gridRows(*screen),
              (QStringList{"2003-03-02|테스트갑|십일조|100.50", "2003-03-02|테스트을|십일조|200.25",
                           "2003-03-02|테스트갑|선교헌금|10.50", "2003-03-09|테스트병|선교헌금2|5.00",
                           "2003-03-09|테스트정|지정헌금|1,000.00", "2003-03-09|테스트을|감사헌금|10.50",
                           "2003-03-09|테스트을|감사헌금|10.50", "2003-03-01|테스트병|십일조|0.01",
                           "2003-03-09|테스트갑|십일조|50.00"}));
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit2")), QStringLiteral("9"));
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit1")), QStringLiteral("1,387.26"));

    screen->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    const QString text = reportText();
    EXPECT_TRUE(text.contains(QStringLiteral("입력순 자료조회")));
    EXPECT_TRUE(text.contains(QStringLiteral("검색어 : 입력순서")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,387.26")));
    // The print has to keep the same order: the second entry comes before the eighth, although the
    // eighth has the earlier date.
    EXPECT_LT(text.indexOf(QStringLiteral("200.25")), text.indexOf(QStringLiteral(".01")));

    const SheetGrid sheet = exportFrom(*screen, std::nullopt);
    EXPECT_EQ(sheet.cell(0, 1),
              QStringLiteral("입력순 헌금|") + shortDate(kFirstDay) + QLatin1Char('~') + shortDate(kLastDay));
    // Nine records below the two leading rows.
    EXPECT_EQ(sheet.rowCount(), 11);
    // Another spreadsheet program reads the amounts as numbers that sum to the list's total, and
    // the days as dates.
    QProcess openpyxl;
    // The interpreter and the script come from macros that the build must define. The script reads
    // the workbook exportFrom has just left in the folder.
    openpyxl.start(QStringLiteral(SYSTEM_PYTHON3), {QStringLiteral(READ_CELLS_SCRIPT), folder.filePath("list.xlsx")});
    // Waits up to a minute; a process that could not start also returns false and ends the test
    // here.
    ASSERT_TRUE(openpyxl.waitForFinished(60000));
    const QStringList cells = QString::fromUtf8(openpyxl.readAllStandardOutput()).split('\n');
    EXPECT_TRUE(cells.contains(QStringLiteral("SUM\t4\t1387.26"))) << cells.join('\n').toStdString();
    // The fields are row, column, kind, value and number format, counted from 1, so row 3 is the
    // first record.
    EXPECT_TRUE(cells.contains(QStringLiteral("3\t1\tdate\t2003-03-02\tyyyy-mm-dd")));
    // Row 7 is the fifth record, the 1,000.00 gift. The pattern accepts 1000 and 1000.0, because a
    // whole number may be read back either way.
    EXPECT_TRUE(cells.filter(QRegularExpression(QStringLiteral("^7\t4\tnumber\t1000(\\.0)?\t#,##0\\.00$"))).size() == 1)
        << cells.join('\n').toStdString();

    // A period without records.
    setPeriod(*screen, QDate(2003, 2, 1), QDate(2003, 2, 2));
    ASSERT_TRUE(screen->runSearch());
    EXPECT_TRUE(gridRows(*screen).isEmpty());
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit2")), QStringLiteral("0"));
    // The count shows a zero, but the total box is left blank when there is nothing to add up.
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit1")), QString());
}

TEST_F(ContributionListsTest, InputOrderCommandOpensANewListBesideTheMainWindow)
{
    TCash_Input &main = signedInWindow(QStringLiteral("fin1"));
    main.runCommand(QStringLiteral("N25Click"));
    main.runCommand(QStringLiteral("N25Click"));
    // Two commands must give two separate windows, both children of the main window, rather than
    // bring the first one back.
    const auto lists = main.findChildren<TfrmCashInputList *>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_TRUE(lists[0]->isVisible());
    EXPECT_FALSE(lists[0]->isModal());
    EXPECT_FALSE(dialogs.texts().join(QLatin1Char(' ')).contains(QStringLiteral("준비 중")));
}

TEST_F(ContributionListsTest, PrintMenuItemsOpenTheListTheyName)
{
    TCash_Input &main = signedInWindow(QStringLiteral("fin1"));
    QMenu *prints = nullptr;
    // Menus and their items are found by caption, so renaming one stops the test at the null
    // checks before anything is opened.
    for (QAction *menu : main.menuBar()->actions())
        if (menu->text() == QStringLiteral("자료출력"))
            prints = menu->menu();
    ASSERT_NE(prints, nullptr);
    const struct {
        const char *caption;
        const char *screen;
    } items[] = {{"주보용헌금목록", "CashPrintForAd"}, {"광고용헌금목록", "CashPrintForSign"}};
    for (const auto &item : items) {
        QAction *action = nullptr;
        for (QAction *candidate : prints->actions())
            if (candidate->text() == QString::fromUtf8(item.caption))
                action = candidate;
        ASSERT_NE(action, nullptr) << item.caption;
        // The list opens modally; note which one and close it.
        QString opened;
        // trigger() does not return while the modal dialog runs, so the closer has to be started
        // first. It fires inside the dialog's own event loop, polls every 10 ms until a modal
        // dialog is active, then rejects it and deletes itself.
        auto *closer = new QTimer(&main);
        QObject::connect(closer, &QTimer::timeout, closer, [closer, &opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = dialog->objectName();
                dialog->reject();
                closer->deleteLater();
            }
        });
        closer->start(10);
        action->trigger();
        // If no dialog came up, the name is still empty and the comparison fails.
        EXPECT_EQ(opened, QString::fromLatin1(item.screen)) << item.caption;
    }
}

// The sign-off copy and the two-column list laid out from rows made here, for every length of list
// that fills a first and a second page.
QList<ContributionRow> givers(int count, const QDate &day)
{
    // Numbered names keep the rows distinct, while the shared type puts them all in one group.
    // Each gift is 1050 cents, so any total is count times 10.50.
    QList<ContributionRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({i, QStringLiteral("교인%1").arg(i), i, day, QStringLiteral("십일조"), 1050, false});
    return rows;
}

TEST(ContributionPrintTest, ApprovalTotalIsNeverAloneOnAPage)
{
    for (const bool grouped : {false, true}) {
        // Every length is tried because the risk sits at the page edge: one more giver can fill a
        // page exactly and push the total onto the next one.
        for (int count = 1; count <= 170; ++count) {
            const ContributionRowSource rows(givers(count, QDate(2026, 12, 13)), false);
            const LaidOutReport laid = Report(printSign(true, grouped), rows).layout();
            const LaidOutPage &last = laid.pages.last();
            // The caption of the grand total depends on the layout, so it is chosen to match the
            // grouping.
            const QString total = grouped ? QStringLiteral("합계 :") : QStringLiteral("총 합계 :");
            ASSERT_TRUE(last.texts().contains(total)) << count;
            // The page of the total also carries givers.
            EXPECT_FALSE(last.texts(BandKind::Detail).isEmpty()) << count << (grouped ? " grouped" : "");
            // For three givers this is 3150 cents, or 31.50. It shows that the total covers the
            // whole list and not just its last page.
            EXPECT_TRUE(last.texts().contains(formatAmount(1050 * count, true))) << count;
        }
    }
}

// Two columns leave little width for each field. A date that did not fit would lose its end or
// gain an ellipsis, so the test counts thirty complete dates and rules out the ellipsis.
TEST(ContributionPrintTest, TwoColumnListKeepsWholeDates)
{
    const ContributionRowSource rows(givers(30, QDate(2026, 12, 13)), false);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("two.pdf"));
    ASSERT_TRUE(Report(printSearchCashGrouped(true, 2), rows).writePdf(pdf));
    const QString text = pdftext::pages(pdf).join(QLatin1Char('\n'));
    EXPECT_EQ(text.count(QStringLiteral("2026-12-13")), 30) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
    // Thirty gifts of 10.50: each, the type's subtotal and the total with their cents.
    EXPECT_EQ(text.count(QStringLiteral("10.50")), 30) << text.toStdString();
    // 30 × 10.50 = 315.00, found twice because with a single type the subtotal equals the total.
    EXPECT_EQ(text.count(QStringLiteral("315.00")), 2) << text.toStdString();
}

} // namespace
} // namespace orvela::finance::testing
