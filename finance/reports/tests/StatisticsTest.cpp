// The weekly, yearly, monthly-by-type and group statistics against hand counts of a few rows in
// the suite's own database, with their charts and the monthly print.
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "PaperCheck.h"
#include "PdfText.h"
#include "TCashWeek.h"
#include "TCashYear.h"
#include "TFrmContriPrint.h"
#include "TfrmInStats.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

namespace orvela::finance::testing
{
namespace
{

// Fixture for the statistics screens. A test starts with an empty CONTRIBUTION table, a window
// signed in as fin1 and amounts in won, so an expected figure can be added up from the give()
// calls of that test alone.
class StatisticsTest : public FinanceTestBase
{
protected:
    // The base set-up may fail or skip, and in GoogleTest that ends only the base function. The
    // check stops this one from going on to the database and the window when they may not be
    // ready.
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        adminExec(QStringLiteral("DELETE FROM CONTRIBUTION"));
        signedInWindow(QStringLiteral("fin1"));
        // The flag is global and outlives a test. Two tests here turn it on, so it is put back
        // before the next one starts.
        glbDollarOption = false;
    }

    // Writes one offering straight into the table, past the screens under test. Cash is in whole
    // currency units, while the screens' totals are in cents: "10" is expected back as 1000.
    void give(int perNum, const QString &day, const QString &type, const QString &cash,
              const QString &church = QStringLiteral("demo_7351"))
    {
        adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {church, QStringLiteral("giver %1").arg(perNum), perNum, day, type, cash});
    }

    // Finds a control by its object name. A missing one is reported with its name, but nullptr
    // still comes back, because a fatal assertion cannot be used in a function that returns a
    // value.
    template <typename T> T *in(QWidget &screen, const char *name)
    {
        T *found = screen.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Labels of the first category axis along the bottom. A chart without one gives an empty list,
    // so the comparison in the test fails instead of crashing.
    static QStringList categories(QChart *chart)
    {
        for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
            if (auto *bar = qobject_cast<QBarCategoryAxis *>(axis))
                return bar->categories();
        return {};
    }

    // Texts of one grid row. A cell that has no item reads as an empty string, so a blank month
    // matches whether or not the grid made an item for it.
    QStringList row(QTableWidget *grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return cells;
    }
};

// A week takes its year and number from its Sunday. Sunday 2023-12-31 opens week 2023-53, which
// also holds Monday 2024-01-01, and 2024-01-07 opens 2024-01.
TEST_F(StatisticsTest, WeeksBeginOnSundayAndKeepTheirYears)
{
    give(1, QStringLiteral("2023-12-30"), QStringLiteral("십일조"), QStringLiteral("10"));   // Saturday
    give(2, QStringLiteral("2023-12-31"), QStringLiteral("십일조"), QStringLiteral("20"));   // Sunday
    give(3, QStringLiteral("2024-01-01"), QStringLiteral("감사헌금"), QStringLiteral("30")); // same week
    give(3, QStringLiteral("2024-01-07"), QStringLiteral("감사헌금"), QStringLiteral("40")); // 2024's first Sunday
    give(3, QStringLiteral("2024-12-29"), QStringLiteral("감사헌금"), QStringLiteral("50"));
    // Falls in week 2023-53 but belongs to another church. If the church were not filtered, that
    // week would come to 950 instead of 50.
    give(3, QStringLiteral("2024-01-01"), QStringLiteral("감사헌금"), QStringLiteral("900"), QStringLiteral("other"));

    TCashWeek screen(*dm, window.get());
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("설정 기간 헌금 통계"));
    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2023, 12, 30));
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2024, 12, 31));
    screen.showWeeks();
    ASSERT_EQ(screen.weeks().size(), 4);
    // The period spans a whole year, yet just the four weeks with offerings appear; empty weeks
    // get no point on the chart.
    EXPECT_EQ(categories(screen.chartView()->chart()), (QStringList{"2023-52", "2023-53", "2024-01", "2024-52"}));
    // In cents: the second week is 20 + 30 = 50, so 5000.
    const QList<Cents> expected{1000, 5000, 4000, 5000};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen.weeks()[i].total, expected[i]) << i;
    auto *line = qobject_cast<QLineSeries *>(screen.chartView()->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    // The chart is drawn in currency units, not cents: the 5000 of week 2023-53 is plotted as 50.
    EXPECT_EQ(line->at(1).y(), 50);

    // A reversed period is refused before anything is read.
    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2025, 1, 1));
    screen.showWeeks();
    EXPECT_EQ(dialogs.lastText(), "검색 기간을 확인하시기 바랍니다.");
    // The refused search leaves the four weeks of the earlier one in place.
    EXPECT_EQ(screen.weeks().size(), 4);
}

// Two March rows and one December row of 2022 are charted, while the 999 of March 2021 must stay
// out. The test then follows the same figures through the stacked, pie, line and bar diagrams.
TEST_F(StatisticsTest, YearChartsTypesByMonthAndTheYearBoxStartsAgainAtThisYear)
{
    give(1, QStringLiteral("2022-03-06"), QStringLiteral("십일조"), QStringLiteral("100"));
    give(2, QStringLiteral("2022-03-27"), QStringLiteral("십일조"), QStringLiteral("50"));
    give(2, QStringLiteral("2022-12-31"), QStringLiteral("감사헌금"), QStringLiteral("30"));
    give(2, QStringLiteral("2021-03-07"), QStringLiteral("십일조"), QStringLiteral("999"));

    TCashYear screen(*dm, window.get());
    screen.FormActivate();
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(in<QLineEdit>(screen, "YearBox")->text(), QString::number(thisYear));
    // Steps down from the year of the test run, so the test reaches 2022 without depending on
    // today's date.
    for (int year = thisYear; year > 2022; --year)
        screen.yearDown();
    screen.showYear();
    ASSERT_EQ(screen.types().size(), 2);
    EXPECT_EQ(screen.types()[0].type, "감사헌금");
    EXPECT_EQ(screen.types()[0].total, 3000);
    EXPECT_EQ(screen.types()[1].type, "십일조");
    // Months are keyed by their first day: the offerings of 6 and 27 March both land under
    // 2022-03-01, 100 + 50 = 150, or 15000 cents.
    EXPECT_EQ(screen.types()[1].months.value(QDate(2022, 3, 1)), 15000);
    EXPECT_EQ(screen.types()[1].total, 15000);

    QChart *columns = screen.columnChart()->chart();
    EXPECT_EQ(categories(columns), (QStringList{"감사헌금", "십일조"}));
    auto *stacked = qobject_cast<QStackedBarSeries *>(columns->series().value(0));
    ASSERT_NE(stacked, nullptr);
    // One bar set per month, each holding one value per type in the order of the categories. So
    // barSets()[2]->at(1) is March of the second type, 150, and barSets()[11]->at(0) is December
    // of the first, 30.
    ASSERT_EQ(stacked->count(), 12);
    EXPECT_EQ(stacked->barSets()[2]->label(), "3월");
    EXPECT_EQ(stacked->barSets()[2]->at(1), 150);
    EXPECT_EQ(stacked->barSets()[11]->at(0), 30);
    // The line chart is laid out the other way round, with one series per type.
    EXPECT_EQ(screen.lineChart()->chart()->series().size(), 2);

    // Each chart has its diagram selector; the same figures redraw as another diagram. The line
    // chart also has its tool box.
    auto *selector = screen.columnPanel()->findChild<QComboBox *>(QStringLiteral("diagramSelector"));
    ASSERT_NE(selector, nullptr);
    selector->setCurrentIndex(selector->findText(QStringLiteral("원형")));
    // The chart object stays the same but its series are replaced, so the series has to be fetched
    // again after a change of diagram; the stacked pointer must not be used from here on.
    auto *pie = qobject_cast<QPieSeries *>(columns->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices()[0]->label(), "감사헌금");
    // A slice is the type's total for the year, with the months added together.
    EXPECT_EQ(pie->slices()[0]->value(), 30);
    EXPECT_EQ(pie->slices()[1]->value(), 150);
    EXPECT_EQ(screen.columnPanel()->findChild<QToolBar *>(QStringLiteral("toolBox")), nullptr);
    auto *toolBox = screen.linePanel()->findChild<QToolBar *>(QStringLiteral("toolBox"));
    ASSERT_NE(toolBox, nullptr);
    toolBox->findChild<QAction *>(QStringLiteral("legendAction"))->setChecked(false);
    EXPECT_FALSE(screen.lineChart()->chart()->legend()->isVisible());
    screen.linePanel()->findChild<QComboBox *>(QStringLiteral("diagramSelector"))->setCurrentIndex(1);
    EXPECT_NE(qobject_cast<QBarSeries *>(screen.lineChart()->chart()->series().value(0)), nullptr);
    // The redraw as bars must not bring back the legend that was switched off in the tool box.
    EXPECT_FALSE(screen.lineChart()->chart()->legend()->isVisible());

    // Coming back to the window starts at this year again; the charts keep the year they show.
    screen.FormActivate();
    EXPECT_EQ(in<QLineEdit>(screen, "YearBox")->text(), QString::number(thisYear));
    EXPECT_EQ(screen.shownYear(), 2022);
}

// Covers a type under its budget, one over it and one without a budget, first in thousands of won
// and then in dollars. The last row, of March 2023, lies outside the period and must not be added
// to March 2022.
TEST_F(StatisticsTest, MonthlyByTypeAgainstBudgetsInThousandsOrDollars)
{
    // Budgets are given in cents: 200'000'000 is 2,000,000 won and 100'000 is 1,000 won.
    dm->setOfferingTypeBudget(QStringLiteral("십일조"), 200'000'000);
    dm->setOfferingTypeBudget(QStringLiteral("감사헌금"), 100'000);
    give(1, QStringLiteral("2022-03-15"), QStringLiteral("십일조"), QStringLiteral("1500000"));
    give(1, QStringLiteral("2022-04-03"), QStringLiteral("감사헌금"), QStringLiteral("1500"));
    give(1, QStringLiteral("2022-02-06"), QStringLiteral("기타헌금"), QStringLiteral("10000"));
    give(1, QStringLiteral("2023-03-15"), QStringLiteral("십일조"), QStringLiteral("7777"));

    TfrmInStats screen(*dm, window.get());
    // The screen lives on the stack, so Qt must not delete it when it closes.
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.FormShow();
    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2022, 1, 1));
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2022, 12, 31));
    screen.searchMonthly();
    QTableWidget *grid = screen.grid();
    // The type, twelve months, then total, budget, ratio and difference: 1 + 12 + 4 = 17.
    ASSERT_EQ(grid->columnCount(), 17);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "3월");
    ASSERT_EQ(grid->rowCount(), 3);
    const QStringList none(12, QString());
    QStringList tithe = none;
    tithe[2] = QStringLiteral("1,500");
    // Months are in thousands, the columns after them in full. The ratio is 1,500,000 / 2,000,000
    // = 75%, and the difference is budget minus total, 500,000.
    EXPECT_EQ(row(grid, 2), (QStringList{"십일조"} + tithe + QStringList{"1,500,000", "2,000,000", "75%", "500,000"}));
    QStringList thanks = none;
    // 1,500 is 1.5 thousand and rounds up to 2. The total keeps 1,500, so the type is at 150% of
    // its budget and the difference turns negative.
    thanks[3] = QStringLiteral("2");
    EXPECT_EQ(row(grid, 0), (QStringList{"감사헌금"} + thanks + QStringList{"1,500", "1,000", "150%", "-500"}));
    QStringList other = none;
    other[1] = QStringLiteral("10");
    // Without a budget there is nothing to compare with, so budget, ratio and difference stay
    // blank rather than showing zero.
    EXPECT_EQ(row(grid, 1), (QStringList{"기타헌금"} + other + QStringList{"10,000", "", "", ""}));

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("monthly.pdf"));
    ASSERT_NE(screen.monthlyReport(), nullptr);
    ASSERT_TRUE(screen.monthlyReport()->writePdf(pdf));
    const QString text = pdftext::pages(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("헌금항목 월별 통계"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,500,000"))) << text.toStdString();
    // 1,500,000 + 1,500 + 10,000.
    EXPECT_TRUE(text.contains(QStringLiteral("1,511,500"))) << text.toStdString(); // the summary's total

    glbDollarOption = true;
    screen.searchMonthly();
    // In dollars a month is written in full with two decimals instead of in thousands. The new
    // setting shows once the search is run again.
    EXPECT_EQ(grid->item(2, 3)->text(), "1,500,000.00");

    // Thirteen months would add two Marches into one column.
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2023, 1, 1));
    screen.searchMonthly();
    EXPECT_EQ(dialogs.lastText(), "검색 기간을 확인하시기 바랍니다.");

    // The totals search accepts the thirteen months that the monthly one has just refused, and
    // lays out the same grid anew with three columns and a row per type.
    screen.searchTotals();
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->rowCount(), 3);
}

// The print follows the date boxes as they stand when it is asked for, not the last search, and
// dollar amounts keep their cents throughout.
TEST_F(StatisticsTest, MonthlyPreviewPrintsThePeriodInTheBoxesWithTwoCentsInDollars)
{
    glbDollarOption = true;
    dm->setOfferingTypeBudget(QStringLiteral("십일조"), 2'000'000);
    give(1, QStringLiteral("2022-03-15"), QStringLiteral("십일조"), QStringLiteral("12500.50"));
    give(1, QStringLiteral("2022-03-20"), QStringLiteral("십일조"), QStringLiteral("125.50"));
    give(1, QStringLiteral("2023-05-07"), QStringLiteral("감사헌금"), QStringLiteral("300"));

    TfrmInStats screen(*dm, window.get());
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.FormShow();
    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2022, 1, 1));
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2022, 12, 31));
    screen.searchMonthly();
    // Column 13 is the total: 12,500.50 + 125.50 = 12,626.00. Against a budget of 20,000.00 that
    // is 63.13%, which the grid shows as 63%, and 7,374.00 is left.
    EXPECT_EQ(row(screen.grid(), 0).mid(13), (QStringList{"12,626.00", "20,000.00", "63%", "7,374.00"}));

    QTemporaryDir out;
    // Asks for a new report on each call and reads its text back from the PDF. The report is
    // tested before each use because the expectations do not stop the lambda when it is null.
    const auto printed = [&] {
        const QString pdf = out.filePath(QStringLiteral("monthly.pdf"));
        Report *report = screen.monthlyReport();
        EXPECT_NE(report, nullptr);
        EXPECT_TRUE(report && report->writePdf(pdf));
        EXPECT_TRUE(report && papercheck::misfits(*report).isEmpty()) << "the monthly print fits Letter and A4";
        return pdftext::pages(pdf).join(QLatin1Char('\n'));
    };
    // The period changed after the search and not searched again: the print is of the new period,
    // and says which.
    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2023, 1, 1));
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2023, 12, 31));
    QString text = printed();
    EXPECT_TRUE(text.contains(QStringLiteral("2023-01-01 ~ 2023-12-31"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("감사헌금"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("300.00"))) << text.toStdString();
    // This type has offerings in 2022 alone. Its absence shows that nothing of the earlier search
    // is left over, and that a budget by itself does not put a type into the print.
    EXPECT_FALSE(text.contains(QStringLiteral("십일조"))) << text.toStdString();

    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2022, 1, 1));
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2022, 12, 31));
    text = printed();
    EXPECT_TRUE(text.contains(QStringLiteral("2022-01-01 ~ 2022-12-31"))) << text.toStdString();
    // Takes the first printed line of the type and folds its spacing, so the eleven empty months
    // vanish and March is followed directly by the total.
    const QString tithe = text.split(QLatin1Char('\n')).filter(QStringLiteral("십일조")).value(0).simplified();
    // March, total, budget, ratio, difference: every amount with its cents.
    EXPECT_EQ(tithe, QStringLiteral("십일조 12,626.00 12,626.00 20,000.00 63.13 7,374.00")) << text.toStdString();

    // A period that ends before it starts prints nothing.
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2021, 12, 31));
    // Emptied first, so that the list below proves this one call raised exactly one message.
    dialogs.clear();
    EXPECT_EQ(screen.monthlyReport(), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("검색 기간을 확인하시기 바랍니다.")});
}

// 1,499,495 is 1,499.495 thousand and must round to 1,499. Rounding to two decimals first would
// make it 1,499.50, and a second rounding would lift that to 1,500. The February amount, exactly
// 1,499.5 thousand, does round up.
TEST_F(StatisticsTest, MonthsInThousandsAreRoundedOnce)
{
    give(1, QStringLiteral("2022-01-09"), QStringLiteral("감사헌금"), QStringLiteral("1499495"));
    give(1, QStringLiteral("2022-02-06"), QStringLiteral("감사헌금"), QStringLiteral("1499500"));
    TfrmInStats screen(*dm, window.get());
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.FormShow();
    in<QDateEdit>(screen, "DateTimePicker1")->setDate(QDate(2022, 1, 1));
    in<QDateEdit>(screen, "DateTimePicker2")->setDate(QDate(2022, 12, 31));
    screen.searchMonthly();
    EXPECT_EQ(row(screen.grid(), 0).mid(0, 3), (QStringList{"감사헌금", "1,499", "1,500"}));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("monthly.pdf"));
    ASSERT_NE(screen.monthlyReport(), nullptr);
    ASSERT_TRUE(screen.monthlyReport()->writePdf(pdf));
    const QString text = pdftext::pages(pdf).join(QLatin1Char('\n'));
    // The total is added from the amounts, 1,499,495 + 1,499,500 = 2,998,995, and not from the
    // rounded months, which would give 2,999 thousand.
    const QString line = text.split(QLatin1Char('\n')).filter(QStringLiteral("감사헌금")).value(0).simplified();
    // Months in thousands, the total in won (a budget of the type may follow).
    EXPECT_TRUE(line.startsWith(QStringLiteral("감사헌금 1,499 1,500 2,998,995"))) << text.toStdString();
}

// Counts how often the statistics window is shown and hidden, from the moment it is made.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    int hidden = 0;
    // Sits on the application, so it sees the events of other objects too. The window is
    // recognised by name because it does not exist yet when the filter is installed. Returning
    // false lets each event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->objectName() == QLatin1String("FrmContriPrint") && watched->isWidgetType()) {
            if (event->type() == QEvent::Show)
                ++shown;
            else if (event->type() == QEvent::Hide)
                ++hidden;
        }
        return false;
    }
};

TEST_F(StatisticsTest, MenuOpensTheStatisticsOnceVisiblyAndModal)
{
    ShowCounter counter;
    // Installed before the command runs; otherwise the first showing would be missed.
    qApp->installEventFilter(&counter);
    window->runCommand(QStringLiteral("N24Click"));
    auto *screen = window->findChild<TFrmContriPrint *>(QStringLiteral("FrmContriPrint"));
    ASSERT_NE(screen, nullptr);
    // Shown once, already modal: no hiding and showing again that could leave it hidden but modal.
    EXPECT_EQ(counter.shown, 1);
    EXPECT_EQ(counter.hidden, 0);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isModal());
    // Chosen again while open: brought forward, never hidden.
    window->runCommand(QStringLiteral("N24Click"));
    EXPECT_EQ(counter.hidden, 0);
    EXPECT_TRUE(screen->isVisible());
    // The second command reuses the open window instead of making another.
    EXPECT_EQ(window->findChildren<TFrmContriPrint *>().size(), 1);
    // Removed before the close, so that the hiding it causes is not counted.
    qApp->removeEventFilter(&counter);
    screen->close();
}

// Members 4 and 8 share the office and members 4 and 16 the district, so only member 4 passes both
// filters. The updates need these three members to exist already; the test does not insert them.
TEST_F(StatisticsTest, GroupFiltersCountOnlyMembersWhoPassEveryOne)
{
    adminExec(QStringLiteral(
        "UPDATE Person SET JIKBUN = '장로', KYOGU = '1교구' WHERE churchcode = 'demo_7351' AND PER_NUM = 4"));
    adminExec(QStringLiteral(
        "UPDATE Person SET JIKBUN = '장로', KYOGU = '2교구' WHERE churchcode = 'demo_7351' AND PER_NUM = 8"));
    adminExec(QStringLiteral(
        "UPDATE Person SET JIKBUN = '집사', KYOGU = '1교구' WHERE churchcode = 'demo_7351' AND PER_NUM = 16"));
    give(4, QStringLiteral("2023-05-07"), QStringLiteral("십일조"), QStringLiteral("100"));
    give(4, QStringLiteral("2023-05-07"), QStringLiteral("십일조"), QStringLiteral("20"));
    give(4, QStringLiteral("2024-01-07"), QStringLiteral("감사헌금"), QStringLiteral("30"));
    give(8, QStringLiteral("2023-05-07"), QStringLiteral("십일조"), QStringLiteral("40"));
    give(16, QStringLiteral("2023-05-07"), QStringLiteral("십일조"), QStringLiteral("50"));
    give(9999, QStringLiteral("2023-05-07"), QStringLiteral("십일조"), QStringLiteral("60")); // no member row
    // One day before the first searched year, so its 70 must not be counted.
    give(4, QStringLiteral("2022-12-31"), QStringLiteral("십일조"), QStringLiteral("70"));

    TFrmContriPrint screen(*dm, window.get());
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.FormShow();
    in<QSpinBox>(screen, "SpinEdit1")->setValue(2023);
    in<QSpinBox>(screen, "SpinEdit2")->setValue(2024);
    screen.search();
    // Every member of the church: the two days of member 4, members 8 and 16; never number 9999.
    ASSERT_EQ(screen.totals().size(), 4);
    Cents all = 0;
    for (const GroupTotal &total : screen.totals())
        all += total.total;
    // 120 + 30 + 40 + 50 = 240. Member 4's two offerings of the same day and type are joined into
    // one total of 120.
    EXPECT_EQ(all, 24000);

    in<QComboBox>(screen, "ComboBox1")->setEditText(QStringLiteral("장로"));
    in<QComboBox>(screen, "ComboBox2")->setEditText(QStringLiteral("1교구"));
    screen.search();
    ASSERT_EQ(screen.totals().size(), 2);
    EXPECT_EQ(screen.totals()[0].day, QDate(2023, 5, 7));
    EXPECT_EQ(screen.totals()[0].total, 12000);
    EXPECT_EQ(screen.totals()[1].type, "감사헌금");
    auto *pie = qobject_cast<QPieSeries *>(screen.chartView()->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices()[0]->value(), 120);
    // 120 of the 150 found is 80.0%.
    EXPECT_TRUE(pie->slices()[0]->label().contains(QStringLiteral("80.0%"))) << pie->slices()[0]->label().toStdString();

    // The office and district filters are still set; this one narrows their two totals to the 30
    // of January 2024.
    in<QComboBox>(screen, "ComboBox4")->setEditText(QStringLiteral("감사헌금"));
    screen.search();
    ASSERT_EQ(screen.totals().size(), 1);
    EXPECT_EQ(screen.totals()[0].total, 3000);

    // Text in this box without a chosen member number is refused, rather than being searched as a
    // name or ignored.
    in<QLineEdit>(screen, "Edit2")->setText(QStringLiteral("김"));
    screen.search();
    EXPECT_EQ(dialogs.lastText(), "교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요.");
    // Cleared so that the next refusal comes from the period, 2025 to 2024, and not from the
    // member check again.
    in<QLineEdit>(screen, "Edit2")->clear();
    in<QSpinBox>(screen, "SpinEdit1")->setValue(2025);
    screen.search();
    EXPECT_EQ(dialogs.lastText(), "검색기간을 정확하게 입력하십시요");
}

} // namespace
} // namespace orvela::finance::testing
