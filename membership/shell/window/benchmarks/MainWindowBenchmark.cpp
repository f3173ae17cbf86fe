// The main window at the size of a large church (1,000, 10,000 and 50,000 generated members):
// - the real program, tamriskorbit, started as an office starts it on a virtual screen at 10,000,
//   50,000 and 200,000 members: its login typed in, its main window shown and filled; the time from
//   the confirmed login to the filled window as the program reports it, its memory at the login
//   window and its peak memory, beside the raw size of the members' rows;
// - filling it once the login is confirmed (the real start-up path: group tree, all-members cache
//   into the member list with its photo strip, counts, dashboard), with the client's own peak
//   memory at that size (the service runs as a process of its own), beside the members' SELECT
//   run straight on MariaDB, and reading the members again;
// - a keystroke of the quick search with the member list attached, beside a plain scan of the
//   cache's names in the same run;
// - the all-members list of 1,000 members written to a PDF file, beside the same texts drawn
//   straight into a PDF.
// The real service over loopback HTTPS and the test MariaDB; the window offscreen.
//
// Run: ORVELA_STACK_DIR=<test stack> membership_shell_benchmark --benchmark_repetitions=5
//      --benchmark_report_aggregates_only=true
#include "DataModule.h"
#include "Database.h"
#include "IniSettings.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "MemberGenerator.h"
#include "MemberGridModel.h"
#include "MemberListViews.h"
#include "MemberPrints.h"
#include "RawStatement.h"
#include "RecordingDialogs.h"
#include "ServiceProcess.h"
#include "ServiceSession.h"
#include "ShellPaths.h"
#include "TFrmMainLoginDlg.h"
#include "TMainForm.h"
#include "TPrintPerson.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <optional>

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;

namespace
{

orvela::testing::TestDatabase *g_database = nullptr;
orvela::service::bench::ServiceProcess *g_service = nullptr;
std::optional<InstallationSettings> g_settings;
QString g_settingsPath;
int g_membersLoaded = 0;

// Brings the demo church to `members` generated members (numbered from 100000 on), adding or
// removing the last ones.
bool growChurchTo(int members)
{
    if (members < g_membersLoaded) {
        QSqlQuery query(g_database->connection());
        query.prepare(QStringLiteral("DELETE FROM Person WHERE churchcode = 'demo_7351' AND "
                                     "CAST(PER_NUM AS UNSIGNED) >= ?"));
        query.addBindValue(100000 + members);
        if (!query.exec())
            return false;
        g_membersLoaded = members;
    }
    if (members == g_membersLoaded)
        return true;
    if (!service::bench::addMembers(g_database->connection(), QStringLiteral("demo_7351"), members - g_membersLoaded,
                                    100000 + g_membersLoaded))
        return false;
    g_membersLoaded = members;
    return true;
}

// The peak resident memory of this process, the client, since the last resetPeakMemory().
double peakResidentMegabytes()
{
    return double(service::bench::statusKilobytes(QCoreApplication::applicationPid(), "VmHWM:")) / 1024.0;
}

// Starts a new peak from the memory in use now: what earlier rounds freed goes back to the system
// first, or the next peak would start from their leftovers.
void resetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A main window signed in as the demo user, not yet filled.
std::unique_ptr<TMainForm> signedInWindow()
{
    glbChurchCode.clear();
    glbCodeList.clear();
    auto form = std::make_unique<TMainForm>(*g_settings);
    MainForm = form.get();
    FrmMainLoginDlg = new TFrmMainLoginDlg(form.get());
    FrmMainLoginDlg->findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(QStringLiteral("demo1"));
    FrmMainLoginDlg->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("orvela7351"));
    FrmMainLoginDlg->OKBtnClick();
    glbExePath = executableFolder();
    glbPhotoPath = photoFolder();
    return form;
}

bool writeSettings(const QTemporaryDir &temp)
{
    const DatabaseSettings db = g_database->desktopSettings();
    const QString path = temp.filePath(QStringLiteral("orvela.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((db.iniSection() + QStringLiteral("[service]\nhost=127.0.0.1:%1\nca=%2\n"
                                                 "[membership]\naccount_key=pine_ring_oval\n")
                                      .arg(g_service->port())
                                      .arg(g_service->certificateFile()))
                   .toUtf8());
    file.close();
    g_settings = InstallationSettings::loadFrom(path);
    g_settingsPath = path;
    return true;
}

// The church grown to the benchmark's size and a data module connected to it; false (the benchmark
// skipped) when the members could not be added.
bool prepareChurch(benchmark::State &state, TDM &dm)
{
    if (!growChurchTo(int(state.range(0)))) {
        state.SkipWithError("members could not be added");
        return false;
    }
    resetPeakMemory();
    dm.setServiceAddress(ServiceAddress::from(*g_settings));
    DM = &dm;
    dm.openConnection(DatabaseSettings::from(*g_settings));
    return true;
}

void BM_FillMainWindowAfterLogin(benchmark::State &state)
{
    if (!growChurchTo(int(state.range(0)))) {
        state.SkipWithError("members could not be added");
        return;
    }
    int shown = 0;
    double peak = 0;
    for (auto _ : state) {
        // Every round a client as it starts: its own data module, nothing read yet.
        state.PauseTiming();
        auto dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->setServiceAddress(ServiceAddress::from(*g_settings));
        dm->openConnection(DatabaseSettings::from(*g_settings));
        auto form = signedInWindow();
        resetPeakMemory();
        state.ResumeTiming();

        form->fillAfterLogin();

        state.PauseTiming();
        shown = form->memberGrid()->rowCount();
        peak = std::max(peak, peakResidentMegabytes());
        FrmMainLoginDlg = nullptr;
        MainForm = nullptr;
        form.reset();
        DM = nullptr;
        dm.reset();
        state.ResumeTiming();
    }
    state.counters["members_listed"] = shown;
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_FillMainWindowAfterLogin)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A virtual screen with a window manager for the real program, as scripts/screen.sh makes one for
// screenshots: Xvfb and openbox, driven with xdotool. Empty when the tools are missing.
class VirtualScreen
{
public:
    ~VirtualScreen()
    {
        for (QProcess *p : {&m_windowManager, &m_server})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(3000);
            }
    }
    // The display name (":93"), started on first use.
    QString display(QString *why)
    {
        if (!m_display.isEmpty())
            return m_display;
        for (const char *tool : {"Xvfb", "openbox", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                *why = QStringLiteral("%1 is not installed (scripts/screen.sh installs it)").arg(tool);
                return {};
            }
        for (int n = 90; n < 140; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            const QString display = QStringLiteral(":%1").arg(n);
            m_server.start(QStringLiteral("Xvfb"),
                           {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            for (int wait = 0; wait < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++wait)
                QThread::msleep(50);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            m_windowManager.setProcessEnvironment(env);
            m_windowManager.start(QStringLiteral("openbox"), {});
            QThread::msleep(500);
            m_display = display;
            return m_display;
        }
        *why = QStringLiteral("no free display number");
        return {};
    }

private:
    QString m_display;
    QProcess m_server;
    QProcess m_windowManager;
};
VirtualScreen *g_screen = nullptr;

// xdotool on the virtual screen; its output.
QString xdotool(const QString &display, const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(30000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The members' rows as the client's all-members read gets them, read straight through MariaDB's
// C API: the raw size every copy of them in the client is measured against.
double rawMemberRowsMegabytes()
{
    rawsql::RawConnection connection(g_database->desktopSettings());
    rawsql::RawStatement statement(connection, (QStringLiteral("SELECT ") + memberSelectList() +
                                                QStringLiteral(" FROM Person WHERE churchcode = ? AND STATE = ?"))
                                                   .toStdString());
    if (statement.run({"demo_7351", QStringLiteral("교인").toStdString()}) < 0)
        return -1;
    return double(statement.bytesRead()) / (1024.0 * 1024.0);
}

// One start of the real program up to its filled main window: the milliseconds it reports from the
// confirmed login to the filled window, and its memory. False with the reason when it did not get
// there.
struct RealStart {
    double fillMs = 0;
    double loginWindowMb = 0;
    double peakMb = 0;
    int members = 0;
};

bool startRealProgram(const QString &display, const QString &build, RealStart *out, QString *why)
{
    // An installation folder of its own, as an office has: the program, and in place of the update
    // program one that finds nothing to update (the update is not what is measured).
    QTemporaryDir install;
    const QString program = install.filePath(QStringLiteral("tamriskorbit"));
    QFile::copy(build, program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile updater(install.filePath(QStringLiteral("updateKZQus")));
    if (!updater.open(QIODevice::WriteOnly))
        return false;
    updater.write("#!/bin/sh\nexit 0\n");
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(install.filePath(QStringLiteral("Documents")));

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ORVELA_SETTINGS"), g_settingsPath);
    env.insert(QStringLiteral("ORVELA_DOCUMENTS_DIR"), install.filePath(QStringLiteral("Documents")));
    env.insert(QStringLiteral("ORVELA_DESKTOP_FOLDER"), install.filePath(QStringLiteral("Desktop")));
    env.insert(QStringLiteral("ORVELA_MACHINE_SETTINGS"), install.filePath(QStringLiteral("machine.ini")));
    env.insert(QStringLiteral("ORVELA_STARTUP_TIMING"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(install.path());
    client.start(program, {});
    if (!client.waitForStarted(10000)) {
        *why = QStringLiteral("tamriskorbit did not start");
        return false;
    }
    const auto stop = [&client] {
        client.terminate();
        if (!client.waitForFinished(5000)) {
            client.kill();
            client.waitForFinished(5000);
        }
    };
    // The login window: the first window of the program on the screen.
    QString window;
    for (int wait = 0; wait < 600 && window.isEmpty(); ++wait) {
        QThread::msleep(100);
        window = xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--classname"), QStringLiteral("tamriskorbit")})
                     .section(QLatin1Char('\n'), 0, 0);
    }
    if (window.isEmpty()) {
        stop();
        *why = QStringLiteral("no login window appeared");
        return false;
    }
    QThread::msleep(1000);
    out->loginWindowMb = double(service::bench::statusKilobytes(client.processId(), "VmHWM:")) / 1024.0;
    // The remembered ID takes the focus to the password box: back to the ID, typed over, then the password.
    xdotool(display, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    xdotool(display, {QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("ctrl+a")});
    xdotool(display, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("demo1")});
    xdotool(display, {QStringLiteral("key"), QStringLiteral("Tab")});
    xdotool(display,
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("orvela7351")});
    xdotool(display, {QStringLiteral("key"), QStringLiteral("Return")});

    static const QRegularExpression filled(QStringLiteral("filled main window in (\\d+) ms \\((\\d+) members\\)"));
    QString output;
    QRegularExpressionMatch match;
    for (int wait = 0; wait < 1200 && !match.hasMatch(); ++wait) {
        client.waitForReadyRead(100);
        output += QString::fromLocal8Bit(client.readAllStandardError());
        match = filled.match(output);
    }
    if (!match.hasMatch()) {
        stop();
        *why = QStringLiteral("the main window was not filled: ") + output.right(300);
        return false;
    }
    // What follows the filling on its own (the photo strip, the window drawn) counts too.
    QThread::msleep(2000);
    // Run with ORVELA_STARTUP_TIMING=1 itself, the benchmark passes on the client's step lines.
    if (qEnvironmentVariableIntValue("ORVELA_STARTUP_TIMING") > 0)
        std::fprintf(stderr, "%s%s", qPrintable(output),
                     qPrintable(QString::fromLocal8Bit(client.readAllStandardError())));
    out->fillMs = match.captured(1).toDouble();
    out->members = match.captured(2).toInt();
    out->peakMb = double(service::bench::statusKilobytes(client.processId(), "VmHWM:")) / 1024.0;
    stop();
    return true;
}

void realProgramStartup(benchmark::State &state, const QString &build)
{
    QString why;
    const QString display = g_screen->display(&why);
    if (display.isEmpty()) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    if (!growChurchTo(int(state.range(0)))) {
        state.SkipWithError("members could not be added");
        return;
    }
    std::vector<RealStart> starts;
    for (auto _ : state) {
        RealStart start;
        if (!startRealProgram(display, build, &start, &why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        state.SetIterationTime(start.fillMs / 1000.0);
        starts.push_back(start);
    }
    double peak = 0, login = 0;
    for (const RealStart &start : starts) {
        peak = std::max(peak, start.peakMb);
        login = std::max(login, start.loginWindowMb);
    }
    state.counters["members_listed"] = starts.empty() ? 0 : starts.back().members;
    state.counters["login_window_mb"] = login;
    state.counters["peak_rss_mb"] = peak;
    state.counters["raw_rows_mb"] = rawMemberRowsMegabytes();
}

// The church sizes of the real program's starts and how they are counted, for this build and another.
void realStartSizes(benchmark::internal::Benchmark *starts)
{
    starts->Arg(10000)->Arg(50000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

void BM_RealProgramStartup(benchmark::State &state)
{
    realProgramStartup(state, QStringLiteral(ORVELA_MEMBERSHIP_PROGRAM));
}
BENCHMARK(BM_RealProgramStartup)->Apply(realStartSizes);

// ORVELA_BENCH_PROGRAM=<another build's tamriskorbit> adds the same starts of that program
// (BM_RealProgramStartupOther), so two builds are measured on the same church in one run and, with
// --benchmark_enable_random_interleaving=true, take turns.
void registerOtherProgram()
{
    const QString other = qEnvironmentVariable("ORVELA_BENCH_PROGRAM");
    if (other.isEmpty())
        return;
    benchmark::RegisterBenchmark("BM_RealProgramStartupOther",
                                 [other](benchmark::State &state) { realProgramStartup(state, other); })
        ->Apply(realStartSizes);
}

// The start-up's raw baseline: the members' SELECT of the all-members read run straight on
// MariaDB, every value of every row read out, nothing else.
void BM_RawAllMembersSelect(benchmark::State &state)
{
    if (!growChurchTo(int(state.range(0)))) {
        state.SkipWithError("members could not be added");
        return;
    }
    QSqlDatabase db = openDatabase(DatabaseSettings::from(*g_settings), QStringLiteral("raw-select"));
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT ") + memberSelectList() +
                      QStringLiteral(" FROM Person WHERE churchcode = ? AND STATE = ? ORDER BY NAME"));
        query.addBindValue(QStringLiteral("demo_7351"));
        query.addBindValue(QStringLiteral("교인"));
        query.exec();
        const int columns = query.record().count();
        for (rows = 0; query.next(); ++rows)
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(query.value(column));
    }
    state.counters["members_listed"] = rows;
}
BENCHMARK(BM_RawAllMembersSelect)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The main window's members read again (back in the window after members were added or removed),
// with the client's peak memory while it happens.
void BM_ReloadMembersOfTheMainWindow(benchmark::State &state)
{
    TDM dm;
    if (!prepareChurch(state, dm))
        return;
    auto form = signedInWindow();
    form->fillAfterLogin();
    resetPeakMemory();
    for (auto _ : state)
        dm.db_mysql_getPersonInfoAll(1, dm.cdPersonAll);
    state.counters["members"] = dm.QueryAll.recordCount();
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    FrmMainLoginDlg = nullptr;
    MainForm = nullptr;
    form.reset();
    DM = nullptr;
}
BENCHMARK(BM_ReloadMembersOfTheMainWindow)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What one keystroke costs while a name is typed: the quick search over the filled cache, the
// member list shown on screen following it.
const QStringList kTyping = {QStringLiteral("김"), QStringLiteral("김영"), QStringLiteral("김영수"),
                             QStringLiteral("이"), QStringLiteral("이민"), QStringLiteral("박")};

void BM_QuickSearchKeystroke(benchmark::State &state)
{
    TDM dm;
    if (!prepareChurch(state, dm))
        return;
    auto form = signedInWindow();
    form->fillAfterLogin();
    // The member list on screen on its own: showing the window itself would run the start-up again.
    auto *list = form->findChild<MemberListViews *>();
    list->setParent(nullptr);
    list->resize(1200, 800);
    list->show();
    QCoreApplication::processEvents();
    int key = 0;
    for (auto _ : state)
        form->searchAsTyped(kTyping[key++ % kTyping.size()]);
    state.counters["members"] = dm.QueryAll.recordCount();
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    FrmMainLoginDlg = nullptr;
    MainForm = nullptr;
    form.reset();
    delete list;
    DM = nullptr;
}
BENCHMARK(BM_QuickSearchKeystroke)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The raw baseline of a keystroke: the cache's names scanned once for the typed start, nothing else.
void BM_RawNameScan(benchmark::State &state)
{
    if (!growChurchTo(int(state.range(0)))) {
        state.SkipWithError("members could not be added");
        return;
    }
    TDM dm;
    DM = &dm;
    dm.openConnection(DatabaseSettings::from(*g_settings));
    glbChurchCode = QStringLiteral("demo_7351");
    dm.db_mysql_getPersonInfoAll(0, dm.QueryAll);
    const int name = dm.QueryAll.fieldPosition(QStringLiteral("name"));
    int key = 0;
    for (auto _ : state) {
        const QString &typed = kTyping[key++ % kTyping.size()];
        int found = 0;
        for (int row = 0; row < dm.QueryAll.recordCount(); ++row)
            found += dm.QueryAll.valueAt(row, name).toString().startsWith(typed, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
    state.counters["members"] = dm.QueryAll.recordCount();
    DM = nullptr;
}
BENCHMARK(BM_RawNameScan)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The all-members list ("교인전체목록출력") of a church of that size written to a PDF file: reading
// the members, grouping by name, laying out the pages and writing them.
void BM_AllMembersListPdf(benchmark::State &state)
{
    TDM dm;
    if (!prepareChurch(state, dm))
        return;
    glbChurchCode = QStringLiteral("demo_7351");
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("members.pdf"));
    // An unbound reader: every member is printed.
    TUserInfo reader;
    reader.iRole = 1;
    reader.bPersonR = true;
    for (auto _ : state) {
        TPrintPerson print(QStringLiteral("벤치마크 교회"));
        if (!print.loadMembers(reader) || !print.report().writePdf(path)) {
            state.SkipWithError("the list could not be written");
            break;
        }
    }
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024.0;
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
    DM = nullptr;
}
BENCHMARK(BM_AllMembersListPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

// Its raw baseline: the same members' texts drawn straight into a PDF at the list's places, in its
// fonts, one line a member and as many lines a page, with no report engine.
void BM_RawMemberLinesPdf(benchmark::State &state)
{
    TDM dm;
    if (!prepareChurch(state, dm))
        return;
    glbChurchCode = QStringLiteral("demo_7351");
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("raw.pdf"));
    const ReportDefinition list = memberListDefinition(QStringLiteral("벤치마크 교회"));
    for (auto _ : state) {
        ClientDataset members;
        dm.db_mysql_getPersonInfoAll(1, members);
        QPdfWriter pdf(path);
        pdf.setPageLayout(list.page.pageLayout());
        QPainter painter(&pdf);
        const qreal dotsPerMm = pdf.resolution() / 25.4;
        painter.scale(dotsPerMm, dotsPerMm);
        QFont font(list.fontFamily);
        font.setPointSizeF(7);
        painter.setFont(font);
        const qreal lineHeight = list.detail.height;
        const int linesPerPage = int((list.page.paperSize().height() - list.page.margins.top() -
                                      list.page.margins.bottom() - list.columnHeader.height - list.pageFooter.height) /
                                     lineHeight);
        for (int row = 0; row < members.recordCount(); ++row) {
            if (row > 0 && row % linesPerPage == 0)
                pdf.newPage();
            const qreal top = list.columnHeader.height + (row % linesPerPage) * lineHeight;
            for (const ReportElement &element : list.detail.elements)
                painter.drawText(element.rect.translated(0, top),
                                 members.valueAt(row, members.findField(element.fieldName)).toString());
        }
    }
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024.0;
    DM = nullptr;
}
BENCHMARK(BM_RawMemberLinesPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingDialogs dialogs;
    dialogs.onUnscripted([](const QString &) {});
    setDialogs(&dialogs);
    QTemporaryDir temp;
    orvela::testing::TestDatabase database(QStringLiteral("shell_main_bench"),
                                           {"schema.sql", "common.sql", "demo.sql"});
    g_database = &database;
    // The service as an installation runs it (its own number of threads): the start-up's reads
    // through it go at once, as they would for an office.
    service::bench::ServiceProcess serviceProcess(QStringLiteral(ORVELA_SERVICE_PROGRAM), database.serviceSettings(),
                                                  0);
    g_service = &serviceProcess;
    VirtualScreen screen;
    g_screen = &screen;
    QString failure = database.unavailableReason();
    if (!database.ready() || !serviceProcess.start(&failure) || !writeSettings(temp)) {
        std::fprintf(stderr, "membership_shell_benchmark: %s\n", qPrintable(failure));
        return 1;
    }
    QDir().mkpath(temp.filePath(QStringLiteral("bin")));
    QDir().mkpath(temp.filePath(QStringLiteral("Documents/OrvelaPhoto")));
    setExecutableFolder(temp.filePath(QStringLiteral("bin")) + QLatin1Char('/'));
    setDocumentsFolder(temp.filePath(QStringLiteral("Documents")));
    qputenv("ORVELA_MACHINE_SETTINGS", temp.filePath(QStringLiteral("machine.ini")).toUtf8());
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    grey.save(temp.filePath(QStringLiteral("bin/NoImage.jpg")), "JPG");

    registerOtherProgram();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceSession::clear();
    setDialogs(nullptr);
    return 0;
}
