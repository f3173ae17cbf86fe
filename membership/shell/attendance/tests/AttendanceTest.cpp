// Attendance entry, its search and print and the yearly workbook, against the real service and
// database of the demo church.
#include "ShellTestBase.h"

#include "AttendanceRules.h"
#include "LoginState.h"
#include "Report.h"
#include "Rights.h"
#include "SheetGrid.h"
#include "StatisticsCharts.h"
#include "TFrmAttendance.h"
#include "TFrmExportAttent2Excel.h"
#include "TFrmPrintAttend.h"
#include "XlsxReader.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

namespace orvela::membership::testing
{
namespace
{

// The service names double as sheet names in the yearly workbook test.
const QString kSunday = QStringLiteral("주일예배");
const QString kWednesday = QStringLiteral("수요예배");

// The service is started once for the whole suite, while start() builds a new main form. As the
// tests share one service, they work on different days, so records of one do not disturb the
// counts of another.
class AttendanceTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_attendance")); }
    static void TearDownTestSuite() { stopService(); }

    // Prepares a logged-in main form. A failed ASSERT leaves this helper but not the test that
    // called it.
    void start(const QString &user = QStringLiteral("demo1"))
    {
        // The placeholder picture has to lie in the program folder before the form is made.
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        ASSERT_TRUE(grey.save(exeFolder() + QStringLiteral("NoImage.jpg"), "JPG"));
        makeMainForm();
        // Answers false without fetching anything, so no photo is requested from outside.
        form->photoFetch = [](const QUrl &, const QString &) { return false; };
        // Takes the place of the preview window, which would wait for a user, and keeps the
        // report's text for the test to look into.
        form->reportPreview = [this](Report &report) { printed = pdfText(report); };
        startWithLogin(user);
        ASSERT_FALSE(form->startupRefused());
        // Messages shown during login are dropped, since the tests compare the complete list of
        // recorded texts.
        recorded.clear();
    }

    // Opens attendance entry as its menu item does, on a day of its own.
    TFrmAttendance *openAttendance(const QDate &day)
    {
        // The screen is looked up as a child of the main form and may be null when the menu item
        // opened nothing. A function returning a value cannot use ASSERT, so callers check the
        // pointer themselves.
        form->runMenuItem(QStringLiteral("Attendance"));
        auto *screen = form->findChild<TFrmAttendance *>();
        EXPECT_TRUE(screen && screen->isVisible());
        if (screen)
            screen->attendDayPicker->setDate(day);
        return screen;
    }

    // Compares the number in column 0 and gives -1 when the member is not listed.
    int rowOfMember(QTableWidget *grid, const QString &number)
    {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == number)
                return row;
        return -1;
    }

    void check(TFrmAttendance *screen, const QStringList &numbers)
    {
        for (const QString &number : numbers) {
            const int row = rowOfMember(screen->candidateGrid, number);
            // Stops at a missing member, because row -1 has no item to set a check on.
            ASSERT_GE(row, 0) << number.toStdString();
            screen->candidateGrid->item(row, 0)->setCheckState(Qt::Checked);
        }
    }

    // The member must be in the grid; there is no check for a row of -1 here.
    Qt::CheckState checkOf(TFrmAttendance *screen, const QString &number)
    {
        return screen->candidateGrid->item(rowOfMember(screen->candidateGrid, number), 0)->checkState();
    }

    // Asks the database directly, so it also sees records that the open form has not read and
    // proves what was really stored.
    int storedRows(const QDate &day, const QString &service)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE churchcode = 'demo_7351' AND "
                                         "attendDay = ? AND PrayName = ?"),
                          {day, service})
            .toInt();
    }

    // The chart's bar for the service.
    double chartValue(QWidget *screen, const QString &title, const QString &service)
    {
        // The view is found by its object name, which is the chart's title. A result of -1 means
        // that the chart or the bar is missing, which no count of members can be confused with.
        auto *view = screen->findChild<QChartView *>(title);
        if (!view)
            return -1;
        for (QAbstractSeries *series : view->chart()->series()) {
            auto *bars = qobject_cast<QAbstractBarSeries *>(series);
            const QStringList categories = screenCategories(view);
            // A bar is addressed by the position of its category: if the service is the second
            // category, its value is at(1) of the first bar set.
            const int index = int(categories.indexOf(service));
            if (bars && index >= 0 && !bars->barSets().isEmpty())
                return bars->barSets().first()->at(index);
        }
        return -1;
    }

    static QStringList screenCategories(QChartView *view)
    {
        // Takes the first category axis and gives an empty list when there is none, so the look-up
        // of a service fails there instead of crashing.
        for (QAbstractAxis *axis : view->chart()->axes(Qt::Horizontal))
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                return categories->categories();
        return {};
    }

    // Each number comes from a query of its own with a growing offset. The fixed order by PER_NUM
    // makes a shorter list the beginning of a longer one, so repeated calls name the same members.
    QStringList activeNumbers(int count)
    {
        QStringList numbers;
        for (int n = 0; n < count; ++n)
            numbers << adminValue(QStringLiteral("SELECT PER_NUM FROM Person WHERE churchcode = 'demo_7351' AND "
                                                 "STATE = '교인' ORDER BY PER_NUM LIMIT 1 OFFSET ") +
                                  QString::number(n))
                           .toString();
        return numbers;
    }

    // Filled by the reportPreview hook during print() and empty until then.
    QString printed;
};

// The stored rows go 3, 3, 4, 3: three registered by the form, the same three again without
// effect, one inserted past the form, one deleted.
TEST_F(AttendanceTest, RegistersCheckedMembersOnceAndDeletesTheChosenRecord)
{
    start();
    const QDate day(2020, 3, 1);
    TFrmAttendance *screen = openAttendance(day);
    ASSERT_NE(screen, nullptr);
    // The tree choice while the form is open fills its candidates, not the main window's photos.
    form->dxDBTreeView1Change(QStringLiteral("00.전체성도"));
    ASSERT_EQ(screen->candidateGrid->rowCount(), DM->cdPerson->recordCount());
    // Three are registered through the form; the fourth is kept back for the clash with another
    // office.
    const QStringList members = activeNumbers(4);
    screen->serviceCombo->setCurrentText(kSunday);
    check(screen, members.mid(0, 3));

    // Nobody checked is registered yet: no word about unchecking.
    recorded.answerYes();
    // The yes had to be given beforehand, because the save question is asked and answered inside
    // this call.
    screen->registerAttendance();
    EXPECT_EQ(recorded.texts(), (QStringList{kAttendanceSaveQuestion, attendanceRegisteredMessage(3)}));
    EXPECT_EQ(storedRows(day, kSunday), 3);
    EXPECT_EQ(screen->dayCountLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(chartValue(screen, QStringLiteral("예배별 출석"), kSunday), 3);

    // The same members again: the day list knows them, so they are unchecked and nothing is sent.
    recorded.clear();
    recorded.answerYes();
    // The question is asked again although nothing is left to register, and the final message
    // reports 0.
    screen->registerAttendance();
    EXPECT_EQ(recorded.texts(),
              (QStringList{kAttendanceUncheckRegistered, kAttendanceSaveQuestion, attendanceRegisteredMessage(0)}));
    for (const QString &number : members.mid(0, 3))
        EXPECT_EQ(checkOf(screen, number), Qt::Unchecked) << number.toStdString();
    EXPECT_EQ(storedRows(day, kSunday), 3);

    // Another office registered the fourth member meanwhile: the service refuses the repeat, which
    // is reported, not counted, and unchecked.
    adminExec(QStringLiteral("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) "
                             "VALUES ('demo_7351', ?, '다른사무실', ?, ?)"),
              {members.at(3), kSunday, day});
    // The insert went past the form, so the member is unknown to its day list and can be checked
    // like anyone else.
    check(screen, {members.at(3)});
    recorded.clear();
    recorded.answerYes();
    screen->registerAttendance();
    // Taken from the candidate grid, since the inserted record carries a different name and the
    // message must show the member's own.
    const QString name = screen->candidateGrid->item(rowOfMember(screen->candidateGrid, members.at(3)), 1)->text();
    // mid(1) skips the save question and compares the two messages that follow it.
    EXPECT_EQ(recorded.texts().mid(1),
              (QStringList{attendanceRegisteredMessage(0), attendanceAlreadyRegisteredMessage(name)}));
    EXPECT_EQ(checkOf(screen, members.at(3)), Qt::Unchecked);
    // Three from the form and one from the other office; the refused repeat added none.
    EXPECT_EQ(storedRows(day, kSunday), 4);

    // Delete the first record of the day.
    screen->dayList->selectionModel()->select(screen->dayList->model()->index(0, 1),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    recorded.clear();
    // No answer is prepared here: the single recorded call has to be the notice that the record
    // was deleted.
    screen->deleteAttendance();
    ASSERT_EQ(recorded.calls().size(), 1);
    EXPECT_EQ(recorded.calls().first().text, kAttendanceDeleted);
    EXPECT_EQ(recorded.calls().first().title, kAttendanceDeletedTitle);
    // Four stored records less the deleted one.
    EXPECT_EQ(storedRows(day, kSunday), 3);
    EXPECT_EQ(screen->dayCountLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(chartValue(screen, QStringLiteral("예배별 출석"), kSunday), 3);
}

// Guards against a search made earlier in the main window narrowing the group that is listed in
// the attendance form.
TEST_F(AttendanceTest, AGroupChosenInTheFormsTreeListsTheWholeGroupWhateverWasSearchedBefore)
{
    start();
    const QString group = QStringLiteral("2교구");
    // The expected size is counted in the database, independently of what the form loads.
    const int inGroup = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person p WHERE p.churchcode = 'demo_7351' AND "
                                                  "p.STATE = '교인' AND p.PER_NUM IN (SELECT per_num FROM GroupMembers "
                                                  "WHERE churchcode = 'demo_7351' AND groupname = ?)"),
                                   {group})
                            .toInt();
    // With a group of one, a list narrowed by mistake could still have the right size.
    ASSERT_GT(inGroup, 1);
    // A quick search narrows the all-members view to one family name first.
    form->quickSearchEdit->setText(QStringLiteral("김"));
    form->quickSearch();
    // Remembered here to be compared with the same search at the end of the test.
    const int found = DM->cdPerson->recordCount();
    ASSERT_GT(found, 0);

    TFrmAttendance *screen = openAttendance(QDate(2020, 3, 15));
    ASSERT_NE(screen, nullptr);
    // Groups can lie below the top level, hence the recursive search. Exactly one match makes
    // first() unambiguous.
    const QList<QTreeWidgetItem *> nodes = screen->groupTree->findItems(group, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    // The second click on the same node must list the same members, so the first may not leave
    // anything behind that changes the result.
    for (int click = 0; click < 2; ++click) {
        emit screen->groupTree->itemClicked(nodes.first(), 0);
        EXPECT_EQ(screen->candidateGrid->rowCount(), inGroup) << "click " << click;
    }
    for (int row = 0; row < screen->candidateGrid->rowCount(); ++row)
        EXPECT_EQ(screen->candidateGrid->item(row, 0)->checkState(), Qt::Unchecked);

    // The quick search still looks through every member afterwards.
    form->quickSearch();
    // The box still holds the same text, so the count must be the one found before the group was
    // chosen.
    EXPECT_EQ(DM->cdPerson->recordCount(), found);
}

// Each case lacks one thing alone: guest3 chooses a service but has no right, demo1 has the right
// but chooses no service. The message therefore tells which check refused.
TEST_F(AttendanceTest, RegisteringNeedsTheRightAndAService)
{
    struct Case {
        const char *user;
        QString service;
        QString expected;
    };
    const Case cases[] = {
        {"guest3", kSunday, kRefusalNoSettingRight},
        {"demo1", QString(), kAttendanceChooseService},
    };
    for (const Case &c : cases) {
        start(QLatin1String(c.user));
        TFrmAttendance *screen = openAttendance(QDate(2020, 3, 8));
        ASSERT_NE(screen, nullptr);
        // Clears any service the screen preselected, so the case without a service really has
        // none.
        screen->serviceCombo->setCurrentIndex(-1);
        if (!c.service.isEmpty())
            screen->serviceCombo->setCurrentText(c.service);
        screen->registerAttendance();
        // The refusal must be the sole text, which also shows that the save question was not
        // reached.
        EXPECT_EQ(recorded.texts(), QStringList{c.expected}) << c.user;
        screen->close();
    }
}

TEST_F(AttendanceTest, SearchFindsThePeriodOrOneMemberAndPrintsIt)
{
    start();
    const QStringList members = activeNumbers(2);
    const QDate first(2020, 4, 5);
    const QDate second(2020, 4, 8);
    // Both members attend on the first day and the first member alone on the second, so the day
    // search and the member search each find two records, but different ones.
    for (const auto &[member, day, service] :
         {std::tuple{members.at(0), first, kSunday}, std::tuple{members.at(1), first, kSunday},
          std::tuple{members.at(0), second, kWednesday}})
        adminExec(QStringLiteral("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) "
                                 "SELECT churchcode, PER_NUM, NAME, ?, ? FROM Person WHERE churchcode = 'demo_7351' "
                                 "AND PER_NUM = ?"),
                  {service, day, member});
    TFrmAttendance *screen = openAttendance(first);
    ASSERT_NE(screen, nullptr);
    // The print button of the entry screen opens the search dialog as its child, which is how it
    // is found below.
    screen->findChild<QPushButton *>(QStringLiteral("printButton"))->click();
    auto *search = screen->findChild<TFrmPrintAttend *>();
    ASSERT_TRUE(search && search->isVisible());

    // The same date in both boxes searches that single day.
    search->fromDatePicker->setDate(first);
    search->toDatePicker->setDate(first);
    ASSERT_TRUE(search->search());
    EXPECT_EQ(search->countLabel->text(), QStringLiteral("총 출석 수 : 2"));

    // One member over the whole period, newest day first, then printed.
    search->toDatePicker->setDate(second);
    search->memberNumberEdit->setText(members.at(0));
    // Not the name of the chosen member: the search goes by the number, and this text merely has
    // to turn up in the print.
    search->nameEdit->setText(QStringLiteral("아무개"));
    ASSERT_TRUE(search->search());
    ASSERT_EQ(search->searchResult.recordCount(), 2);
    // Column 1 is the service. The Wednesday is the later of the two days, so it comes first.
    EXPECT_EQ(search->searchResult.valueAt(0, 1).toString(), kWednesday);
    // Repeats the search just made, for the period and member stored by it.
    search->print();
    EXPECT_TRUE(printed.contains(QStringLiteral("예배 출석 검색 및 출력"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("검색기간 : 2020-04-05 ~ 2020-04-08")));
    EXPECT_TRUE(printed.contains(QStringLiteral("검색어 : 아무개")));
    EXPECT_TRUE(printed.contains(QStringLiteral("2020-04-08")));
    EXPECT_TRUE(printed.contains(kWednesday));
    // The gap between label and number depends on how the page text is extracted, so any run of
    // blanks is accepted.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("총 출석 예배 :\\s+2")).match(printed).hasMatch());

    // Refusals: a name without a number, a number that is none, a period backwards.
    const struct {
        QString name, number;
        QDate from, to;
        QString expected;
    } refusals[] = {
        {QStringLiteral("아무개"), QString(), first, second,
         QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요.")},
        {QString(), QStringLiteral("12가"), first, second,
         QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요.")},
        {QString(), QString(), second, first, QStringLiteral("검색기간을 정확하게 입력하십시요")},
    };
    // All four boxes are set in each round, so nothing from the round before can cause the
    // refusal. The backwards period comes with both texts empty and so gets past the check for a
    // missing number.
    for (const auto &r : refusals) {
        recorded.clear();
        search->nameEdit->setText(r.name);
        search->memberNumberEdit->setText(r.number);
        search->fromDatePicker->setDate(r.from);
        search->toDatePicker->setDate(r.to);
        EXPECT_FALSE(search->search());
        EXPECT_EQ(recorded.texts(), QStringList{r.expected});
    }
}

// One member's year is saved first for a single service and then for all of them, into the same
// file.
TEST_F(AttendanceTest, YearlyWorkbookCountsTheChosenServicePerMonthAndKeepsOtherSheets)
{
    start();
    const QString member = activeNumbers(1).first();
    const QString name =
        adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"), {member})
            .toString();
    // Sunday services give March 2 and May 1; the Wednesday in March raises March to 3 once all
    // services are counted.
    for (const auto &[day, service] : {std::pair{QDate(2019, 3, 3), kSunday}, std::pair{QDate(2019, 3, 10), kSunday},
                                       std::pair{QDate(2019, 5, 5), kSunday}, std::pair{QDate(2019, 3, 6), kWednesday}})
        adminExec(QStringLiteral("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) "
                                 "VALUES ('demo_7351', ?, ?, ?, ?)"),
                  {member, name, service, day});
    AttendYearConditions conditions;
    conditions.perNum = member;
    // The constructor has already searched the current year, so the year and the service set below
    // take effect with the next searchYear().
    TFrmExportAttent2Excel yearly(*form, conditions, form.get());
    yearly.yearEdit->setValue(2019);
    yearly.serviceEdit->setCurrentText(kSunday);
    ASSERT_TRUE(yearly.searchYear());
    // Two month records of one member fold into a single row.
    ASSERT_EQ(yearly.yearGrid->rowCount(), 1);
    // Months without attendance have no item in the grid and read as empty text.
    const auto cell = [&](int column) {
        return yearly.yearGrid->item(0, column) ? yearly.yearGrid->item(0, column)->text() : QString();
    };
    EXPECT_EQ(cell(0), member);
    EXPECT_EQ(cell(1), name);
    EXPECT_EQ(cell(1 + 3), QStringLiteral("2")); // March: the Wednesday is another service
    EXPECT_EQ(cell(1 + 5), QStringLiteral("1"));
    EXPECT_EQ(cell(1 + 4), QString());

    const QString path = m_temp.filePath(QStringLiteral("attendance.xlsx"));
    recorded.answerFileName(path);
    // The name already ends in .xlsx, so it comes back unchanged.
    EXPECT_EQ(yearly.saveWorkbook(), path);
    EXPECT_EQ(recorded.lastText(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));

    // All services into the same workbook: a second sheet beside the first.
    yearly.serviceEdit->setCurrentText(QString());
    ASSERT_TRUE(yearly.searchYear());
    // The file name is supplied again because the second save asks for one as well.
    recorded.answerFileName(path);
    EXPECT_EQ(yearly.saveWorkbook(), path);
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 2);
    // The kept sheet comes first and the newly written one after it.
    EXPECT_EQ(sheets.at(0).name, kSunday);
    // Row 0 is the header, and March stands in column 1 + 3.
    EXPECT_EQ(sheets.at(0).cell(0, 4), QStringLiteral("3월"));
    EXPECT_EQ(sheets.at(0).cell(1, 0), member);
    EXPECT_EQ(sheets.at(0).cell(1, 4), QStringLiteral("2"));
    EXPECT_EQ(sheets.at(0).cell(1, 6), QStringLiteral("1"));
    EXPECT_EQ(sheets.at(0).cell(1, 5), QString());
    // Two Sundays and one Wednesday in March.
    EXPECT_EQ(sheets.at(1).cell(1, 4), QStringLiteral("3"));

    // A member number handed over that is no number is reported, and nothing is searched.
    conditions.perNum = QStringLiteral("12가");
    recorded.clear();
    // The warning comes from the constructor, which runs the first search itself; the recorder
    // therefore had to be cleared before this line.
    TFrmExportAttent2Excel wrong(*form, conditions, form.get());
    EXPECT_EQ(wrong.yearGrid->rowCount(), 0);
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("교인번호는 숫자로 입력하십시요.")});
}

} // namespace
} // namespace orvela::membership::testing
