// The member list transfer on the real stack: its own rows for each scope, each photo in its own
// member's row (also after a scope change mid-load), read back from the saved workbook.
#include "ShellTestBase.h"

#include "MemberGridModel.h"
#include "TFrmExcelTransfor.h"
#include "TextEncodings.h"
#include "XlsxReader.h"
#include "ZipEntryReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTableWidget>
#include <QThread>
#include <QXmlStreamReader>

namespace orvela::membership::testing
{
namespace
{

// A JPEG whose colour is made from the member number, so every member's photo differs.
QByteArray photoOf(const QString &perNum)
{
    const int n = perNum.toInt();
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(QColor((n * 37) % 256, (n * 91) % 256, (n * 53) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Whole or not at all, as the real photo fetch writes: a worker that is being replaced may still be
// writing the photo a new worker finds on disk, and must never hand it half a file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Sheet row (0-based) -> the bytes of the picture anchored in it, read from the saved archive.
QHash<int, QByteArray> picturesByRow(const QString &path)
{
    ZipEntryReader zip(path);
    QHash<QString, QString> targets;
    QXmlStreamReader rels(zip.read(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels")).value_or(QByteArray()));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value("Id").toString(), rels.attributes().value("Target").toString());
    }
    QHash<int, QByteArray> pictures;
    QXmlStreamReader drawing(zip.read(QStringLiteral("xl/drawings/drawing1.xml")).value_or(QByteArray()));
    int row = -1;
    bool inFrom = false;
    while (!drawing.atEnd()) {
        drawing.readNext();
        if (drawing.isStartElement() && drawing.name() == QLatin1String("from"))
            inFrom = true;
        else if (drawing.isEndElement() && drawing.name() == QLatin1String("from"))
            inFrom = false;
        else if (inFrom && drawing.isStartElement() && drawing.name() == QLatin1String("row"))
            row = drawing.readElementText().toInt();
        else if (drawing.isStartElement() && drawing.name() == QLatin1String("blip")) {
            const QString target = targets.value(drawing.attributes().value("r:embed").toString());
            pictures.insert(row, zip.read(QStringLiteral("xl/") + target.mid(3)).value_or(QByteArray()));
        }
    }
    return pictures;
}

class ExcelTransferTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_transfer")); }
    static void TearDownTestSuite() { stopService(); }

    void start()
    {
        makeMainForm();
        startWithLogin(QStringLiteral("demo1"));
        ASSERT_FALSE(form->startupRefused());
    }

    TFrmExcelTransfor &openTransfer()
    {
        form->runMenuItem(QStringLiteral("ExcelTransfor"));
        auto *transfer = form->findChild<TFrmExcelTransfor *>();
        EXPECT_NE(transfer, nullptr);
        return *transfer;
    }

    static void waitForPhotos(TFrmExcelTransfor &transfer)
    {
        QElapsedTimer timer;
        timer.start();
        while (transfer.photosLoading() && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }

    int members(const QString &condition)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'") + condition)
            .toInt();
    }

    // Every row's photo is its own member's; the member number is in the grid's second column.
    void expectOwnPhotos(TFrmExcelTransfor &transfer)
    {
        for (int row = 0; row < transfer.grid()->rowCount(); ++row) {
            const QString perNum = transfer.grid()->item(row, 1)->text();
            EXPECT_EQ(transfer.photoOfRow(row), photoOf(perNum)) << "row " << row << " member " << qPrintable(perNum);
        }
    }
};

TEST_F(ExcelTransferTest, EveryMemberSavedWithHisOwnPhotoAndTheCacheLeftAlone)
{
    const QString store = DM->serviceAddress().photoBase.toString() + QStringLiteral("person/demo_7351/");
    // Stored addresses without an extension: fetched with ".jpg" added.
    adminExec(QStringLiteral("UPDATE Person SET faceimagepath = CONCAT(?, 'demo_7351_face', PER_NUM) "
                             "WHERE churchcode = 'demo_7351'"),
              {store});
    start();
    const int cached = DM->QueryAll.recordCount();
    // Half the photos are in the photo folder already (one as a PNG beside its JPEG), the rest only
    // in the service's store.
    const QString storeFolder = fixture->server().settings().photoRoot + QStringLiteral("/demo_7351/");
    QSqlQuery numbers(fixture->database().connection());
    ASSERT_TRUE(numbers.exec(QStringLiteral("SELECT PER_NUM FROM Person WHERE churchcode = 'demo_7351'")));
    int n = 0;
    while (numbers.next()) {
        const QString perNum = numbers.value(0).toString();
        if (n++ % 2 == 0) {
            ASSERT_TRUE(writeFile(glbPhotoPath + QLatin1Char('/') + perNum + QStringLiteral(".jpg"), photoOf(perNum)));
            if (n == 1)
                ASSERT_TRUE(writeFile(glbPhotoPath + QLatin1Char('/') + perNum + QStringLiteral(".png"), "other"));
        } else {
            ASSERT_TRUE(writeFile(storeFolder + QStringLiteral("demo_7351_face") + perNum + QStringLiteral(".jpg"),
                                  photoOf(perNum)));
        }
    }

    TFrmExcelTransfor &transfer = openTransfer();
    waitForPhotos(transfer);
    EXPECT_EQ(transfer.grid()->rowCount(), members(QStringLiteral(" AND STATE = '교인'")));
    expectOwnPhotos(transfer);

    // Removed members are really included, read without touching the main window's cache.
    transfer.setScope(TFrmExcelTransfor::WithRemovedMembers);
    waitForPhotos(transfer);
    const int everyone = members(QString());
    ASSERT_GT(everyone, members(QStringLiteral(" AND STATE = '교인'")));
    ASSERT_EQ(transfer.grid()->rowCount(), everyone);
    expectOwnPhotos(transfer);
    EXPECT_EQ(DM->QueryAll.recordCount(), cached);

    const QString path = m_temp.filePath(QStringLiteral("members.xlsx"));
    recorded.clear();
    recorded.answerFileName(path);
    transfer.saveWorkbook();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
    const QList<QStringList> cells = readXlsx(path).first().rows;
    const QHash<int, QByteArray> pictures = picturesByRow(path);
    ASSERT_EQ(pictures.size(), everyone);
    for (int row = 2; row < everyone + 2; ++row) {
        const QString perNum = cells.value(row).value(1);
        EXPECT_EQ(pictures.value(row), photoOf(perNum)) << "sheet row " << row << " member " << qPrintable(perNum);
    }
}

TEST_F(ExcelTransferTest, AddressesAreShownAndSavedAsTyped)
{
    // Stored as the member view sends them: in URL form.
    const std::pair<int, QString> typed[] = {{1, QStringLiteral("1500 N Brand Blvd, Glendale, CA")},
                                             {2, QStringLiteral("서울 종로구 새문안로, 가동 (본관)")}};
    for (const auto &[perNum, address] : typed)
        adminExec(QStringLiteral("UPDATE Person SET ADDRESS = ? WHERE churchcode = 'demo_7351' AND PER_NUM = ?"),
                  {toUrlForm(address), perNum});
    start();
    TFrmExcelTransfor &transfer = openTransfer();
    waitForPhotos(transfer);
    const int addressColumn = [&] {
        for (int column = 0; column < transfer.grid()->columnCount(); ++column)
            if (transfer.grid()->horizontalHeaderItem(column)->text() == QStringLiteral("주소"))
                return column;
        return -1;
    }();
    ASSERT_GE(addressColumn, 0);
    const QString path = m_temp.filePath(QStringLiteral("addresses.xlsx"));
    recorded.answerFileName(path);
    transfer.saveWorkbook();
    const QList<QStringList> cells = readXlsx(path).first().rows;
    for (const auto &[perNum, address] : typed) {
        int row = 0;
        while (row < transfer.grid()->rowCount() && transfer.grid()->item(row, 1)->text() != QString::number(perNum))
            ++row;
        ASSERT_LT(row, transfer.grid()->rowCount()) << perNum;
        EXPECT_EQ(transfer.grid()->item(row, addressColumn)->text(), address) << perNum;
        EXPECT_EQ(cells.value(row + 2).value(addressColumn), address) << perNum;
    }
}

TEST_F(ExcelTransferTest, ASwitchOfScopeWhilePhotosLoadPutsNoPhotoInAWrongRow)
{
    start();
    // The start-up's photo strip may have fetched some photos already; this test starts without any.
    QDir(glbPhotoPath).removeRecursively();
    const QByteArray placeholder = photoOf(QStringLiteral("0"));
    ASSERT_TRUE(writeFile(exeFolder() + QStringLiteral("NoImage.jpg"), placeholder));
    // Slow fetches on the worker: the first list is still loading when the scope changes.
    adminExec(QStringLiteral("UPDATE Person SET faceimagepath = CONCAT('https://elsewhere/', PER_NUM, '.jpg') "
                             "WHERE churchcode = 'demo_7351'"));
    auto slowFetch = [](const QUrl &, const QString &localFile) {
        QThread::msleep(15);
        return writeFile(localFile, photoOf(QFileInfo(localFile).completeBaseName()));
    };
    TFrmExcelTransfor::open(*form);
    auto *transfer = form->findChild<TFrmExcelTransfor *>();
    ASSERT_NE(transfer, nullptr);
    waitForPhotos(*transfer);
    // Addresses outside the photo store are never fetched: the placeholder stands in.
    for (int row = 0; row < transfer->grid()->rowCount(); ++row)
        EXPECT_EQ(transfer->photoOfRow(row), placeholder);

    adminExec(QStringLiteral("UPDATE Person SET faceimagepath = CONCAT(?, PER_NUM) WHERE churchcode = 'demo_7351'"),
              {DM->serviceAddress().photoBase.toString() + QStringLiteral("person/demo_7351/")});
    transfer->photoFetch = slowFetch;
    transfer->setScope(TFrmExcelTransfor::RegisteredOnly);
    while (transfer->photoOfRow(2).isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(transfer->photosLoading());
    transfer->setScope(TFrmExcelTransfor::WithRemovedMembers);
    waitForPhotos(*transfer);
    EXPECT_EQ(transfer->grid()->rowCount(), members(QString()));
    expectOwnPhotos(*transfer);

    // Closing while photos load ends the worker cleanly.
    QDir(glbPhotoPath).removeRecursively();
    transfer->setScope(TFrmExcelTransfor::RegisteredOnly);
    ASSERT_TRUE(transfer->photosLoading());
    QPointer<TFrmExcelTransfor> closing(transfer);
    transfer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

} // namespace
} // namespace orvela::membership::testing
