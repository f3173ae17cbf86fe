/*
 * Runs the second grid export on QTableWidget grids and checks what the workbook stores and what
 * the fixture's dialogs and opener recorded. typedCell is tested alone, as the rule that turns a
 * text into a number or date with a format. The export tests set the file with answerSaveWith
 * before they call the export, then read that file back. One of them also has a Python script read
 * it, so cell types and sums are judged outside the library's own reader.
 */
#include "DBGridToExcel2.h"
#include "ExportFixture.h"

#include "GridWorkbook.h"

#include <QProcess>
#include <QTableWidget>

using namespace orvela;

namespace
{

void setRow(QTableWidget &grid, int row, const QStringList &texts)
{
    // The grid takes ownership of the items. A list shorter than the grid is wide leaves the rest
    // of the row without items.
    for (int column = 0; column < texts.size(); ++column)
        grid.setItem(row, column, new QTableWidgetItem(texts[column]));
}

// What another spreadsheet program reads from the export: "row column type value format" per cell
// from sheet row 3 on, and "SUM column total" per column of numbers.
QStringList readWithOpenpyxl(const QString &path)
{
    QProcess python;
    python.start(SYSTEM_PYTHON3, {READ_CELLS_SCRIPT, path});
    // A failed start, a timeout after 60 seconds or a non-zero exit returns the script's error
    // output as the only line, so the caller's checks fail and can print the reason.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QString::fromUtf8(python.readAllStandardError())};
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Tabs become blanks so that an expected line can be written plainly, as in "SUM 4 9040".
    for (QString &line : lines)
        line.replace('\t', ' ');
    return lines;
}

} // namespace

TEST(TypedCell, TextIsTakenAsASpreadsheetTakesItWhenTyped)
{
    // Dates are day serials of the 1900 system, which counts a 29 February 1900 that never was: 1
    // March 1900 is day 60 of its year but serial 61. The 16-digit number stays text because a
    // spreadsheet keeps 15 digits.
    const struct {
        QString text;
        bool typed;
        double value;
        QString format;
    } cases[] = {
        {"1,000", true, 1000, "#,##0"},
        {"1,234,567.89", true, 1234567.89, "#,##0.00"},
        {"1,000.50", true, 1000.5, "#,##0.00"},
        {"-25", true, -25, "0"},
        {"0", true, 0, "0"},
        {"0.75", true, 0.75, "0.00"},
        {"2026", true, 2026, "0"},
        {"2026-11-01", true, 46327, "yyyy-mm-dd"},
        {"1900-03-01", true, 61, "yyyy-mm-dd"},
        // Codes, telephone numbers, impossible dates and what would lose digits stay text.
        {"007", false, 0, ""},
        {"213-555-0199", false, 0, ""},
        {"2026-02-30", false, 0, ""},
        {"2026-11", false, 0, ""},
        {"1,00", false, 0, ""},
        {"1234567890123456", false, 0, ""},
        {"12.5%", false, 0, ""},
        {"", false, 0, ""},
        {"주일헌금", false, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<TypedCell> typed = typedCell(c.text);
        ASSERT_EQ(typed.has_value(), c.typed);
        // For a case that stays text, the value and format in the table are only fillers and are
        // not compared.
        if (!typed)
            continue;
        EXPECT_DOUBLE_EQ(typed->value, c.value);
        EXPECT_EQ(typed->numberFormat, c.format);
    }
}

TEST_F(ExportTest, StringGridAmountsAndDatesSumAndSortInAnotherSpreadsheet)
{
    // The input-order list: amounts in won and in dollars, a member code with its zeros.
    QTableWidget grid(4, 5);
    grid.setHorizontalHeaderLabels({"일자", "교인번호", "성명", "금액", "달러"});
    setRow(grid, 0, {"2026-11-01", "007", "김민준", "1,000", "1,000.50"});
    setRow(grid, 1, {"2026-11-08", "012", "이서연", "5,000", "20.25"});
    setRow(grid, 2, {"2026-11-15", "120", "박도윤", "3,000", "0.25"});
    setRow(grid, 3, {"2026-11-22", "031", "최지우", "40", ""});
    const QString path = answerSaveWith("input-order.xlsx");
    ASSERT_EQ(DBGridToExcel2(&grid, "입력순 헌금"), path);

    const QStringList cells = readWithOpenpyxl(path);
    // Grid row 0 is sheet row 3, because the title takes row 1 and the header row 2.
    EXPECT_TRUE(cells.contains("3 1 date 2026-11-01 yyyy-mm-dd")) << cells.join('\n').toStdString();
    EXPECT_TRUE(cells.contains("6 1 date 2026-11-22 yyyy-mm-dd"));
    // The type is chosen cell by cell, not by column: 007 stays text while 120 below it becomes a
    // number.
    EXPECT_TRUE(cells.contains("3 2 text 007 @"));
    EXPECT_TRUE(cells.contains("5 2 number 120 0")) << "a code without leading zeros reads as typed";
    EXPECT_TRUE(cells.contains("3 4 number 1000 #,##0"));
    EXPECT_TRUE(cells.contains("3 5 number 1000.5 #,##0.00"));
    // 1,000 + 5,000 + 3,000 + 40 = 9,040 and 1,000.50 + 20.25 + 0.25 = 1,021. The sums come out
    // only if the amounts are stored as numbers; the blank dollar cell adds nothing.
    EXPECT_TRUE(cells.contains("SUM 4 9040"));
    EXPECT_TRUE(cells.contains("SUM 5 1021.0"));
    // Shown as the grid showed them.
    const SheetGrid sheet = readBack(path);
    // rows counts from 0, so value(2) is sheet row 3.
    EXPECT_EQ(sheet.rows.value(2), (QStringList{"2026-11-01", "007", "김민준", "1,000", "1,000.50"}));
    EXPECT_EQ(sheet.rows.value(4), (QStringList{"2026-11-15", "120", "박도윤", "3,000", "0.25"}));
}

TEST_F(ExportTest, StringGridExportsHeaderAndTrimmedValues)
{
    QTableWidget grid(2, 3);
    grid.setHorizontalHeaderLabels({" 일자 ", "헌금종류", "금액"});
    setRow(grid, 0, {"2024-01-07", "  주일헌금", "007  "});
    setRow(grid, 1, {"2024-01-14", "감사헌금", "1,200"});
    const QString path = answerSaveWith("cash.xlsx");

    EXPECT_EQ(DBGridToExcel2(&grid, "헌금/목록"), path);

    const SheetGrid sheet = readBack(path);
    // A sheet name may not hold a slash, so it is dropped there but kept in the title cell B1.
    EXPECT_EQ(sheet.name, "헌금목록");
    EXPECT_EQ(sheet.cell(0, 1), "헌금/목록");
    EXPECT_EQ(sheet.rows.value(1), (QStringList{"일자", "헌금종류", "금액"}));
    EXPECT_EQ(sheet.rows.value(2), (QStringList{"2024-01-07", "주일헌금", "007"}));
    EXPECT_EQ(sheet.rows.value(3), (QStringList{"2024-01-14", "감사헌금", "1,200"}));
    EXPECT_EQ(writtenRows(path), (QList<int>{1, 2, 3, 4}));
    // Only the column of dates is widened to show them; the others keep the default width.
    EXPECT_TRUE(sheetXml(path).contains(R"(<col min="1" max="1")")) << sheetXml(path).toStdString();
    EXPECT_FALSE(sheetXml(path).contains(R"(<col min="2")"));
    EXPECT_FALSE(sheetXml(path).contains(R"(<col min="3")"));
    ASSERT_EQ(opener.openedUrls().size(), 1);
}

TEST_F(ExportTest, StringGridWithOnlyItsHeaderGivesTitleAndHeader)
{
    QTableWidget grid(0, 2);
    grid.setHorizontalHeaderLabels({"계정", "금액"});
    const QString path = answerSaveWith("header.xlsx");
    DBGridToExcel2(&grid, "지출");
    const SheetGrid sheet = readBack(path);
    // A grid without records is still exported, unlike a disabled one.
    EXPECT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.rows.value(1), (QStringList{"계정", "금액"}));
}

TEST_F(ExportTest, DisabledStringGridShowsTheMessage)
{
    QTableWidget grid(1, 1);
    // A disabled grid is treated like no grid at all: one message, an empty path and nothing
    // opened.
    grid.setEnabled(false);
    EXPECT_EQ(DBGridToExcel2(&grid, "지출"), "");
    // The cast picks the overload, since a bare nullptr would fit the one for models too.
    EXPECT_EQ(DBGridToExcel2(static_cast<QTableWidget *>(nullptr), "지출"), "");
    EXPECT_EQ(dialogs.texts(), (QStringList{"DBGrid의 DataSet이 Open되어 있지 않습니다.",
                                            "DBGrid의 DataSet이 Open되어 있지 않습니다."}));
    EXPECT_TRUE(opener.openedUrls().isEmpty());
}
