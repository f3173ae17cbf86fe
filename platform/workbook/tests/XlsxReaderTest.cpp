// Hand-made archives for what other spreadsheet programs write and for broken files.
#include "XlsxReader.h"
#include "WorkbookError.h"
#include "ZipFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// Tests put their rows between these two pieces; leaving out the closing one gives XML that breaks
// off early.
const QByteArray kSheetOpen =
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const QByteArray kSheetClose = "</sheetData></worksheet>";

// Turns the outcome of a read into text, so a table of cases can compare messages. An exception
// other than WorkbookError passes through and fails the test, and the fixed text for success
// contains none of the expected messages.
QString errorOf(const QString &path)
{
    try {
        readXlsx(path);
    } catch (const WorkbookError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(XlsxReader, ReadsEveryKindOfCellValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kinds.xlsx");
    // Entry 1 is rich text: its two runs are joined into one value, while the phonetic reading in
    // rPh must stay out of it. The space after the first run survives in the result.
    const QByteArray shared = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
        <si><t>김철수</t></si>
        <si><r><t xml:space="preserve">굵게 </t></r><r><t>보통</t></r><rPh sb="0" eb="1"><t>ふりがな</t></rPh></si>
        </sst>)";
    // Row 3 is absent and must still take its place as an empty row, so row 4 lands at index 3.
    // The last row has no reference and follows as row 5, its cells starting at column A. B4
    // yields its stored result, not its formula, and D4 names a style although the archive has no
    // styles part.
    const QByteArray sheet = kSheetOpen + R"(
        <row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>인라인</t></is></c></row>
        <row r="2"><c r="A2"><v>0.30000000000000004</v></c><c r="B2" t="n"><v>1234567890123</v></c>
                   <c r="C2" t="b"><v>1</v></c><c r="D2" t="b"><v>0</v></c></row>
        <row r="4"><c r="B4" t="str"><f>A1&amp;"!"</f><v>김철수!</v></c><c r="C4" t="e"><v>#DIV/0!</v></c>
                   <c r="D4" s="3"/></row>
        <row><c><v>7</v></c><c><v>8</v></c></row>
        )" + kSheetClose;
    writeZip(path, minimalWorkbook(sheet, shared));

    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1);
    const SheetGrid &grid = sheets.first();
    EXPECT_EQ(grid.rows.value(0), (QStringList{"김철수", "굵게 보통", "인라인"}));
    // The stored 0.30000000000000004 comes back as 0.3, without the binary rounding noise, while
    // the 13-digit number keeps all its digits and isn't turned into exponent form.
    EXPECT_EQ(grid.rows.value(1), (QStringList{"0.3", "1234567890123", "TRUE", "FALSE"}));
    EXPECT_TRUE(grid.rows.value(2).isEmpty());
    EXPECT_EQ(grid.rows.value(3), (QStringList{"", "김철수!", "#DIV/0!"})) << "a styled empty cell adds no column";
    EXPECT_EQ(grid.rows.value(4), (QStringList{"7", "8"})) << "rows and cells without references follow on";
}

TEST(XlsxReader, FollowsTheWorkbookOrderAndRelationshipTargets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("order.xlsx");
    const QByteArray one =
        kSheetOpen + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>one</t></is></c></row>)" + kSheetClose;
    const QByteArray two =
        kSheetOpen + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>two</t></is></c></row>)" + kSheetClose;
    // Three orders disagree here: the sheets element lists rB first, while the sheet ids and the
    // archive put the other sheet first. The sheets element must win. The targets cover both ways
    // of writing a path: a leading slash counts from the archive's root, and ../parts/two.xml
    // counts from book/, giving parts/two.xml. The workbook itself sits at an unusual path that is
    // named in _rels/.rels.
    writeZip(path,
             {
                 {"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
            <Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
                          Target="book/main.xml"/></Relationships>)"},
                 {"book/main.xml",
                  R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
            <sheets><sheet name="둘째" sheetId="2" r:id="rB"/><sheet name="첫째" sheetId="1" r:id="rA"/></sheets></workbook>)"},
                 {"book/_rels/main.xml.rels", R"(<Relationships>
            <Relationship Id="rA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/parts/one.xml"/>
            <Relationship Id="rB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="../parts/two.xml"/>
            </Relationships>)"},
                 {"parts/one.xml", one},
                 {"parts/two.xml", two},
             });

    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].name, "둘째");
    EXPECT_EQ(sheets[0].cell(0, 0), "two");
    EXPECT_EQ(sheets[1].name, "첫째");
    EXPECT_EQ(sheets[1].cell(0, 0), "one");
}

TEST(XlsxReader, EmptySheetIsAnEmptyGrid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.xlsx");
    writeZip(path, minimalWorkbook(kSheetOpen + kSheetClose));
    const QList<SheetGrid> sheets = readXlsx(path);
    // Stops the test here if no sheet was read, as first() on an empty list is not allowed.
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first().name, "S");
    EXPECT_EQ(sheets.first().rowCount(), 0);
    // A cell outside the grid reads as empty text, so callers need no bounds check of their own.
    EXPECT_EQ(sheets.first().cell(5, 5), "");
}

TEST(XlsxReader, BrokenFilesGiveClearErrors)
{
    QTemporaryDir dir;
    struct Case {
        const char *file;
        QList<QPair<QString, QByteArray>> zipEntries; // empty: the file is written as plain bytes
        QByteArray plainBytes;
        const char *expected;
    };
    // With both contents empty nothing is written, which makes missing.xlsx a missing file. Row
    // numbers start at 1, so A0 is invalid. XFE is column 24*676 + 6*26 + 5 = 16385, one past the
    // last column a worksheet has. The shared string index 5 points past a table of one entry, and
    // badxml.xlsx ends inside an open cell.
    const QList<Case> cases{
        {"missing.xlsx", {}, {}, "파일을 찾을 수 없습니다"},
        {"text.xlsx", {}, "이름,전화\n홍길동,010\n", "엑셀(xlsx) 파일이 아닙니다"},
        {"nobook.xlsx", {{"word/document.xml", "<document/>"}}, {}, "엑셀 통합 문서가 없습니다"},
        {"badref.xlsx",
         minimalWorkbook(kSheetOpen + R"(<row r="1"><c r="A0"><v>1</v></c></row>)" + kSheetClose),
         {},
         "엑셀 파일이 손상되었습니다"},
        {"farref.xlsx",
         minimalWorkbook(kSheetOpen + R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)" + kSheetClose),
         {},
         "엑셀 파일이 손상되었습니다"},
        {"badshared.xlsx",
         minimalWorkbook(kSheetOpen + R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)" + kSheetClose,
                         "<sst><si><t>only</t></si></sst>"),
         {},
         "엑셀 파일이 손상되었습니다"},
        {"badxml.xlsx", minimalWorkbook(kSheetOpen + "<row r=\"1\"><c r=\"A1\">"), {}, "엑셀 파일이 손상되었습니다"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.file);
        if (!c.zipEntries.isEmpty())
            writeZip(path, c.zipEntries);
        else if (!c.plainBytes.isEmpty())
            writeFile(path, c.plainBytes);
        const QString message = errorOf(path);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << c.file << ": " << qPrintable(message);
        // Without an error the check above has already failed, so the missing path isn't reported
        // as a second failure.
        if (message != "(no error)")
            EXPECT_TRUE(message.contains(path)) << c.file << ": the message names the file";
    }
}
