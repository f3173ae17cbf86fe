/*
 * Settles which picture file stands for a member and where it can be fetched from, then loads the
 * pictures one after another. transferPhotoJob works out the paths and the address,
 * loadTransferPhoto fetches, converts and reads for one such job, and the worker runs that over
 * its list, signalling each result with its load number.
 */
#include "TransferPhotos.h"

#include "MemberPhotoFiles.h"
#include "PhotoFiles.h"

#include <QFile>
#include <QFileInfo>

namespace orvela::membership
{

namespace
{
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TransferPhotoJob transferPhotoJob(const QString &photoFolder, const QString &exeFolder, const QString &perNum,
                                  const QString &stored, const QUrl &photoStore)
{
    TransferPhotoJob job;
    job.perNum = perNum;
    job.placeholder = exeFolder + QStringLiteral("NoImage.jpg");
    // "a.jpg" with five characters counts as no photo; "ab.jpg" with six is taken as an address.
    if (stored.trimmed().size() < 6) {
        job.download = QUrl(photoStore.toString() + QStringLiteral("noimage.jpg"));
        job.localFile = job.placeholder;
        return job;
    }
    job.download = memberPhotoDownloadAddress(stored, photoStore);
    const QString jpeg = localMemberPhotoFile(photoFolder, perNum, QStringLiteral("photo.jpg"));
    job.localFile = jpeg;
    if (jpeg.isEmpty())
        return job;
    const QString base = jpeg.left(jpeg.size() - 4);
    // There is no break, so the last match wins: with both a PNG and a JPEG there, the JPEG is
    // used. With no match the ".jpg" path stays as the target of the download.
    for (const char *extension : {".png", ".bmp", ".gif", ".jpg"})
        if (QFileInfo::exists(base + QLatin1String(extension)))
            job.localFile = base + QLatin1String(extension);
    return job;
}

QByteArray loadTransferPhoto(const TransferPhotoJob &job, const PhotoFetch &fetch)
{
    QString file = job.localFile;
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        const bool fetched =
            !file.isEmpty() && job.download.isValid() && !job.download.isEmpty() && fetch && fetch(job.download, file);
        if (!fetched || !QFileInfo::exists(file))
            file = job.placeholder;
    }
    if (!QFileInfo::exists(file))
        return {};
    if (file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        const QString jpeg = file.left(file.size() - 4) + QStringLiteral(".jpg");
        try {
            BmpToJpegFile(file, jpeg);
            // Switched only after the conversion succeeded; when it throws, the BMP itself is
            // read.
            file = jpeg;
        } catch (const std::exception &) {
        }
    }
    return readFile(file);
}

TransferPhotoWorker::TransferPhotoWorker(quint64 load, QList<TransferPhotoJob> jobs, PhotoFetch fetch,
                                         std::shared_ptr<std::atomic<bool>> stopped)
    : m_load(load), m_jobs(std::move(jobs)), m_fetch(std::move(fetch)), m_stopped(std::move(stopped))
{
}

void TransferPhotoWorker::run()
{
    for (const TransferPhotoJob &job : m_jobs) {
        if (m_stopped->load())
            break;
        const QByteArray photo = loadTransferPhoto(job, m_fetch);
        // Asked again because loading can take long: a photo finished after the stop is dropped.
        if (m_stopped->load())
            break;
        emit photoReady(m_load, job.perNum, photo);
    }
    // Also emitted after a stop, so it does not mean that each job delivered a photo.
    emit finished();
}

} // namespace orvela::membership
