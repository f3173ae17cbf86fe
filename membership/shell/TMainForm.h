#pragma once

#include "ClientDataset.h"
#include "InstallationSettings.h"
#include "MakeCalendarController.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <exception>
#include <memory>

class QLabel;
class QTabWidget;

namespace orvela::membership
{

class TFrmMainLoginDlg;

// The main window of the membership client. This part holds the start-up (FormCreate, FormShow),
// the rights check and activity log, the church information, captions and member numbers, and the
// public members the other screens call. The menus, tree, member grid and dashboard build on it.
class TMainForm : public QMainWindow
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
    // Frameless with a sizing frame: for when the window draws its own caption bar.
    void CreateParams();
    // True once FormShow decided the program ends (update program running, no database, no login).
    bool startupRefused() const { return m_startupRefused; }

    const InstallationSettings &installationSettings() const { return m_settings; }

    // --- rights and activity log ------------------------------------------------------------
    bool IsRightRole(const QString &sfunctionName, const QString &sKyogu, const QString &sGuyuk) const;
    bool GetRoleCode(const QString &UserID, int CodeID) const;
    bool UpdateRoleCode(const QString &UserID, int CodeID, int RoleCode);
    bool InsertRoleCode(const QString &UserID, int CodeID, int RoleCode);
    void SetLog(const QString &Log, const QString &DetailLog);

    // --- church information, captions, member numbers, lunar dates --------------------------
    QString GetChurchInfo(int ID) const;
    void SetChurchInfo(int ID, const QString &Value);
    QString GetItemCode(int ItemCode) const;
    bool CheckItemCode(int ItemCode, const QString &ItemName);
    bool UpdateItemCode(int ItemCode, const QString &ItemName);
    bool InsertItemCode(int ItemCode, const QString &ItemName);
    void GetCodeListFromServer();
    // Safe on a worker thread: its read, answer and dataset are its own and it touches no screen.
    // A read that fails answers 0 (no number).
    int GetNextPerNum(int gbcode) const;
    void GetLunarDate1(const QString &SolarDate);
    void GetLunarDate2(const QString &SolarDate);

    // --- content the main window shows ------------------------------------------------------
    void updateGroupList();
    void UpdateImageGrid();
    void ShowTodaySummary();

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
    QTabWidget *cxPageControl1 = nullptr;
    QLabel *cxLabel2 = nullptr; // families
    QLabel *cxLabel3 = nullptr; // members
    QLabel *cxLabel4 = nullptr; // groups
    // Long-lived member forms, freed when the window closes.
    QPointer<QWidget> FormPersonSearch;
    QPointer<QWidget> FormPersonalView;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void defineDatasets();
    void HomePageRequest();
    void refuseStartup();
    void recordInstallationBeforeLogin();
    void recordInstallationAfterLogin();
    bool openDatabaseConnection();
    void placeMaximised();
    void loadContent();
    void loadCounts();
    void copyChurchInformation();
    void applySmallGroupWord();
    void convertLunar(const QString &solarDate, QString &solarField, QString &lunarField);

    InstallationSettings m_settings;
    // Where the machine's settings are kept (MachineSettings::defaultPath() when the window is made).
    QString m_machineSettingsPath;
    bool m_shown = false;
    bool m_startupRefused = false;
};

// The main window of the running client, made first by the program block.
extern TMainForm *MainForm;

// The path of the executable folder that FormShow records; the start-up's glbExePath.
extern QString glbExePath;
// The local member-photo folder; the start-up's glbPhotoPath.
extern QString glbPhotoPath;

} // namespace orvela::membership
