#include "DBGridToExcel2.h"
#include "ExportFixture.h"

#include <QTableWidget>

using namespace orvela;

namespace
{

void setRow(QTableWidget &grid, int row, const QStringList &texts)
{
    for (int column = 0; column < texts.size(); ++column)
        grid.setItem(row, column, new QTableWidgetItem(texts[column]));
}

} // namespace

TEST_F(ExportTest, StringGridExportsHeaderAndTrimmedValues)
{
    QTableWidget grid(2, 3);
    grid.setHorizontalHeaderLabels({" 일자 ", "헌금종류", "금액"});
    setRow(grid, 0, {"2024-01-07", "  주일헌금", "007  "});
    setRow(grid, 1, {"2024-01-14", "감사헌금", "1,200"});
    const QString path = answerSaveWith("cash.xlsx");

    EXPECT_EQ(DBGridToExcel2(&grid, "헌금/목록"), path);

    const SheetGrid sheet = readBack(path);
    EXPECT_EQ(sheet.name, "헌금목록");
    EXPECT_EQ(sheet.cell(0, 1), "헌금/목록");
    EXPECT_EQ(sheet.rows.value(1), (QStringList{"일자", "헌금종류", "금액"}));
    EXPECT_EQ(sheet.rows.value(2), (QStringList{"2024-01-07", "주일헌금", "007"}));
    EXPECT_EQ(sheet.rows.value(3), (QStringList{"2024-01-14", "감사헌금", "1,200"}));
    EXPECT_EQ(writtenRows(path), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(sheetXml(path).contains("<cols>")) << "this export keeps the default widths";
    ASSERT_EQ(opener.openedUrls().size(), 1);
}

TEST_F(ExportTest, StringGridWithOnlyItsHeaderGivesTitleAndHeader)
{
    QTableWidget grid(0, 2);
    grid.setHorizontalHeaderLabels({"계정", "금액"});
    const QString path = answerSaveWith("header.xlsx");
    DBGridToExcel2(&grid, "지출");
    const SheetGrid sheet = readBack(path);
    EXPECT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.rows.value(1), (QStringList{"계정", "금액"}));
}

TEST_F(ExportTest, DisabledStringGridShowsTheMessage)
{
    QTableWidget grid(1, 1);
    grid.setEnabled(false);
    EXPECT_EQ(DBGridToExcel2(&grid, "지출"), "");
    EXPECT_EQ(DBGridToExcel2(static_cast<QTableWidget *>(nullptr), "지출"), "");
    EXPECT_EQ(dialogs.texts(), (QStringList{"DBGrid의 DataSet이 Open되어 있지 않습니다.",
                                            "DBGrid의 DataSet이 Open되어 있지 않습니다."}));
    EXPECT_TRUE(opener.openedUrls().isEmpty());
}
