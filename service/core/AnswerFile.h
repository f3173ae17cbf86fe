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

// The bytes of an answer too large to hold in memory (a whole church's members), written to an
// unnamed file in the temporary folder as they are made, gzipped on the way for a client that
// takes gzip, and then sent from there at the client's pace. The file has no name, so it is gone
// once it is closed, also when the process ends.
class AnswerFile
{
public:
    // Throws AnswerFileError when no file can be made.
    explicit AnswerFile(bool gzip);
    ~AnswerFile();
    AnswerFile(const AnswerFile &) = delete;
    AnswerFile &operator=(const AnswerFile &) = delete;

    // Throws AnswerFileError when the file does not take them.
    void write(QByteArrayView bytes);
    // Ends the gzip stream and makes the file ready to be sent; once only, later calls do nothing.
    void finish();
    bool finished() const { return m_finished; }

    bool gzipped() const { return m_gzip; }
    // The bytes the file holds (gzipped ones for a gzipped answer).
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
    z_stream m_stream{};
    QByteArray m_packed; // the gzip output on its way to the file
};

} // namespace orvela::service
