#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvela
{

// Reads single entries of a zip archive through minizip's own unzip API. Throws WorkbookError when
// the file is missing or no zip archive.
class ZipEntryReader
{
public:
    explicit ZipEntryReader(const QString &path);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader &) = delete;
    ZipEntryReader &operator=(const ZipEntryReader &) = delete;

    // The entry's bytes, or nothing when the archive has no such entry (names compared without
    // regard to case). Throws WorkbookError when the entry is damaged.
    std::optional<QByteArray> read(const QString &entryName);

private:
    QString m_path;
    void *m_zip = nullptr;
};

} // namespace orvela
