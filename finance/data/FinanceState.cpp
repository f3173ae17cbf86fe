/*
 * Defines the process-wide login state and display flags as plain globals, with the few functions
 * that read them. Account lookups scan glbAccountList from the front, so its order decides which
 * of two equal codes wins.
 */
#include "FinanceState.h"

#include <QDateTime>
#include <QLocale>

namespace orvela::finance
{

QString glbFinChurchCode;
QString glbFinUserID;
int glbFinUserLevel = 0;
int glbSelectedRecID = 0;
int glbAccountInOutType = 0;
bool glbDollarOption = false;
bool glbIncludeSharedAccounts = true;
QList<TInOutCodeMng> glbAccountList;

bool isReadOnlyUser()
{
    return glbFinUserLevel > 1;
}

// The pointer leads into glbAccountList itself, so it must not be kept across a change to that
// list.
const TInOutCodeMng *accountByCode(const QString &code)
{
    for (const TInOutCodeMng &account : glbAccountList) {
        if (account.alias == code)
            return &account;
    }
    return nullptr;
}

QString GetNamebyOutCode(const QString &name, int wantCode)
{
    const TInOutCodeMng *account = accountByCode(name);
    if (!account)
        return {};
    // Set before wantCode is looked at: a value other than 0 or 1 yields an empty text but still
    // changes the direction.
    glbAccountInOutType = account->inouttype;
    if (wantCode == 0)
        return account->GroupName;
    if (wantCode == 1)
        return account->NAME;
    return {};
}

QString currentLogTimestamp()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // Qt's long time format names the time zone; the log keeps the clock time only.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // "h:mm:ss AP t" becomes "h:mm:ss AP " here; trimmed() below drops the blank left over.
    timeFormat.remove(QLatin1Char('t'));
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), timeFormat.trimmed());
}

void resetFinanceState()
{
    glbFinChurchCode.clear();
    glbFinUserID.clear();
    glbFinUserLevel = 0;
    glbSelectedRecID = 0;
    glbAccountInOutType = 0;
    glbDollarOption = false;
    glbIncludeSharedAccounts = true;
    glbAccountList.clear();
}

} // namespace orvela::finance
