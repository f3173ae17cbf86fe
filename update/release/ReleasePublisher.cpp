/*
 * Publishes a build folder into the store folder that updaters download from, and reads and writes
 * the secret key file used for signing. publishRelease checks the request, reads the lines of the
 * current list, copies and verifies each file while it builds the new list, then signs the list
 * and writes signature and list. The first failure ends the run with a message in the result, and
 * ok is set only after the last write.
 */
#include "ReleasePublisher.h"

#include "ReleaseKey.h"
#include "UpdateList.h"
#include "UpdateProduct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace orvela::update
{

namespace
{

// QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves the
// earlier file at this path untouched.
bool writeAtomically(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool copyAtomically(const QString &source, const QString &destination, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(source);
        return false;
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1").arg(destination);
        return false;
    }
    // Pieces of 1 MiB keep memory use small for large files. Returning before commit discards the
    // temporary file, so the destination keeps its former content.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (out.write(chunk) != chunk.size()) {
            *error = QStringLiteral("cannot write %1").arg(destination);
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("cannot write %1").arg(destination);
        return false;
    }
    return true;
}

// The lines of the list the store holds now, by file name. A file published again with the same
// content keeps its line (and so the version it came with): the updater compares whole lines, and
// an unchanged file must not count as new only because the release number moved on.
QHash<QString, QString> previousLines(const QString &listPath)
{
    // Stays empty when the store has no readable list, and every file then gets a line with the
    // new version.
    QHash<QString, QString> lines;
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString &line : listLines(file.readAll())) {
        if (isHeaderLine(line))
            continue;
        const ListEntry entry = parseListLine(line);
        // A line without a valid hash could never match a file's content, so it is not kept. If a
        // name occurs twice, the later line replaces the earlier.
        if (!entry.sha256.isEmpty())
            lines.insert(entry.name, line);
    }
    return lines;
}

// The earlier line of the file when it describes exactly this content, written as this tool
// writes lines; otherwise a new line with this release's version.
QString listLineFor(const QHash<QString, QString> &previous, const QString &name, const QString &version,
                    const QByteArray &sha, qint64 size)
{
    const QString earlier = previous.value(name);
    if (!earlier.isEmpty()) {
        const ListEntry entry = parseListLine(earlier);
        const QString earlierVersion = delimitedFields(earlier).value(1);
        if (entry.sha256 == sha && entry.size == size && !earlierVersion.isEmpty() &&
            formatListLine(name, earlierVersion, sha, size) == earlier)
            return earlier;
    }
    return formatListLine(name, version, sha, size);
}

} // namespace

PublishResult publishRelease(const PublishRequest &request)
{
    PublishResult result;
    const UpdateProduct product = UpdateProduct::forCode(request.productCode);
    // The key and version checks come before the first write, so a bad request leaves the store as
    // it was.
    if (request.secretKey.size() != 64) {
        result.error = QStringLiteral("the release key is not a 64-byte Ed25519 secret key");
        return result;
    }
    // The version stands unquoted in every new line. A comma or blank would shift the hash and
    // size fields, and a "[" would turn the line into a header that newEntries skips.
    if (request.version.isEmpty() || request.version.contains(QLatin1Char(',')) ||
        request.version.contains(QLatin1Char(' ')) || request.version.contains(QLatin1Char('['))) {
        result.error = QStringLiteral("the version must be one word without commas or brackets");
        return result;
    }
    const QDir build(request.buildFolder);
    if (!build.exists()) {
        result.error = QStringLiteral("no build folder %1").arg(request.buildFolder);
        return result;
    }
    QDir().mkpath(request.storeFolder);
    // Has to be read before the new list replaces the file at the end.
    const QHash<QString, QString> previous = previousLines(request.storeFolder + QLatin1Char('/') + product.listFile);

    // The "[" marks this as the header, which the updater passes over when it looks for new files.
    QByteArray list = QStringLiteral("[%1 %2]\r\n").arg(product.code, request.version).toUtf8();
    // Sorting by name keeps the list's order the same from release to release. Hidden files are
    // not returned, so they are passed over rather than refused.
    for (const QString &name : build.entryList(QDir::Files, QDir::Name)) {
        // Both files are generated below; copies left in the build folder must not be listed as
        // program files.
        if (name == product.listFile || name == product.signatureFile())
            continue;
        // Blanks and commas separate fields, so "my tool.dll" would be read back as the name "my".
        if (!isSafeFileName(name) || name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(','))) {
            result.error = QStringLiteral("%1: not a name the updater can install").arg(name);
            return result;
        }
        const QString source = build.filePath(name);
        const QByteArray sha = fileSha256(source);
        const qint64 size = QFileInfo(source).size();
        // An empty hash means the source could not be read. The copy is then not tried and has set
        // no message, which is why one is filled in here.
        if (sha.isEmpty() || !copyAtomically(source, request.storeFolder + QLatin1Char('/') + name, &result.error)) {
            if (result.error.isEmpty())
                result.error = QStringLiteral("cannot read %1").arg(source);
            return result;
        }
        // Checked again at the destination: the store must hold exactly what the list says.
        if (fileSha256(request.storeFolder + QLatin1Char('/') + name) != sha) {
            result.error = QStringLiteral("%1 changed while it was published").arg(name);
            return result;
        }
        list += listLineFor(previous, name, request.version, sha, size).toUtf8() + "\r\n";
        result.published << name;
    }
    // Signs exactly the bytes written below, header and line ends included, because the updater
    // verifies the file as downloaded.
    const QByteArray signature = signDetached(list, request.secretKey);
    // The list is written last, when every file it names is already in the store. An updater that
    // fetches between the two writes gets a signature that does not match the old list and refuses
    // it.
    if (!writeAtomically(request.storeFolder + QLatin1Char('/') + product.signatureFile(), signature, &result.error) ||
        !writeAtomically(request.storeFolder + QLatin1Char('/') + product.listFile, list, &result.error))
        return result;
    result.ok = true;
    return result;
}

// Expects the base64 text that writeSecretKeyFile produces. On failure the result is empty, which
// publishRelease would also refuse for its size.
QByteArray readSecretKeyFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the release key %1").arg(path);
        return {};
    }
    const QByteArray key = keyFromBase64(QString::fromLatin1(file.readAll()), 64);
    if (key.isEmpty())
        *error = QStringLiteral("%1 holds no Ed25519 secret key").arg(path);
    return key;
}

bool writeSecretKeyFile(const QString &path, const QByteArray &secretKey, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // Access is limited to the owner before the key is written, so its bytes do not go into a file
    // with wider permissions.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(secretKey.toBase64() + '\n');
    // commit() also fails after an earlier write error, so the result of write() needs no check of
    // its own.
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    // Sets the permissions again on the final path. At this point the key is already in place,
    // even if the result is false.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace orvela::update
