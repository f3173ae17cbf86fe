// The finance main window as a shell: start-up, commands and navigation, rights, shut-down.
#include "TCash_Input.h"

#include "ContributionScreens.h"
#include "Dialogs.h"
#include "FinanceReportScreens.h"
#include "FinanceSetupScreens.h"
#include "FinanceState.h"
#include "IniFile.h"
#include "MachineSettings.h"
#include "ProgramErrorMessage.h"
#include "StatisticsCommands.h"
#include "TPasswordDlg.h"
#include "TPersonInputTemp.h"
#include "TSearchedList.h"
#include "UpdaterRun.h"
#include "WebNameSearch.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>
#include <QToolBox>

namespace orvela::finance
{

namespace
{

// One line of a menu or a navigation group; an empty handler is a separator.
struct CommandPlace {
    // Must equal a handler in financeCommands(): the menus find their action by this name and
    // runCommand ignores names it does not know.
    const char *handler;
    const char *caption;
};

// One menu of the menu bar or one page of the navigation bar, with its items in display order.
struct CommandGroup {
    const char *title;
    QList<CommandPlace> items;
};

// The menu bar's contents. Captions belong to the place, not to the command: N17Click reads "기간별
// 통계" here and "주간통계그래프" in the navigation bar, yet both run the same command.
const QList<CommandGroup> &menuGroups()
{
    static const QList<CommandGroup> groups = {
        {"시스템관리",
         {{"N5Click", "기본환경설정"},
          {"N32Click", "사용자관리"},
          {"N13Click", "비밀번호 변경"},
          {"", ""},
          {"acSettingOutAccountExecute", "지출계정 그룹 설정"},
          {"acSettingOutCodeExecute", "지출계정관리"},
          {"", ""},
          {"acSettingsPromiseExecute", "작정헌금 관리"},
          {"InputGroupClick", "헌금기관,성도입력"},
          {"", ""},
          {"N14Click", "헌금업무 종료"}}},
        {"자료조회",
         {{"N8Click", "헌금종류별 기간별 총금액"},
          {"N9Click", "헌금종류별 기간별 개인별 총금액"},
          {"N10Click", "헌금종류별 금액(입력순)"},
          {"", ""},
          {"N11Click", "개인별 일자별 헌금 기록"},
          {"N12Click", "개인별 종류별 헌금합계 조회"},
          {"", ""},
          {"N25Click", "입력 자료순 헌금이력 조회"}}},
        {"자료출력",
         // Each item opens the list it names: the bulletin list first, then the approval list.
         {{"N7Click", "주보용헌금목록"},
          {"N6Click", "광고용헌금목록"},
          {"", ""},
          {"PrintDetailClick", "기부금납입증명서"}}},
        {"헌금통계",
         {{"N24Click", "헌금통계및확인표"},
          {"acSettingInputExecute", "예산관리(수입지부)"},
          {"acSettingBudgetExecute", "예산관리(지출지부)"},
          {"", ""},
          {"N19Click", "년별 통계"},
          {"N17Click", "기간별 통계"}}},
    };
    return groups;
}

// The navigation bar's pages. buildLayout opens one of them by its index, so moving a group
// changes which page is shown at start. Separators are handled for the menus only, so an empty
// handler here would become a clickable line that does nothing.
const QList<CommandGroup> &navigationGroups()
{
    static const QList<CommandGroup> groups = {
        {"재정총괄",
         {{"acSettingInputExecute", "예산관리(수입지부)"},
          {"acSettingOutAccountExecute", "지출계정[항]관리"},
          {"acSettingOutCodeExecute", "지출계정[목]관리"},
          {"acSettingBudgetExecute", "예산관리(지출지부)"},
          {"acSettingsPromiseExecute", "작정헌금 관리"},
          {"dxWinXPBar1Items5Click", "기부금납입증명서"}}},
        {"재정수입",
         {{"acSynchronizeUnknownExecute", "헌금입력"},
          {"acSynchronizeWebExecute", "성도,기관입력"},
          {"acCashStatisticsExecute", "헌금통계및확인표"},
          {"N10Click", "헌금종류별 입력순"},
          {"N7Click", "주보용 보고서 인쇄"},
          {"N6Click", "결제용 보고서 인쇄"},
          {"N17Click", "주간통계그래프"},
          {"N19Click", "년간통계그래프"},
          {"dxNavBar1Item21Click", "헌금월별통계"}}},
        {"재정지출",
         {{"acSettingOutExecute", "지출입력"},
          {"acDayStatisticsExecute", "일계표"},
          {"dxWinXPBar4Items2Click", "지출항목월별통계"}}},
        {"결산", {{"acCashInOutExecute", "현금출납+결산보고"}}},
        {"환경설정", {{"acSettingsEnvExecute", "환경설정"}, {"acSettingsSecretExecute", "비밀번호 설정"}}},
    };
    return groups;
}

// The returned pointer refers to the static list in financeCommands() and stays valid for the
// whole run; an unknown handler gives nullptr.
const FinanceCommand *findCommand(const QString &handler)
{
    for (const FinanceCommand &command : financeCommands()) {
        if (handler == QLatin1String(command.handler))
            return &command;
    }
    return nullptr;
}

} // namespace

// The one register of commands and their rights. Two handlers that open the same screen have an
// entry each, so a changed right has to be set in both, as with InputGroupClick and
// acSynchronizeWebExecute. A new command needs its entry here before a menu or the navigation bar
// can run it.
const QList<FinanceCommand> &financeCommands()
{
    static const QList<FinanceCommand> commands = {
        {"N5Click", "기본환경설정", true},
        {"N32Click", "사용자관리", true},
        {"N13Click", "비밀번호 변경", false},
        {"acSettingOutAccountExecute", "지출계정 그룹 설정", true},
        {"acSettingOutCodeExecute", "지출계정관리", true},
        {"acSettingsPromiseExecute", "작정헌금 관리", true},
        {"InputGroupClick", "헌금기관,성도입력", true},
        {"acSynchronizeWebExecute", "성도,기관입력", true},
        {"N14Click", "헌금업무 종료", false},
        {"N8Click", "헌금종류별 기간별 총금액", false},
        {"N9Click", "헌금종류별 기간별 개인별 총금액", false},
        {"N10Click", "헌금종류별 금액(입력순)", false},
        {"N11Click", "개인별 일자별 헌금 기록", false},
        {"N12Click", "개인별 종류별 헌금합계 조회", false},
        {"N25Click", "입력 자료순 헌금이력 조회", false},
        {"N6Click", "광고용헌금목록", false},
        {"N7Click", "주보용헌금목록", false},
        {"PrintDetailClick", "기부금납입증명서", false},
        {"dxWinXPBar1Items5Click", "기부금납입증명서", false},
        {"N24Click", "헌금통계및확인표", false},
        {"acCashStatisticsExecute", "헌금통계및확인표", false},
        // Both budget screens are for reading too; the expense budget screen refuses its own writes.
        {"acSettingInputExecute", "예산관리(수입지부)", false},
        {"acSettingBudgetExecute", "예산관리(지출지부)", false},
        {"N19Click", "년별 통계", false},
        {"N17Click", "기간별 통계", false},
        {"dxNavBar1Item21Click", "헌금월별통계", false},
        {"acSynchronizeUnknownExecute", "헌금입력", false},
        {"acSettingOutExecute", "지출입력", true},
        {"acDayStatisticsExecute", "일계표", false},
        {"dxWinXPBar4Items2Click", "지출항목월별통계", false},
        {"acCashInOutExecute", "현금출납+결산보고", false},
        {"acSettingsEnvExecute", "환경설정", true},
        {"acSettingsSecretExecute", "비밀번호 설정", false},
    };
    return commands;
}

// Builds the window without connecting or showing anything; FormShow does that later. m_webSearch
// stays null when the installation has no service, so its users have to test it first.
TCash_Input::TCash_Input(TDM &dm, FinanceInstallation installation, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_installation(std::move(installation))
{
    buildLayout();
    m_loginDialog = std::make_unique<TPasswordDlg>(m_dm, m_installation.webSite, this);
    if (m_installation.service)
        m_webSearch = std::make_unique<WebNameSearch>(*m_installation.service);
}

// Defined here because the header only forward-declares TPasswordDlg and WebNameSearch, and
// unique_ptr needs the complete types to delete them.
TCash_Input::~TCash_Input() = default;

void TCash_Input::buildLayout()
{
    setObjectName(QStringLiteral("Cash_Input"));
    setWindowTitle(QStringLiteral("Tamrisk 클라우드 QJV[재정관리] V2020"));
    // Creates the actions and the menus. The navigation bar does not use the actions but calls
    // runCommand itself, so both ways meet at the same rights check.
    buildCommands();

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    m_navigationBar = new QToolBox(central);
    m_navigationBar->setObjectName(QStringLiteral("dxNavBar1"));
    m_navigationBar->setFixedWidth(182);
    for (const CommandGroup &group : navigationGroups()) {
        auto *list = new QListWidget(m_navigationBar);
        for (const CommandPlace &place : group.items) {
            auto *item = new QListWidgetItem(QString::fromUtf8(place.caption), list);
            // The handler travels with the item, so the click below needs no table of rows.
            item->setData(Qt::UserRole, QString::fromLatin1(place.handler));
        }
        // itemClicked also fires for a line that is already selected, so the same command can be
        // run twice in a row.
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { runCommand(item->data(Qt::UserRole).toString()); });
        m_navigationBar->addItem(list, QString::fromUtf8(group.title));
    }
    // Index 1 is the second group, "재정수입", which holds the contribution entry command.
    m_navigationBar->setCurrentIndex(1);
    layout->addWidget(m_navigationBar);
    layout->addWidget(buildEntryPanel(), 1);
    layout->addWidget(buildDayListPanel());
    setCentralWidget(central);
    resize(1280, 800);
}

// Works in two passes: first one action for each registered command, then the menus, whose items
// look those actions up by name. The passes cannot be swapped, as findChild would find nothing to
// connect.
void TCash_Input::buildCommands()
{
    for (const FinanceCommand &command : financeCommands()) {
        auto *action = new QAction(QString::fromUtf8(command.caption), this);
        // The object name is the key that the menu pass searches for.
        action->setObjectName(QString::fromLatin1(command.handler));
        // Copied into the lambda by value, because the slot runs long after this loop has ended.
        const QString handler = action->objectName();
        connect(action, &QAction::triggered, this, [this, handler] { runCommand(handler); });
        addAction(action);
    }
    for (const CommandGroup &group : menuGroups()) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(group.title));
        for (const CommandPlace &place : group.items) {
            // An empty handler marks a separator and has no action to look up.
            if (*place.handler == '\0') {
                menu->addSeparator();
                continue;
            }
            QAction *action = findChild<QAction *>(QString::fromLatin1(place.handler));
            auto *item = menu->addAction(QString::fromUtf8(place.caption));
            // The menu item only forwards to the registered action. A click on "사용자관리" triggers
            // the N32Click action, whose slot calls runCommand("N32Click").
            connect(item, &QAction::triggered, action, &QAction::trigger);
        }
    }
}

// The single gate for menu, navigation and direct calls: find the command, check the rights, then
// offer it to each group of screens until one accepts. The opening functions make no rights check
// of their own, so calling them directly would skip it.
void TCash_Input::runCommand(const QString &handler)
{
    const FinanceCommand *command = findCommand(handler);
    if (!command)
        return;
    // Both conditions are needed to refuse. A read-only user is stopped at acSettingOutExecute,
    // which changes data, but may still open N8Click, which does not.
    if (command->changesData && isReadOnlyUser()) {
        dialogs().warning(QString::fromUtf8(kReadOnlyMessage));
        return;
    }
    // Each opening function returns false for a handler it does not know, which passes the command
    // on to the next. The handlers they accept do not overlap, so their order does not affect the
    // result. A registered command that none of them takes ends in the notice with its caption.
    withProgramErrorMessage([&] {
        if (handler == QLatin1String("N14Click"))
            endContributionWork();
        else if (handler == QLatin1String("InputGroupClick") || handler == QLatin1String("acSynchronizeWebExecute"))
            openTemporaryMemberEntry();
        else if (handler == QLatin1String("acSynchronizeUnknownExecute"))
            focusEntryStart();
        else if (openSetupScreen(handler, *this, m_dm) || openReportScreen(handler, *this, m_dm))
            return;
        else if (openStatisticsCommand(handler, m_dm, this))
            return;
        else if (openContributionScreen(handler, m_dm, this))
            return;
        else
            dialogs().information(QStringLiteral("준비 중: ") + QString::fromUtf8(command->caption));
    });
}

// Blocks until the update program has ended. If it cannot be started, the user is told and the
// start goes on, as nothing is returned to the caller.
void TCash_Input::FormCreate()
{
    if (!runAndWait(updaterPath()))
        dialogs().information(QString::fromUtf8(kCannotStartProgram));
}

// The steps run in a fixed order, and each one that fails ends the start before the window
// appears. The login dialog works on the same data module, so the connection has to be open before
// it runs.
bool TCash_Input::FormShow()
{
    try {
        m_dm.openConnection(m_installation.database);
    } catch (const std::exception &error) {
        // Nobody can sign in without the database: the program ends after saying why.
        dialogs().error(QString::fromUtf8(error.what()));
        return false;
    }
    if (!checkRetiredDatabaseHost())
        return false;
    // Cancelling or closing the login counts as not signed in.
    if (m_loginDialog->exec() != QDialog::Accepted)
        return false;
    // Nobody sees the entry and its lists before somebody has signed in.
    showMaximized();
    // Loading runs after the window is shown and its outcome is not checked, so from here on
    // FormShow reports success.
    withProgramErrorMessage([this] { afterLogin(); });
    // Once the window has painted, not over the splash or the login.
    QTimer::singleShot(0, m_loginDialog.get(), &TPasswordDlg::showLauncherNotice);
    return true;
}

// True means that the start goes on, false that the program has to end. If the stored server is A,
// the retired host is A and the configured host is B, a yes stores B and returns false; at the
// next start B differs from A, so no question is asked.
bool TCash_Input::checkRetiredDatabaseHost()
{
    const QString retired = m_installation.retiredDatabaseHost;
    // An installation that names no retired host skips the check and does not read the machine
    // settings.
    if (retired.isEmpty())
        return true;
    try {
        MachineSettings machine;
        const auto server = machine.financeServer();
        // A machine with no stored server, or with another one, has nothing to move.
        if (!server || *server != retired)
            return true;
        if (!dialogs().askYesNo(
                QStringLiteral("현재 계정의 관리 서버가 변경되었습니다.\r\n\r\n변경된 서버는 보다 높은 보안 체계와 "
                               "속도를 제공합니다.\r\n\r\n변경하시겠습니까?")))
            return true; // the user keeps working; the question comes again at the next start
        // Written before the notice appears, so the change is already stored when the program
        // ends.
        machine.setFinanceServer(m_installation.database.host);
        dialogs().information(
            QStringLiteral("서버 설정이 변경되었습니다. \r\n\r\n자동 종료 후 다시 실행 후 로그인 하시기 바랍니다."));
        return false;
    } catch (const IniError &error) {
        // Settings that cannot be read or written do not keep the user out: the error is shown and
        // the start continues.
        dialogs().error(QString::fromUtf8(error.what()));
        return true;
    }
}

// Needs an accepted login, because the user ID and password are taken from the login dialog.
void TCash_Input::afterLogin()
{
    if (m_webSearch)
        m_webSearch->setCredentials(m_loginDialog->CurUserID(), m_loginDialog->CurPassword());
    applyDisplaySettings();
    // Blocked so that setting today's date does not run the slots connected to the date box; the
    // day list is loaded explicitly below.
    m_contributionDateEdit->blockSignals(true);
    m_contributionDateEdit->setDate(QDate::currentDate());
    m_contributionDateEdit->blockSignals(false);
    LoadOfferingTypes();
    GetCodeListFromServer();
    LoadTodayList();
    applyDollarOption();
}

// Replaces the whole global list. It runs after login and again whenever the settings dialog
// closes, so nobody should keep references into the old contents.
void TCash_Input::GetCodeListFromServer()
{
    glbAccountList = m_dm.accountList();
}

void TCash_Input::isHangle(bool)
{
    // Input methods on this desktop follow the user's own switch; there is nothing to set.
}

// close() leads to closeEvent, so leaving by this command writes the same logout row as closing
// the window.
void TCash_Input::endContributionWork()
{
    if (dialogs().askYesNo(QStringLiteral("시스템을 종료합니다. 정말 종료하시겠습니까?")))
        close();
}

// Modal and on the stack: the command returns only when the entry is closed, and the screen is
// gone with it.
void TCash_Input::openTemporaryMemberEntry()
{
    TPersonInputTemp screen(m_dm, this);
    screen.exec();
}

// The window is the dialog's parent and frees it. Since one dialog serves all searches, callers
// have to fill it through showRows or showWebRows before each use, or the previous result is still
// there.
TSearchedList &TCash_Input::searchedList()
{
    if (!m_searchedList)
        m_searchedList = new TSearchedList(this);
    return *m_searchedList;
}

void TCash_Input::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        // Set before FormClose runs and never reset, so a second close event, even one that
        // arrives during the first, cannot write another logout row.
        m_closing = true;
        withProgramErrorMessage([this] { FormClose(); });
    }
    // Accepted whatever became of the log entry; the question whether to quit belongs to the
    // commands, not to this event.
    event->accept();
}

void TCash_Input::FormClose()
{
    // Only a signed-in user leaves a logout row; a start-up that ended before login has nobody.
    if (glbFinUserID.isEmpty() || !m_dm.isOpen())
        return;
    // The detail text joins the user ID and the action, so user "abc" leaves "abc;로그아웃".
    m_dm.insertLog(currentLogTimestamp(), glbFinUserID, QStringLiteral("재정로그아웃"),
                   glbFinUserID + QStringLiteral(";로그아웃"), glbFinChurchCode);
}

} // namespace orvela::finance
