#include "FileRoutes.h"

#include "Answer.h"
#include "Database.h"
#include "PhotoStore.h"
#include "UpdateStore.h"
#include "WorkerDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvela::service
{

namespace
{

HttpReply answerReply(const Answer &answer)
{
    HttpReply reply;
    reply.status = answer.status;
    reply.body = answer.body;
    reply.contentType = answer.contentType;
    addCommonHeaders(reply);
    return reply;
}

HttpReply notFoundReply()
{
    return answerReply(textAnswer(QStringLiteral("ERROR NOT_FOUND"), 404));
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

bool matchesTag(const HttpRequest &req, const std::string &tag)
{
    const std::string wanted = req.header("If-None-Match");
    return !wanted.empty() && (wanted == "*" || wanted.find(tag) != std::string::npos);
}

// One file with its exact length announced, so HEAD and GET agree and nothing is compressed or
// chunked (the updater adds up the HEAD lengths; a photo is read as is). The descriptor opened
// here is the one sent, so the tag names what the client gets.
HttpReply fileReply(const HttpRequest &req, const QString &path, const QByteArray &contentType,
                    const char *cacheControl)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {
    };
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return notFoundReply();
    }
    HttpReply reply;
    reply.contentType = contentType;
    addCommonHeaders(reply, cacheControl);
    const std::string tag = entityTag(info);
    reply.headers.emplace_back("ETag", tag);
    reply.headers.emplace_back("Last-Modified", httpDate(QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec)));
    if (matchesTag(req, tag)) {
        ::close(fd);
        reply.status = 304;
        return reply;
    }
    reply.fileDescriptor = fd;
    reply.fileLength = info.st_size;
    return reply;
}

// person/noimage.jpg: the one public picture, for members without a photo.
HttpReply placeholderReply(const HttpRequest &req, const QString &name, const PhotoStore &store)
{
    if (name.compare(QLatin1String("noimage.jpg"), Qt::CaseInsensitive) != 0)
        return notFoundReply();
    const QString path = store.placeholderPath();
    if (path.isEmpty())
        return answerReply(errorAnswer(QStringLiteral("DB")));
    return fileReply(req, path, "image/jpeg", "public, max-age=86400");
}

// A photo shows one member, so it follows the district binding of that member's details; a photo
// whose member is gone has no district left to guard.
bool reachesMemberOfPhoto(QSqlDatabase db, const Session &session, const PhotoName &name)
{
    QSqlQuery q =
        keptStatement(db, QStringLiteral("SELECT KYOGU, GUYUK FROM Person WHERE churchcode = ? AND PER_NUM = ?"));
    q.bindValue(0, session.churchcode);
    q.bindValue(1, name.memberNumber);
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    return !q.next() || session.reaches(q.value(0).toString(), q.value(1).toString());
}

// person/{church}/{file}: a member photo, for a membership session of that church only.
HttpReply photoReply(const HttpRequest &req, const QString &church, const QString &file,
                     const ServiceSettings &settings, const SessionStore &sessions)
{
    const QString token = bearerToken(req);
    std::optional<Session> session;
    bool reached = false;
    const auto name = parsePhotoName(church, file, Extension::Required);
    // Only reads happen here, so a connection found dead is replaced and the look-up made again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            const QSqlDatabase db = workerDatabase(settings.database);
            session.reset();
            if (!token.isEmpty())
                session = sessions.find(db, token);
            if (session && name && church == session->churchcode)
                reached = reachesMemberOfPhoto(db, *session, *name);
            break;
        } catch (const DatabaseError &error) {
            if (workerConnectionLost() && attempt == 0)
                continue;
            std::fprintf(stderr, "database: %s\n", error.what());
            return answerReply(errorAnswer(QStringLiteral("DB")));
        }
    }
    if (!session)
        return answerReply(errorAnswer(QStringLiteral("AUTH")));
    if (church != session->churchcode || session->kind != AccountKind::Membership)
        return answerReply(errorAnswer(QStringLiteral("DENIED")));
    if (!name)
        return notFoundReply();
    if (!reached)
        return answerReply(errorAnswer(QStringLiteral("DENIED")));
    return fileReply(req, PhotoStore(settings.photoRoot).pathOf(*name), photoContentType(name->extension),
                     "private, no-cache");
}

// update/{name}: the lists and program files of the updater, public.
HttpReply storeReply(const HttpRequest &req, const QString &requested, const UpdateStore &store)
{
    const auto path = store.resolve(requested);
    if (!path)
        return notFoundReply();
    // Program files keep their names from release to release, so they are revalidated too.
    return fileReply(req, *path, UpdateStore::contentTypeOf(requested), "no-cache");
}

} // namespace

QString bearerToken(const HttpRequest &req)
{
    const std::string auth = req.header("Authorization");
    if (auth.rfind("Bearer ", 0) != 0)
        return {};
    return QString::fromStdString(auth.substr(7)).trimmed();
}

void addCommonHeaders(HttpReply &reply, const char *cacheControl)
{
    reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
    reply.headers.emplace_back("Cache-Control", cacheControl);
}

std::optional<HttpReply> serveFileRoute(const HttpRequest &request, const ServiceSettings &settings,
                                        const SessionStore &sessions)
{
    if (request.method != "GET" && request.method != "HEAD")
        return std::nullopt;
    static const QRegularExpression placeholder(QStringLiteral("^/orvelacloudus/person/([^/]+)$"));
    static const QRegularExpression photo(QStringLiteral("^/orvelacloudus/person/([^/]+)/([^/]+)$"));
    static const QRegularExpression store(QStringLiteral("^/update/([^/]+)$"));
    const QString path = QString::fromUtf8(request.path.data(), qsizetype(request.path.size()));
    if (const auto m = placeholder.match(path); m.hasMatch())
        return placeholderReply(request, m.captured(1), PhotoStore(settings.photoRoot));
    if (const auto m = photo.match(path); m.hasMatch())
        return photoReply(request, m.captured(1), m.captured(2), settings, sessions);
    if (const auto m = store.match(path); m.hasMatch())
        return storeReply(request, m.captured(1), UpdateStore(settings.storeRoot));
    return std::nullopt;
}

} // namespace orvela::service
