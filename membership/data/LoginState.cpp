/*
 * Keeps the signed-in user, the church code and the code list in globals and fills them from the
 * service's answers. Each apply function turns a parsed answer into state and returns its row
 * count, with 0 meaning that nothing was changed. storedAccountId() and CodeListToDataSet() read
 * the code list, so they find entries only once applyCodeListAnswer() has loaded it. The globals
 * carry no lock.
 */
#include "LoginState.h"

#include "ClientDataset.h"
#include "DatasetError.h"
#include "RowDocument.h"

namespace orvela::membership
{

QString glbChurchCode;
TUserInfo glbUserInfo;
QList<TCodeMng> glbCodeList;

void CodeListToDataSet(ClientDataset &cds, int codeId)
{
    try {
        ControlsDisabled quiet(cds);
        cds.emptyDataSet();
    } catch (const DatasetError &) {
        // An emptying that fails leaves what it could; the entries are appended all the same.
    }
    for (const TCodeMng &entry : std::as_const(glbCodeList)) {
        if (entry.CodeID != codeId)
            continue;
        // The loop never posts: it relies on append() to complete the record begun before it, and
        // only the last one is posted below.
        cds.append();
        cds.setValue(0, entry.REC_ID);
        cds.setValue(1, entry.CodeFValue);
        cds.setValue(2, entry.CodeSValue);
        cds.setValue(3, entry.CodeCharged);
        cds.setValue(4, entry.CodeUserName);
    }
    // With no entry in the category nothing was appended, and there is no record to post.
    if (cds.state() == DatasetState::Insert)
        cds.post();
    cds.first();
}

int applyLoginAnswer(const common::RowDocument &answer, const QString &loginId)
{
    // Working on copies keeps the globals untouched if a field is unreadable. The right flags are
    // not in the answer and carry over from the current user.
    TUserInfo user = glbUserInfo;
    QString churchCode = glbChurchCode;
    for (int row = 0; row < answer.rowCount(); ++row) {
        user.sUserName = answer.required(row, QStringLiteral("CodeUserName"));
        churchCode = answer.required(row, QStringLiteral("churchcode"));
        user.iRole = answer.requiredNumber(row, QStringLiteral("codeLevel"));
        user.scharged = answer.required(row, QStringLiteral("CodeCharged"));
        user.scharged2 = answer.required(row, QStringLiteral("CodeCharged2"));
    }
    if (answer.rowCount() == 0)
        return 0;
    // The service takes the ID without blanks around it; so does everything after the login.
    user.sUser = loginId.trimmed();
    user.sPassword.clear();
    glbUserInfo = user;
    glbChurchCode = churchCode;
    return answer.rowCount();
}

QString storedAccountId(const QString &acceptedId)
{
    constexpr int membershipAccounts = 0;
    const QString id = acceptedId.trimmed();
    // The first match in list order wins.
    for (const TCodeMng &entry : std::as_const(glbCodeList))
        if (entry.CodeID == membershipAccounts && entry.CodeFValue.compare(id, Qt::CaseInsensitive) == 0)
            return entry.CodeFValue;
    return id;
}

namespace
{

TCodeMng codeEntryFrom(const common::RowDocument &answer, int row)
{
    TCodeMng entry;
    entry.REC_ID = answer.requiredNumber(row, QStringLiteral("REC_ID"));
    entry.CodeParent = answer.required(row, QStringLiteral("CodeParent"));
    entry.CodeID = answer.requiredNumber(row, QStringLiteral("codeID"));
    entry.CodeFValue = answer.required(row, QStringLiteral("CodeFValue"));
    entry.CodeSValue = answer.required(row, QStringLiteral("CodeSValue"));
    const QString level = answer.required(row, QStringLiteral("CodeLevel"));
    // An empty level counts as 0, while REC_ID and codeID must hold a number.
    entry.CodeLevel = level.isEmpty() ? 0 : common::toWholeNumber(level, QStringLiteral("CodeLevel"));
    entry.CodeCharged = answer.required(row, QStringLiteral("CodeCharged"));
    entry.CodeCharged2 = answer.required(row, QStringLiteral("CodeCharged2"));
    entry.CodeUserName = answer.required(row, QStringLiteral("CodeUserName"));
    return entry;
}

} // namespace

int applyCodeListAnswer(const common::RowDocument &answer)
{
    const int count = answer.rowCount();
    if (count == 0)
        return 0;
    // The length changes before any row is read. With 5 entries held and 3 rows of which the
    // second is unreadable, entry 0 is new, entries 1 and 2 are old, and the last two are gone.
    glbCodeList.resize(count);
    for (int row = 0; row < count; ++row)
        glbCodeList[row] = codeEntryFrom(answer, row);
    return int(glbCodeList.size());
}

} // namespace orvela::membership
