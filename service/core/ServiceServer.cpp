#include "ServiceServer.h"

#include "AnswerFile.h"
#include "Database.h"
#include "FileRoutes.h"
#include "HttpServer.h"
#include "Multipart.h"
#include "PhotoStore.h"
#include "ValueTooLong.h"
#include "WorkerDatabase.h"

#include <QFileInfo>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

namespace orvela::service
{

namespace
{

// Local time as "2026-12-18T02:40:00", worked out once a second per thread: the time-zone
// conversion costs more than the rest of a one-member read's logging.
const char *localTimeText()
{
    thread_local std::time_t second = -1;
    thread_local char text[32] = {};
    const std::time_t now = std::time(nullptr);
    if (now != second) {
        std::tm parts{};
        localtime_r(&now, &parts);
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
        second = now;
    }
    return text;
}

void writeAccessLog(const QString &method, const QString &script, int status, const ScriptContext *ctx)
{
    // Never the query or the body: they can hold passwords.
    const QString who =
        ctx && ctx->session ? ctx->session->churchcode + QLatin1Char('/') + ctx->session->userId : QStringLiteral("-");
    const QByteArray line = QByteArray(localTimeText()) + ' ' + method.toUtf8() + ' ' + script.toUtf8() + ' ' +
                            QByteArray::number(status) + ' ' + who.toUtf8() + '\n';
    // One write of the whole line, past stdio: every thread logging through stderr's lock made the
    // threads queue for it one by one.
    const ssize_t written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    (void)written;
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

// A member save with a long Korean memo reaches about 10 KB as a form, and as a request line about
// as much again after the transport's second encoding; both are held to this limit.
constexpr std::size_t kMaxFormBytes = 16 * 1024;

// The photo upload is the one post that may carry more than a form: its picture and the few
// lines of the multipart parts around it.
constexpr std::string_view kUploadPath = "/orvelacloudus/upload.php";
constexpr std::size_t kMultipartOverheadBytes = 64 * 1024;

// Open connections at most: the setting, held within the descriptors the process may open. A
// connection takes its socket and, while it sends a photo or update file, that file; the workers'
// database connections, files being written and the log keep a reserve of their own.
int connectionCap(int setting, int threads)
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return setting;
    constexpr rlim_t kReserve = 64;
    const rlim_t needed = rlim_t(threads) + kReserve;
    const rlim_t fits = files.rlim_cur > needed ? (files.rlim_cur - needed) / 2 : 1;
    return int(std::min<rlim_t>(rlim_t(setting), std::max<rlim_t>(fits, 1)));
}

// The session admit() found for a request's token, so the script's run does not look it up again.
struct AdmittedSession {
    QString token;
    std::optional<Session> session;
};

Answer tooLarge()
{
    return textAnswer(QStringLiteral("ERROR TOO_LARGE"), 413);
}

// A header value carrying a NUL or a line break would be read as something other than what
// arrived.
bool hasControlCharacter(const std::string &text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
    }
    return false;
}

// The status and headers of an answer, without its body.
HttpReply headOf(int status, const QByteArray &contentType, bool gzipped)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.compressible = true;
    addCommonHeaders(reply);
    if (gzipped)
        reply.headers.emplace_back("Content-Encoding", "gzip");
    return reply;
}

HttpReply replyOf(const Answer &answer)
{
    // A file is already in the form the client takes; sent from the file with its exact length.
    HttpReply reply = headOf(answer.status, answer.contentType, answer.file && answer.file->gzipped());
    reply.body = answer.body;
    if (answer.file) {
        reply.fileDescriptor = answer.file->takeDescriptor();
        reply.fileLength = answer.file->size();
        reply.fileMadeForAnswer = true;
    }
    return reply;
}

// Starts a script's answer file on its way while the script still writes it: the first file the
// script writes becomes the answer, its head sent as a file answer's head would be.
class AnswerStarter : public AnswerFileWatcher
{
public:
    explicit AnswerStarter(EarlyAnswer *early) : m_early(early) {}

    qint64 grew(const AnswerFile &file, QByteArrayView fresh) noexcept override
    {
        if (!m_early || m_refused || (m_file && m_file != &file))
            return 0;
        if (!m_file) {
            if (!m_early->start(headOf(200, file.contentType(), file.gzipped()), file.descriptor())) {
                m_refused = true;
                return 0;
            }
            m_file = &file;
        }
        return m_early->grown(file.size() - fresh.size(), std::string_view(fresh.data(), size_t(fresh.size())));
    }

    // The file that was started (compared, never read: it may be gone).
    const AnswerFile *started() const { return m_file; }

private:
    EarlyAnswer *m_early;
    const AnswerFile *m_file = nullptr;
    bool m_refused = false;
};

// The body of a script post: multipart parts (photo uploads) or the form text, the latter refused
// above kMaxFormBytes.
bool readScriptBody(const HttpRequest &req, ScriptRequest &request)
{
    const QByteArray type = QByteArray::fromStdString(req.header("Content-Type"));
    if (type.toLower().startsWith("multipart/form-data")) {
        const auto parts = parseMultipart(type, req.body);
        if (!parts)
            return true; // no parts: the script finds no file and refuses
        // Text parts are a form like any other and are held to the same limit.
        std::size_t formBytes = 0;
        for (const auto &part : *parts) {
            if (part.fileName.isEmpty()) {
                formBytes += std::size_t(part.name.size() + part.content.size());
                if (formBytes > kMaxFormBytes)
                    return false;
                request.formFields.emplace_back(QString::fromUtf8(part.name), QString::fromUtf8(part.content));
            } else {
                request.files.push_back({QString::fromUtf8(part.name), QString::fromUtf8(part.fileName), part.content});
            }
        }
        return true;
    }
    if (std::size_t(req.body.size()) > kMaxFormBytes)
        return false;
    request.body = req.body;
    return true;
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
    ctx.acceptsGzip = request.acceptsGzip;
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
    AnswerStarter starter(request.early);
    const WatchAnswerFiles watch(&starter);
    // A connection the database closed while idle is found out by the first statement that fails
    // on it; the request then runs once more on a new connection, but only when nothing of it can
    // have been stored: a write applied twice would, say, register a member twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        startRequestJournal();
        try {
            ctx.db = workerDatabase(m_settings.database);
            if (!request.bearerToken.isEmpty()) {
                // A request run again after a lost connection asks the table again.
                ctx.session = request.sessionLookedUp && attempt == 0 ? request.admittedSession
                                                                      : m_sessions.find(ctx.db, request.bearerToken);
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
            // An answer already started is not made a second time: its start may have gone out.
            if (workerConnectionLost() && attempt == 0 && !requestMayHaveStored() && !starter.started())
                continue;
            std::fprintf(stderr, "database: %s\n", error.what());
            answer = errorAnswer(QStringLiteral("DB"));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(request.script), error.what());
            answer = errorAnswer(QStringLiteral("DB"));
        }
        break;
    }
    if (starter.started() && answer.file.get() != starter.started()) {
        // Whatever went out of the started answer must not be followed by another.
        std::fprintf(stderr, "%s: a started answer was not finished\n", qPrintable(request.script));
        answer = errorAnswer(QStringLiteral("DB"));
    }
    finishKeptStatements();
    writeAccessLog(request.method, script->name, answer.status, &ctx);
    return answer;
}

HttpReply ServiceServer::handleScript(const HttpRequest &req, const QString &script)
{
    ScriptRequest request;
    if (req.method == "POST" && !readScriptBody(req, request))
        return replyOf(tooLarge());
    request.method = req.method == "HEAD" ? QStringLiteral("GET") : QString::fromStdString(req.method);
    // As the HTTP layer decides for answers held in memory: a HEAD request is told the plain length.
    request.acceptsGzip = req.method != "HEAD" && acceptsGzip(req);
    request.script = script;
    request.rawQuery = QByteArray::fromStdString(req.query);
    request.contentType = QByteArray::fromStdString(req.header("Content-Type"));
    request.clientAddress = QString::fromStdString(req.remoteAddress);
    request.bearerToken = bearerToken(req);
    if (const auto *admitted = std::any_cast<AdmittedSession>(&req.note);
        admitted && admitted->token == request.bearerToken) {
        request.sessionLookedUp = true;
        request.admittedSession = admitted->session;
    }
    request.early = req.early;
    return replyOf(dispatch(request));
}

HttpReply ServiceServer::handle(HttpRequest &req)
{
    for (const auto &[name, value] : req.headers) {
        if (hasControlCharacter(name) || hasControlCharacter(value))
            return replyOf(textAnswer(QStringLiteral("ERROR BAD_VALUE ") + QString::fromLatin1(name.c_str()), 400));
    }
    // Scripts first: no file route is a plain name in the script folder, and the busiest requests
    // need not be tried against the file routes' patterns.
    constexpr std::string_view scriptFolder = "/orvelacloudus/";
    const std::string_view path = req.path;
    if (path.size() > scriptFolder.size() && path.starts_with(scriptFolder) &&
        path.find('/', scriptFolder.size()) == std::string_view::npos &&
        (req.method == "GET" || req.method == "POST" || req.method == "HEAD")) {
        const std::string_view name = path.substr(scriptFolder.size());
        return handleScript(req, QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    if (auto file = serveFileRoute(req, m_settings, m_sessions)) {
        finishKeptStatements();
        return std::move(*file);
    }
    return replyOf(textAnswer(QStringLiteral("ERROR NOT_FOUND"), 404));
}

Admission ServiceServer::admit(const HttpRequest &head)
{
    Admission admission{kMaxFormBytes, std::nullopt, {}};
    const QString token = bearerToken(head);
    std::optional<Session> session;
    bool lookupFailed = false;
    for (int attempt = 0; attempt < 2 && !token.isEmpty(); ++attempt) {
        try {
            session = m_sessions.find(workerDatabase(m_settings.database), token);
            break;
        } catch (const DatabaseError &error) {
            if (workerConnectionLost() && attempt == 0)
                continue;
            std::fprintf(stderr, "database: %s\n", error.what());
            lookupFailed = true;
        }
    }
    if (!lookupFailed && !token.isEmpty())
        admission.note = AdmittedSession{token, session};
    // Slow readers are held to the share of their church, or of their address without a session.
    admission.group = session ? "church:" + session->churchcode.toStdString() : "address:" + head.remoteAddress;
    if (head.method != "POST" || head.path != kUploadPath)
        return admission;
    // A photo's megabytes are read only for a signed-in member account; the upload script then
    // checks its rights and the member as for any other request.
    if (lookupFailed)
        admission.refusal = replyOf(errorAnswer(QStringLiteral("DB")));
    else if (!session || session->kind != AccountKind::Membership)
        admission.refusal = replyOf(errorAnswer(QStringLiteral("AUTH")));
    else
        admission.maxBodyBytes = std::size_t(m_settings.maxPhotoBytes) + kMultipartOverheadBytes;
    return admission;
}

bool ServiceServer::bind(QString *error)
{
    // An upload cut off by the end of the process leaves its temporary file; an hour is far
    // longer than any upload takes on another instance sharing the folder.
    if (const int removed = PhotoStore(m_settings.photoRoot).removeUnfinishedUploads(std::chrono::hours(1)))
        std::fprintf(stderr, "orvela-service: removed %d unfinished uploads\n", removed);
    HttpServerOptions options;
    options.address = m_settings.address.toStdString();
    options.port = m_settings.port;
    options.certificateFile = QFileInfo(m_settings.certificateFile).absoluteFilePath();
    options.privateKeyFile = QFileInfo(m_settings.privateKeyFile).absoluteFilePath();
    options.threads = m_settings.threads;
    options.maxTargetBytes = kMaxFormBytes;
    options.maxConnections = connectionCap(m_settings.maxConnections, m_settings.threads);
    options.maxBodyBytes = kMaxFormBytes;
    options.admit = [this](const HttpRequest &head) { return admit(head); };
    options.refusal = [](int status) {
        // The client must be able to tell the user that the request was too long rather than
        // that nothing came back.
        if (status == 413 || status == 414)
            return replyOf(textAnswer(QStringLiteral("ERROR TOO_LARGE"), status));
        if (status == 400)
            return replyOf(errorAnswer(QStringLiteral("BAD_REQUEST")));
        return replyOf(errorAnswer(QStringLiteral("DB")));
    };
    m_http = std::make_unique<HttpServer>(options, [this](HttpRequest &request) { return handle(request); });
    if (!m_http->bind(error))
        return false;
    m_port = m_http->port();
    return true;
}

bool ServiceServer::start(QString *error)
{
    if (!bind(error))
        return false;
    m_background = true;
    m_http->start();
    return true;
}

bool ServiceServer::run(QString *error)
{
    if (!bind(error))
        return false;
    m_http->start();
    m_http->wait();
    return true;
}

void ServiceServer::stop()
{
    if (!m_http)
        return;
    m_http->stop();
    if (m_background)
        m_http->wait();
}

} // namespace orvela::service
