#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

// The photos of the member list transfer: which file stands for a member and where it comes from,
// and the worker that fetches and reads them away from the window.

namespace orvela::membership
{

// Where one member's photo is looked for and, when missing, fetched from.
struct TransferPhotoJob {
    QString perNum;
    QUrl download;     // empty: nothing is fetched (the address is not in the photo store)
    QString localFile; // empty: the member number gives no safe file name
    QString placeholder;
};

// A short stored address stands for "no photo": the store's placeholder into the program folder's
// "NoImage.jpg". Otherwise the member's file in the photo folder, named by the digits of the member
// number: ".jpg", unless only a ".gif", ".bmp" or ".png" of that member is there (in that order
// of preference); its address is the stored one (".jpg" added when it has none), from the store only.
TransferPhotoJob transferPhotoJob(const QString &photoFolder, const QString &exeFolder, const QString &perNum,
                                  const QString &stored, const QUrl &photoStore);

using PhotoFetch = std::function<bool(const QUrl &address, const QString &localFile)>;

// Fetches a missing file (the placeholder when that fails), turns a BMP into the member's JPEG and
// reads the picture; empty when there is no file. Safe on any thread.
QByteArray loadTransferPhoto(const TransferPhotoJob &job, const PhotoFetch &fetch);

// One background pass over the jobs, in order. It reads only the jobs it was given, writes only
// photo files, and hands each photo back with the load it belongs to; stop() ends it after the
// photo under way. The stop flag is shared with whoever started it, who may ask from any thread.
class TransferPhotoWorker : public QObject
{
    Q_OBJECT
public:
    TransferPhotoWorker(quint64 load, QList<TransferPhotoJob> jobs, PhotoFetch fetch,
                        std::shared_ptr<std::atomic<bool>> stopped);

    void run();

signals:
    void photoReady(quint64 load, const QString &perNum, const QByteArray &photo);
    void finished();

private:
    quint64 m_load;
    QList<TransferPhotoJob> m_jobs;
    PhotoFetch m_fetch;
    std::shared_ptr<std::atomic<bool>> m_stopped;
};

} // namespace orvela::membership
