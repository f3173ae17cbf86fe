#pragma once

#include "InstallationSettings.h"

#include <QString>

class QWidget;

namespace orvela
{
class ClientDataset;
class Report;
} // namespace orvela

namespace orvela::membership
{

// What the screens the main window opens (users and rights, password, church settings, sign-up,
// attendance, birthday list, text form, Excel transfer) ask of that window. The main window
// implements it; the screens hold this and never the window's own class, so their libraries sit
// beneath the window's and the window reaches them through their headers.
class ScreenHost
{
public:
    virtual ~ScreenHost() = default;

    // The main window itself: the parent of the screens and the owner of the forms it keeps.
    virtual QWidget &mainWindow() = 0;
    virtual const InstallationSettings &installationSettings() const = 0;
    // The executable folder and the local member-photo folder the start-up recorded.
    virtual QString programFolderPath() const = 0;
    virtual QString photoFolderPath() const = 0;

    // --- rights and sign-in -----------------------------------------------------------------
    virtual bool IsRightRole(const QString &sfunctionName, const QString &sKyogu, const QString &sGuyuk) const = 0;
    virtual bool GetRoleCode(const QString &UserID, int CodeID) const = 0;
    // Both answer whether the service took the write.
    virtual bool UpdateRoleCode(const QString &UserID, int CodeID, int RoleCode) = 0;
    virtual bool InsertRoleCode(const QString &UserID, int CodeID, int RoleCode) = 0;
    // The user signed in (the one typed in the login dialog while nobody is yet).
    virtual QString signedInUser() const = 0;
    // True when the login dialog confirms the password as this user's; false without a login dialog.
    virtual bool AuthenticUser(const QString &UserName, const QString &passwd) = 0;

    // --- church information and captions ----------------------------------------------------
    virtual QString GetChurchInfo(int ID) const = 0;
    // True only when the service took the write.
    virtual bool SetChurchInfo(int ID, const QString &Value) = 0;
    virtual QString GetItemCode(int ItemCode) const = 0;
    virtual void GetCodeListFromServer() = 0;
    // The window keeps its own copy of the items it shows elsewhere (denomination, church name, the
    // message account); a stored item is handed over here. Other items are not kept.
    virtual void keepChurchInfo(int ID, const QString &Value) = 0;
    // The site the Bible button opens from now on.
    virtual void useBibleSite(const QString &address) = 0;

    // --- group tree, commands, lunar dates, prints, texts -----------------------------------
    // The groups the window's member tree shows.
    virtual ClientDataset &groupTreeRows() = 0;
    // The member-tree choice for the node with this text, as the window's own tree makes it.
    virtual void dxDBTreeView1Change(const QString &nodeText) = 0;
    // Runs the menu or toolbar item with this objectName as a click would (rights first).
    virtual void runMenuItem(const QString &objectName) = 0;
    // GetLunarDate1 and GetLunarDate2 convert the start and the end of a range; convertedDates
    // answers both as given (solar) and converted (lunar), "yyyy-MM-dd".
    virtual void GetLunarDate1(const QString &SolarDate) = 0;
    virtual void GetLunarDate2(const QString &SolarDate) = 0;
    struct ConvertedDates {
        QString solar1, lunar1, solar2, lunar2;
    };
    virtual ConvertedDates convertedDates() const = 0;
    // A finished report is previewed by the screen that made it, unless something stands in for the
    // preview (a test reads the report back): then that takes it and this answers true.
    virtual bool takeReport(orvela::Report &report) = 0;
    // Opens the text-message form with this one member as its recipient, for the screen that asks.
    // The caller has checked the right "문자메시지".
    virtual void sendTextToOneMember(const QString &name, const QString &mobile, QWidget *opener = nullptr) = 0;

protected:
    ScreenHost() = default;
    ScreenHost(const ScreenHost &) = default;
    ScreenHost &operator=(const ScreenHost &) = default;
};

} // namespace orvela::membership
