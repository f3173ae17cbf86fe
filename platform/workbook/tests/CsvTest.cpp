/*
 * Pins down the CSV dialect: what the parser accepts, the exact bytes the writer produces, and the
 * errors for bad paths and bad encoding.
 */
#include "Csv.h"
#include "WorkbookError.h"
#include "ZipFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

TEST(Csv, ParsesQuotesLineBreaksAndByteOrderMark)
{
    // A final line break adds no row, yet a blank line in the middle is a row with one empty
    // field. Spaces and leading zeros stay as written.
    const struct {
        QString text;
        QList<QStringList> expected;
    } cases[] = {
        {"", {}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\r", {{"a"}, {"b"}}},
        {QString(QChar(0xFEFF)) + "이름,전화\n홍길동,010", {{"이름", "전화"}, {"홍길동", "010"}}},
        {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
        {"\"line1\r\nline2\",x\n", {{"line1\r\nline2", "x"}}},
        {"a,,\n", {{"a", "", ""}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"\"\"\n", {{""}}},
        {"007, 08 \n", {{"007", " 08 "}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseCsv(c.text), c.expected) << qPrintable(c.text);
}

TEST(Csv, WritesWhatItReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.csv");
    const QList<QStringList> rows{
        {"교번", "이름", "메모"},
        {"007", "김, 철수", "그가 \"안녕\" 했다"},
        {"", "줄\n바꿈", " 공백 "},
    };
    writeCsv(path, rows);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw bytes are checked as well, since a round trip alone would still pass if writer and
    // reader both changed: byte order mark, doubled quotes, CRLF row ends.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\"김, 철수\",\"그가 \"\"안녕\"\" 했다\"\r\n"));
    EXPECT_EQ(readCsv(path), rows);
}

TEST(Csv, ErrorsAreClear)
{
    QTemporaryDir dir;
    EXPECT_THROW(readCsv(dir.filePath("missing.csv")), WorkbookError);
    EXPECT_THROW(writeCsv(dir.filePath("no folder/x.csv"), {{"a"}}), WorkbookError);

    const QString cp949 = dir.filePath("cp949.csv");
    // C8 AB happens to form a valid UTF-8 character, but B1 cannot begin one, so the decoder must
    // refuse the text there.
    writeFile(cp949, "\xC8\xAB\xB1\xE6\xB5\xBF,010\r\n"); // "홍길동" in the old Korean code page
    try {
        readCsv(cp949);
        // FAIL returns from the test without throwing, so the catch below does not swallow it.
        FAIL() << "text in another code page was read as if it were UTF-8";
    } catch (const WorkbookError &error) {
        EXPECT_TRUE(error.message().contains("UTF-8")) << qPrintable(error.message());
    }
}
