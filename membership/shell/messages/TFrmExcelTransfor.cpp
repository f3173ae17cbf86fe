/*
 * Fills a wide grid with member rows from the database, fetches the members' photos on a worker
 * thread and writes both into an .xlsx workbook. loadMembers rebuilds the grid for the chosen
 * scope and starts a photo run under a new load number; placePhoto accepts a photo only if it
 * carries the current number and finds its row by member number. The grid is where both paths
 * meet: texts sit in the cells, photo bytes in a data role of the photo cell, and saveWorkbook
 * reads from there alone. A save made while photos are still arriving therefore writes those rows
 * without pictures. Loading and saving both pass exportAllowed first.
 */
#include "TFrmExcelTransfor.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "KeptForms.h"
#include "LoginState.h"
#include "MemberPhotoFiles.h"
#include "Rights.h"
#include "RowReader.h"
#include "ScreenHost.h"
#include "WorkbookError.h"
#include "XlsxWriter.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// The band "기본정보": caption and field of each column, after the photo column.
const std::pair<const char *, const char *> kColumns[] = {{"교번", "PER_NUM"},
                                                          {"성명", "name"},
                                                          {"가족코드", "FAMILY_CODE"},
                                                          {"관계", "RELATION"},
                                                          {"등록일자", "RegistDay"},
                                                          {"생년월일", "Birthday"},
                                                          {"성별", "SEX"},
                                                          {"이메일", "email"},
                                                          {"결혼유무", "WEDDING"},
                                                          {"신급", "singub"},
                                                          {"직분", "jikbun"},
                                                          {"교구", "kyogu"},
                                                          {"구역", "guyuk"},
                                                          {"양/음", "LUNAR_SUN"},
                                                          {"인도자연락처", "LEADER_TEL"},
                                                          {"인도자", "LEADER"},
                                                          {"세례교회", "YOUA_CHURCH"},
                                                          {"세례일자", "YOUA_DAY"},
                                                          {"집전화", "home_tel"},
                                                          {"사무실전화", "office_tel"},
                                                          {"휴대전화", "hand_phone"},
                                                          {"소속부서", "PART_CODE"},
                                                          {"봉사부서", "SUPPORT_PART"},
                                                          {"등록상태", "STATE"},
                                                          {"직업", "JOB"},
                                                          {"우편번호", "post_num"},
                                                          {"주소", "address"},
                                                          {"회사명", "OFFICE_NAME"},
                                                          {"학교명", "SCHOOL"},
                                                          {"전공", "MAJOR"},
                                                          {"학력", "LASTSCHOOL"},
                                                          {"차량이름", "RVNAME"},
                                                          {"차종", "CARKIND"},
                                                          {"차량번호", "CARNUM"}};
// The photo takes column 0, so entry i of kColumns stands in grid column i + 1; the workbook uses
// the same column numbers.
constexpr int kPhotoColumn = 0;
constexpr int kPhotoWidth = 40;
constexpr int kRowHeight = 52;
// The fetched bytes are kept in the photo cell under this role, apart from the small icon, so that
// the workbook receives the picture as it was fetched.
constexpr int kPhotoRole = Qt::UserRole + 1;
// Must match the place of PER_NUM in kColumns, the first entry, hence 1. placePhoto compares the
// texts of this column, so reordering kColumns means changing this too.
constexpr int kNumberColumn = 1;

} // namespace

TFrmExcelTransfor::TFrmExcelTransfor(ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    // Closing deletes the form and so runs the destructor, which ends the photo worker.
    setAttribute(Qt::WA_DeleteOnClose);
    // startPhotos copies this into each worker, so a replacement counts from the next load on, not
    // for a run under way.
    photoFetch = &fetchPhotoFile;
    buildLayout();
}

TFrmExcelTransfor::~TFrmExcelTransfor()
{
    // The worker writes only photo files; it is let finish the photo under way, then it ends.
    stopPhotos();
    // m_thread is a QPointer and reads null once the thread object has been deleted after its end,
    // so the wait touches only a thread that still exists.
    if (m_thread)
        m_thread->wait();
}

TFrmExcelTransfor &TFrmExcelTransfor::open(ScreenHost &main)
{
    auto &form = keptForm<TFrmExcelTransfor>(&main.mainWindow(), [&main] { return new TFrmExcelTransfor(main); });
    // m_load rises only after a load has passed the export check, so 0 means nothing was read yet.
    // Opening the form again just raises it with its rows and photos; after a refused first load
    // it tries again.
    const bool first = form.m_load == 0;
    form.show();
    form.raise();
    form.activateWindow();
    // The load comes after the showing, so a refusal is reported with the form already open and
    // empty.
    if (first)
        form.loadMembers();
    return form;
}

void TFrmExcelTransfor::buildLayout()
{
    setObjectName(QStringLiteral("FrmExcelTransfor"));
    setWindowTitle(QStringLiteral("성도 정보 EXCEL 변환"));
    resize(1200, 700);

    auto *scopeBox = new QGroupBox(QStringLiteral("변환 대상"), this);
    scopeBox->setObjectName(QStringLiteral("RadioGroup1"));
    m_scope = new QButtonGroup(this);
    auto *scopeRow = new QHBoxLayout(scopeBox);
    // The button ids are the Scope values themselves: loadMembers passes checkedId straight to the
    // database read.
    for (const auto &[text, id] :
         {std::pair{"제적성도포함", int(WithRemovedMembers)}, {"등록성도만", int(RegisteredOnly)}}) {
        auto *choice = new QRadioButton(QString::fromUtf8(text), scopeBox);
        choice->setObjectName(QStringLiteral("Scope%1").arg(id));
        m_scope->addButton(choice, id);
        scopeRow->addWidget(choice);
    }
    m_scope->button(RegisteredOnly)->setChecked(true);
    // idClicked comes from a user's click, not from setChecked. The initial choice above thus
    // starts no load, and setScope has to call loadMembers itself.
    connect(m_scope, &QButtonGroup::idClicked, this, [this] { loadMembers(); });

    auto *save = new QPushButton(QStringLiteral("Excel 저장"), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    connect(save, &QPushButton::clicked, this, &TFrmExcelTransfor::saveWorkbook);
    auto *closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    QStringList titles{QStringLiteral("사진")};
    // The titles come from the same table as the cells, so captions and values stay in the same
    // order.
    for (const auto &[caption, field] : kColumns)
        titles << QString::fromUtf8(caption);
    m_grid = new QTableWidget(0, int(titles.size()), this);
    m_grid->setObjectName(QStringLiteral("cxGrid1"));
    m_grid->setHorizontalHeaderLabels(titles);
    // The workbook is written from the cell texts, so an editable grid would let changed data into
    // the export.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->hide();
    // 40 - 4 by 52 - 4 gives icons of at most 36 by 48 pixels, a little smaller than the cell.
    m_grid->setIconSize(QSize(kPhotoWidth - 4, kRowHeight - 4));

    auto *top = new QHBoxLayout;
    top->addWidget(scopeBox);
    top->addStretch();
    top->addWidget(save);
    top->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
}

// Warns the user itself when the right is missing, so a caller only has to return on false.
bool TFrmExcelTransfor::exportAllowed()
{
    if (m_main.IsRightRole(QStringLiteral("내보내기"), QString(), QString()))
        return true;
    dialogs().warning(settingRefusalFor(QStringLiteral("내보내기")));
    return false;
}

void TFrmExcelTransfor::setScope(Scope scope)
{
    m_scope->button(scope)->setChecked(true);
    loadMembers();
}

void TFrmExcelTransfor::loadMembers()
{
    // A refusal returns before anything is touched: the rows shown and a photo run under way stay
    // as they are.
    if (!exportAllowed())
        return;
    stopPhotos();
    // Raised before the new rows are read, so that a photo still queued from the run just stopped
    // no longer matches in placePhoto. The old worker is not waited for here.
    ++m_load;
    // Only the members the member view would show this user go into the grid, the photo fetch
    // and the workbook.
    m_members.setFilter(readableMembers(glbUserInfo));
    try {
        DM->db_mysql_getPersonList(m_scope->checkedId(), m_members);
    } catch (const std::exception &) {
        // After a failed read the set is emptied, so the rows of the previous scope cannot stand
        // under the newly chosen one; the photo run then starts with no jobs.
        m_members.emptyDataSet();
    }
    // Going to 0 rows first deletes the old items together with the photo bytes they hold.
    m_grid->setRowCount(0);
    m_grid->setRowCount(m_members.recordCount());
    // If the result has no address field, this and the position in the loop are both negative and
    // equal, but the text is then empty and the address conversion is skipped.
    const int addressField = m_members.findField(QStringLiteral("address"));
    for (int row = 0; row < m_members.recordCount(); ++row) {
        m_grid->setItem(row, kPhotoColumn, new QTableWidgetItem);
        int column = kPhotoColumn + 1;
        for (const auto &[caption, field] : kColumns) {
            // A field the result lacks has a negative position and gives an empty cell; skipping
            // it would shift the later values under the wrong titles.
            const int position = m_members.findField(QString::fromLatin1(field));
            QString text = position < 0 ? QString() : m_members.valueAt(row, position).toString();
            // The address is read in its stored URL form; the grid and the workbook show it as typed.
            if (position == addressField && !text.isEmpty())
                text = common::storedAddressText(text, glbChurchCode);
            m_grid->setItem(row, column++, new QTableWidgetItem(text));
        }
    }
    m_grid->resizeColumnsToContents();
    // The fit to contents resizes the photo column too, so its fixed width is set again
    // afterwards.
    m_grid->setColumnWidth(kPhotoColumn, kPhotoWidth);
    startPhotos();
}

void TFrmExcelTransfor::startPhotos()
{
    // The worker gets what it needs up front and reads nothing the window shows.
    const QUrl photoStore(DM->serviceAddress().photoBase.toString() + QStringLiteral("person/"));
    const int numberField = m_members.findField(QStringLiteral("PER_NUM"));
    const int addressField = m_members.findField(QStringLiteral("FaceImagePath"));
    const QString photoFolder = m_main.photoFolderPath();
    const QString programFolder = m_main.programFolderPath();
    QList<TransferPhotoJob> jobs;
    for (int row = 0; row < m_members.recordCount(); ++row) {
        const QString perNum = numberField < 0 ? QString() : m_members.valueAt(row, numberField).toString();
        const QString stored = addressField < 0 ? QString() : m_members.valueAt(row, addressField).toString();
        jobs.append(transferPhotoJob(photoFolder, programFolder, perNum, stored, photoStore));
    }
    // Each run has a flag of its own, shared with its worker. Setting one common flag back to
    // false here could let a stopped worker that had not yet looked at it carry on.
    m_stopPhotos = std::make_shared<std::atomic<bool>>(false);
    // Created without a parent, because Qt does not move an object that has one to another thread;
    // the finished signal below deletes it instead.
    auto *worker = new TransferPhotoWorker(m_load, std::move(jobs), photoFetch, m_stopPhotos);
    auto *thread = new QThread;
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &TransferPhotoWorker::run);
    // The worker lives in the other thread, so this connection is queued and placePhoto changes
    // the grid in the window's own thread.
    connect(worker, &TransferPhotoWorker::photoReady, this, &TFrmExcelTransfor::placePhoto);
    // Ends the thread's loop from the worker's side: the window may be waiting for it.
    connect(worker, &TransferPhotoWorker::finished, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Captured by value: a run that was replaced ends without a signal, and photosFinished is
    // emitted for the current load only.
    const quint64 load = m_load;
    connect(thread, &QThread::finished, this, [this, load] {
        if (load == m_load)
            emit photosFinished();
    });
    m_thread = thread;
    thread->start();
}

// Only raises the flag and returns without waiting. Before the first load there is no flag to
// raise.
void TFrmExcelTransfor::stopPhotos()
{
    if (m_stopPhotos)
        m_stopPhotos->store(true);
}

bool TFrmExcelTransfor::photosLoading() const
{
    return m_thread && m_thread->isRunning();
}

void TFrmExcelTransfor::placePhoto(quint64 load, const QString &perNum, const QByteArray &photo)
{
    // Photos queued before a stop still arrive: with m_load at 3, one sent by run 2 ends here.
    if (load != m_load)
        return;
    // By member number, not by position: the grid may have been sorted or reloaded meanwhile.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *number = m_grid->item(row, kNumberColumn);
        if (!number || number->text() != perNum)
            continue;
        QTableWidgetItem *cell = m_grid->item(row, kPhotoColumn);
        // The bytes are kept even if they are no readable picture; such a cell merely gets no
        // icon.
        cell->setData(kPhotoRole, photo);
        QPixmap picture;
        if (!photo.isEmpty() && picture.loadFromData(photo))
            cell->setIcon(QIcon(picture));
        return;
    }
}

// A row outside the grid, a photo still to come and a fetch that brought nothing all give the same
// empty array.
QByteArray TFrmExcelTransfor::photoOfRow(int row) const
{
    const QTableWidgetItem *cell = m_grid->item(row, kPhotoColumn);
    return cell ? cell->data(kPhotoRole).toByteArray() : QByteArray();
}

void TFrmExcelTransfor::saveWorkbook()
{
    // Asked again here, because a refused load leaves the form open with its save button working.
    if (!exportAllowed())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = dialogs().saveFileName(QStringLiteral("엑셀 파일로 저장"),
                                          QDir(folder).filePath(QStringLiteral("성도정보.xlsx")),
                                          QStringLiteral("Excel 통합 문서 (*.xlsx)"));
    if (path.isEmpty())
        return;
    // A chosen "list" becomes "list.xlsx", while "LIST.XLSX" stays as typed.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    try {
        XlsxWriter writer(path);
        XlsxSheet sheet = writer.addSheet(QStringLiteral("성도정보"));
        CellFormat band;
        band.bold = true;
        // Two heading rows: the bands in row 0 and the captions in row 1. Grid row 0 therefore
        // lands in sheet row 2.
        sheet.writeText(0, kPhotoColumn, QStringLiteral("사진"), band);
        sheet.mergeCells(0, 1, 0, m_grid->columnCount() - 1, QStringLiteral("기본정보"), band);
        for (int column = 0; column < m_grid->columnCount(); ++column)
            sheet.writeText(1, column, m_grid->horizontalHeaderItem(column)->text(), band);
        sheet.setColumnWidth(kPhotoColumn, kPhotoColumn, 7);
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            const int sheetRow = row + 2;
            // The sheet takes points where the grid has pixels; at 96 dpi a pixel is 0.75 point,
            // so 52 becomes 39.
            sheet.setRowHeight(sheetRow, kRowHeight * 0.75);
            for (int column = kPhotoColumn + 1; column < m_grid->columnCount(); ++column)
                if (const QTableWidgetItem *item = m_grid->item(row, column); item && !item->text().isEmpty())
                    sheet.writeText(sheetRow, column, item->text());
            const QByteArray photo = photoOfRow(row);
            // Decoded for the check and the size only; the sheet gets the fetched bytes. Empty or
            // unreadable bytes give a null image, and the row keeps its texts without a picture.
            const QImage image = QImage::fromData(photo);
            if (!image.isNull()) {
                // Fitted into the row so that no picture reaches into the next member's row.
                const double scale =
                    std::min(double(kPhotoWidth + 4) / image.width(), double(kRowHeight - 4) / image.height());
                // For a 300 by 400 photo the limits are 44 / 300 = 0.147 and 48 / 400 = 0.12. The
                // smaller serves both directions, giving 36 by 48 undistorted; a picture smaller
                // than the box is enlarged in the same way.
                sheet.insertPicture(sheetRow, kPhotoColumn, photo, scale, scale);
            }
        }
        writer.save();
    } catch (const WorkbookError &e) {
        dialogs().error(e.message());
        return;
    }
    dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

} // namespace orvela::membership
