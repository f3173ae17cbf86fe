#include "FileRoutes.h"

#include "Answer.h"
#include "Database.h"
#include "PhotoStore.h"
#include "UpdateStore.h"
#include "WorkerDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <sys/stat.h>

namespace orvela::service
{

namespace
{

constexpr qint64 kChunkBytes = 64 * 1024;

void sendAnswer(httplib::Response &res, const Answer &answer)
{
    res.status = answer.status;
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
}

void sendNotFound(httplib::Response &res)
{
    sendAnswer(res, textAnswer(QStringLiteral("ERROR NOT_FOUND"), 404));
}

std::string httpDate(const QDateTime &time)
{
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toStdString();
}

// Names the exact file that was opened: a replaced photo is a new inode, so its tag changes even
// when size and time happen to match.
std::string entityTag(const struct stat &info)
{
    const qint64 nanoseconds = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return "\"" + std::to_string(info.st_ino) + '-' + std::to_string(info.st_size) + '-' + std::to_string(nanoseconds) +
           "\"";
}

bool matchesTag(const httplib::Request &req, const std::string &tag)
{
    const std::string wanted = req.get_header_value("If-None-Match");
    return !wanted.empty() && (wanted == "*" || wanted.find(tag) != std::string::npos);
}

// Streams one file with its exact length announced, so HEAD and GET agree and nothing is
// compressed or chunked (the updater adds up the HEAD lengths; a photo is read as is).
void serveFile(const httplib::Request &req, httplib::Response &res, const QString &path, const QByteArray &contentType,
               const char *cacheControl)
{
    auto file = std::make_shared<QFile>(path);
    struct stat info {
    };
    if (!file->open(QIODevice::ReadOnly) || ::fstat(file->handle(), &info) != 0 || !S_ISREG(info.st_mode)) {
        sendNotFound(res);
        return;
    }
    const std::string tag = entityTag(info);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", cacheControl);
    res.set_header("ETag", tag);
    res.set_header("Last-Modified", httpDate(QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec)));
    if (matchesTag(req, tag)) {
        res.status = 304;
        return;
    }
    res.status = 200;
    const auto length = static_cast<size_t>(info.st_size);
    if (length == 0) {
        res.set_content(std::string(), contentType.toStdString());
        return;
    }
    res.set_content_provider(length, contentType.toStdString(),
                             [file](size_t offset, size_t wanted, httplib::DataSink &sink) {
                                 if (!file->seek(static_cast<qint64>(offset)))
                                     return false;
                                 const QByteArray chunk = file->read(std::min<qint64>(qint64(wanted), kChunkBytes));
                                 return !chunk.isEmpty() && sink.write(chunk.constData(), size_t(chunk.size()));
                             });
}

QString bearerToken(const httplib::Request &req)
{
    const std::string auth = req.get_header_value("Authorization");
    if (auth.rfind("Bearer ", 0) != 0)
        return {};
    return QString::fromStdString(auth.substr(7)).trimmed();
}

QString pathPart(const httplib::Request &req, size_t index)
{
    return QString::fromStdString(req.matches[static_cast<int>(index)].str());
}

// person/noimage.jpg: the one public picture, for members without a photo.
void servePlaceholder(const httplib::Request &req, httplib::Response &res, const PhotoStore &store)
{
    if (pathPart(req, 1).compare(QLatin1String("noimage.jpg"), Qt::CaseInsensitive) != 0) {
        sendNotFound(res);
        return;
    }
    const QString path = store.placeholderPath();
    if (path.isEmpty()) {
        sendAnswer(res, errorAnswer(QStringLiteral("DB")));
        return;
    }
    serveFile(req, res, path, "image/jpeg", "public, max-age=86400");
}

// A photo shows one member, so it follows the district binding of that member's details; a photo
// whose member is gone has no district left to guard.
bool reachesMemberOfPhoto(QSqlDatabase db, const Session &session, const PhotoName &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT KYOGU, GUYUK FROM Person WHERE churchcode = ? AND PER_NUM = ?"));
    q.addBindValue(session.churchcode);
    q.addBindValue(name.memberNumber);
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    return !q.next() || session.reaches(q.value(0).toString(), q.value(1).toString());
}

// person/{church}/{file}: a member photo, for a membership session of that church only.
void servePhoto(const httplib::Request &req, httplib::Response &res, const ServiceSettings &settings,
                const SessionStore &sessions)
{
    const QString token = bearerToken(req);
    std::optional<Session> session;
    bool reached = false;
    const QString church = pathPart(req, 1);
    const auto name = parsePhotoName(church, pathPart(req, 2), Extension::Required);
    try {
        const QSqlDatabase db = workerDatabase(settings.database);
        if (!token.isEmpty())
            session = sessions.find(db, token);
        if (session && name && church == session->churchcode)
            reached = reachesMemberOfPhoto(db, *session, *name);
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "database: %s\n", error.what());
        sendAnswer(res, errorAnswer(QStringLiteral("DB")));
        return;
    }
    if (!session) {
        sendAnswer(res, errorAnswer(QStringLiteral("AUTH")));
        return;
    }
    if (church != session->churchcode || session->kind != AccountKind::Membership) {
        sendAnswer(res, errorAnswer(QStringLiteral("DENIED")));
        return;
    }
    if (!name) {
        sendNotFound(res);
        return;
    }
    if (!reached) {
        sendAnswer(res, errorAnswer(QStringLiteral("DENIED")));
        return;
    }
    serveFile(req, res, PhotoStore(settings.photoRoot).pathOf(*name), photoContentType(name->extension),
              "private, no-cache");
}

// update/{name}: the lists and program files of the updater, public.
void serveStoreFile(const httplib::Request &req, httplib::Response &res, const UpdateStore &store)
{
    const QString requested = pathPart(req, 1);
    const auto path = store.resolve(requested);
    if (!path) {
        sendNotFound(res);
        return;
    }
    // Program files keep their names from release to release, so they are revalidated too.
    serveFile(req, res, *path, UpdateStore::contentTypeOf(requested), "no-cache");
}

} // namespace

void addFileRoutes(httplib::Server &server, const ServiceSettings &settings, const SessionStore &sessions,
                   const ScriptRegistry &)
{
    const PhotoStore photos(settings.photoRoot);
    const UpdateStore store(settings.storeRoot);
    server.Get(R"(/orvelacloudus/person/([^/]+))",
               [photos](const httplib::Request &req, httplib::Response &res) { servePlaceholder(req, res, photos); });
    server.Get(R"(/orvelacloudus/person/([^/]+)/([^/]+))",
               [&settings, &sessions](const httplib::Request &req, httplib::Response &res) {
                   servePhoto(req, res, settings, sessions);
               });
    server.Get(R"(/update/([^/]+))",
               [store](const httplib::Request &req, httplib::Response &res) { serveStoreFile(req, res, store); });
}

} // namespace orvela::service
