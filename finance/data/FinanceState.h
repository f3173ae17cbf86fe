#pragma once

#include <QList>
#include <QString>

// The finance login state and the program-wide display flags, valid from a successful login to the
// end of the run. The finance program keeps no membership login state.
namespace orvela::finance
{

extern QString glbFinChurchCode;
extern QString glbFinUserID;
extern int glbFinUserLevel;
extern int glbSelectedRecID;
extern int glbAccountInOutType;

// Amounts are dollars with two decimals instead of whole won.
extern bool glbDollarOption;
// Account lists include the shared rows (churchcode "common").
extern bool glbIncludeSharedAccounts;

// One expense account.
struct TInOutCodeMng {
    QString GroupName;
    QString NAME;
    QString alias;
    int inouttype = 0;
    qint64 amount = 0; // in cents; not filled at load
};
// The church's accounts by alias, then the shared ones by alias.
extern QList<TInOutCodeMng> glbAccountList;

inline constexpr char kReadOnlyMessage[] = "현재사용자는 조회권한입니다.";

// The church's code-list row naming its currency ("USD" for a church in the US).
inline constexpr int kChurchCurrencyCategory = 30;

// A user above level 1 may only read.
bool isReadOnlyUser();

// Group name (wantCode 0) or item name (wantCode 1) of the first account with that code; remembers
// its direction in glbAccountInOutType. Empty, and the direction unchanged, when none matches.
QString GetNamebyOutCode(const QString &name, int wantCode);
// The first account of glbAccountList with that code (the church's own before a shared one), or
// nullptr; leaves glbAccountInOutType alone, so a voucher is placed by its own account only.
const TInOutCodeMng *accountByCode(const QString &code);

// The date and time of an activity-log row: the machine's short date, a blank, its long time.
QString currentLogTimestamp();

// Clears the login state (for a new run or a test).
void resetFinanceState();

} // namespace orvela::finance
