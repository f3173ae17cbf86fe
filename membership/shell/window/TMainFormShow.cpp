// The main window's first showing: the real start-up of the membership client.
#include "TMainForm.h"

#include "ChurchInfo.h"
#include "DataModule.h"
#include "Database.h"
#include "Dialogs.h"
#include "IniSettings.h"
#include "LoginState.h"
#include "MachineSettings.h"
#include "MemberGridModel.h"
#include "ProcessRoutines.h"
#include "ShellFormats.h"
#include "ShellPaths.h"
#include "ShellSettings.h"
#include "TFrmMainLoginDlg.h"
#include "UpdaterLaunch.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <utility>

namespace orvela::membership
{

namespace
{
const QString kNoChurchName = QStringLiteral("환경설정 교회명 변경");

bool startupTiming()
{
    return qEnvironmentVariableIntValue("ORVELA_STARTUP_TIMING") > 0;
}

// With ORVELA_STARTUP_TIMING=1 each step of the filling says when it was done, so the time of a
// large church's start-up can be told apart.
class StartupSteps
{
public:
    StartupSteps() : m_on(startupTiming()) { m_clock.start(); }
    void done(const char *step) const
    {
        if (m_on)
            std::fprintf(stderr, "tamriskorbit: start-up step \"%s\" done at %lld ms\n", step,
                         static_cast<long long>(m_clock.elapsed()));
    }

private:
    bool m_on;
    QElapsedTimer m_clock;
};
void showCount(QLabel *label, std::future<int> &count)
{
    try {
        label->setText(QString::number(count.get()));
    } catch (const std::exception &) {
    }
}
} // namespace

void TMainForm::FormShow()
{
    if (!WaitForUpdaterToEnd(m_updaterGraceMs)) {
        refuseStartup();
        return;
    }
    RunUpdaterAndWait();
    bWebMapLaunched = false;
    glbExePath = executableFolder();
    glbPhotoPath = photoFolder();
    QDir().mkpath(glbPhotoPath);
    recordInstallationBeforeLogin();
    if (!openDatabaseConnection()) {
        refuseStartup();
        return;
    }
    try {
        FrmMainLoginDlg->setChurchLabel(MachineSettings(m_machineSettingsPath).churchName());
    } catch (const std::exception &) {
    }
    if (FrmMainLoginDlg->exec() != QDialog::Accepted) {
        refuseStartup();
        return;
    }
    fillAfterLogin();
}

void TMainForm::fillAfterLogin()
{
    QElapsedTimer sinceLogin;
    sinceLogin.start();
    fillWindowAfterLogin();
    // ORVELA_STARTUP_TIMING=1 makes the client say how long the filling took (photos may follow).
    if (startupTiming())
        std::fprintf(stderr, "tamriskorbit: login confirmed to filled main window in %lld ms (%d members)\n",
                     static_cast<long long>(sinceLogin.elapsed()), DM ? DM->QueryAll.recordCount() : 0);
}

void TMainForm::fillWindowAfterLogin()
{
    const StartupSteps steps;
    recordInstallationAfterLogin();
    setWindowTitle(kMainCaptionPrefix + GetChurchInfo(kItemChurchName));
    placeMaximised();
    const bool churchKnown = !glbChurchCode.isEmpty();
    if (churchKnown) {
        // Every read of the filling is started at once, each on a thread and connection of its
        // own: the members from the database, the group tree, the counts and the day's summary
        // from the service. The window's thread shows each part once its read has answered, so at
        // the size of a large church the filling takes about as long as the slowest read rather
        // than all of them one after another.
        DM->prefetchAllMembers(1);
        DatasetReadApart groups =
            DM->readIntoApart(cdTableTree, [](TDM &dm, ClientDataset &rows) { return dm.db_getGroupList(rows); });
        std::future<int> families = DM->readApart([](TDM &dm) { return dm.db_getCountFamily(1); });
        std::future<int> members = DM->readApart([](TDM &dm) { return dm.db_getCountPerson(1); });
        const std::shared_ptr<DashboardReads> dashboard = startDashboardReads();
        copyChurchInformation();
        applySmallGroupWord();
        steps.done("reads started");
        try {
            showGroupTree(groups.deliverTo(cdTableTree));
        } catch (const std::exception &) {
        }
        // Each count on its own: one that failed leaves only its label empty.
        showCount(familyCountLabel, families);
        showCount(memberCountLabel, members);
        steps.done("group tree and counts");
        // The member list and the day's summary in the order their reads answer: the window's
        // thread fills the one that is in while the other is still being read.
        while (DM->prefetchingMembers() && !todaySummaryAnswered(*dashboard))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!DM->prefetchingMembers()) {
            loadContent(false);
            steps.done("member list");
            showTodaySummary(*dashboard);
            steps.done("today's summary");
        } else {
            showTodaySummary(*dashboard);
            steps.done("today's summary");
            // Drawn while the members are still being read (once they are in, one drawing at
            // the end is less).
            if (DM->prefetchingMembers())
                QCoreApplication::processEvents();
            loadContent(false);
            steps.done("member list");
        }
    } else {
        loadContent(true);
        steps.done("member list");
    }
    // Once the window system shows the main window, not over the splash or the login.
    whenShownOnScreen([this] { FrmMainLoginDlg->showLauncherNotices(); });
    if (!churchKnown)
        return;
    pageTabs->setCurrentIndex(0);
    try {
        ReadIniValue(QStringLiteral("Main"), QStringLiteral("Image"), QString());
    } catch (const std::exception &) {
    }
    QCoreApplication::processEvents();
}

void TMainForm::recordInstallationBeforeLogin()
{
    try {
        MachineSettings machine(m_machineSettingsPath);
        machine.setInstallPath(glbExePath);
        if (machine.contains(MachineSettings::installationSection(), QStringLiteral("churchcode")))
            glbChurchCode = machine.churchCode();
    } catch (const std::exception &) {
        // A machine whose settings cannot be kept still works; the login sets the church.
    }
}

void TMainForm::recordInstallationAfterLogin()
{
    try {
        MachineSettings machine(m_machineSettingsPath);
        const QString churchName = GetChurchInfo(kItemChurchName);
        machine.setChurchName(churchName.isEmpty() ? kNoChurchName : churchName);
        if (!machine.contains(MachineSettings::installationSection(), QStringLiteral("churchcode")))
            machine.setChurchCode(glbChurchCode);
    } catch (const std::exception &) {
    }
}

bool TMainForm::openDatabaseConnection()
{
    // Without the database nothing of the client works: say why and end, rather than leave an
    // empty window behind.
    try {
        DM->openConnection(DatabaseSettings::from(m_settings));
        // Queued: the box comes once the read that reconnected has finished, not in its middle.
        connect(DM, &TDM::connectionRestored, this, &TMainForm::reportDatabaseReconnected,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return true;
    } catch (const DatabaseError &error) {
        dialogs().error(error.text());
    } catch (const SettingsError &error) {
        dialogs().error(error.text());
    }
    return false;
}

void TMainForm::placeMaximised()
{
    move(0, 0);
    if (const QScreen *display = screen())
        setGeometry(display->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    if (auto *maximise = findChild<QWidget *>(QStringLiteral("cxImage43")))
        maximise->hide();
    if (auto *restore = findChild<QWidget *>(QStringLiteral("cxImage45")))
        restore->show();
}

void TMainForm::loadContent(bool withGroupTree)
{
    try {
        if (withGroupTree)
            updateGroupList();
    } catch (const std::exception &) {
    }
    try {
        DM->db_mysql_getPersonInfoAll(1, DM->cdPersonAll);
        QCoreApplication::processEvents();
        DM->QueryAll.first();
        showMemberList(&DM->QueryAll);
        UpdateImageGrid();
    } catch (const std::exception &) {
        // What could not be loaded stays empty; the rest of the window still works.
    }
}

void TMainForm::loadCounts()
{
    try {
        familyCountLabel->setText(QString::number(DM->db_getCountFamily(1)));
        memberCountLabel->setText(QString::number(DM->db_getCountPerson(1)));
    } catch (const std::exception &) {
    }
}

void TMainForm::copyChurchInformation()
{
    glbChurchGory = GetChurchInfo(kItemDenomination);
    glbChurchName = GetChurchInfo(kItemChurchName);
    smsAccountUser = GetChurchInfo(kItemMessageUser);
    smsAccountPassword = GetChurchInfo(kItemMessagePassword);
    glbBible = GetChurchInfo(kItemBibleSite);
    if (glbBible.isEmpty())
        glbBible = defaultBibleAddress(m_settings);
    glbMailUser = GetChurchInfo(kItemMailUser);
    glbMailPwd = GetChurchInfo(kItemMailPassword);
}

void TMainForm::applySmallGroupWord()
{
    smallGroupWord = GetItemCode(kSmallGroupWordCode);
    if (auto *birthdays = findChild<QAbstractItemView *>(QStringLiteral("DBGrid3")); birthdays && birthdays->model())
        birthdays->model()->setHeaderData(2, Qt::Horizontal, smallGroupWord);
    memberGrid()->setCaption(QStringLiteral("guyuk"), smallGroupWord);
    if (auto *districtButton = findChild<QAction *>(QStringLiteral("dxBarLargeButton8")))
        districtButton->setToolTip(QStringLiteral("교구/") + smallGroupWord);
}

void TMainForm::updateGroupList()
{
    showGroupTree(DM->db_getGroupList(cdTableTree));
}

void TMainForm::showGroupTree(int groups)
{
    groupCountLabel->setText(QString::number(groups));
    cdTableTree.first();
    fillTree();
}

void TMainForm::whenShownOnScreen(std::function<void()> then, int triesLeft)
{
    // A window manager maps the window some time after show(): wait until it is on the screen (a
    // few seconds at most) so a message box opens over it instead of over an empty desktop.
    const bool waiting = isVisible() && !(windowHandle() && windowHandle()->isExposed());
    if (!waiting || triesLeft <= 0) {
        QTimer::singleShot(0, this, std::move(then));
        return;
    }
    QTimer::singleShot(50, this, [this, then = std::move(then), triesLeft]() mutable {
        whenShownOnScreen(std::move(then), triesLeft - 1);
    });
}

} // namespace orvela::membership
