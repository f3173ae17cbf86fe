#include "ServiceServer.h"

#include "Database.h"
#include "FileRoutes.h"
#include "ValueTooLong.h"
#include "WorkerDatabase.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstdio>
#include <httplib.h>

namespace orvela::service
{

namespace
{

void writeAccessLog(const QString &method, const QString &script, int status, const ScriptContext *ctx)
{
    // Never the query or the body: they can hold passwords.
    const QString who =
        ctx && ctx->session ? ctx->session->churchcode + QLatin1Char('/') + ctx->session->userId : QStringLiteral("-");
    std::fprintf(stderr, "%s %s %s %d %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
                 qPrintable(method), qPrintable(script), status, qPrintable(who));
}

QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            return p.mid(8).trimmed().replace('"', "");
    }
    return {};
}

// A finance sign-in exists for the finance program's one web read, the name search it posts as a
// form; it opens nothing else of the membership data.
// TLS 1.2 only with forward-secret AEAD suites (no static RSA key exchange, no CBC); TLS 1.3 suites
// are all of that kind.
void limitTls(httplib::SSLServer &server)
{
    SSL_CTX *context = server.ssl_context();
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context, "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                     "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                     "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305");
}

// The request key behind a column the database named: keys are the column names in another case
// or without "_" (sbmemo for sb_memo); failing that, the key with the longest value.
QString keyOfColumn(const Params &params, const QString &column)
{
    const auto plain = [](QString text) { return text.remove(QLatin1Char('_')).toLower(); };
    QString longest;
    qsizetype longestSize = -1;
    for (const auto &[key, value] : params.pairs()) {
        if (plain(key) == plain(column))
            return key;
        if (value.size() > longestSize) {
            longest = key;
            longestSize = value.size();
        }
    }
    return longest.isEmpty() ? column : longest;
}

bool financeMayRun(const Session &session, const Script &script, bool isPost)
{
    return session.kind != AccountKind::Finance || (isPost && script.name == QLatin1String("SearchPersonName.php"));
}

QByteArray toBytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// A member save with a long Korean memo reaches about 10 KB as a form; the HTTP library's own
// limit for forms is 8 KB, so script posts are read here and held to this limit instead.
constexpr std::size_t kMaxFormBytes = 16 * 1024;

Answer tooLarge()
{
    return textAnswer(QStringLiteral("ERROR TOO_LARGE"), 413);
}

// A header value cut at a NUL (the library hands values out as C strings) or carrying a line
// break would be read as something other than what arrived.
bool hasControlCharacter(const std::string &text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
    }
    return false;
}

void sendAnswer(httplib::Response &res, const Answer &answer)
{
    res.status = answer.status;
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
}

// The body of a script post: multipart parts (photo uploads) or the form text, the latter refused
// above kMaxFormBytes.
bool readScriptBody(const httplib::Request &req, const httplib::ContentReader &reader, ScriptRequest &request)
{
    if (req.is_multipart_form_data()) {
        httplib::MultipartFormDataItems parts;
        reader(
            [&](const httplib::MultipartFormData &part) {
                parts.push_back(part);
                return true;
            },
            [&](const char *data, size_t length) {
                parts.back().content.append(data, length);
                return true;
            });
        for (const auto &part : parts) {
            if (part.filename.empty())
                request.formFields.emplace_back(QString::fromStdString(part.name),
                                                QString::fromStdString(part.content));
            else
                request.files.push_back(
                    {QString::fromStdString(part.name), QString::fromStdString(part.filename), toBytes(part.content)});
        }
        return true;
    }
    bool fits = true;
    reader([&](const char *data, size_t length) {
        // Read to the end all the same, so the answer reaches a client still sending.
        fits = fits && request.body.size() + qsizetype(length) <= qsizetype(kMaxFormBytes);
        if (fits)
            request.body.append(data, qsizetype(length));
        return true;
    });
    return fits;
}

} // namespace

ServiceServer::ServiceServer(ServiceSettings settings, ScriptRegistry scripts)
    : m_settings(std::move(settings)), m_scripts(std::move(scripts)), m_sessions(m_settings.sessions)
{
}

ServiceServer::~ServiceServer()
{
    stop();
}

Answer ServiceServer::dispatch(const ScriptRequest &request)
{
    ScriptContext ctx;
    ctx.settings = &m_settings;
    ctx.throttle = &m_throttle;
    ctx.sessions = &m_sessions;
    ctx.clientAddress = request.clientAddress;
    ctx.isPost = request.method == QLatin1String("POST");
    ctx.files = request.files;

    if (parseQuery(request.rawQuery, ctx.params) != ParseError::None)
        return errorAnswer(QStringLiteral("BAD_ENCODING"));
    if (ctx.isPost) {
        const QByteArray type = request.contentType.toLower();
        if (type.startsWith("application/x-www-form-urlencoded") || (type.isEmpty() && !request.body.isEmpty())) {
            const QByteArray charset = charsetOf(request.contentType);
            ctx.answerCp949 = charset.isEmpty();
            if (parseForm(request.body, charset, ctx.params) != ParseError::None)
                return errorAnswer(QStringLiteral("BAD_ENCODING"));
        }
        for (const auto &[key, value] : request.formFields)
            ctx.params.append(key, stripControlCharacters(value));
    }

    const Script *script = m_scripts.find(request.script);
    if (!script) {
        Answer a = textAnswer(QStringLiteral("ERROR NOT_FOUND"), 404);
        writeAccessLog(request.method, request.script, a.status, &ctx);
        return a;
    }
    Answer answer;
    try {
        ctx.db = workerDatabase(m_settings.database);
        if (!request.bearerToken.isEmpty()) {
            ctx.session = m_sessions.find(ctx.db, request.bearerToken);
            if (ctx.session)
                ctx.token = request.bearerToken;
        }
        const auto claimed = ctx.params.get(QStringLiteral("churchcode"));
        if (script->access == Access::Session && !ctx.session)
            answer = errorAnswer(QStringLiteral("AUTH"));
        else if (script->access == Access::Session && claimed && !claimed->isEmpty() &&
                 *claimed != ctx.session->churchcode)
            answer = errorAnswer(QStringLiteral("CHURCH_MISMATCH"));
        else if (script->access == Access::Session && !financeMayRun(*ctx.session, *script, ctx.isPost))
            answer = errorAnswer(QStringLiteral("DENIED"));
        else
            answer = script->run(ctx);
    } catch (const ValueTooLong &error) {
        answer = textAnswer(QStringLiteral("ERROR BAD_VALUE ") + keyOfColumn(ctx.params, error.column()), 400);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "database: %s\n", error.what());
        answer = errorAnswer(QStringLiteral("DB"));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.script), error.what());
        answer = errorAnswer(QStringLiteral("DB"));
    }
    writeAccessLog(request.method, script->name, answer.status, &ctx);
    return answer;
}

void ServiceServer::handleScript(const httplib::Request &req, httplib::Response &res, ScriptRequest request)
{
    request.method = QString::fromStdString(req.method);
    request.script = QString::fromStdString(req.matches[1]);
    const auto question = req.target.find('?');
    if (question != std::string::npos)
        request.rawQuery = toBytes(req.target.substr(question + 1));
    request.contentType = toBytes(req.get_header_value("Content-Type"));
    request.clientAddress = QString::fromStdString(req.remote_addr);
    const std::string auth = req.get_header_value("Authorization");
    if (auth.rfind("Bearer ", 0) == 0)
        request.bearerToken = QString::fromStdString(auth.substr(7)).trimmed();
    sendAnswer(res, dispatch(request));
}

bool ServiceServer::bind(QString *error)
{
    m_server = std::make_unique<httplib::SSLServer>(
        QFileInfo(m_settings.certificateFile).absoluteFilePath().toLocal8Bit().constData(),
        QFileInfo(m_settings.privateKeyFile).absoluteFilePath().toLocal8Bit().constData());
    if (!m_server->is_valid()) {
        if (error)
            *error = QStringLiteral("cannot load the certificate %1 or its key %2")
                         .arg(m_settings.certificateFile, m_settings.privateKeyFile);
        return false;
    }
    const int threads = m_settings.threads;
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    m_server->set_payload_max_length(static_cast<size_t>(m_settings.maxPhotoBytes + 1024 * 1024));
    m_server->set_read_timeout(30, 0);
    m_server->set_keep_alive_max_count(1000);
    // Headers and body leave in separate writes; without this the body waits for the client's
    // delayed acknowledgement (about 40 ms on Linux) on every keep-alive request.
    m_server->set_tcp_nodelay(true);
    limitTls(*static_cast<httplib::SSLServer *>(m_server.get()));
    m_server->set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        for (const auto &[name, value] : req.headers) {
            if (hasControlCharacter(name) || hasControlCharacter(value)) {
                sendAnswer(res,
                           textAnswer(QStringLiteral("ERROR BAD_VALUE ") + QString::fromLatin1(name.c_str()), 400));
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library refuses request lines over 8 KB itself, with an empty body; the client must be
    // able to tell the user that the request was too long rather than that nothing came back.
    m_server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
            if ((res.status != 413 && res.status != 414) || !res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            sendAnswer(res, tooLarge());
            return httplib::Server::HandlerResponse::Handled;
        }));
    addFileRoutes(*m_server, m_settings, m_sessions, m_scripts);
    m_server->Get(R"(/orvelacloudus/([^/]+))",
                  [this](const httplib::Request &req, httplib::Response &res) { handleScript(req, res, {}); });
    m_server->Post(R"(/orvelacloudus/([^/]+))",
                   [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                       ScriptRequest request;
                       if (!readScriptBody(req, reader, request)) {
                           sendAnswer(res, tooLarge());
                           return;
                       }
                       handleScript(req, res, std::move(request));
                   });

    const std::string host = m_settings.address.toStdString();
    if (m_settings.port == 0) {
        m_port = m_server->bind_to_any_port(host);
    } else {
        m_port = m_server->bind_to_port(host, m_settings.port) ? m_settings.port : -1;
    }
    if (m_port <= 0) {
        if (error)
            *error = QStringLiteral("cannot listen on %1:%2").arg(m_settings.address).arg(m_settings.port);
        return false;
    }
    return true;
}

bool ServiceServer::start(QString *error)
{
    if (!bind(error))
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    return true;
}

bool ServiceServer::run(QString *error)
{
    if (!bind(error))
        return false;
    return m_server->listen_after_bind();
}

void ServiceServer::stop()
{
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace orvela::service
