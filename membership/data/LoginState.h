#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace orvela
{
class ClientDataset;
}

// The login state of the membership client: the signed-in church, the signed-in user with his
// rights, and the church's code list. Filled at login, read by every screen for the rest of the run.

namespace orvela::common
{
class RowDocument;
}

namespace orvela::membership
{

// The signed-in church's code, the tenant key every web request and SQL statement carries. Before
// login it holds the code stored on the machine.
extern QString glbChurchCode;

struct TUserInfo {
    QString sUser;
    // Always empty after login.
    QString sPassword;
    // A level above 2 grants no right at all.
    std::int32_t iRole = 0;
    QString sUserName;
    bool bPersonC = false, bPersonR = false, bPersonU = false, bPersonD = false;
    bool bSimbangC = false, bSimbangR = false, bSimbangU = false, bSimbangD = false;
    bool bAttendC = false, bAttendR = false, bAttendU = false, bAttendD = false;
    bool bScheduleC = false, bScheduleR = false, bScheduleU = false, bScheduleD = false;
    bool bSMS = false;
    bool bExport = false;
    bool bSystem = false;
    // District and area the member and visit rights are bound to; empty means all.
    QString scharged;
    QString scharged2;
};

extern TUserInfo glbUserInfo;

// One row of the church's code list; CodeID is its category.
struct TCodeMng {
    std::int32_t REC_ID = 0;
    std::int32_t CodeID = 0;
    QString CodeParent;
    QString CodeFValue;
    QString CodeSValue;
    std::int32_t CodeLevel = 0;
    QString CodeCharged;
    QString CodeCharged2;
    QString CodeUserName;
};

// The church's code list in the order of the service's answer.
extern QList<TCodeMng> glbCodeList;

// Copies the entries of one category into CDS's first five fields (REC_ID as a number, CodeFValue,
// CodeSValue, CodeCharged, CodeUserName), in list order, and moves to the first record.
void CodeListToDataSet(ClientDataset &cds, int codeId);

// Takes the login answer's last row into the login state: user name, church code, level,
// district and area; sUser becomes loginId without blanks around it and sPassword empty. Every row is read before
// anything changes, so an unreadable answer leaves the state as it was. Returns the number of rows.
int applyLoginAnswer(const common::RowDocument &answer, const QString &loginId);

// The membership account's ID as the church's code list stores it, for an ID the service
// accepted: it matches the account without regard to letter case or blanks around it, while the
// right rows and the activity log name the account by its stored spelling. The ID without blanks
// around it when the list holds no such account.
QString storedAccountId(const QString &acceptedId);

// Loads glbCodeList from a code-list answer. With no row the list stays as it was and 0 is
// returned; otherwise the list takes the answer's length and entry i is filled from row i. A row
// that cannot be read ends the load with RowDocumentError; the entries before it keep their new
// values and that entry keeps its old one.
int applyCodeListAnswer(const common::RowDocument &answer);

} // namespace orvela::membership
