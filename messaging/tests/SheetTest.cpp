// The recipient sheet's files: saved through the window, read back from disk, reopened.
#include "MessagingFixture.h"
#include "RecordingDialogs.h"
#include "SheetFiles.h"
#include "SheetPrinting.h"
#include "TSpreadSheetRLForm.h"
#include "XlsxReader.h"

#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace orvela;
using namespace orvela::messaging;
using namespace orvela::messaging::testing;

namespace
{

class SheetTest : public MessagingTest
{
};

// The awkward shapes are deliberate: an empty row between filled ones, rows of different length,
// empty cells before a filled one, and "007", which loses its zeros if it is taken for a number.
const QList<QStringList> kCells{{"이름", "전화번호"}, {}, {"김성호", "213-373-4253", "007"}, {"", "", "", "끝"}};

} // namespace

TEST_F(SheetTest, SavedAndReopenedSheetKeepsItsCells)
{
    // Declared outside the loop because the workbook is read once more after both formats have
    // been through it.
    QTemporaryDir folder;
    for (const QString &file : {QStringLiteral("list.xlsx"), QStringLiteral("list.csv")}) {
        SenderSettings settings;
        settings.database = database().desktopSettings();
        TSpreadSheetRLForm writer(settings);
        auto *sheet = writer.findChild<QTableWidget *>("Sheet");
        setSheetCells(*sheet, kCells);
        writer.findChild<QTabWidget *>("Pages")->setCurrentIndex(1); // 저장 sits on the sheet's page

        // Stands in for the file dialogs, so each name must be queued with answerFileName before
        // the click that asks for it.
        RecordingDialogs boxes;
        ScopedDialogs scope(boxes);
        const QString path = folder.filePath(file);
        boxes.answerFileName(path);
        writer.btnSaveClick();
        ASSERT_TRUE(QFile::exists(path)) << file.toStdString();
        // Checks the file by itself first, so a failure here points to saving and not to the
        // reopening below.
        EXPECT_EQ(loadSheetFile(path), kCells) << file.toStdString();

        // A second window is used so that the cells compared come from the file and not from what
        // the writer still holds.
        TSpreadSheetRLForm reader(settings);
        boxes.answerFileName(path);
        reader.btnOpenClick();
        EXPECT_EQ(sheetCells(*reader.findChild<QTableWidget *>("Sheet")), kCells) << file.toStdString();
        EXPECT_EQ(reader.findChild<QTabWidget *>("Pages")->currentIndex(), 1);
        // Both queued names must have been used up, one by the save and one by the open.
        EXPECT_EQ(boxes.unusedAnswers(), 0);
    }
    // Indexes count from 0, so this is the third cell of the third row. Stored as a number it
    // would come back as 7.
    EXPECT_EQ(readXlsx(folder.filePath("list.xlsx")).first().cell(2, 2), QString("007")) << "text stays text";
}

TEST_F(SheetTest, ActiveCellShowsInTheCellLineAndTypingThereWritesTheCell)
{
    SenderSettings settings;
    TSpreadSheetRLForm window(settings);
    auto *sheet = window.findChild<QTableWidget *>("Sheet");
    setSheetCells(*sheet, kCells);
    sheet->setCurrentCell(2, 1);
    EXPECT_EQ(window.findChild<QLineEdit *>("CellText")->text(), QString("213-373-4253"));
    EXPECT_EQ(window.findChild<QLineEdit *>("call1")->text(), QString("213-373-4253"));
    // Row 1 is the empty row, so the line must be cleared and not keep the number shown before.
    sheet->setCurrentCell(1, 0);
    EXPECT_TRUE(window.findChild<QLineEdit *>("CellText")->text().isEmpty());

    // The edit goes to the current cell, still (1, 0), which had no text until now.
    window.CellTextEdited("박정훈");
    EXPECT_EQ(sheet->item(1, 0)->text(), QString("박정훈"));
}

TEST_F(SheetTest, InsertAndDeleteMoveWholeRows)
{
    SenderSettings settings;
    TSpreadSheetRLForm window(settings);
    auto *sheet = window.findChild<QTableWidget *>("Sheet");
    setSheetCells(*sheet, {{"a", "1"}, {"b", "2"}});
    // With row 1 current, the new row goes in above "b" and pushes it down to row 2.
    sheet->setCurrentCell(1, 0);
    window.InsertCellsClick();
    EXPECT_EQ(sheetCells(*sheet), (QList<QStringList>{{"a", "1"}, {}, {"b", "2"}}));
    // Deleting at row 0 removes "a", so the row inserted before moves up to the top.
    sheet->setCurrentCell(0, 0);
    window.DeleteCellsClick();
    EXPECT_EQ(sheetCells(*sheet), (QList<QStringList>{{}, {"b", "2"}}));
}

TEST_F(SheetTest, PrintedCellsKeepTheirFontStyle)
{
    QTemporaryDir folder;
    // Prints one row to a PDF and returns the font list that the pdffonts tool reports for it. The
    // tool must be installed: if it cannot start, waitForFinished returns false and the
    // expectation fails.
    const auto fontsOf = [&](const QString &name, const SheetPrintOptions &options) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(name));
        printSheetCells(printer, {{"김성호", "213-373-4253"}}, 0, 0, options);
        QProcess fonts;
        fonts.start("pdffonts", {folder.filePath(name)});
        EXPECT_TRUE(fonts.waitForFinished());
        return QString::fromUtf8(fonts.readAllStandardOutput());
    };
    // The plain print is the control: without it, "Bold" in the second list could come from a font
    // that is used anyway.
    EXPECT_FALSE(fontsOf("plain.pdf", {}).contains("Bold"));
    SheetPrintOptions bold;
    // Asked per cell by row and column; only the name at (0, 0) is bold, the number beside it
    // stays regular.
    bold.look = [](int row, int column) {
        CellLook look;
        look.bold = row == 0 && column == 0;
        return look;
    };
    EXPECT_TRUE(fontsOf("bold.pdf", bold).contains("Bold"));
}
