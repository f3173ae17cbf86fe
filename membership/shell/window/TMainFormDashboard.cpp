// The dashboard (today's birthdays, counters, picture, registration charts) and the statistics page.
#include "TMainForm.h"

#include "DataModule.h"
#include "DatasetModel.h"
#include "Dialogs.h"
#include "IniSettings.h"
#include "MenuRights.h"
#include "Rights.h"
#include "StatisticsCharts.h"
#include "TfrmSend.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace orvela::membership
{

namespace
{
// Must match the place of the statistics tab in buildLayout.
constexpr int kStatisticsPage = 1;

// The mode goes to db_getPersonBirth as it stands; firstLunar picks the calendar of the first
// month and day pair, the second pair being lunar in each case. The table below is indexed by the
// radio button ids 0, 1 and 2, so its order must follow theirs.
struct BirthdayQuery {
    int mode;
    bool firstLunar;
};
// "모두" compares either calendar, "양" the solar one, "음" the lunar one (both pairs lunar).
const BirthdayQuery kBirthdayQueries[] = {{20, false}, {18, false}, {19, true}};

// Gives "Mon1" to "Mon12", the month columns the statistics charts draw as series.
QStringList monthFields()
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << QStringLiteral("Mon%1").arg(month);
    return names;
}
} // namespace

// The read of today's birthdays by the calendar chosen, into a dataset of the member layout.
std::function<int(TDM &, ClientDataset &)> TMainForm::todaysBirthdaysRead()
{
    // Fills _SolarDate1 and _LunarDate1, which the next lines cut up and the summary line later
    // shows. It can open a message box, so this part belongs on the window's thread.
    GetLunarDate1(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QString solarMonth = _SolarDate1.mid(5, 2), solarDay = _SolarDate1.mid(8, 2);
    const QString lunarMonth = _LunarDate1.mid(5, 2), lunarDay = _LunarDate1.mid(8, 2);
    // With no button checked the group answers -1, which the clamp turns into 0, the entry for
    // either calendar.
    const BirthdayQuery query = kBirthdayQueries[std::clamp(birthdayCalendarChoice->checkedId(), 0, 2)];
    const QString month1 = query.firstLunar ? lunarMonth : solarMonth;
    const QString day1 = query.firstLunar ? lunarDay : solarDay;
    // Captures copies only, no widget and no member of the window, so the returned function can
    // run on another thread. For id 2 it carries mode 19 and today's lunar month and day in both
    // pairs.
    return [mode = query.mode, month1, day1, lunarMonth, lunarDay](TDM &dm, ClientDataset &rows) {
        return dm.db_getPersonBirth(mode, month1, day1, lunarMonth, lunarDay, rows, true);
    };
}

// Reads on the calling thread. A failed read is swallowed and the grid is still refreshed from
// what cdBirth holds.
void TMainForm::showTodaysBirthdays()
{
    try {
        todaysBirthdaysRead()(*DM, cdBirth);
    } catch (const std::exception &) {
    }
    showBirthdayGrid();
}

void TMainForm::showBirthdayGrid()
{
    // Today's birthdays name only members the user may read, as the member list does.
    cdBirth.setFilter(readableMembers(glbUserInfo));
    try {
        cdBirth.first();
        // The model is made on the first showing and kept, since it stays bound to cdBirth while
        // the records in it change.
        if (!m_birthModel) {
            m_birthModel = new DatasetModel(&cdBirth, this);
            birthdayGrid->setModel(m_birthModel);
        }
        // Hides each column of the wide member layout first, then reveals the four wanted ones by
        // field name, so a change in the layout's column order does no harm here.
        for (int column = 0; column < m_birthModel->columnCount(); ++column)
            birthdayGrid->setColumnHidden(column, true);
        const QStringList shown{QStringLiteral("name"), QStringLiteral("kyogu"), QStringLiteral("guyuk"),
                                QStringLiteral("lunar_sun")};
        for (const QString &field : shown)
            birthdayGrid->setColumnHidden(cdBirth.fieldPosition(field), false);
        cdBirth.setDisplayLabel(QStringLiteral("name"), QStringLiteral("성도이름"));
        cdBirth.setDisplayLabel(QStringLiteral("kyogu"), QStringLiteral("교구"));
        // The small group's name can be set by the church; the built-in word stands in while it is
        // empty.
        cdBirth.setDisplayLabel(QStringLiteral("guyuk"),
                                smallGroupWord.isEmpty() ? QStringLiteral("구역") : smallGroupWord);
        cdBirth.setDisplayLabel(QStringLiteral("lunar_sun"), QStringLiteral("양/음"));
        for (const QString &field : shown.mid(0, 3))
            birthdayGrid->setColumnWidth(cdBirth.fieldPosition(field), 100);
    } catch (const std::exception &) {
    }
    // Outside the try block, so the count is written even when setting up the grid threw.
    todaysBirthdaysLabel->setText(QStringLiteral("금일 생일자 성도(") + QString::number(cdBirth.recordCount()) +
                                  QStringLiteral("명)"));
}

// The dashboard's four reads, each on a thread of its own from the moment they are started.
struct TMainForm::DashboardReads {
    // Each result waits here until showTodaySummary delivers it to a dataset of the window.
    DatasetReadApart birthdays;
    DatasetReadApart registrationsPerYear;
    DatasetReadApart registrationsPerMonth;
    DatasetReadApart registrationsPerDepartment;
};

// Starts the four reads and returns without delivering them. The year is taken once and copied
// into each function, so the three registration reads agree on it even around New Year's midnight.
std::shared_ptr<TMainForm::DashboardReads> TMainForm::startDashboardReads()
{
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
    auto reads = std::make_shared<DashboardReads>();
    // todaysBirthdaysRead() is called here, on this thread, because it looks at the radio buttons
    // and converts the date; only the function it returns is handed over.
    reads->birthdays = DM->readIntoApart(cdBirth, todaysBirthdaysRead());
    reads->registrationsPerYear = DM->readIntoApart(
        getRegist1, [year](TDM &dm, ClientDataset &rows) { return dm.db_getStatisticsRegist1(year, rows); });
    reads->registrationsPerMonth = DM->readIntoApart(
        getRegist2, [year](TDM &dm, ClientDataset &rows) { return dm.db_getStatisticsRegist2(year, rows); });
    reads->registrationsPerDepartment = DM->readIntoApart(
        getRegist3, [year](TDM &dm, ClientDataset &rows) { return dm.db_getStatisticsRegist3(year, rows); });
    return reads;
}

// One read still without an answer keeps this false, so a caller can wait for the whole set before
// it calls showTodaySummary.
bool TMainForm::todaySummaryAnswered(const DashboardReads &reads)
{
    return reads.birthdays.answered() && reads.registrationsPerYear.answered() &&
           reads.registrationsPerMonth.answered() && reads.registrationsPerDepartment.answered();
}

// Does both steps in one go. The shared pointer is a temporary that lives to the end of the
// statement, which keeps the reads alive while they are shown.
void TMainForm::ShowTodaySummary()
{
    showTodaySummary(*startDashboardReads());
}

void TMainForm::showTodaySummary(DashboardReads &reads)
{
    // Each part is shown from its own read: one that failed leaves only its part empty.
    const auto deliver = [](DatasetReadApart &read, ClientDataset &target) {
        try {
            read.deliverTo(target);
        } catch (const std::exception &) {
        }
    };
    // The birthdays must be delivered before the grid is refreshed, and showBirthdayGrid sets the
    // reader's filter before the count below is taken. The date in the summary comes from
    // _SolarDate1, set when the reads were started.
    deliver(reads.birthdays, cdBirth);
    showBirthdayGrid();
    todaySummaryLabel->setText(QStringLiteral("[오늘(") + _SolarDate1 + QStringLiteral(")의 주요체크사항] 금일생일(") +
                               QString::number(cdBirth.recordCount()) + QStringLiteral("명)"));
    deliver(reads.registrationsPerYear, getRegist1);
    deliver(reads.registrationsPerMonth, getRegist2);
    deliver(reads.registrationsPerDepartment, getRegist3);
    showDashboardCharts();
}

// Draws from getRegist1 to getRegist3 as they stand, so their reads have to be delivered first.
void TMainForm::showDashboardCharts()
{
    const QString registered = QStringLiteral("등록 인원");
    m_dashboardCharts->showChart({QStringLiteral("연도별 등록 현황"),
                                  QStringLiteral("period"),
                                  QStringLiteral("년"),
                                  {{QStringLiteral("Total"), registered}},
                                  ChartKind::Area,
                                  true},
                                 getRegist1);
    m_dashboardCharts->showChart({QStringLiteral("월별 등록 현황"),
                                  QStringLiteral("period"),
                                  QStringLiteral("월"),
                                  {{QStringLiteral("Total"), registered}},
                                  ChartKind::StackedArea,
                                  true},
                                 getRegist2);
    m_dashboardCharts->showChart(departmentChart(), getRegist3, true);
}

// One series per year of the last ten up to this one with registrations, and the count up to this
// year.
ChartSpec TMainForm::departmentChart() const
{
    // The range includes both ends: with ten years and 2024 it starts at 2024 - 10 + 1 = 2015. A
    // year without a column in getRegist3 is passed over.
    const int thisYear = QDate::currentDate().year();
    QStringList years;
    for (int year = thisYear - kDepartmentChartYears + 1; year <= thisYear; ++year)
        if (getRegist3.findField(QStringLiteral("Y%1").arg(year)) >= 0)
            years << QStringLiteral("Y%1").arg(year);
    ChartSpec spec{QStringLiteral("부서별 등록 현황"), QStringLiteral("part_code"), QString(), {}, ChartKind::Bars};
    // Takes only the years nonEmptyNumberFields returns; mid(1) drops the leading Y, so "Y2024" is
    // labelled 2024년.
    for (const QString &year : nonEmptyNumberFields(getRegist3, years))
        spec.series << ChartSeries{year, year.mid(1) + QStringLiteral("년")};
    spec.series << ChartSeries{QStringLiteral("Total"), QString::number(thisYear) + QStringLiteral("년까지 누계")};
    return spec;
}

// Runs on each change of tab. bOpenStatistics limits the statistics to one load, and
// ensureBrowsers returns at once when the browsers exist, so coming back to a page is cheap.
void TMainForm::preparePage(int index)
{
    // Deferred by the timer so the page is painted before the reads start.
    if (index == kStatisticsPage && !bOpenStatistics)
        statisticsDelay->start();
    if (index == 3 || index == 4)
        ensureBrowsers();
}

void TMainForm::loadStatistics()
{
    // The timer repeats and processEvents below lets it fire, so it must be stopped before the
    // reads or this method would be entered again. The flag is set this early for the same reason:
    // a tab change handled between two reads must not restart the timer.
    statisticsDelay->stop();
    bOpenStatistics = true;
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
    // One try block covers the four reads in order, so the first that throws skips those after it.
    // The charts are then drawn from whatever the datasets hold, and the flag stays set, so
    // returning to the page does not repeat the load.
    try {
        DM->db_getStatisticsKyogu(year, getKyogu);
        // Lets the window repaint and take input between reads, which run on this thread.
        QCoreApplication::processEvents();
        DM->db_getStatisticsSimbang(year, getSimbang);
        QCoreApplication::processEvents();
        DM->db_getStatisticsAttend1(year, getAttend1);
        QCoreApplication::processEvents();
        DM->db_getStatisticsAttend2(year, getAttend2);
    } catch (const std::exception &) {
    }
    showStatisticsCharts();
}

void TMainForm::showStatisticsCharts()
{
    // The twelve month series are built once and shared by the four charts, which differ in title,
    // category field and dataset.
    QList<ChartSeries> months;
    for (const QString &field : monthFields())
        months << ChartSeries{field, monthSeriesLabel(field)};
    const auto monthly = [&months](const QString &title, const QString &categoryField) {
        return ChartSpec{title, categoryField, QString(), months, ChartKind::StackedBars};
    };
    // The category field must be the key column that defineDatasets gives the same dataset, such
    // as sb_gyogu for getSimbang.
    m_statisticsCharts->showChart(monthly(QStringLiteral("교구별 등록 현황"), QStringLiteral("kyogu")), getKyogu);
    m_statisticsCharts->showChart(monthly(QStringLiteral("교구별 심방 현황"), QStringLiteral("sb_gyogu")), getSimbang);
    m_statisticsCharts->showChart(monthly(QStringLiteral("예배별 출석 현황"), QStringLiteral("prayname")), getAttend1);
    m_statisticsCharts->showChart(monthly(QStringLiteral("교구별 출석 현황"), QStringLiteral("kyogu")), getAttend2);
}

void TMainForm::chooseDashboardPicture()
{
    const QString file =
        dialogs().openFileName(QString(), QString(), QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif)"));
    // A cancelled dialog gives an empty name and changes nothing.
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        dialogs().warning(QStringLiteral("화일을 열 수 없습니다."));
        return;
    }
    // Stores the path and not the image, so the setting depends on the file staying where it is.
    WriteIniValue(QStringLiteral("Main"), QStringLiteral("Image"), file);
    // The button is a local of buildDashboardPage with no member to hold it, hence the search by
    // object name.
    if (auto *picture = findChild<QPushButton *>(QStringLiteral("umDBImage1")))
        picture->setIcon(QIcon(file));
}

// Takes a grid row as the position in cdBirth and moves the dataset there, so that record stays
// current afterwards. A record without a member number opens nothing.
void TMainForm::openBirthdayMemberAtRow(int row)
{
    cdBirth.moveTo(row);
    const QString perNum = cdBirth.text(QStringLiteral("PER_NUM"));
    if (!perNum.isEmpty())
        openMemberOfRow(perNum, cdBirth.text(QStringLiteral("NAME")));
}

void TMainForm::sendTextToBirthdayMember()
{
    // The right is checked here because sendTextToOneMember relies on its callers for it.
    if (!IsRightRole(QStringLiteral("문자메시지"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("문자메시지")));
        return;
    }
    const QModelIndex current = birthdayGrid->currentIndex();
    // Without a valid grid index the dataset's present record is used.
    if (current.isValid())
        cdBirth.moveTo(current.row());
    if (cdBirth.text(QStringLiteral("hand_phone")).trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("성도의 핸드폰번호가 없거나 형식에 맞지 않습니다."));
        return;
    }
    sendTextToOneMember(cdBirth.text(QStringLiteral("NAME")), cdBirth.text(QStringLiteral("hand_phone")));
}

void TMainForm::sendTextToOneMember(const QString &name, const QString &mobile, QWidget *opener)
{
    // The form takes the one member while it opens.
    ClientDataset member;
    // A one-record dataset with just the two fields filled below.
    member.setFields({textField(QStringLiteral("name"), 100), textField(QStringLiteral("hand_phone"), 50)});
    member.append();
    member.setValue(QStringLiteral("name"), name);
    member.setValue(QStringLiteral("hand_phone"), mobile);
    member.post();
    // DM borrows a pointer to a local dataset, so it must be given back before this method
    // returns; otherwise cdSMS would point at a destroyed object.
    DM->cdSMS = &member;
    // The callers checked the right; the opener decides whom the form is lent to.
    TfrmSend::open(*this, opener);
    DM->resetSmsRecipients();
}

} // namespace orvela::membership
