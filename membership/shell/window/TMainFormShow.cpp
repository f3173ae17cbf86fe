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
#include <cstdio>

namespace orvela::membership
{

namespace
{
const QString kNoChurchName = QStringLiteral("환경설정 교회명 변경");
}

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
    if (qEnvironmentVariableIntValue("ORVELA_STARTUP_TIMING") > 0)
        std::fprintf(stderr, "tamriskorbit: login confirmed to filled main window in %lld ms (%d members)\n",
                     static_cast<long long>(sinceLogin.elapsed()), DM ? DM->QueryAll.recordCount() : 0);
}

void TMainForm::fillWindowAfterLogin()
{
    recordInstallationAfterLogin();
    setWindowTitle(kMainCaptionPrefix + GetChurchInfo(kItemChurchName));
    placeMaximised();
    const bool churchKnown = !glbChurchCode.isEmpty();
    if (churchKnown) {
        // The members are read on a thread of their own while the counts and the day's summary
        // come from the service: at the size of a large church the two take about as long.
        DM->prefetchAllMembers(1);
        loadCounts();
        copyChurchInformation();
        applySmallGroupWord();
        ShowTodaySummary();
    }
    loadContent();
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

void TMainForm::loadContent()
{
    try {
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
    const int groups = DM->db_getGroupList(cdTableTree);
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
