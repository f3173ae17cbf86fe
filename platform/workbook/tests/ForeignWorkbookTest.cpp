// A recipient sheet made by another spreadsheet library reads as that program shows it.
#include "XlsxReader.h"
#include "ZipEntryReader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// Made at run time rather than committed: the script says exactly what the file holds, and the
// library that writes it is the one installed beside the tests.
QString makeWorkbook(const QString &path, const QString &dateSystem)
{
    QProcess python;
    python.start(SYSTEM_PYTHON3, {WORKBOOK_FIXTURE_SCRIPT, path, dateSystem});
    // False after a minute's wait and also when the interpreter could not be started; errorString
    // covers the second case, where stderr is empty. An empty result means success.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError()) + python.errorString();
    return {};
}

} // namespace

TEST(ForeignWorkbook, DatesTimesAndFormattedNumbersReadAsTheSheetShowsThemInBothDateSystems)
{
    // The third column from top to bottom, heading included. "27:03:04" is an elapsed time, whose
    // hours run past 24.
    const QStringList shown{"값",
                            "2024-03-17",
                            "2135550102",
                            "1975-12-31",
                            "2024-03-17 14:05:09",
                            "2024년 5월 6일",
                            "6-May-24",
                            "2:30 PM",
                            "9:05:07",
                            "2024-03-17 9:05",
                            "12:34",
                            "27:03:04",
                            "1,234,567.89",
                            "87.5%",
                            "($1,234.50)",
                            "50,000원",
                            "1.23E+04",
                            "42"};
    // The same dates have different serial numbers in the two systems, yet must read as the same
    // text.
    for (const QString system : {"1900", "1904"}) {
        SCOPED_TRACE(system.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("recipients.xlsx");
        ASSERT_EQ(makeWorkbook(path, system).toStdString(), "");
        const QString workbookXml = QString::fromUtf8(ZipEntryReader(path).read("xl/workbook.xml").value_or(""));
        // Proves that the fixture really uses the wanted date system; otherwise the 1904 round
        // could pass while testing 1900 again. XML allows both spellings of true.
        EXPECT_EQ(workbookXml.contains("date1904=\"1\"") || workbookXml.contains("date1904=\"true\""),
                  system == "1904");

        const QList<SheetGrid> sheets = readXlsx(path);
        // Stops the test here, because first() below needs a non-empty list.
        ASSERT_EQ(sheets.size(), 1);
        const SheetGrid &sheet = sheets.first();
        EXPECT_EQ(sheet.name, "수신자");
        // Also fatal, so the loop compares row by row only when the counts agree.
        ASSERT_EQ(sheet.rowCount(), shown.size());
        for (int row = 0; row < shown.size(); ++row)
            EXPECT_EQ(sheet.cell(row, 2), shown[row])
                << "row " << row + 1 << " of " << sheet.cell(row, 0).toStdString();
        // Plain text beside the formatted column must come through untouched, hyphens included.
        EXPECT_EQ(sheet.rows.value(1).mid(0, 2), (QStringList{"김철수", "213-555-0101"}));
    }
}
