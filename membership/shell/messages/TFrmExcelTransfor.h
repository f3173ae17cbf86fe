#pragma once

#include "ClientDataset.h"
#include "TransferPhotos.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QTableWidget;
class QThread;

namespace orvela::membership
{

class ScreenHost;

// "성도 정보 EXCEL 변환": every member of the church (or only the registered ones) in one wide
// grid with their photos, saved as a workbook with each photo in its member's row. The rows are
// read into the form's own dataset; the main window's member cache is neither read nor changed.
class TFrmExcelTransfor : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmExcelTransfor(ScreenHost &main);
    ~TFrmExcelTransfor() override;

    static TFrmExcelTransfor &open(ScreenHost &main);

    enum Scope { WithRemovedMembers = 0, RegisteredOnly = 1 };
    void setScope(Scope scope);
    // Reads the rows of the chosen scope and starts fetching their photos.
    void loadMembers();
    void saveWorkbook();

    // The grid's member rows and the photo each has so far (empty until it arrived).
    QTableWidget *grid() const { return m_grid; }
    QByteArray photoOfRow(int row) const;
    bool photosLoading() const;

    // How photos are fetched; the service's photo store by default (tests watch it).
    PhotoFetch photoFetch;

signals:
    void photosFinished();

private:
    void buildLayout();
    bool exportAllowed();
    void startPhotos();
    void stopPhotos();
    void placePhoto(quint64 load, const QString &perNum, const QByteArray &photo);

    ScreenHost &m_main;
    ClientDataset m_members;
    QTableWidget *m_grid = nullptr;
    QButtonGroup *m_scope = nullptr;
    // Each load has its own number; photos of an earlier load are dropped when they arrive.
    quint64 m_load = 0;
    std::shared_ptr<std::atomic<bool>> m_stopPhotos;
    QPointer<QThread> m_thread;
};

} // namespace orvela::membership
