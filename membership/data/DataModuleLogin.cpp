// The data module's login, code-list load and the member-number read of the worker thread.
#include "DataModule.h"

#include "HttpTransport.h"
#include "LoginState.h"
#include "ServiceSession.h"

namespace orvela::membership
{

int TDM::db_checkLoginID(const QString &loginId, const QString &loginPwd)
{
    m_xmlDoc.load(send(QStringLiteral("loginRfull.php"), {{"id1", loginId}, {"passwd1", loginPwd}}));
    if (applyLoginAnswer(m_xmlDoc, loginId) == 0)
        return 0;
    // The session the service opened; later requests to the service carry it.
    const int last = m_xmlDoc.rowCount() - 1;
    const QString *token = m_xmlDoc.row(last).find(m_xmlDoc.tagNumber(QStringLiteral("token")));
    common::ServiceSession::setToken(token ? *token : QString());
    m_xmlDoc.clear();
    return 1;
}

int TDM::db_getCodeList()
{
    m_xmlDoc.load(send(QStringLiteral("getCodeList.php"), {{"churchcode", glbChurchCode}}));
    const int count = applyCodeListAnswer(m_xmlDoc);
    if (count > 0) {
        m_xmlDoc.clear();
        // From here on the signed-in user is named as his account stores him, however he typed it.
        if (!glbUserInfo.sUser.isEmpty())
            glbUserInfo.sUser = storedAccountId(glbUserInfo.sUser);
    }
    return count;
}

int TDM::db_getPernum(ClientDataset &cds) const
{
    // Everything of this read is its own: it may run on a worker thread beside the screens' reads.
    common::HttpTransport transport(common::defaultTransportOptions());
    common::RowDocument answer;
    answer.load(
        transport.getEncoded(scriptAddress(QStringLiteral("getPernumList.php"), {{"churchcode", glbChurchCode}})));
    common::emptyQuietly(cds);
    if (answer.rowCount() == 0)
        return 0;
    return common::fillByPosition(answer, cds, {{QStringLiteral("per_num"), false}});
}

} // namespace orvela::membership
