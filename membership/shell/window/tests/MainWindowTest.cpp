// The main window after a real start-up: tree, quick search, photo strip, statistics and prints.
#include "ShellTestBase.h"

#include "ChartLegend.h"
#include "DatasetRows.h"
#include "LoginState.h"
#include "MemberGridModel.h"
#include "Report.h"
#include "ScreenRegistry.h"
#include "StatisticsCharts.h"
#include "TextEncodings.h"
#include "TWebBrowser.h"
#include "XlsxReader.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace orvela::membership::testing
{

using orvela::testing::rowTexts;
namespace
{

// Brings up the main window through the real login and start-up, then works it as a user would:
// group tree, quick search, member grid, charts, menu, prints and list export. start makes the
// form, hooks its photo requests and report preview, and signs in; the tests then compare the
// window with counts that adminValue reads past it. Data changed with adminExec before start is
// there when the window fills itself, while the statistics page loads at its first visit. Printed
// reports are checked as the text of their PDF.
class MainWindowTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_mainwindow")); }
    static void TearDownTestSuite() { stopService(); }

    // Signs in as user through the real start-up, every photo request recorded (and still made).
    void start(const QString &user = QStringLiteral("demo1"))
    {
        // The order matters: the start-up already lists the members and asks for the first photos,
        // so the placeholder file and both hooks must be in place before startWithLogin.
        writePlaceholder();
        makeMainForm();
        form->photoFetch = [this](const QUrl &address, const QString &localFile) {
            photoRequests << address.toString();
            return TMainForm::defaultPhotoFetch(address, localFile);
        };
        // An empty preview keeps a print command from opening a window; the tests read the report
        // through lastReport.
        form->reportPreview = [](Report &) {};
        startWithLogin(user);
        ASSERT_FALSE(form->startupRefused());
    }

    void writePlaceholder()
    {
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        ASSERT_TRUE(grey.save(exeFolder() + QStringLiteral("NoImage.jpg"), "JPG"));
    }

    // The photo bytes in the grid are compared with the file itself, since JPEG is lossy and the
    // grey image drawn above need not come back pixel for pixel.
    QByteArray placeholderBytes()
    {
        QFile file(exeFolder() + QStringLiteral("NoImage.jpg"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // The active members, those whose STATE is 교인, are what the window lists for a user bound to
    // no district, so this is the expected size of the full list.
    int activeMembers()
    {
        return adminValue(
                   QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND STATE = '교인'"))
            .toInt();
    }

    QString countBox() { return form->listCountEdit->text(); }

    // The text of each printed page, in order.
    QStringList pdfPages(Report &report)
    {
        // Pages are parted by form feeds. Text ending in one leaves an empty last piece, so
        // "A\fB\f" splits into three pieces and comes out as two pages. A blank page in the middle
        // is kept and would be counted.
        QStringList pages = pdfText(report).split(QLatin1Char('\f'));
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QStringList photoRequests;
};

TEST_F(MainWindowTest, QuickSearchFiltersTheCacheWithoutTheDatabaseAndAllMembersComeBack)
{
    start();
    const int all = activeMembers();
    ASSERT_GT(all, 11);
    EXPECT_EQ(countBox(), QString::number(all) + QStringLiteral(" 건"));
    const QString prefix = QStringLiteral("김");
    const int expected =
        adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND STATE = '교인' "
                                  "AND NAME LIKE '김%'"))
            .toInt();
    ASSERT_GT(expected, 0);

    // With the connection closed any database request would come back empty.
    DM->FDConnection1().close();
    // The blanks around the name must be trimmed before filtering, or no member's name would start
    // with the text.
    form->quickSearchEdit->setText(QStringLiteral("  ") + prefix + QStringLiteral(" "));
    form->quickSearch();
    EXPECT_EQ(form->pageTabs->currentIndex(), 2);
    EXPECT_EQ(countBox(), QString::number(expected) + QStringLiteral(" 건"));
    EXPECT_EQ(form->memberGrid()->rowCount(), expected);
    for (int row = 0; row < form->memberGrid()->rowCount(); ++row)
        EXPECT_TRUE(form->memberGrid()->textAt(row, QStringLiteral("name")).startsWith(prefix));

    // The connection comes back before the tree node is chosen. The search filter has to go as
    // well, or the grid would keep showing just the names that begin with 김.
    DM->openConnection(fixture->database().desktopSettings());
    form->dxDBTreeView1Change(QStringLiteral("00.전체성도"));
    EXPECT_EQ(countBox(), QString::number(all) + QStringLiteral(" 건"));
    EXPECT_EQ(form->memberGrid()->rowCount(), all);
    EXPECT_FALSE(DM->cdPerson->isFiltered());
}

TEST_F(MainWindowTest, AGroupAfterAQuickSearchListsTheWholeGroupAndTheNextSearchTheWholeChurch)
{
    start();
    const auto count = [this](const QString &condition) {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                         "STATE = '교인' AND ") +
                          condition)
            .toInt();
    };
    // count adds this condition to the active members of the church, so group and name counts
    // start from the same set as the window's list.
    const QString inChoir = QStringLiteral("PER_NUM IN (SELECT per_num FROM GroupMembers WHERE churchcode = "
                                           "'demo_7351' AND groupname = '할렐루야찬양대')");
    const int choir = count(inChoir);
    const int lees = count(QStringLiteral("NAME LIKE '이%'"));
    // The earlier search would hide some of the choir, the choir some of the later search's members.
    ASSERT_GT(choir, count(inChoir + QStringLiteral(" AND NAME LIKE '김%'")));
    ASSERT_GT(lees, count(inChoir + QStringLiteral(" AND NAME LIKE '이%'")));

    // By Enter and while typing alike.
    for (const bool typed : {false, true}) {
        form->quickSearchEdit->setText(QStringLiteral("김"));
        // searchAsTyped gets the text as its argument, while quickSearch takes it from the edit
        // box; both must drop the group chosen before.
        typed ? form->searchAsTyped(QStringLiteral("김")) : form->quickSearch();
        form->dxDBTreeView1Change(QStringLiteral("할렐루야찬양대"));
        EXPECT_EQ(form->memberGrid()->rowCount(), choir) << typed;
        EXPECT_EQ(countBox(), QString::number(choir) + QStringLiteral(" 건")) << typed;

        form->quickSearchEdit->setText(QStringLiteral("이"));
        typed ? form->searchAsTyped(QStringLiteral("이")) : form->quickSearch();
        EXPECT_EQ(form->memberGrid()->rowCount(), lees) << typed;
        for (int row = 0; row < form->memberGrid()->rowCount(); ++row)
            EXPECT_TRUE(form->memberGrid()->textAt(row, QStringLiteral("name")).startsWith(QStringLiteral("이")));
        // Ends the round on the group, so the typed round begins its first search from a group
        // list and not from a search result.
        form->dxDBTreeView1Change(QStringLiteral("할렐루야찬양대"));
    }
}

TEST_F(MainWindowTest, MemberListClickOpensTheMemberOfThatRow)
{
    start();
    QStringList opened;
    TMainForm::setMemberViewOpener(
        [&](const QString &perNum, const QString &name) { opened << perNum + QLatin1Char('/') + name; });
    form->openMemberAtRow(3);
    // The opener is set on the class, not on this form, and holds a reference to the local list,
    // so it is taken off again before the list goes out of scope.
    TMainForm::setMemberViewOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), form->memberGrid()->textAt(3, QStringLiteral("Per_num")) + QLatin1Char('/') +
                                  form->memberGrid()->textAt(3, QStringLiteral("name")));
    // Without a member view the click only looks the member up: nothing is shown.
    recorded.clear();
    form->openMemberAtRow(3);
    EXPECT_TRUE(recorded.calls().isEmpty());
}

TEST_F(MainWindowTest, BlankSearchDoesNothingAndAGroupNodeListsItsMembers)
{
    start();
    // Page 0 is chosen first because a search that really ran would switch to page 2, the member
    // list.
    form->pageTabs->setCurrentIndex(0);
    const QString before = countBox();
    form->quickSearchEdit->setText(QStringLiteral("   "));
    form->quickSearch();
    EXPECT_EQ(form->pageTabs->currentIndex(), 0);
    EXPECT_EQ(countBox(), before);

    // The join drops group rows whose person is missing or not active, since the list for a group
    // node shows active members alone.
    const int members =
        adminValue(QStringLiteral("SELECT COUNT(*) FROM GroupMembers g JOIN Person p ON p.PER_NUM = g.per_num AND "
                                  "p.churchcode = g.churchcode WHERE g.churchcode = 'demo_7351' AND "
                                  "g.groupname = '할렐루야찬양대' AND p.STATE = '교인'"))
            .toInt();
    ASSERT_GT(members, 0);
    form->dxDBTreeView1Change(QStringLiteral("할렐루야찬양대"));
    EXPECT_EQ(form->pageTabs->currentIndex(), 2);
    EXPECT_EQ(form->memberGrid()->rowCount(), members);
    EXPECT_EQ(countBox(), QString::number(members) + QStringLiteral(" 건"));
}

TEST_F(MainWindowTest, PhotosAreRequestedForTheFirstElevenRowsOnly)
{
    // Every member has a photo address in the store; none of the files exist, so each is asked for.
    const QString store = DM->serviceAddress().photoBase.toString() + QStringLiteral("person/demo_7351/");
    // The addresses are written before start, because the first rows ask for their photos while
    // the window is being filled.
    adminExec(QStringLiteral("UPDATE Person SET faceimagepath = CONCAT(?, 'demo_7351_face', PER_NUM, '.jpg') "
                             "WHERE churchcode = 'demo_7351'"),
              {store});
    start();
    // With eleven members or fewer the limit could not be told from the end of the list.
    ASSERT_GT(form->memberGrid()->rowCount(), 11);
    ASSERT_EQ(photoRequests.size(), 11);
    for (int row = 0; row < 11; ++row) {
        const QString perNum = form->memberGrid()->textAt(row, QStringLiteral("Per_num"));
        EXPECT_EQ(photoRequests[row], store + QStringLiteral("demo_7351_face") + perNum + QStringLiteral(".jpg"));
        // Nothing in the store: the placeholder stands in, and no error page was kept as a photo.
        EXPECT_EQ(form->memberGrid()->photo(row), placeholderBytes());
        EXPECT_FALSE(QFile::exists(glbPhotoPath + QLatin1Char('/') + perNum + QStringLiteral(".jpg")));
    }
    // Row 11 is the twelfth, the first one past the limit: it holds no bytes at all, not even the
    // placeholder.
    EXPECT_TRUE(form->memberGrid()->photo(11).isEmpty());
}

TEST_F(MainWindowTest, MemberWithoutAPhotoGetsThePlaceholderWithoutADownload)
{
    adminExec(QStringLiteral("UPDATE Person SET faceimagepath = '' WHERE churchcode = 'demo_7351'"));
    start();
    EXPECT_TRUE(photoRequests.isEmpty()) << photoRequests.join(QLatin1Char(' ')).toStdString();
    ASSERT_GT(form->memberGrid()->rowCount(), 0);
    EXPECT_EQ(form->memberGrid()->photo(0), placeholderBytes());
}

// The start-up reads the counts, the day's summary, the charts and the group tree at once beside
// the members: when the window is filled, every part holds what its own read answers on its own.
class FilledWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Someone born today, so the day's birthdays are not empty.
        adminExec(QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE, BIRTHDAY, lunar_sun) "
                                 "VALUES ('demo_7351', 99101, '오늘생일', '교인', ?, '양')"),
                  {QDate::currentDate().addYears(-40)});
    }
    void TearDown() override
    {
        // The extra member is removed while the base fixture is still up; left behind, he would be
        // in the way when the next test inserts the same number.
        adminExec(QStringLiteral("DELETE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = 99101"));
        MainWindowTest::TearDown();
    }

    // Each part of the dashboard as the same read answers it on this thread now.
    void expectTheDashboardAsReadHere()
    {
        // With equal counts, two labels filled the wrong way round would pass unseen.
        ASSERT_NE(DM->db_getCountFamily(1), DM->db_getCountPerson(1)) << "the counts must tell themselves apart";
        EXPECT_EQ(form->familyCountLabel->text(), QString::number(DM->db_getCountFamily(1)));
        EXPECT_EQ(form->memberCountLabel->text(), QString::number(DM->db_getCountPerson(1)));

        const QStringList born = rowTexts(form->cdBirth);
        EXPECT_TRUE(born.join(QLatin1Char('\n')).contains(QStringLiteral("오늘생일")));
        const QString count = QString::number(born.size());
        EXPECT_EQ(form->todaysBirthdaysLabel->text(), QStringLiteral("금일 생일자 성도(%1명)").arg(count));
        EXPECT_TRUE(form->todaySummaryLabel->text().endsWith(QStringLiteral("금일생일(%1명)").arg(count)))
            << form->todaySummaryLabel->text().toStdString();
        // Reads the birthdays again on this thread into the same dataset, so the rows of the
        // start-up must be saved in born before this call.
        form->showTodaysBirthdays();
        EXPECT_EQ(rowTexts(form->cdBirth), born) << "today's birthdays read again here";

        const QString year = QString::number(QDate::currentDate().year());
        // Pairs each shown dataset with the TDM method that reads it, as a pointer to member, so
        // one loop can repeat the three reads.
        const std::pair<ClientDataset *, int (TDM::*)(const QString &, ClientDataset &)> charts[] = {
            {&form->getRegist1, &TDM::db_getStatisticsRegist1},
            {&form->getRegist2, &TDM::db_getStatisticsRegist2},
            {&form->getRegist3, &TDM::db_getStatisticsRegist3}};
        for (const auto &[shown, read] : charts) {
            ClientDataset here;
            // The new dataset takes over the fields of the shown one, so both hold the same
            // columns and their rows can be compared as text.
            here.setFields(shown->fields());
            (DM->*read)(year, here);
            EXPECT_GT(here.recordCount(), 0);
            EXPECT_EQ(rowTexts(*shown), rowTexts(here));
        }
        EXPECT_EQ(form->getRegist1.recordCount(), 10) << "ten years";
        EXPECT_EQ(form->getRegist2.recordCount(), 12) << "twelve months";
    }

    void expectEveryActiveMemberListed()
    {
        EXPECT_EQ(form->memberGrid()->rowCount(), activeMembers());
        EXPECT_EQ(DM->QueryAll.recordCount(), activeMembers());
    }
};

TEST_F(FilledWindowTest, EveryPartHoldsWhatItsOwnReadAnswers)
{
    start();
    expectTheDashboardAsReadHere();
    expectEveryActiveMemberListed();
    // The groups are read once more into a dataset with the tree's own fields; label, rows and
    // tree must all come from that same answer.
    ClientDataset groups;
    groups.setFields(form->cdTableTree.fields());
    const int groupCount = DM->db_getGroupList(groups);
    ASSERT_GT(groupCount, 1);
    EXPECT_EQ(form->groupCountLabel->text(), QString::number(groupCount));
    EXPECT_EQ(rowTexts(form->cdTableTree), rowTexts(groups));
    EXPECT_GT(form->groupTree->topLevelItemCount(), 0);
}

TEST_F(FilledWindowTest, AReadThatFailsLeavesOnlyItsPartEmpty)
{
    // start cannot be used here: the table has to vanish after the login, which reads accounts and
    // rights from it, and before the window is filled. So the steps are taken one at a time.
    writePlaceholder();
    makeConnectedMainForm();
    loginThroughDialog(QStringLiteral("demo1"));
    ASSERT_EQ(glbChurchCode, QStringLiteral("demo_7351"));
    const QString groupsBefore = form->groupCountLabel->text();
    // The group tree's table is gone while the window is filled: its read fails, the others not.
    adminExec(QStringLiteral("RENAME TABLE CodeList TO CodeList_away"));
    form->fillAfterLogin();
    // The table gets its name back before any check, as a failed assertion would leave the test
    // early and the next login needs the table.
    adminExec(QStringLiteral("RENAME TABLE CodeList_away TO CodeList"));

    EXPECT_EQ(form->cdTableTree.recordCount(), 0);
    EXPECT_EQ(form->groupTree->topLevelItemCount(), 0);
    // A failed read writes no count: the label keeps the text it had before the window was filled.
    EXPECT_EQ(form->groupCountLabel->text(), groupsBefore);
    expectTheDashboardAsReadHere();
    expectEveryActiveMemberListed();
    EXPECT_TRUE(recorded.texts().isEmpty()) << recorded.texts().join('|').toStdString();
}

TEST_F(MainWindowTest, StatisticsAreLoadedOnceAtTheFirstVisit)
{
    start();
    EXPECT_FALSE(form->bOpenStatistics);
    form->pageTabs->setCurrentIndex(1);
    // The load is started by a delay timer in the event loop, so the test has to keep processing
    // events until the flag is set.
    while (!form->bOpenStatistics)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // What a second load would refill.
    form->getKyogu.emptyDataSet();
    form->pageTabs->setCurrentIndex(0);
    form->pageTabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // A second load might still be waiting in the delay timer while the dataset is empty, so the
    // timer is checked along with the rows.
    EXPECT_FALSE(form->statisticsDelay->isActive());
    EXPECT_EQ(form->getKyogu.recordCount(), 0);
}

TEST_F(MainWindowTest, DashboardChartsShowTheirPeriodsInKoreanAndKeepTheirRoomOnSmallScreens)
{
    start();
    StatisticsCharts *charts = form->dashboardCharts();
    const int year = QDate::currentDate().year();
    QStringList tenYears;
    // This year and the nine before it: in 2030 the axis would run from 2021 to 2030.
    for (int y = year - 9; y <= year; ++y)
        tenYears << QString::number(y);
    QStringList months;
    // Months are padded to two digits, so 1 becomes 01 while 12 stays as it is.
    for (int m = 1; m <= 12; ++m)
        months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    const std::tuple<QString, QStringList, QString> periodCharts[] = {
        {QStringLiteral("연도별 등록 현황"), tenYears, QStringLiteral("년")},
        {QStringLiteral("월별 등록 현황"), months, QStringLiteral("월")},
    };
    for (const auto &[title, periods, axisTitle] : periodCharts) {
        QChart *chart = charts->chart(title);
        ASSERT_NE(chart, nullptr) << title.toStdString();
        // value(0) gives null for a chart without a bottom axis, and the cast gives null for an
        // axis of another kind, so the next assertion catches both.
        auto *bottom = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        ASSERT_NE(bottom, nullptr) << title.toStdString();
        EXPECT_EQ(bottom->categories(), periods);
        EXPECT_EQ(bottom->titleText(), axisTitle);
        ASSERT_EQ(chart->series().size(), 1);
        EXPECT_EQ(chart->series().first()->type(), QAbstractSeries::SeriesTypeArea) << title.toStdString();
    }
    // Legends speak Korean, and the department chart's reaches this year.
    QStringList departmentLegend;
    for (QLegendMarker *marker : charts->chart(QStringLiteral("부서별 등록 현황"))->legend()->markers())
        departmentLegend << marker->label();
    ASSERT_FALSE(departmentLegend.isEmpty());
    EXPECT_EQ(departmentLegend.last(), QString::number(year) + QStringLiteral("년까지 누계"));
    // The datasets name their columns in Latin letters, such as Total or Y2030. A letter in a
    // legend would mean that a field name was shown in place of a caption.
    for (const QString &title : charts->chartTitles())
        for (QLegendMarker *marker : charts->chart(title)->legend()->markers())
            EXPECT_FALSE(marker->label().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << marker->label().toStdString();

    // The page on its own at the room a maximised window leaves it (left panel, bars and tabs taken
    // off) on a 1600x1000 and a 1280x800 screen.
    std::unique_ptr<QWidget> page(form->pageTabs->widget(0));
    // Without a parent the page becomes a window of its own that can be given an exact size, free
    // of the main window's layout. The unique_ptr is then its one owner.
    page->setParent(nullptr);
    for (const QSize room : {QSize(1250, 780), QSize(930, 580)}) {
        page->resize(room);
        page->show();
        // Layouts are worked out while events are processed, so the chart sizes are valid only
        // after this call.
        QCoreApplication::processEvents();
        for (const QString &title : charts->chartTitles()) {
            const QWidget *view = charts->findChild<QWidget *>(title);
            EXPECT_GE(view->width(), 280) << title.toStdString() << " in " << room.width();
            EXPECT_GE(view->height(), 200) << title.toStdString() << " in " << room.width();
        }
    }
}

// Both pages of charts taken out at the room a maximised window leaves them on a 1600x1000 and a
// 1280x800 screen: every legend entry, the department chart's running total last, lies whole on
// the page.
TEST_F(MainWindowTest, EveryChartLegendEntryShowsWholeOnSmallScreens)
{
    start();
    // The statistics must be loaded before the pages are taken out, since the load is set off by
    // changing to their tab.
    form->pageTabs->setCurrentIndex(1);
    while (!form->bOpenStatistics)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const QString total = QString::number(QDate::currentDate().year()) + QStringLiteral("년까지 누계");
    ASSERT_EQ(form->dashboardCharts()->legend(QStringLiteral("부서별 등록 현황"))->entries().last().label, total);
    ASSERT_EQ(form->statisticsCharts()->chartCount(), 4);
    // Both pages are fetched before either is detached. Taking page 0 out of the tabs moves the
    // statistics page to index 0, and widget(1) would then give another page.
    std::unique_ptr<QWidget> dashboard(form->pageTabs->widget(0));
    std::unique_ptr<QWidget> statistics(form->pageTabs->widget(1));
    const std::pair<QWidget *, StatisticsCharts *> pages[] = {{dashboard.get(), form->dashboardCharts()},
                                                              {statistics.get(), form->statisticsCharts()}};
    for (const auto &[page, charts] : pages) {
        page->setParent(nullptr);
        for (const QSize room : {QSize(1250, 780), QSize(930, 580)}) {
            page->resize(room);
            page->show();
            QCoreApplication::processEvents();
            for (const QString &title : charts->chartTitles()) {
                ChartLegend *legend = charts->legend(title);
                ASSERT_NE(legend, nullptr) << title.toStdString();
                const QList<QRect> drawn = legend->entryRects(legend->width());
                ASSERT_EQ(drawn.size(), legend->entries().size());
                for (int i = 0; i < drawn.size(); ++i) {
                    // An entry's rectangle is in the legend's coordinates and mapTo turns its
                    // corner into the page's. An entry may fit its legend while the legend reaches
                    // past the page, so both are checked.
                    const QRect onPage(legend->mapTo(page, drawn[i].topLeft()), drawn[i].size());
                    EXPECT_TRUE(legend->rect().contains(drawn[i]) && page->rect().contains(onPage))
                        << title.toStdString() << ": " << legend->entries()[i].label.toStdString() << " in "
                        << room.width();
                }
            }
        }
    }
}

TEST_F(MainWindowTest, F1OpensTheHelpPageBesideTheProgramOnTheInternetPage)
{
    start();
    recorded.clear();
    form->runMenuItem(QStringLiteral("HelpContents"));
    EXPECT_TRUE(recorded.texts().isEmpty()) << recorded.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->pageTabs->currentIndex(), 4);
    ASSERT_NE(form->WebBrowser1(), nullptr);
    // The address is kept as the plain file path that was passed on, not as a file URL.
    EXPECT_EQ(form->WebBrowser1()->lastAddress(), exeFolder() + QStringLiteral("orvelahelp.html"));
}

TEST_F(MainWindowTest, RegistrationCardShowsTheChurchsOwnCaptions)
{
    start();
    // The new word for code 116 must appear on the card printed right after, without a reload of
    // the code list. 세례일 stands for a caption that was not changed.
    form->SetChurchInfo(116, QStringLiteral("목장이름"));
    form->runMenuItem(QStringLiteral("PrintRegist"));
    ASSERT_NE(form->lastReport(), nullptr);
    const QString text = pdfText(*form->lastReport());
    EXPECT_TRUE(text.contains(QStringLiteral("목장이름"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("교구명")));
    EXPECT_TRUE(text.contains(QStringLiteral("세례일")));
    EXPECT_TRUE(text.contains(form->glbChurchName));
}

// The whole card must fit one sheet. On failure the message shows the pages with a dashed line
// between them, so one can see what ran over.
TEST_F(MainWindowTest, RegistrationCardIsOneSheetWithTitleBoxesAndFamilyTable)
{
    start();
    form->runMenuItem(QStringLiteral("PrintRegist"));
    ASSERT_NE(form->lastReport(), nullptr);
    const QStringList pages = pdfPages(*form->lastReport());
    ASSERT_EQ(pages.size(), 1) << pages.join(QStringLiteral("\n----\n")).toStdString();
    for (const QString &text : {QStringLiteral("교회 교적 카드"), QStringLiteral("세례일"), QStringLiteral("봉사부서"),
                                QStringLiteral("다니는 교회"), form->glbChurchName})
        EXPECT_TRUE(pages.first().contains(text)) << text.toStdString();
}

TEST_F(MainWindowTest, AllMembersListPrintsAddressesAsTyped)
{
    // Stored as the member view sends it: in URL form.
    const QString typed = QStringLiteral("서울 종로구 새문안로, 가동 (본관)");
    // In URL form the comma becomes %2C and 서 begins with %EC, two of the marks that must not turn
    // up in the print. The Berendo and Wilshire pieces watch over other addresses, where blanks
    // would appear as plus signs.
    adminExec(QStringLiteral("UPDATE Person SET ADDRESS = ? WHERE churchcode = 'demo_7351' AND PER_NUM = 1"),
              {toUrlForm(typed)});
    start();
    form->runMenuItem(QStringLiteral("PrintPerson"));
    ASSERT_NE(form->lastReport(), nullptr);
    const QString text = pdfText(*form->lastReport());
    EXPECT_TRUE(text.contains(typed)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << "long addresses and e-mails print whole";
    for (const QString &urlForm :
         {QStringLiteral("%2C"), QStringLiteral("%EC"), QStringLiteral("+Berendo+"), QStringLiteral("Wilshire+Blvd")})
        EXPECT_FALSE(text.contains(urlForm)) << urlForm.toStdString();
    // The list on the screen reads the same.
    int row = 0;
    // The row is looked up by member number, so the test does not depend on the list's order. If
    // the member is not found, row ends at rowCount and the assertion stops the test.
    while (row < form->memberGrid()->rowCount() &&
           form->memberGrid()->textAt(row, QStringLiteral("Per_num")) != QLatin1String("1"))
        ++row;
    ASSERT_LT(row, form->memberGrid()->rowCount());
    EXPECT_EQ(form->memberGrid()->textAt(row, QStringLiteral("address")), typed);
}

TEST_F(MainWindowTest, ExportAndAllMembersPrintNeedTheExportRightAndKeepToTheUsersDistrict)
{
    start(QStringLiteral("guest3"));
    recorded.clear();
    form->exportMemberList();
    form->runMenuItem(QStringLiteral("PrintPerson"));
    const QString refusal = QStringLiteral("[내보내기]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다.");
    // Two equal refusals, one from the export and one from the print, and nothing else: neither
    // command went on after its message.
    EXPECT_EQ(recorded.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(form->lastReport(), nullptr);

    start(QStringLiteral("kyogu1"));
    ASSERT_FALSE(glbUserInfo.scharged.isEmpty());
    // The district binding is the point here, whatever export right the demo gives this user.
    glbUserInfo.bExport = true;
    form->runMenuItem(QStringLiteral("PrintPerson"));
    ASSERT_NE(form->lastReport(), nullptr);
    const QString text = pdfText(*form->lastReport());
    const int district = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                                   "STATE = '교인' AND KYOGU = ?"),
                                    {glbUserInfo.scharged})
                             .toInt();
    // The district has to hold some members but not the whole church; otherwise a print that
    // ignored the binding would show the same total.
    ASSERT_GT(district, 0);
    ASSERT_LT(district, activeMembers());
    // \s+ takes whatever spacing the PDF text puts between label and number. If the line is
    // missing, captured(1) is empty and the comparison fails.
    const QRegularExpression total(QStringLiteral("총인원 :\\s+(\\d+)"));
    EXPECT_EQ(total.match(text).captured(1), QString::number(district)) << text.toStdString();
}

TEST_F(MainWindowTest, ListExportWritesTheShownRowsOfTheUsersDistrict)
{
    start(QStringLiteral("kyogu1"));
    glbUserInfo.bExport = true;
    const QString district = glbUserInfo.scharged;
    ASSERT_FALSE(district.isEmpty());
    const QString path = m_temp.filePath(QStringLiteral("list.xlsx"));
    recorded.clear();
    // Answers the file dialog in advance, so the export writes to the test's own folder without
    // anyone choosing a name.
    recorded.answerFileName(path);
    form->exportMemberList();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1);
    const SheetGrid &sheet = sheets.first();
    // Row 1 holds the captions and the members start at row 2, hence rowCount() - 2 below. For a
    // sheet that is too short, value(1) gives an empty row and indexOf gives -1, which the next
    // assertion catches.
    const int districtColumn = int(sheet.rows.value(1).indexOf(QStringLiteral("교구")));
    ASSERT_GE(districtColumn, 0);
    const int members = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                                  "STATE = '교인' AND KYOGU = ?"),
                                   {district})
                            .toInt();
    EXPECT_EQ(sheet.rowCount() - 2, members);
    for (int row = 2; row < sheet.rowCount(); ++row)
        EXPECT_EQ(sheet.cell(row, districtColumn), district) << row;
}

TEST_F(MainWindowTest, RegistrationsByDepartmentKeepTheirTotalInTotalAndReachThisYear)
{
    start();
    ASSERT_GT(form->getRegist3.recordCount(), 0);
    const int thisYear = QDate::currentDate().year();
    const QDate endOfYear(thisYear, 12, 31);
    // Adds up one field over the departments. The field is found by name, so the order of the
    // columns does not matter.
    const auto column = [&](const QString &field) {
        int sum = 0;
        for (int row = 0; row < form->getRegist3.recordCount(); ++row)
            sum += form->getRegist3.valueAt(row, form->getRegist3.fieldPosition(field)).toInt();
        return sum;
    };
    // Total reaches back before the ten years drawn, up to 31 December of this year, so it may
    // exceed the sum of the year columns. 헌금기관 entries are left out, and a person without a
    // registration day drops out because NULL fails the comparison.
    EXPECT_EQ(column(QStringLiteral("Total")),
              adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                        "STATE <> '헌금기관' AND REGISTDAY <= ?"),
                         {endOfYear})
                  .toInt());
    // Each of the chart's ten years holds that year's registrations, and the chart draws the years
    // that have any, then the running total.
    QStringList expectedLegend;
    for (int year = thisYear - 9; year <= thisYear; ++year) {
        const int registered = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' "
                                                         "AND STATE <> '헌금기관' AND YEAR(REGISTDAY) = ?"),
                                          {year})
                                   .toInt();
        EXPECT_EQ(column(QStringLiteral("Y%1").arg(year)), registered) << year;
        // A year without registrations keeps its column, with the sum 0, but gets no legend entry,
        // so it is left out of the expected list too.
        if (registered > 0)
            expectedLegend << QStringLiteral("%1년").arg(year);
    }
    // With fewer than three years drawn, the order of the legend would hardly be tested.
    ASSERT_GE(expectedLegend.size(), 3) << "the demo church registers members in recent years";
    expectedLegend << QString::number(thisYear) + QStringLiteral("년까지 누계");
    QStringList legend;
    for (const ChartLegend::Entry &entry :
         form->dashboardCharts()->legend(QStringLiteral("부서별 등록 현황"))->entries())
        legend << entry.label;
    EXPECT_EQ(legend, expectedLegend);
}

TEST_F(MainWindowTest, ExitAsksFirstAndRefusedMenuItemsOpenNothing)
{
    start(QStringLiteral("guest3"));
    recorded.clear();
    // The exit question is answered with no, so the window stays and the commands below can still
    // be run on it.
    recorded.answerNo();
    form->runMenuItem(QStringLiteral("AppExit"));
    EXPECT_EQ(recorded.lastText(), QStringLiteral("시스템을 종료합니다."));
    form->runMenuItem(QStringLiteral("SetEnvironment"));
    EXPECT_EQ(recorded.lastText(), QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
    // Member entry and the visit card, from the menu and their toolbar buttons, refuse before they open.
    for (const char *command : {"PersonInput", "dxBarLargeButton1", "Simbang", "dxBarLargeButton5"}) {
        // Cleared for each command, so the single expected text also shows that no message came
        // from a screen opened after the refusal.
        recorded.clear();
        form->runMenuItem(QLatin1String(command));
        EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("현재 로그인 UserID는 권한이 없습니다.")}) << command;
    }
}

TEST_F(MainWindowTest, AScreenNotReadyYetSaysWhichOne)
{
    start();
    const struct {
        const char *name;
        const char *message;
    } cases[] = {{"SetEnvironment", "준비 중: 환경설정"}, {"PersonInput", "준비 중: 교인등록"}};
    for (const auto &c : cases) {
        // Registering an empty function under the command's name marks the screen as not ready;
        // the command then shows the name of the screen instead of opening it.
        registerScreen(QString::fromLatin1(c.name), {});
        recorded.clear();
        form->runMenuItem(QString::fromLatin1(c.name));
        EXPECT_EQ(recorded.texts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
}

TEST_F(MainWindowTest, AMenuItemOpensItsRegisteredScreenOnlyWhenTheRightAllowsIt)
{
    // The screen is kept for the run: a second click shows the same form, a deleted one is remade.
    int made = 0;
    registerScreen(QStringLiteral("SetEnvironment"), [&made](TMainForm &main) {
        // The maker runs only when this main form keeps no such widget yet, so made counts the
        // widgets really built and not the clicks.
        QWidget &screen = keptForm<QWidget>(&main, [&made, &main] {
            ++made;
            return new QWidget(&main, Qt::Window);
        });
        screen.show();
    });
    start(QStringLiteral("guest3"));
    form->runMenuItem(QStringLiteral("SetEnvironment"));
    EXPECT_EQ(made, 0) << "a refused right opens nothing";

    // guest3's window is dropped before demo1 starts, so the screens counted from here on belong
    // to the new main form.
    form.reset();
    start();
    recorded.clear();
    form->runMenuItem(QStringLiteral("SetEnvironment"));
    form->runMenuItem(QStringLiteral("SetEnvironment"));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(recorded.texts().isEmpty()) << "no \"준비 중\" once the screen exists";
    // The form is still kept, so this call hands it back and the maker returning null is not used.
    // Once it is deleted, the next click has to build another, and made goes from 1 to 2.
    delete &keptForm<QWidget>(form.get(), [] { return nullptr; });
    form->runMenuItem(QStringLiteral("SetEnvironment"));
    EXPECT_EQ(made, 2);
    // The registration outlives the test while its function refers to the local made, so an empty
    // one takes its place before the test returns.
    registerScreen(QStringLiteral("SetEnvironment"), {});
}

} // namespace
} // namespace orvela::membership::testing
