/*
 * Sets the file the save dialog answers with, and reads the exported workbook back as cells or as
 * raw XML parts of its zip archive.
 */
#include "ExportFixture.h"

#include "XlsxReader.h"
#include "ZipEntryReader.h"

#include <QRegularExpression>

QString ExportTest::answerSaveWith(const QString &fileName)
{
    const QString path = folder.filePath(fileName);
    dialogs.answerFileName(path);
    return path;
}

orvela::SheetGrid ExportTest::readBack(const QString &path) const
{
    const QList<orvela::SheetGrid> sheets = orvela::readXlsx(path);
    // ASSERT cannot be used in a function that returns a value; without a sheet, value(0) gives an
    // empty grid.
    EXPECT_EQ(sheets.size(), 1);
    return sheets.value(0);
}

QString ExportTest::sheetXml(const QString &path) const
{
    return QString::fromUtf8(orvela::ZipEntryReader(path).read("xl/worksheets/sheet1.xml").value_or(QByteArray()));
}

QString ExportTest::stylesXml(const QString &path) const
{
    return QString::fromUtf8(orvela::ZipEntryReader(path).read("xl/styles.xml").value_or(QByteArray()));
}

QList<int> ExportTest::writtenRows(const QString &path) const
{
    QList<int> rows;
    // The lookahead wants a cell right after the row tag, so a row holding only a format is not
    // counted.
    static const QRegularExpression rowWithCells(R"re(<row r="(\d+)"[^>]*>(?=<c ))re");
    auto it = rowWithCells.globalMatch(sheetXml(path));
    while (it.hasNext())
        rows.append(it.next().captured(1).toInt());
    return rows;
}
