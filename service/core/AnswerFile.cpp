/*
 * Collects a large answer in an unnamed temporary file. Bytes pass from write() through
 * deflateInto() when gzip is on, then to writeAll(), which offers them to the thread's watcher and
 * stores what it did not take. finish() must come after the last write: it flushes the compressor
 * and rewinds the file, and takeDescriptor() then hands the file to the caller.
 */
#include "AnswerFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace orvela::service
{

namespace
{

constexpr qsizetype kPackedChunk = 256 * 1024;

thread_local AnswerFileWatcher *t_watcher = nullptr;

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// A file without a name in the temporary folder ($TMPDIR): O_TMPFILE where the file system has it,
// else a named file removed at once.
int openUnnamedFile()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three codes can mean that O_TMPFILE is not supported here; another error, such as a
    // full disk, goes back to the caller as it is.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    QByteArray pattern = folder + "/orvela-answer-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.constData());
    return fd;
}

} // namespace

// Keeps the watcher that was set before and puts it back at the end, so such scopes can be nested.
WatchAnswerFiles::WatchAnswerFiles(AnswerFileWatcher *watcher) : m_previous(t_watcher)
{
    t_watcher = watcher;
}

WatchAnswerFiles::~WatchAnswerFiles()
{
    t_watcher = m_previous;
}

AnswerFile::AnswerFile(bool gzip, QByteArray contentType) : m_gzip(gzip), m_contentType(std::move(contentType))
{
    m_fd = openUnnamedFile();
    if (m_fd < 0)
        throw AnswerFileError(systemError("cannot make a temporary file for an answer").toStdString());
    // Level 1 and a gzip header, as answers kept in memory are compressed.
    if (m_gzip && deflateInit2(&m_stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        ::close(m_fd);
        // A constructor that throws gets no destructor call, so the descriptor has to be closed
        // here.
        m_fd = -1;
        throw AnswerFileError("cannot start compressing an answer");
    }
}

AnswerFile::~AnswerFile()
{
    if (m_gzip)
        deflateEnd(&m_stream);
    if (m_fd >= 0)
        ::close(m_fd);
}

void AnswerFile::writeAll(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    // m_size grows first because the watcher expects size() to include the fresh bytes. With 1000
    // bytes so far, 400 fresh and 150 taken, 250 bytes are written at offset 1150 and the 150
    // before them stay a hole.
    qint64 at = m_size;
    m_size += size;
    // What the client takes at once need not be stored: the file keeps only what still waits.
    if (t_watcher) {
        const qint64 taken = std::clamp<qint64>(t_watcher->grew(*this, QByteArrayView(data, size)), 0, size);
        data += taken;
        size -= qsizetype(taken);
        at += taken;
    }
    while (size > 0) {
        // pwrite may store only a part, hence the loop, and it leaves the file position alone.
        const ssize_t written = ::pwrite(m_fd, data, size_t(size), off_t(at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw AnswerFileError(systemError("cannot write an answer to its temporary file").toStdString());
        data += written;
        size -= written;
        at += written;
    }
}

void AnswerFile::deflateInto(int flush)
{
    m_packed.resize(kPackedChunk);
    int result = Z_OK;
    do {
        m_stream.next_out = reinterpret_cast<Bytef *>(m_packed.data());
        m_stream.avail_out = uInt(kPackedChunk);
        // A full output buffer means that more may be waiting, so the loop goes on. With Z_FINISH
        // it runs until Z_STREAM_END, or the end of the gzip stream would be missing.
        result = deflate(&m_stream, flush);
        if (result == Z_STREAM_ERROR)
            throw AnswerFileError("cannot compress an answer");
        writeAll(m_packed.constData(), kPackedChunk - qsizetype(m_stream.avail_out));
    } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void AnswerFile::write(QByteArrayView bytes)
{
    if (m_finished || m_fd < 0)
        throw AnswerFileError("an answer was written to after it was finished");
    if (!m_gzip)
        return writeAll(bytes.data(), bytes.size());
    m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    m_stream.avail_in = uInt(bytes.size());
    // zlib may hold input back, so a write need not make the file grow.
    deflateInto(Z_NO_FLUSH);
}

void AnswerFile::finish()
{
    if (m_finished)
        return;
    if (m_fd < 0)
        throw AnswerFileError("an answer's temporary file was taken before it was finished");
    if (m_gzip) {
        m_stream.next_in = nullptr;
        m_stream.avail_in = 0;
        deflateInto(Z_FINISH);
        m_packed = QByteArray();
    }
    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        throw AnswerFileError(systemError("cannot read back an answer's temporary file").toStdString());
    m_finished = true;
}

int AnswerFile::takeDescriptor()
{
    // From here the caller owns the descriptor; the -1 keeps the destructor from closing it.
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

} // namespace orvela::service
