#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvela::update
{

struct PublishRequest {
    QString productCode; // "KZQ" or "QJV": selects the list's name
    QString buildFolder; // every regular file directly in it is published
    QString storeFolder;
    QString version;      // shown in the header and in the line of every file new or changed in it
    QByteArray secretKey; // 64-byte Ed25519 secret key
};

struct PublishResult {
    bool ok = false;
    QString error;
    QStringList published; // file names, in list order
};

// Publishes a build folder into an update store folder: copies every file (each replaced by a
// rename, so a download never sees half a file), writes the list with each file's name, version,
// SHA-256 and size, signs it, and replaces the signature and then the list last. A file whose
// content equals what the store's list already names keeps that line, version included, so an
// installation fetches only the files that changed.
PublishResult publishRelease(const PublishRequest &request);

// A secret key file holds the key as one line of base64.
QByteArray readSecretKeyFile(const QString &path, QString *error);
bool writeSecretKeyFile(const QString &path, const QByteArray &secretKey, QString *error);

} // namespace orvela::update
