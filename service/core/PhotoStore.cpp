/*
 * Keeps member photos as files, one folder per church under a root, and decides which names and
 * bytes count as a photo. A requested name goes through parsePhotoName, which yields the canonical
 * PhotoName that pathOf turns into a path. Writes go to a hidden temporary file beside the target,
 * which is then renamed over it, so a reader opens either the old picture or the new one.
 * Temporary files that an interrupted write left in church folders are collected by
 * removeUnfinishedUploads.
 */
#include "PhotoStore.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvela::service
{

namespace
{

// One write may take fewer bytes than asked or be interrupted by a signal, hence the loop. A
// result of 0 counts as failure, since retrying could spin forever; empty content succeeds without
// a write.
bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// The rename itself must reach the disk too, or a crash can bring the old name back.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Reads errno, so it has to run before another call can overwrite it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool startsWith(const QByteArray &content, const char *signature, qsizetype length)
{
    return content.size() >= length && std::memcmp(content.constData(), signature, static_cast<size_t>(length)) == 0;
}

} // namespace

// The name becomes a folder under the root: neither form admits a dot or a slash, so it cannot
// lead to another folder.
bool isChurchFolderName(const QString &church)
{
    // Anchored with \A...\z: "$" alone would also accept a trailing newline.
    static const QRegularExpression signupForm(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{4,50}_[0-9]{4}")));
    static const QRegularExpression importedForm(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9_-]{0,59}")));
    return signupForm.match(church).hasMatch() || importedForm.match(church).hasMatch();
}

std::optional<PhotoName> parsePhotoName(const QString &church, const QString &fileName, Extension rule)
{
    if (!isChurchFolderName(church) || !fileName.startsWith(church + QStringLiteral("_face")))
        return std::nullopt;
    static const QRegularExpression rest(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,9})(?:\\.(jpg|jpeg|png|gif|bmp))?")),
        QRegularExpression::CaseInsensitiveOption);
    // 5 is the length of "_face". Nine digits at most always fit a quint32. For church abcd_1234,
    // the name abcd_1234_face007.PNG gives number 7 and the file name abcd_1234_face7.png.
    const auto match = rest.match(fileName.mid(church.size() + 5));
    if (!match.hasMatch())
        return std::nullopt;
    // One member has one name on disk whatever spelling arrived: "…_face040.JPG" and
    // "…_face40.jpg" are the same photo and must replace each other, not sit side by side.
    const quint32 number = match.captured(1).toUInt();
    const QString extension = match.captured(2).toLower();
    const QString canonical = church + QStringLiteral("_face") + QString::number(number) +
                              (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    PhotoName name{church, canonical, number, extension};
    if (rule == Extension::Required && name.extension.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<ImageFamily> familyOfExtension(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg"))
        return ImageFamily::Jpeg;
    if (e == QLatin1String("png"))
        return ImageFamily::Png;
    if (e == QLatin1String("gif"))
        return ImageFamily::Gif;
    if (e == QLatin1String("bmp"))
        return ImageFamily::Bmp;
    return std::nullopt;
}

std::optional<ImageFamily> familyOfContent(const QByteArray &content)
{
    if (startsWith(content, "\xFF\xD8\xFF", 3))
        return ImageFamily::Jpeg;
    if (startsWith(content, "\x89PNG\r\n\x1A\n", 8))
        return ImageFamily::Png;
    if (startsWith(content, "GIF87a", 6) || startsWith(content, "GIF89a", 6))
        return ImageFamily::Gif;
    // "BM" alone is two letters any text may start with; a bitmap's info header that follows the
    // 14-byte file header begins with its own size, one of a few known values.
    if (startsWith(content, "BM", 2) && content.size() >= 18) {
        const auto *b = reinterpret_cast<const unsigned char *>(content.constData()) + 14;
        // The size is stored low byte first: 28 00 00 00 in hex is 40. The test for 18 bytes (14 +
        // 4) keeps these reads inside the content.
        const quint32 infoSize = b[0] | (b[1] << 8) | (b[2] << 16) | (quint32(b[3]) << 24);
        for (const quint32 known : {12u, 40u, 52u, 56u, 64u, 108u, 124u})
            if (infoSize == known)
                return ImageFamily::Bmp;
    }
    return std::nullopt;
}

bool decodesAsPicture(const QByteArray &content, ImageFamily family)
{
    QByteArray format = "jpeg";
    switch (family) {
    case ImageFamily::Png:
        format = "png";
        break;
    case ImageFamily::Gif:
        format = "gif";
        break;
    case ImageFamily::Bmp:
        format = "bmp";
        break;
    case ImageFamily::Jpeg:
        break;
    }
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the decoder of the given family is tried, so bytes of another format fail instead of
    // being recognised by their content.
    reader.setDecideFormatFromContent(false);
    // A small file can announce an enormous picture; a member photo never needs this much.
    reader.setAllocationLimit(64);
    // The limit above is in megabytes; a picture that needs more comes back null, just like one
    // that cannot be decoded.
    const QImage image = reader.read();
    return !image.isNull();
}

// Builds names without looking at the disk: member 40 gives _face40 bare and with each of the five
// extensions. A church name that parsePhotoName refuses, or a number of more than nine digits,
// gives an empty list.
QList<PhotoName> photoNamesOf(const QString &church, quint32 memberNumber)
{
    QList<PhotoName> names;
    const QString stem = church + QStringLiteral("_face") + QString::number(memberNumber);
    for (const char *extension : {"", ".jpg", ".jpeg", ".png", ".gif", ".bmp"}) {
        if (const auto name = parsePhotoName(church, stem + QLatin1String(extension), Extension::Optional))
            names << *name;
    }
    return names;
}

// An unknown or missing extension is answered as JPEG.
QByteArray photoContentType(const QString &extension)
{
    switch (familyOfExtension(extension).value_or(ImageFamily::Jpeg)) {
    case ImageFamily::Png:
        return "image/png";
    case ImageFamily::Gif:
        return "image/gif";
    case ImageFamily::Bmp:
        return "image/bmp";
    case ImageFamily::Jpeg:
        break;
    }
    return "image/jpeg";
}

bool replaceFileAtomically(const QString &target, const QByteArray &content, QString *error)
{
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temp = QFile::encodeName(folder + QStringLiteral("/.upload-XXXXXX"));
    // The temporary file sits in the target's own folder because rename works only within one file
    // system. mkstemp fills in the X's in place, so temp holds the real name from here on.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error)
            *error = systemError();
        return false;
    }
    // mkstemp makes the file accessible to its owner alone, hence fchmod. The data must be on disk
    // before the rename, or a crash could leave the target name on an empty or partial file.
    const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    // Taken before close, which may change errno; the branch below then reports only a failed
    // close or rename.
    if (error && !written)
        *error = systemError();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        if (error && written)
            *error = systemError();
        ::unlink(temp.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

QString PhotoStore::pathOf(const PhotoName &name) const
{
    return m_root + QLatin1Char('/') + name.church + QLatin1Char('/') + name.fileName;
}

// The bytes are stored unexamined; checking them with familyOfContent or decodesAsPicture is up to
// the caller.
bool PhotoStore::write(const PhotoName &name, const QByteArray &content, QString *error) const
{
    if (!QDir().mkpath(m_root + QLatin1Char('/') + name.church)) {
        if (error)
            *error = QStringLiteral("cannot make the church folder");
        return false;
    }
    return replaceFileAtomically(pathOf(name), content, error);
}

bool PhotoStore::remove(const PhotoName &name) const
{
    const QByteArray path = QFile::encodeName(pathOf(name));
    // A file already gone counts as removed, so repeating the call succeeds.
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}

int PhotoStore::removeUnfinishedUploads(std::chrono::seconds olderThan) const
{
    // The age spares uploads still being written: with 3600 seconds, a file changed ten minutes
    // ago stays.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-olderThan.count());
    int removed = 0;
    for (const QString &church : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(m_root + QLatin1Char('/') + church);
        for (const QFileInfo &file :
             folder.entryInfoList({QStringLiteral(".upload-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (file.lastModified().toUTC() < before && QFile::remove(file.absoluteFilePath()))
                ++removed;
        }
    }
    return removed;
}

QString PhotoStore::placeholderPath() const
{
    const QString path = m_root + QStringLiteral("/noimage.jpg");
    // A picture already in the root is used as it is; otherwise the built-in one is copied there.
    // The result is empty when that copy cannot be read or stored.
    if (QFileInfo(path).isFile())
        return path;
    QFile builtIn(QStringLiteral(":/service/noimage.jpg"));
    if (!builtIn.open(QIODevice::ReadOnly) || !QDir().mkpath(m_root))
        return {};
    return replaceFileAtomically(path, builtIn.readAll(), nullptr) ? path : QString();
}

} // namespace orvela::service
