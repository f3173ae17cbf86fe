/*
 * Finds church members by name through the web service and returns them as MemberRow values.
 * search() signs in when needed, posts the name as a CP949 form and reads the rows out of the
 * returned document. signIn() hands the token to ServiceSession's static functions, so the object
 * itself keeps just the credentials and a signed-in flag. Connection, sign-in and parse failures
 * leave as WebSearchError.
 */
#include "WebNameSearch.h"

#include "FinanceState.h"
#include "HttpTransport.h"
#include "RowDocument.h"
#include "RowDocumentError.h"
#include "ServiceQuery.h"
#include "ServiceSession.h"
#include "TextEncodings.h"

namespace orvela::finance
{

namespace
{

const QByteArray kCp949Form = QByteArrayLiteral("application/x-www-form-urlencoded");
// The login is posted in UTF-8 so the password never sits in an address or a server log.
const QByteArray kUtf8Form = QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");

QByteArray cp949FormValue(const QString &text)
{
    // Percent-encoding the CP949 bytes keeps an "&" or "=" inside a name from splitting the form;
    // "가" is the bytes B0 A1 and goes out as "%B0%A1".
    return encodeCp949(text, Cp949Fallback::QuestionMark).toPercentEncoding();
}

QString column(const common::RowDocument &doc, int row, const QString &tag)
{
    // A negative number means the document has no such column. That case and a row without the
    // value both give an empty string, so callers need no check of their own.
    const int number = doc.tagNumber(tag);
    const QString *value = number < 0 ? nullptr : doc.row(row).find(number);
    return value ? *value : QString();
}

} // namespace

QByteArray nameSearchBody(const QString &churchCode, const QString &name)
{
    return "churchcode=" + cp949FormValue(churchCode) + "&personname=" + cp949FormValue(name) + "&gbcode=0\r\n";
}

WebNameSearch::WebNameSearch(common::ServiceAddress address) : m_address(std::move(address))
{
    common::TransportOptions options = common::defaultTransportOptions();
    // The certificates go into the shared default options, because post() constructs its
    // HttpTransport without passing any.
    if (!m_address.caCertificates.isEmpty()) {
        options.caCertificates = m_address.caCertificates;
        common::setDefaultTransportOptions(options);
    }
    common::ServiceSession::setServiceBase(m_address.serviceBase);
}

void WebNameSearch::setCredentials(const QString &userId, const QString &password)
{
    m_userId = userId;
    m_password = password;
    // Dropping the flag makes the next search sign in with the new account.
    m_signedIn = false;
}

QByteArray WebNameSearch::post(const QString &script, const QByteArray &body, const QByteArray &contentType)
{
    common::HttpTransport transport;
    const QByteArray answer = transport.postForm(m_address.scriptAddress(script).toUtf8(), body, contentType);
    // An empty body counts as a failed connection, so callers always have some bytes to look at.
    if (answer.isEmpty())
        throw WebSearchError(QStringLiteral("웹 서비스에 연결할 수 없습니다."));
    return answer;
}

void WebNameSearch::signIn()
{
    // The user id is trimmed, but the password goes out exactly as typed, since spaces can belong
    // to it.
    const common::ServiceQuery form{{QStringLiteral("id1"), m_userId.trimmed()},
                                    {QStringLiteral("passwd1"), m_password}};
    common::RowDocument answer;
    try {
        answer.load(QString::fromUtf8(post(QStringLiteral("loginFin.php"), form.toEncoded(), kUtf8Form)));
    } catch (const common::RowDocumentError &error) {
        throw WebSearchError(error.text());
    }
    // The token comes from the last row; an answer without rows gives an empty token and ends as a
    // refused account.
    const QString token =
        answer.rowCount() > 0 ? column(answer, answer.rowCount() - 1, QStringLiteral("token")) : QString();
    if (token.isEmpty())
        throw WebSearchError(QStringLiteral("웹 서비스가 재정 계정을 확인하지 못했습니다."));
    common::ServiceSession::setServiceBase(m_address.serviceBase);
    common::ServiceSession::setToken(token);
    m_signedIn = true;
}

QList<MemberRow> WebNameSearch::search(const QString &name)
{
    if (!m_signedIn)
        signIn();
    const QByteArray body = nameSearchBody(glbFinChurchCode, name);
    QByteArray answer = post(QStringLiteral("SearchPersonName.php"), body, kCp949Form);
    // One retry is made; whatever the second post returns goes on to the decoding and parsing
    // below.
    if (!answer.startsWith("<?xml")) {
        // The session may have ended since the last search: sign in once more.
        signIn();
        answer = post(QStringLiteral("SearchPersonName.php"), body, kCp949Form);
    }
    // Bytes that are not valid CP949 become an empty text, which is then left to the parser.
    const QString text = decodeCp949(answer).value_or(QString());
    if (text == QLatin1String(kEmptySearchAnswer))
        return {};
    common::RowDocument doc;
    try {
        doc.load(text);
    } catch (const common::RowDocumentError &error) {
        throw WebSearchError(error.text());
    }
    QList<MemberRow> rows;
    for (int i = 0; i < doc.rowCount(); ++i) {
        MemberRow row;
        // A missing or non-numeric PER_NUM becomes 0.
        row.perNum = column(doc, i, QStringLiteral("PER_NUM")).toInt();
        row.name = column(doc, i, QStringLiteral("NAME"));
        row.kyogu = column(doc, i, QStringLiteral("KYOGU"));
        row.guyuk = column(doc, i, QStringLiteral("GUYUK"));
        row.homeTel = column(doc, i, QStringLiteral("HOME_TEL"));
        row.birthday = column(doc, i, QStringLiteral("BIRTHDAY"));
        row.singub = column(doc, i, QStringLiteral("SINGUB"));
        row.jikbun = column(doc, i, QStringLiteral("JIKBUN"));
        rows.append(row);
    }
    return rows;
}

} // namespace orvela::finance
