/*
 * Drives the first grid export from a dataset model, a plain item model and a table view, and
 * checks the workbook, the dialogs, the opened file and the state the dataset is left in.
 * fillMembers builds the records and answerSaveWith sets the file, which must happen before the
 * export asks for it. The result is then read back as cell texts or searched as raw sheet and
 * style XML. Other tests follow the ways an export can end early: no source, a cancelled dialog, a
 * failed write.
 */
#include "DBGridToExcel.h"
#include "ClientDataset.h"
#include "DatasetModel.h"
#include "ExportFixture.h"
#include "WorkbookError.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>

using namespace orvela;

namespace
{

// 27 text fields named c1..c27; each record's values are "<record>-<field>", except the first
// field which holds the member number.
void fillMembers(ClientDataset &dataset, const QStringList &memberNumbers)
{
    // 27 fields are one more than the single letters, so the last one lands in column AA.
    QList<DatasetField> fields;
    for (int i = 1; i <= 27; ++i)
        fields.append(textField(QStringLiteral("c%1").arg(i), 10));
    dataset.setFields(fields);
    for (int record = 0; record < memberNumbers.size(); ++record) {
        dataset.append();
        dataset.setValue("c1", memberNumbers[record]);
        // record counts from 0 but the values from 1, so c27 of the third record is "3-27".
        for (int i = 2; i <= 27; ++i)
            dataset.setValue(QStringLiteral("c%1").arg(i), QStringLiteral("%1-%2").arg(record + 1).arg(i));
        dataset.post();
    }
}

} // namespace

TEST_F(ExportTest, DatasetOf27ColumnsFillsAToAAWithTitleInB1)
{
    ClientDataset dataset;
    fillMembers(dataset, {"007", "0123", "김철수"});
    dataset.setDisplayLabel("c1", "교번"); // the header shows field names, not grid labels
    // The current record is neither the first nor the last, so a position merely reset to either
    // end would be noticed.
    dataset.setRecNo(2);
    DatasetModel model(&dataset);
    const QString path = answerSaveWith("removed.xlsx");

    EXPECT_EQ(DBGridToExcel(&model, "제적교인/명단"), path);

    const SheetGrid grid = readBack(path);
    EXPECT_EQ(grid.name, "제적교인명단");
    EXPECT_EQ(grid.cell(0, 0), "");
    EXPECT_EQ(grid.cell(0, 1), "제적교인/명단");
    EXPECT_EQ(grid.rows.value(1).size(), 27);
    EXPECT_EQ(grid.cell(1, 0), "c1");
    EXPECT_EQ(grid.cell(1, 26), "c27") << "column AA";
    EXPECT_EQ(grid.cell(2, 0), "007");
    EXPECT_EQ(grid.cell(3, 0), "0123");
    EXPECT_EQ(grid.cell(4, 0), "김철수");
    EXPECT_EQ(grid.cell(4, 26), "3-27");
    EXPECT_EQ(grid.rowCount(), 5);
    // AA5 is the last cell: column 27, and row 5 after the title, the header and three records. No
    // cell begins with AB, so nothing is written past the last field.
    EXPECT_TRUE(sheetXml(path).contains(R"(<c r="AA5")"));
    EXPECT_FALSE(sheetXml(path).contains(R"(<c r="AB)"));

    EXPECT_EQ(dataset.recNo(), 2) << "the current record is back";
    EXPECT_FALSE(dataset.controlsDisabled());
    ASSERT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(opener.openedUrls().first().toLocalFile(), path);
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls().first().kind, DialogCallKind::SaveFile);
    // The proposed file name is the title without its slash, which would otherwise read as a
    // folder.
    EXPECT_TRUE(dialogs.calls().first().folder.endsWith("/제적교인명단.xlsx"))
        << qPrintable(dialogs.calls().first().folder);
}

TEST_F(ExportTest, TitleHeaderAndBodyFormatsReachTheFile)
{
    ClientDataset dataset;
    fillMembers(dataset, {"007"});
    DatasetModel model(&dataset);
    const QString path = answerSaveWith("looks.xlsx");
    DBGridToExcel(&model, "명단");

    // The style part is searched as a whole, so these checks prove that the file defines each
    // format, not which cells use it. Colours carry FF in front for full opacity.
    const QString styles = stylesXml(path);
    EXPECT_TRUE(styles.contains(R"(rgb="FF808080")"));
    EXPECT_TRUE(styles.contains(R"(rgb="FFD9D9D9")"));
    EXPECT_TRUE(styles.contains(R"(<name val="Times New Roman"/>)"));
    EXPECT_TRUE(styles.contains(R"(<sz val="22"/>)"));
    EXPECT_TRUE(styles.contains(R"(formatCode="@")"));
    EXPECT_TRUE(styles.contains(R"(<left style="thin"><color rgb="FF000000"/>)")) << qPrintable(styles);
    const QString sheet = sheetXml(path);
    // customFormat gives the format to the row itself, so it also reaches the columns where no
    // cell was written.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"re(<row r="1"[^>]*customFormat="1")re")))
        << "the whole title row is grey";
    EXPECT_TRUE(sheet.contains("<cols>")) << "columns are fitted";
}

TEST_F(ExportTest, EmptyDatasetGivesTitleAndHeaderOnly)
{
    ClientDataset dataset;
    // The fields are set even though no record follows. That is enough for an export, unlike the
    // dataset without fields in the next test.
    fillMembers(dataset, {});
    DatasetModel model(&dataset);
    const QString path = answerSaveWith("empty.xlsx");
    EXPECT_EQ(DBGridToExcel(&model, "빈 명단"), path);
    const SheetGrid grid = readBack(path);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, 1), "빈 명단");
    EXPECT_EQ(grid.cell(1, 26), "c27");
    EXPECT_EQ(writtenRows(path), (QList<int>{1, 2})) << "borders go over row 2 only";
    EXPECT_FALSE(dataset.controlsDisabled());
}

TEST_F(ExportTest, NothingToExportFromShowsTheMessageAndWritesNothing)
{
    ClientDataset neverOpened;
    DatasetModel model(&neverOpened);
    EXPECT_EQ(DBGridToExcel(&model, "명단"), "");
    // The casts choose between the overloads for a model and for a view.
    EXPECT_EQ(DBGridToExcel(static_cast<QAbstractItemModel *>(nullptr), "명단"), "");
    EXPECT_EQ(DBGridToExcel(static_cast<QTableView *>(nullptr), "명단"), "");
    EXPECT_EQ(dialogs.texts(), QStringList(3, "DBGrid의 DataSet이 Open되어 있지 않습니다."));
    // The error is the first dialog recorded, so the user was not asked for a file name before it.
    EXPECT_EQ(dialogs.calls().first().kind, DialogCallKind::Error);
    EXPECT_TRUE(opener.openedUrls().isEmpty());
}

TEST_F(ExportTest, CancelledSaveWritesAndOpensNothing)
{
    ClientDataset dataset;
    fillMembers(dataset, {"007"});
    DatasetModel model(&dataset);
    // An empty file name stands for a cancelled dialog.
    dialogs.answerFileName("");
    EXPECT_EQ(DBGridToExcel(&model, "명단"), "");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(opener.openedUrls().isEmpty());
}

TEST_F(ExportTest, FailedWriteIsRaisedAndTheDatasetRecovers)
{
    ClientDataset dataset;
    fillMembers(dataset, {"001", "002", "003"});
    dataset.setRecNo(3);
    DatasetModel model(&dataset);
    // The folder does not exist, so the workbook cannot be created and the export throws. The
    // exception must still pass through the steps that enable the controls and bring back record
    // 3.
    dialogs.answerFileName(folder.filePath("no such folder/x.xlsx"));
    EXPECT_THROW(DBGridToExcel(&model, "명단"), WorkbookError);
    EXPECT_FALSE(dataset.controlsDisabled()) << "the grid must not stay frozen after a failed export";
    EXPECT_EQ(dataset.recNo(), 3);
    EXPECT_TRUE(opener.openedUrls().isEmpty());
}

TEST_F(ExportTest, AnyTableModelExportsItsHeaderAndTexts)
{
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({"이름", "교번"});
    model.setItem(0, 0, new QStandardItem("홍길동"));
    model.setItem(0, 1, new QStandardItem("007"));
    model.setItem(1, 0, new QStandardItem(" 공백 "));
    const QString path = answerSaveWith("model"); // the suffix is added
    EXPECT_EQ(DBGridToExcel(&model, "교인"), path + ".xlsx");
    const SheetGrid grid = readBack(path + ".xlsx");
    EXPECT_EQ(grid.rows.value(1), (QStringList{"이름", "교번"}));
    EXPECT_EQ(grid.rows.value(2), (QStringList{"홍길동", "007"}));
    // No item was set at (1, 1), so the row reads back with one text only. The outer blanks stay,
    // where DBGridToExcel2 would trim them.
    EXPECT_EQ(grid.rows.value(3), (QStringList{" 공백 "})) << "this export keeps values as they are";
}

TEST_F(ExportTest, OpenFailureIsToldToTheUser)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("x"));
    // Opening comes after writing, so when it fails the workbook stays, its path is still returned
    // and the warning names it.
    opener.setResult(false);
    const QString path = answerSaveWith("x.xlsx");
    EXPECT_EQ(DBGridToExcel(&model, "t"), path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(dialogs.calls().last().kind, DialogCallKind::Warning);
    EXPECT_TRUE(dialogs.lastText().contains(path));
}

TEST_F(ExportTest, GridExportsTheColumnsItShowsInTheOrderItShowsThem)
{
    ClientDataset dataset;
    fillMembers(dataset, {"007", "김철수"});
    DatasetModel model(&dataset);
    QTableView view;
    view.setModel(&model);
    for (int column = 0; column < model.columnCount(); ++column)
        view.setColumnHidden(column, true);
    for (const int column : {0, 4, 2})
        view.setColumnHidden(column, false);
    // moveSection takes visual positions, with hidden columns counted. Nothing has been moved yet,
    // so position 4 is still c5, and the visible order becomes c5, c1, c3.
    view.horizontalHeader()->moveSection(4, 0); // c5 is shown first
    const QString path = answerSaveWith("shown.xlsx");

    EXPECT_EQ(DBGridToExcel(&view, "제적성도리스트"), path);

    const SheetGrid grid = readBack(path);
    EXPECT_EQ(grid.rows.value(1), (QStringList{"c5", "c1", "c3"}));
    EXPECT_EQ(grid.rows.value(2), (QStringList{"1-5", "007", "1-3"}));
    EXPECT_EQ(grid.rows.value(3), (QStringList{"2-5", "김철수", "2-3"}));
    EXPECT_EQ(grid.columnCount(), 3);
}
