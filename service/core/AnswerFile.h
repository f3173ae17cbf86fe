#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>
#include <zlib.h>

namespace orvela::service
{

// The temporary file of an answer could not be made or written (disk full, the process's limit on
// file sizes): the request fails with "ERROR DB" instead of sending part of its answer.
class AnswerFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class AnswerFile;

// Told of an answer file's bytes while its script still writes them, so the answer can start to go
// out before its last row is read. Called on the thread that writes the file; must not throw.
class AnswerFileWatcher
{
public:
    virtual ~AnswerFileWatcher() = default;
    // The answer has grown to file.size() bytes, the last of them fresh, not stored yet; those
    // before are in the file (read them with pread: the file's position is not the reader's), but
    // for any this watcher took earlier. Returns how many of the first fresh bytes it took (sent
    // at once): the file stores only the rest.
    virtual qint64 grew(const AnswerFile &file, QByteArrayView fresh) noexcept = 0;
};

// While it lives, the answer files written on this thread tell the watcher of their growth.
class WatchAnswerFiles
{
public:
    explicit WatchAnswerFiles(AnswerFileWatcher *watcher);
    ~WatchAnswerFiles();
    WatchAnswerFiles(const WatchAnswerFiles &) = delete;
    WatchAnswerFiles &operator=(const WatchAnswerFiles &) = delete;

private:
    AnswerFileWatcher *m_previous;
};

// The bytes of an answer too large to hold in memory (a whole church's members), written to an
// unnamed file in the temporary folder as they are made, gzipped on the way for a client that
// takes gzip, and then sent from there at the client's pace. The file has no name, so it is gone
// once it is closed, also when the process ends.
class AnswerFile
{
public:
    // Throws AnswerFileError when no file can be made. contentType is what the answer is sent as.
    explicit AnswerFile(bool gzip, QByteArray contentType = "text/xml; charset=UTF-8");
    ~AnswerFile();
    AnswerFile(const AnswerFile &) = delete;
    AnswerFile &operator=(const AnswerFile &) = delete;

    // Throws AnswerFileError when the file does not take them.
    void write(QByteArrayView bytes);
    // Ends the gzip stream and makes the file ready to be sent; once only, later calls do nothing.
    void finish();
    bool finished() const { return m_finished; }

    bool gzipped() const { return m_gzip; }
    const QByteArray &contentType() const { return m_contentType; }
    // The open file while it is written (not taken); -1 once taken.
    int descriptor() const { return m_fd; }
    // The answer's bytes so far (gzipped ones for a gzipped answer); those a watcher took are not
    // stored, so only an answer none was taken of is read whole from the file.
    qint64 size() const { return m_size; }
    // The finished file, read from its start; the caller closes it. -1 when already taken.
    int takeDescriptor();

private:
    void deflateInto(int flush);
    void writeAll(const char *data, qsizetype size);

    int m_fd = -1;
    bool m_gzip = false;
    bool m_finished = false;
    qint64 m_size = 0;
    QByteArray m_contentType;
    z_stream m_stream{};
    QByteArray m_packed; // the gzip output on its way to the file
};

} // namespace orvela::service
