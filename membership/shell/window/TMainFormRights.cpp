// Rights of the signed-in user and the activity log.
#include "TMainForm.h"

#include "DataModule.h"
#include "LoginState.h"
#include "Rights.h"
#include "ShellFormats.h"
#include "TFrmMainLoginDlg.h"
#include "WriteAnswers.h"

#include <QDateTime>
#include <algorithm>

namespace orvela::membership
{

namespace
{
// Returns the first entry matching both user and code, or null. The pointer leads into glbCodeList
// and must not be kept across a change to that list.
const TCodeMng *rightRow(const QString &userId, int codeId)
{
    const auto found = std::find_if(glbCodeList.cbegin(), glbCodeList.cend(), [&](const TCodeMng &entry) {
        return entry.CodeID == codeId && entry.CodeSValue == userId;
    });
    return found == glbCodeList.cend() ? nullptr : &*found;
}
} // namespace

bool TMainForm::IsRightRole(const QString &sfunctionName, const QString &sKyogu, const QString &sGuyuk) const
{
    return isRightRole(glbUserInfo, sfunctionName, sKyogu, sGuyuk);
}

// A missing entry and an entry with level 0 both count as no right; any other level grants it.
bool TMainForm::GetRoleCode(const QString &UserID, int CodeID) const
{
    const TCodeMng *row = rightRow(UserID, CodeID);
    return row && row->CodeLevel != 0;
}

// Whether to update or insert is decided from glbCodeList, not by asking the database, so the list
// has to be loaded first. This method does not alter the list itself, and GetRoleCode() reads from
// that same list.
bool TMainForm::UpdateRoleCode(const QString &UserID, int CodeID, int RoleCode)
{
    const TCodeMng *row = rightRow(UserID, CodeID);
    if (!row)
        return InsertRoleCode(UserID, CodeID, RoleCode);
    // The row is addressed by the record id found in the list. RoleCode goes into codelevel, the
    // value GetRoleCode() tests, so 0 withdraws the right and 1 grants it.
    return isAcceptedAnswer(DM->db_updateCodelist({{QStringLiteral("recid"), QString::number(row->REC_ID)},
                                                   {QStringLiteral("codelevel"), QString::number(RoleCode)},
                                                   {QStringLiteral("codeid"), QString::number(CodeID)},
                                                   {QStringLiteral("codesvalue"), UserID},
                                                   {QStringLiteral("churchcode"), glbChurchCode}}));
}

// Carries no record id, unlike the update, and sets the parent code to 0. Called directly, it does
// not check for an existing entry; UpdateRoleCode() does that before coming here.
bool TMainForm::InsertRoleCode(const QString &UserID, int CodeID, int RoleCode)
{
    return isAcceptedAnswer(DM->db_insertCodelist({{QStringLiteral("codeid"), QString::number(CodeID)},
                                                   {QStringLiteral("codeparent"), QStringLiteral("0")},
                                                   {QStringLiteral("codelevel"), QString::number(RoleCode)},
                                                   {QStringLiteral("codesvalue"), UserID},
                                                   {QStringLiteral("churchcode"), glbChurchCode}}));
}

void TMainForm::SetLog(const QString &Log, const QString &DetailLog)
{
    // Date and time are taken from one reading of the clock; two readings around midnight could
    // pair the old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    const QString logdate = now.date().toString(kDateFormat) + QLatin1Char(' ') + now.time().toString(kTimeFormat);
    const QString loguser = signedInUserId();
    try {
        DM->db_insertLog(logdate, loguser, Log, DetailLog);
    } catch (const std::exception &) {
        // The log is never worth interrupting the user's work for.
    }
}

QString TMainForm::signedInUser() const
{
    return signedInUserId();
}

// Without a login dialog the answer is false, so no password is accepted before that dialog
// exists.
bool TMainForm::AuthenticUser(const QString &UserName, const QString &passwd)
{
    return FrmMainLoginDlg && FrmMainLoginDlg->AuthenticUser(UserName, passwd);
}

} // namespace orvela::membership
