// Speed of filling the main window once the login is confirmed, for a church of 10,000 members:
// the group tree, the all-members cache into the member list with its photo strip, and the
// dashboard's birthdays and registration charts. The real service over loopback HTTPS and the
// test MariaDB; the window offscreen.
//
// Run: ORVELA_STACK_DIR=/work/main/.stack-test membership_shell_benchmark
#include "DataModule.h"
#include "IniSettings.h"
#include "LoginState.h"
#include "MemberGridModel.h"
#include "RecordingDialogs.h"
#include "ServiceFixture.h"
#include "ServiceSession.h"
#include "ShellPaths.h"
#include "TFrmMainLoginDlg.h"
#include "TMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;
using orvela::service::testing::ServiceFixture;

namespace
{

constexpr int kMembers = 10000;
// Created and deleted by main. writeSettings reads its database and port, so it must exist before
// that call and outlive the benchmarks.
ServiceFixture *g_fixture = nullptr;
// Filled by writeSettings. The benchmark dereferences it unchecked, so it may run only after that
// call has returned true.
std::optional<InstallationSettings> g_settings;

// Four ten-row digit tables are cross-joined, giving n from 0 to 9999 and so 10,000 rows from one
// statement. For n = 4321 the number is 104321, 4321 % 5 = 1 picks the second surname, 4321 % 3 =
// 1 the second KYOGU, and n - n % 4 gives family code 104320, shared by the four members 4320 to
// 4323.
bool addMembers(QSqlDatabase db)
{
    QSqlQuery query(db);
    const QString sql = QStringLiteral(
        "INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, BIRTHDAY, REGISTDAY, STATE, FAMILY_CODE) "
        "SELECT 'demo_7351', 100000 + n, CONCAT(ELT(1 + n % 5, '김','이','박','최','정'), '성도', n), "
        "ELT(1 + n % 3, '1교구','2교구','3교구'), CONCAT('구역', 1 + n % 12), "
        "DATE_ADD('1940-01-01', INTERVAL n % 25000 DAY), DATE_ADD('2000-01-01', INTERVAL n % 9000 DAY), '교인', "
        "CAST(100000 + n - n % 4 AS CHAR) "
        "FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d AS n FROM "
        "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
        "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) a, "
        "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
        "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) b, "
        "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
        "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) c, "
        "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
        "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) e) numbers");
    if (!query.exec(sql)) {
        std::fprintf(stderr, "membership_shell_benchmark: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

bool writeSettings(const QTemporaryDir &temp)
{
    const DatabaseSettings db = g_fixture->database().desktopSettings();
    const QString path = temp.filePath(QStringLiteral("orvela.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Each arg call fills the lowest-numbered markers still left, so the calls must stay in the
    // order of %1 to %8.
    file.write(QStringLiteral("[database]\nhost=%1\nport=%2\nsocket=%3\nname=%4\nuser=%5\npassword=%6\n"
                              "[service]\nhost=127.0.0.1:%7\nca=%8\n[membership]\naccount_key=pine_ring_oval\n")
                   .arg(db.host)
                   .arg(db.port)
                   .arg(db.socket, db.name, db.user, db.password)
                   .arg(g_fixture->server().port())
                   .arg(g_fixture->certificateFile())
                   .toUtf8());
    // Closing writes out what the file object still buffers; loadFrom reads the same path next.
    file.close();
    g_settings = InstallationSettings::loadFrom(path);
    return true;
}

// Only the three fill calls and the row count are timed. Building the window, logging in and
// tearing down happen while the timer is paused, so every round measures a freshly made form.
void BM_FillMainWindowAfterLogin(benchmark::State &state)
{
    TDM dm;
    dm.setServiceAddress(ServiceAddress::from(*g_settings));
    // The global points at a local object, so it is set back to null before this function returns.
    DM = &dm;
    dm.openConnection(DatabaseSettings::from(*g_settings));
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Empties both globals so that nothing a previous round left in them carries over into
        // this one.
        glbChurchCode.clear();
        glbCodeList.clear();
        auto form = std::make_unique<TMainForm>(*g_settings);
        MainForm = form.get();
        // The dialog is a child of the form and is deleted with it, so no separate delete is
        // needed below.
        FrmMainLoginDlg = new TFrmMainLoginDlg(form.get());
        // The fields are found by object name and used without a null check; renaming them in the
        // dialog would crash the benchmark here.
        FrmMainLoginDlg->findChild<QLineEdit *>(QStringLiteral("UserID"))->setText(QStringLiteral("demo1"));
        FrmMainLoginDlg->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("orvela7351"));
        FrmMainLoginDlg->OKBtnClick();
        glbExePath = executableFolder();
        glbPhotoPath = photoFolder();
        state.ResumeTiming();

        form->updateGroupList();
        form->dxDBTreeView1Change(QStringLiteral("00.전체성도"));
        form->ShowTodaySummary();
        shown = form->memberGrid()->rowCount();

        state.PauseTiming();
        // Both globals are cleared before the form goes, because form.reset() destroys the window
        // and the dialog they point at.
        FrmMainLoginDlg = nullptr;
        MainForm = nullptr;
        form.reset();
        state.ResumeTiming();
    }
    // Reports the row count of the last round beside the time, so a fast result from an empty list
    // can be told from a real one.
    state.counters["members_listed"] = shown;
    DM = nullptr;
}
// A fixed count keeps the library from choosing its own number of rounds, each of which also pays
// for an untimed login.
BENCHMARK(BM_FillMainWindowAfterLogin)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingDialogs dialogs;
    dialogs.onUnscripted([](const QString &) {});
    setDialogs(&dialogs);
    QTemporaryDir temp;
    g_fixture = new ServiceFixture(QStringLiteral("shell_main_bench"));
    // The order matters: a fixture that is not ready is never asked for its connection, and the
    // settings are written only once the members are in.
    if (!g_fixture->ready() || !addMembers(g_fixture->database().connection()) || !writeSettings(temp)) {
        std::fprintf(stderr, "membership_shell_benchmark: %s\n", qPrintable(g_fixture->unavailableReason()));
        delete g_fixture;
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

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Shared state is let go while its targets still exist: the dialogs object is a local of main,
    // and the fixture is deleted last.
    ServiceSession::clear();
    setDialogs(nullptr);
    delete g_fixture;
    return 0;
}
