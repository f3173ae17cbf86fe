/*
 * Opens an archive once and hands out whole entries by name. Each read moves minizip's single
 * current-entry position in m_zip, then opens, drains and closes that entry, so reads on one
 * reader must not overlap.
 */
#include "ZipEntryReader.h"

#include "WorkbookError.h"

#include <QFile>
#include <QFileInfo>
#include <unzip.h>

namespace orvela
{

namespace
{

constexpr int kCaseInsensitive = 2;

} // namespace

ZipEntryReader::ZipEntryReader(const QString &path) : m_path(path)
{
    // Checked first so that a missing path, or a folder, gets a different message from a file that
    // is no archive.
    if (!QFileInfo(path).isFile())
        throw WorkbookError(QStringLiteral("파일을 찾을 수 없습니다 (file not found): %1").arg(path));
    m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip)
        throw WorkbookError(QStringLiteral("엑셀(xlsx) 파일이 아닙니다 (not a zip archive): %1").arg(path));
}

ZipEntryReader::~ZipEntryReader()
{
    if (m_zip)
        unzClose(m_zip);
}

std::optional<QByteArray> ZipEntryReader::read(const QString &entryName)
{
    // Also selects the entry that the calls below work on.
    if (unzLocateFile(m_zip, entryName.toUtf8().constData(), kCaseInsensitive) != UNZ_OK)
        return std::nullopt;
    const auto damaged = [&] {
        return WorkbookError(
            QStringLiteral("엑셀 파일이 손상되었습니다 (damaged zip entry %1): %2").arg(entryName, m_path));
    };
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        throw damaged();
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        // Positive is a byte count, 0 the end of the entry and negative an error. An entry of no
        // bytes therefore returns an empty array, not nullopt.
        const int got = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
        if (got < 0) {
            unzCloseCurrentFile(m_zip);
            throw damaged();
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    // The checksum is only compared here, after the last byte.
    if (unzCloseCurrentFile(m_zip) != UNZ_OK)
        throw damaged();
    return bytes;
}

} // namespace orvela
