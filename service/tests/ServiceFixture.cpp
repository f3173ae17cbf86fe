/*
 * Starts a complete service for one test suite and turns HTTPS exchanges with it into plain Reply
 * values. The constructor prepares the database, the certificate and the folders before the server
 * that needs them, and stops at the first failure with a reason. Requests may be made only once
 * ready() is true, because they read the port from the server. Each request builds its own client,
 * so no connection outlives the call.
 */
#include "ServiceFixture.h"

#include "PasswordHash.h"
#include "ScriptRegistry.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <httplib.h>

namespace orvela::service::testing
{

QByteArray encodeWholeAddress(const QString &address)
{
    static const QByteArray pathUnsafe = "*<>#%\"{}|\\^[]`+ ";
    const QByteArray bytes = address.toUtf8();
    QByteArray out;
    bool inQuery = false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '?')
            inQuery = true;
        // "%" counts as unsafe, so text that is already encoded is encoded again: "%41" becomes
        // "%2541". A "+" before the first "?" becomes "%2B", one after it stays.
        const bool unsafe = u < 0x21 || u > 0x7E || (pathUnsafe.contains(c) && !(inQuery && c == '+'));
        // Working on unsigned UTF-8 bytes, "김" becomes "%EA%B9%80"; the padding keeps two digits
        // for small values, so a line feed gives "%0A".
        if (unsafe)
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

namespace
{
Reply toReply(const httplib::Result &result)
{
    Reply r;
    // Without any answer the status stays 0, which no HTTP response has.
    if (!result)
        return r;
    r.status = result->status;
    r.bytes = QByteArray::fromStdString(result->body);
    r.body = QString::fromUtf8(r.bytes);
    // A header sent more than once keeps only its last value, as insert replaces the earlier one.
    for (const auto &[name, value] : result->headers)
        r.headers.insert(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
    return r;
}
} // namespace

ServiceFixture::ServiceFixture(const QString &suite, const QStringList &sqlFiles, int serviceThreads)
{
    setPasswordHashCost(PasswordHashCost::minimum());
    m_db = std::make_unique<orvela::testing::TestDatabase>(suite, sqlFiles);
    if (!m_db->ready()) {
        m_reason = m_db->unavailableReason();
        return;
    }
    m_certificate = m_temp.filePath(QStringLiteral("service.crt"));
    const QString key = m_temp.filePath(QStringLiteral("service.key"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", m_certificate});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        m_reason = QStringLiteral("openssl could not make a certificate");
        return;
    }
    ServiceSettings settings;
    settings.database = m_db->serviceSettings();
    // Port 0 lets the system pick a free port; requests ask the server for the real one.
    settings.port = 0;
    settings.certificateFile = m_certificate;
    settings.privateKeyFile = key;
    settings.photoRoot = m_temp.filePath(QStringLiteral("photos"));
    settings.storeRoot = m_temp.filePath(QStringLiteral("store"));
    settings.publicBase = QStringLiteral("https://127.0.0.1/orvelacloudus/"); // the host stored photo addresses name
    QDir().mkpath(settings.photoRoot);
    QDir().mkpath(settings.storeRoot);
    settings.threads = serviceThreads;
    m_server = std::make_unique<ServiceServer>(settings, allScripts());
    QString error;
    if (!m_server->start(&error)) {
        m_reason = error;
        return;
    }
    m_ready = true;
}

ServiceFixture::~ServiceFixture()
{
    // Members are destroyed in reverse order, so m_temp would go before m_server. Stopping here
    // ends the service while its folders and database still exist.
    if (m_server)
        m_server->stop();
}

static std::unique_ptr<httplib::SSLClient> client(int port, const QString &ca)
{
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    // The self-signed certificate is its own issuer, so it serves as the trusted CA file.
    c->set_ca_cert_path(ca.toStdString().c_str());
    c->enable_server_certificate_verification(true);
    c->set_read_timeout(30, 0);
    return c;
}

static httplib::Headers headersFor(const QString &token)
{
    httplib::Headers h;
    if (!token.isEmpty())
        h.emplace("Authorization", "Bearer " + token.toStdString());
    return h;
}

static httplib::Headers headersFor(const QString &token, const ServiceFixture::ExtraHeaders &extra)
{
    httplib::Headers h = headersFor(token);
    // Headers is a multimap: an extra "Authorization" is added beside the token's, it does not
    // replace it.
    for (const auto &[name, value] : extra)
        h.emplace(name.toStdString(), value.toStdString());
    return h;
}

Reply ServiceFixture::getPath(const QString &path, const QString &token, const ExtraHeaders &extra)
{
    auto c = client(m_server->port(), m_certificate);
    return toReply(c->Get(path.toStdString(), headersFor(token, extra)));
}

Reply ServiceFixture::headPath(const QString &path, const QString &token, const ExtraHeaders &extra)
{
    auto c = client(m_server->port(), m_certificate);
    return toReply(c->Head(path.toStdString(), headersFor(token, extra)));
}

Reply ServiceFixture::postMultipart(const QString &path, const std::vector<FormPart> &parts, const QString &token)
{
    httplib::MultipartFormDataItems items;
    // A part without a file name is passed without a content type too, which makes it a plain
    // field.
    for (const FormPart &part : parts)
        items.push_back({part.field.toStdString(), part.content.toStdString(), part.fileName.toStdString(),
                         part.fileName.isEmpty() ? std::string() : part.contentType.toStdString()});
    auto c = client(m_server->port(), m_certificate);
    return toReply(c->Post(path.toStdString(), headersFor(token), items));
}

Reply ServiceFixture::get(const QString &script, const QString &rawQuery, const QString &token)
{
    const QString address = QStringLiteral("/orvelacloudus/") + script + QLatin1Char('?') + rawQuery;
    auto c = client(m_server->port(), m_certificate);
    return toReply(c->Get(encodeWholeAddress(address).toStdString(), headersFor(token)));
}

Reply ServiceFixture::post(const QString &path, const QByteArray &body, const QByteArray &contentType,
                           const QString &token, const ExtraHeaders &extra)
{
    auto c = client(m_server->port(), m_certificate);
    return toReply(
        c->Post(path.toStdString(), headersFor(token, extra), body.toStdString(), contentType.toStdString()));
}

QString ServiceFixture::login(const QString &user, const QString &password)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the user name is not
    // replaced. An "&" in either value would split the query, as get() leaves it unencoded.
    const Reply r = get(QStringLiteral("loginRfull.php"), QStringLiteral("id1=%1&passwd1=%2").arg(user, password));
    const auto m = QRegularExpression(QStringLiteral("<token>([^<]*)</token>")).match(r.body);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace orvela::service::testing
