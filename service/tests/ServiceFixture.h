#pragma once

#include "ServiceServer.h"
#include "TestDatabase.h"

#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace orvela::service::testing
{

// What a client received: status and body as text (and as bytes), headers by lower-case name.
struct Reply {
    int status = 0;
    QString body;
    QByteArray bytes;
    QHash<QByteArray, QByteArray> headers;
};

// One part of a multipart form post; a part without a file name is a plain form field.
struct FormPart {
    QString field;
    QByteArray fileName;
    QByteArray content;
    QByteArray contentType = "application/octet-stream";
};

// Encodes a whole address the way the membership client's transport does: values go in raw, then
// every character outside the safe set becomes %XX of its UTF-8 bytes; "&", "=", "?", "/" stay,
// and "+" stays in the query part.
QByteArray encodeWholeAddress(const QString &address);

// A web service on a free loopback port over a fresh database of the demo churches, with its own
// certificate; requests go through a real HTTPS client that checks that certificate.
class ServiceFixture
{
public:
    // serviceThreads: the worker pool; a keep-alive client holds one worker while connected.
    explicit ServiceFixture(const QString &suite,
                            const QStringList &sqlFiles = {"schema.sql", "common.sql", "demo.sql"},
                            int serviceThreads = 4);
    ~ServiceFixture();

    bool ready() const { return m_ready; }
    const QString &unavailableReason() const { return m_reason; }
    orvela::testing::TestDatabase &database() { return *m_db; }
    ServiceServer &server() { return *m_server; }
    const QString &certificateFile() const { return m_certificate; }

    // GET of "/orvelacloudus/" + script + "?" + query, the query given raw as the client builds it.
    Reply get(const QString &script, const QString &rawQuery, const QString &token = {});
    using ExtraHeaders = std::vector<std::pair<QByteArray, QByteArray>>;
    Reply post(const QString &path, const QByteArray &body, const QByteArray &contentType, const QString &token = {},
               const ExtraHeaders &extra = {});
    Reply getPath(const QString &path, const QString &token = {}, const ExtraHeaders &extra = {});
    Reply headPath(const QString &path, const QString &token = {}, const ExtraHeaders &extra = {});
    Reply postMultipart(const QString &path, const std::vector<FormPart> &parts, const QString &token = {});
    // Signs in and returns the session token ("" when refused).
    QString login(const QString &user, const QString &password = QStringLiteral("orvela7351"));

private:
    std::unique_ptr<orvela::testing::TestDatabase> m_db;
    std::unique_ptr<ServiceServer> m_server;
    QTemporaryDir m_temp;
    QString m_certificate;
    QString m_reason;
    bool m_ready = false;
};

} // namespace orvela::service::testing
