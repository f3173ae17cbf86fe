// Workbooks written with XlsxWriter and read back with readXlsx and the raw archive.
#include "WorkbookError.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"
#include "ZipEntryReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// Encodes a small picture in memory. The format has to be named because a buffer has no file name
// to take it from.
QByteArray pngBytes()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads one part straight from the archive, for details that SheetGrid is not asked about here. A
// missing part becomes empty text, so the contains checks on it fail instead of the test crashing.
QString entryText(const QString &path, const QString &entry)
{
    ZipEntryReader zip(path);
    return QString::fromUtf8(zip.read(entry).value_or(QByteArray()));
}

} // namespace

TEST(XlsxRoundTrip, TextStaysTextAndNumbersComeBackAsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("values.xlsx");
    {
        XlsxWriter writer(path);
        XlsxSheet sheet = writer.addSheet("교인");
        // Both this and 1e3 look like numbers; read as such they would lose their zeros or turn
        // into 1000.
        sheet.writeText(0, 0, "007");
        sheet.writeText(0, 1, "1e3");
        sheet.writeText(0, 2, "홍길동");
        sheet.writeText(0, 3, "  앞뒤 공백  ");
        sheet.writeNumber(1, 0, 3.5);
        sheet.writeNumber(1, 1, 42);
        sheet.writeNumber(1, 2, 0.1 + 0.2);
        // Indexes count from 0, so row 3, column 27 is AB4: Z is 25, AA 26, AB 27. This makes 4
        // rows and 28 columns and leaves row 2 without cells.
        sheet.writeText(3, 27, "AB4");
        writer.save();
    }
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1);
    const SheetGrid &grid = sheets.first();
    EXPECT_EQ(grid.name, "교인");
    EXPECT_EQ(grid.rows.value(0), (QStringList{"007", "1e3", "홍길동", "  앞뒤 공백  "}));
    EXPECT_EQ(grid.rows.value(1), (QStringList{"3.5", "42", "0.3"}));
    EXPECT_TRUE(grid.rows.value(2).isEmpty());
    EXPECT_EQ(grid.cell(3, 27), "AB4");
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 28);
}

TEST(XlsxRoundTrip, NumbersUnderANumberFormatComeBackAsTheSheetShowsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("formatted.xlsx");
    // Dates are day serials with the time as a fraction: 45368 is 2024-03-17, and 0.6 of a day is
    // 14.4 hours, or 14:24. Bold alone leaves the number as it is. In the last case the text
    // format wins over the date format, so the serial itself is shown.
    const struct {
        double value;
        CellFormat format;
        QString shown;
    } cases[] = {
        {45368, {.numberFormat = "yyyy-mm-dd"}, "2024-03-17"},
        {45368.6, {.numberFormat = "yyyy-mm-dd hh:mm"}, "2024-03-17 14:24"},
        {0.6, {.numberFormat = "h:mm AM/PM"}, "2:24 PM"},
        {2678450, {.numberFormat = "#,##0"}, "2,678,450"},
        {0.125, {.numberFormat = "0.0%"}, "12.5%"},
        {3, {.numberFormat = "0.00"}, "3.00"},
        {45368, {.bold = true}, "45368"},
        {45368, {.textNumberFormat = true, .numberFormat = "yyyy-mm-dd"}, "45368"},
    };
    {
        XlsxWriter writer(path);
        XlsxSheet sheet = writer.addSheet("S");
        for (int row = 0; row < int(std::size(cases)); ++row)
            sheet.writeNumber(row, 0, cases[row].value, cases[row].format);
        writer.save();
    }
    // If no sheet was read, value(0) gives an empty grid, and the comparisons below fail without a
    // crash.
    const SheetGrid grid = readXlsx(path).value(0);
    for (int row = 0; row < int(std::size(cases)); ++row)
        EXPECT_EQ(grid.cell(row, 0), cases[row].shown) << "row " << row;
}

TEST(XlsxRoundTrip, SheetNamesAreCleanedAndKeptApartInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("names.xlsx");
    XlsxWriter writer(path);
    EXPECT_EQ(writer.addSheet("2024/01 헌금: 주일*").name(), "202401 헌금 주일");
    // The clash is with the cleaned name of the first sheet, not with the name asked for there.
    EXPECT_EQ(writer.addSheet("202401 헌금 주일").name(), "202401 헌금 주일 (2)");
    // An empty name is numbered by the sheet's position: two sheets exist, so this is Sheet3
    // although Sheet1 is free.
    EXPECT_EQ(writer.addSheet("").name(), "Sheet3");
    EXPECT_EQ(writer.addSheet(QString(40, QChar(u'가'))).name(), QString(31, QChar(u'가')));
    writer.save();

    QStringList names;
    for (const SheetGrid &grid : readXlsx(path)) {
        names.append(grid.name);
        EXPECT_TRUE(grid.rows.isEmpty()) << "a sheet without rows reads as an empty grid";
    }
    // The names in the file must match those addSheet returned, in the order the sheets were
    // added.
    EXPECT_EQ(names, (QStringList{"202401 헌금 주일", "202401 헌금 주일 (2)", "Sheet3", QString(31, QChar(u'가'))}));
}

TEST(XlsxRoundTrip, FormatsMergesWidthsAndPicturesReachTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("looks.xlsx");
    {
        XlsxWriter writer(path);
        XlsxSheet sheet = writer.addSheet("S");
        CellFormat title;
        title.bold = true;
        title.fontName = "Times New Roman";
        title.fontSize = 22;
        title.fontColour = QColor(0x12, 0x34, 0x56);
        title.fill = QColor(0x80, 0x80, 0x80);
        title.horizontal = HorizontalAlignment::Center;
        CellFormat boxedText;
        boxedText.textNumberFormat = true;
        boxedText.border = CellBorder::Thin;
        // Black has the RGB value 0, so code that took 0 for "no colour" would lose it; the check
        // on the left border below catches that.
        boxedText.borderColour = Qt::black;
        sheet.setRowFormat(0, CellFormat{.fill = QColor(0x80, 0x80, 0x80)});
        sheet.mergeCells(0, 1, 0, 3, "제목", title);
        sheet.writeText(1, 0, "0012", boxedText);
        sheet.setColumnWidth(0, 2, 25);
        sheet.insertPicture(3, 0, pngBytes());
        writer.save();
    }
    const SheetGrid grid = readXlsx(path).value(0);
    EXPECT_EQ(grid.cell(0, 1), "제목");
    EXPECT_EQ(grid.cell(1, 0), "0012");

    const QString styles = entryText(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(R"(formatCode="@")")) << qPrintable(styles);
    EXPECT_TRUE(styles.contains(R"(<name val="Times New Roman"/>)"));
    EXPECT_TRUE(styles.contains(R"(<sz val="22"/>)"));
    EXPECT_TRUE(styles.contains(R"(rgb="FF123456")"));
    EXPECT_TRUE(styles.contains(R"(rgb="FF808080")"));
    EXPECT_TRUE(styles.contains(R"(<left style="thin"><color rgb="FF000000"/>)")) << "black, not automatic";
    const QString sheetXml = entryText(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheetXml.contains(R"(<mergeCell ref="B1:D1"/>)"));
    // The stored width includes cell padding. With digits 7 pixels wide and 5 pixels of padding,
    // 25 becomes (25*7 + 5) / 7, about 25.71, so just the leading digits are matched.
    EXPECT_TRUE(sheetXml.contains(R"(width="25.7)")) << qPrintable(sheetXml);
    EXPECT_TRUE(ZipEntryReader(path).read("xl/media/image1.png").has_value());
}

TEST(XlsxRoundTrip, ErrorsAreReportedAndNothingIsWrittenWithoutSave)
{
    QTemporaryDir dir;
    {
        // Creating the writer and adding cells stand outside the try block: a bad path has to
        // surface in save(), not before.
        XlsxWriter writer(dir.filePath("no such folder/out.xlsx"));
        writer.addSheet("S").writeText(0, 0, "x");
        try {
            writer.save();
            FAIL() << "a file in a missing folder was reported as saved";
        } catch (const WorkbookError &error) {
            EXPECT_TRUE(error.message().contains("엑셀 파일을 저장할 수 없습니다")) << qPrintable(error.message());
        }
    }
    {
        XlsxWriter writer(dir.filePath("dropped.xlsx"));
        writer.addSheet("S").writeText(0, 0, "x");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("dropped.xlsx")));

    XlsxWriter writer(dir.filePath("limits.xlsx"));
    XlsxSheet sheet = writer.addSheet("S");
    // Rows count from 0, so the last one is 1048575. The text after it exceeds the 32767
    // characters a cell can hold.
    EXPECT_THROW(sheet.writeText(1048576, 0, "past the last row"), WorkbookError);
    EXPECT_THROW(sheet.writeText(0, 0, QString(40000, QChar(u'x'))), WorkbookError);
    EXPECT_THROW(sheet.insertPicture(0, 0, "not a picture"), WorkbookError);
    // The three refused calls must leave the writer usable, so this save has to succeed. After it,
    // the sheet handle and the writer both refuse further work.
    writer.save();
    EXPECT_THROW(sheet.writeText(0, 0, "after save"), WorkbookError);
    EXPECT_THROW(writer.save(), WorkbookError);
}

TEST(XlsxRoundTrip, SavingOverAnEarlierFileReplacesItWholeAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("members.xlsx");
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file, longer than nothing");
    }
    {
        // A writer dropped without save() must leave the earlier file as it was, byte for byte.
        XlsxWriter unsaved(path);
        unsaved.addSheet("S").writeText(0, 0, "dropped");
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an earlier file, longer than nothing"));
    // Closed before the next save, since some platforms don't let an open file be replaced.
    kept.close();

    XlsxWriter writer(path);
    writer.addSheet("S").writeText(0, 0, "new");
    writer.save();
    // The writer is still alive here, so save() itself must have finished the file rather than
    // leaving it to the destructor.
    EXPECT_EQ(readXlsx(path).first().rows.value(0).value(0), "new");
    // Hidden files are listed too, so a temporary file left beside the result would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"members.xlsx"});
}
