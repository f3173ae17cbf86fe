#pragma once

#include "ClientDataset.h"
#include "InstallationSettings.h"
#include "MakeCalendarController.h"
#include "ScreenHost.h"
#include "UpdaterLaunch.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvela
{
class DatasetModel;
class Report;
class RowSource;
} // namespace orvela

namespace orvela::membership
{

class TAboutBox;
class TDM;
class TFrmMainLoginDlg;
class TPrintPerson;
class TPrintRegist;
class MemberGridModel;
class MemberListViews;
class TWebBrowser;
class StatisticsCharts;
struct ChartSpec;

// The main window of the membership client. This part holds the start-up (FormCreate, FormShow),
// the rights check and activity log, the church information, captions and member numbers, and the
// public members the other screens call. The menus, tree, member grid and dashboard build on it.
// The screens it opens see it as their ScreenHost.
class TMainForm : public QMainWindow, public ScreenHost
{
    Q_OBJECT
public:
    explicit TMainForm(const InstallationSettings &settings, QWidget *parent = nullptr);
    ~TMainForm() override;

    // --- start-up and shutdown --------------------------------------------------------------
    void FormCreate();
    // The real start-up, run at the first showing. Ends in close() when the client must not go on.
    void FormShow();
    void FormClose();
    void AppException(const std::exception &error);
    // The data module made a dropped database connection again: told as the handler tells it.
    void reportDatabaseReconnected();
    // Frameless with a sizing frame: for when the window draws its own caption bar.
    void CreateParams();
    // True once FormShow decided the program ends (update program running, no database, no login).
    bool startupRefused() const { return m_startupRefused; }
    // How long the start-up waits for an update program that is just finishing (tests shorten it).
    void setUpdaterGraceMs(int ms) { m_updaterGraceMs = ms; }

    const InstallationSettings &installationSettings() const override { return m_settings; }

    // --- what the screens it opens ask of it (the rest of ScreenHost is declared below) ------
    QWidget &mainWindow() override { return *this; }
    QString programFolderPath() const override;
    QString photoFolderPath() const override;
    QString signedInUser() const override;
    bool AuthenticUser(const QString &UserName, const QString &passwd) override;
    void keepChurchInfo(int ID, const QString &Value) override;
    void useBibleSite(const QString &address) override { glbBible = address; }
    ClientDataset &groupTreeRows() override { return cdTableTree; }
    ConvertedDates convertedDates() const override { return {_SolarDate1, _LunarDate1, _SolarDate2, _LunarDate2}; }
    bool takeReport(orvela::Report &report) override;

    // --- rights and activity log ------------------------------------------------------------
    bool IsRightRole(const QString &sfunctionName, const QString &sKyogu, const QString &sGuyuk) const override;
    bool GetRoleCode(const QString &UserID, int CodeID) const override;
    // Both answer whether the service took the write.
    bool UpdateRoleCode(const QString &UserID, int CodeID, int RoleCode) override;
    bool InsertRoleCode(const QString &UserID, int CodeID, int RoleCode) override;
    void SetLog(const QString &Log, const QString &DetailLog);
    // Members were added, removed or brought back by another screen: the member list, the cache the
    // quick search reads and the counts are read again when the user comes back to this window or
    // searches in it.
    void membersChanged();
    void reloadMembersIfChanged();

    // --- church information, captions, member numbers, lunar dates --------------------------
    QString GetChurchInfo(int ID) const override;
    // True only when the service took the write; the copy in memory changes only then.
    bool SetChurchInfo(int ID, const QString &Value) override;
    QString GetItemCode(int ItemCode) const override;
    // Stores a caption: true when the church had one already (changed), false when it is new.
    // `answer` receives the service's answer to the write, for the caller to check.
    bool CheckItemCode(int ItemCode, const QString &ItemName, QString *answer = nullptr);
    // True when the service took the write; `answer` receives its answer.
    bool UpdateItemCode(int ItemCode, const QString &ItemName, QString *answer = nullptr);
    bool InsertItemCode(int ItemCode, const QString &ItemName, QString *answer = nullptr);
    void GetCodeListFromServer() override;
    // Safe on a worker thread: its read, answer and dataset are its own and it touches no screen.
    // A read that fails answers 0 (no number).
    int GetNextPerNum(int gbcode) const;
    void GetLunarDate1(const QString &SolarDate) override;
    void GetLunarDate2(const QString &SolarDate) override;

    // --- content the main window shows ------------------------------------------------------
    // Everything the start-up does once the login is confirmed: registry, caption, group tree,
    // member list, counts, dashboard.
    void fillAfterLogin();
    void updateGroupList();
    void UpdateImageGrid();
    void ShowTodaySummary();

    // --- member tree, quick search, member list ---------------------------------------------
    // The member-tree choice for the node with this text: "00.전체성도" lists every active member,
    // another node its group's members. The attendance form's own tree calls it by this name.
    void dxDBTreeView1Change(const QString &nodeText) override;
    void showGroupMembers(const QString &nodeText);
    void expandGroupTree();
    // The quick search by the start of a name: Enter in the search box or a click on its picture.
    void quickSearch();
    // The same while the name is typed, over the all-members cache: the list narrows with every
    // keystroke and its photos follow when the typing pauses.
    void searchAsTyped(const QString &text);
    void openMemberAtRow(int row);
    // Shows a dataset in the member list with its count (the tree, quick search and member search).
    void showMemberList(ClientDataset *dataset);
    // How the member view is opened: the member-record screens register it with the program, since
    // they build on this window. Without one, a click only looks the member up.
    using MemberViewOpener = std::function<void(const QString &perNum, const QString &name)>;
    static void setMemberViewOpener(MemberViewOpener opener);
    void LoadPictures(int AFileNameColumnIndex, int APictureColumnIndex);
    void LoadMemberPicture(const QString &perNum, int row);
    // The member list's three buttons: text message, save to a workbook, print preview.
    void sendTextToListedMembers();
    void exportMemberList();
    void previewMemberList();
    MemberGridModel *memberGrid() const { return m_memberGrid; }
    // Fetches one photo address into a local file; true when the file was written. Replaceable so a
    // test can watch which photos are requested (it then usually calls defaultPhotoFetch).
    std::function<bool(const QUrl &address, const QString &localFile)> photoFetch;
    static bool defaultPhotoFetch(const QUrl &address, const QString &localFile);

    // --- browsers ---------------------------------------------------------------------------
    void FindAddress();
    void FindAddress2(const QString &url);
    // The map page with the address searched on it (the member view's "지도").
    void showAddressOnMap(const QString &address);
    void BibleButtonClick();
    // F1: the help page shipped beside the program, on the internet page.
    void showHelp();
    TWebBrowser *WebBrowser1() const;
    TWebBrowser *WebBrowserGoogleEarth() const;

    // --- menus, chrome, prints --------------------------------------------------------------
    // Runs the menu or toolbar item with this objectName as a click would (rights first).
    void runMenuItem(const QString &objectName) override;
    void ExitConfirm();
    void ShowAboutBox();
    // Made behind the splash window and kept for the run.
    TAboutBox &aboutBox();
    void PrintRegistCard();
    void PrintAllMembers();
    // The report the last print built, kept while its preview may show it (tests read it back).
    orvela::Report *lastReport() const { return m_lastReport; }
    // Shows a finished report; the print preview unless replaced (tests read the report instead).
    std::function<void(orvela::Report &)> reportPreview;

    // --- dashboard and statistics -----------------------------------------------------------
    // Today's birthdays by the calendar chosen (all, solar, lunar).
    void showTodaysBirthdays();
    // The statistics page's charts, read once when the page is first opened.
    void loadStatistics();
    void chooseDashboardPicture();
    void openBirthdayMemberAtRow(int row);
    void sendTextToBirthdayMember(); // "문자메시지보내기" on the birthday grid's row
    // Opens the text-message form with this one member as its recipient, for the screen that asks
    // (the main window when none is given). The caller has checked the right "문자메시지".
    void sendTextToOneMember(const QString &name, const QString &mobile, QWidget *opener = nullptr) override;
    StatisticsCharts *dashboardCharts() const { return m_dashboardCharts; }
    StatisticsCharts *statisticsCharts() const { return m_statisticsCharts; }

    // --- public fields ----------------------------------------------------------------------
    QString URLs;
    bool bWebMapLaunched = false;
    bool bOpenStatistics = false;
    std::unique_ptr<TMakeCalendarController> FMakeCalendarCtrl;
    QString _SolarDate1, _LunarDate1, _SolarDate2, _LunarDate2;
    QString glbChurchGory;
    QString glbChurchName;
    QString glbBible;
    QString glbMailUser;
    QString glbMailPwd;
    // The church's message account, kept for the text-message form.
    QString smsAccountUser;
    QString smsAccountPassword;
    // The small-group word the area captions use.
    QString smallGroupWord;

    // Datasets of the dashboard, the group tree and the statistics.
    ClientDataset cdBirth, cdTableTree, getKyogu, getSimbang, getAttend1, getAttend2, getRegist1, getRegist2,
        getRegist3;
    // The dataset the member grid shows (the all-members cache after start-up).
    ClientDataset *DataSource1 = nullptr;
    QTabWidget *pageTabs = nullptr;
    // The dashboard's counters, its birthday title and the bottom bar's summary of the day.
    QLabel *familyCountLabel = nullptr;
    QLabel *memberCountLabel = nullptr;
    QLabel *groupCountLabel = nullptr;
    QLabel *todaysBirthdaysLabel = nullptr;
    QLabel *todaySummaryLabel = nullptr;
    QLabel *captionTitleLabel = nullptr;
    QLineEdit *quickSearchEdit = nullptr;
    QLineEdit *listCountEdit = nullptr;
    QLineEdit *webAddressEdit = nullptr;
    QTreeWidget *groupTree = nullptr;
    MemberListViews *memberListGrid = nullptr;
    QTableView *birthdayGrid = nullptr;
    QButtonGroup *birthdayCalendarChoice = nullptr;
    // Lets the statistics page paint before its reads start.
    QTimer *statisticsDelay = nullptr;
    // Reloads the list's photos once the quick-search typing pauses.
    QTimer *photosAfterTyping = nullptr;
    // Long-lived member forms, freed when the window closes.
    QPointer<QWidget> FormPersonSearch;
    QPointer<QWidget> FormPersonalView;

signals:
    // The church's code list was loaded again: screens that show its entries refill themselves.
    void codeListReloaded();
    // The start-up decided the program ends (update program running, no database, no login).
    void startupRefusedNow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildLayout();
    QWidget *buildCaptionBar();
    QWidget *buildLeftPanel();
    QWidget *buildDashboardPage();
    QWidget *buildStatisticsPage();
    QWidget *buildMemberListPage();
    QWidget *buildMapPage();
    QWidget *buildInternetPage();
    QWidget *buildBottomPanel();
    void buildMenus();
    void placeMemberListButtons();
    // The members the list's screens (text message, attendance candidates) are handed: the search
    // result, narrowed like the list for a user who may not read every member.
    ClientDataset *listedMembers();
    void openMemberOfRow(const QString &perNum, const QString &name);
    void fillTree();
    void preparePage(int index);
    void showDashboardCharts();
    // The department chart's years: this one and the nine before it.
    static constexpr int kDepartmentChartYears = 10;
    ChartSpec departmentChart() const;
    void showStatisticsCharts();
    void ensureBrowsers();
    void showReportPreview();
    bool exportAllowed();
    void updateCaptionPictures();
    void toggleMaximised();
    void defineDatasets();
    void HomePageRequest();
    void refuseStartup();
    void recordInstallationBeforeLogin();
    void recordInstallationAfterLogin();
    bool openDatabaseConnection();
    void placeMaximised();
    // Runs then once the window system shows this window (or after a few seconds in any case).
    void whenShownOnScreen(std::function<void()> then, int triesLeft = 100);
    // The group tree (unless the start-up read it apart already) and the member list.
    void loadContent(bool withGroupTree = true);
    void fillWindowAfterLogin();
    void loadCounts();
    void copyChurchInformation();
    void applySmallGroupWord();
    void convertLunar(const QString &solarDate, QString &solarField, QString &lunarField);
    // --- the start-up's reads apart from the window's thread --------------------------------
    // The dashboard's reads (today's birthdays, the three registration charts), each started on
    // a thread of its own; showTodaySummary waits for each and shows what it read.
    struct DashboardReads;
    std::shared_ptr<DashboardReads> startDashboardReads();
    void showTodaySummary(DashboardReads &reads);
    static bool todaySummaryAnswered(const DashboardReads &reads);
    std::function<int(TDM &, ClientDataset &)> todaysBirthdaysRead();
    void showBirthdayGrid();
    void showGroupTree(int groups);

    InstallationSettings m_settings;
    // Where the machine's settings are kept (MachineSettings::defaultPath() when the window is made).
    QString m_machineSettingsPath;
    int m_updaterGraceMs = kUpdaterFinishingGraceMs;
    bool m_shown = false;
    bool m_startupRefused = false;
    bool m_membersChanged = false;
    MemberGridModel *m_memberGrid = nullptr;
    // What the member list shows a user who may not read every member: the rows he may read of
    // the dataset it was asked to show, sharing that dataset's records.
    ClientDataset m_readableMembers;
    QMenuBar *m_mainMenu = nullptr;
    orvela::DatasetModel *m_birthModel = nullptr;
    StatisticsCharts *m_dashboardCharts = nullptr;
    StatisticsCharts *m_statisticsCharts = nullptr;
    QWidget *m_mapPage = nullptr;
    QWidget *m_internetPage = nullptr;
    TWebBrowser *m_webBrowser1 = nullptr;
    TWebBrowser *m_webBrowserGoogleEarth = nullptr;
    // Each print is kept until it is made again, so its preview or a test can still read it.
    std::unique_ptr<TPrintRegist> m_printRegist;
    std::unique_ptr<TPrintPerson> m_printPerson;
    std::unique_ptr<orvela::RowSource> m_memberListRows;
    std::unique_ptr<orvela::Report> m_memberListPrint;
    orvela::Report *m_lastReport = nullptr;
};

// The main window of the running client, made first by the program block.
extern TMainForm *MainForm;

// The path of the executable folder that FormShow records; the start-up's glbExePath.
extern QString glbExePath;
// The local member-photo folder; the start-up's glbPhotoPath.
extern QString glbPhotoPath;

} // namespace orvela::membership
