// Speed of the grid exports: 10,000 rows x 20 text columns of a dataset grid to a new .xlsx, by the
// dataset and by the grid's model, beside a raw libxlsxwriter loop writing the same cells with the
// same two formats in the same run.
//
// Run: gridexport_benchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "ClientDataset.h"
#include "DBGridToExcel.h"
#include "DBGridToExcel2.h"
#include "DatasetModel.h"
#include "DesktopOpener.h"
#include "RecordingDialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace orvela;

namespace
{

constexpr int kColumns = 20;

QString cellText(int row, int column)
{
    return QStringLiteral("값%1-%2").arg(row).arg(column);
}

void fill(ClientDataset &dataset, int rows)
{
    QList<DatasetField> fields;
    for (int column = 0; column < kColumns; ++column)
        fields.append(textField(QStringLiteral("COL%1").arg(column), 25));
    dataset.setFields(fields);
    ControlsDisabled quiet(dataset);
    for (int row = 0; row < rows; ++row) {
        QVariantList values;
        for (int column = 0; column < kColumns; ++column)
            values.append(cellText(row, column));
        dataset.appendRecord(values);
    }
}

// One export of the filled grid per iteration, to a file name the save dialog is answered with.
template <typename Export> void exportGrid(benchmark::State &state, Export exportTo)
{
    QTemporaryDir folder;
    ClientDataset dataset;
    fill(dataset, int(state.range(0)));
    DatasetModel grid(&dataset);
    RecordingDialogs dialogs;
    ScopedDialogs dialogsScope(dialogs);
    RecordingDesktopOpener opener;
    ScopedDesktopOpener openerScope(opener);
    for (auto _ : state) {
        dialogs.answerFileName(folder.filePath(QStringLiteral("grid.xlsx")));
        benchmark::DoNotOptimize(exportTo(&grid, QStringLiteral("성도리스트")));
    }
}

void BM_GridExportToXlsx(benchmark::State &state)
{
    exportGrid(state, [](DatasetModel *grid, const QString &title) { return DBGridToExcel(grid, title); });
}
BENCHMARK(BM_GridExportToXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);

// The second export, which takes any grid through its model's display texts, trimmed.
void BM_ModelGridExportToXlsx(benchmark::State &state)
{
    exportGrid(state, [](DatasetModel *grid, const QString &title) { return DBGridToExcel2(grid, title); });
}
BENCHMARK(BM_ModelGridExportToXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);

// The raw baseline: the texts taken from the dataset by position and written cell by cell with the
// workbook library alone (title, header and body formats, column widths), nothing else.
void BM_RawXlsxwriterLoop(benchmark::State &state)
{
    QTemporaryDir folder;
    ClientDataset dataset;
    fill(dataset, int(state.range(0)));
    const QByteArray path = folder.filePath(QStringLiteral("raw.xlsx")).toUtf8();
    for (auto _ : state) {
        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, "성도리스트");
        lxw_format *header = workbook_add_format(workbook);
        format_set_bold(header);
        format_set_bg_color(header, 0xD9D9D9);
        lxw_format *body = workbook_add_format(workbook);
        format_set_num_format(body, "@");
        format_set_border(body, LXW_BORDER_THIN);
        worksheet_write_string(sheet, 0, 1, "성도리스트", header);
        for (int column = 0; column < kColumns; ++column)
            worksheet_write_string(sheet, 1, lxw_col_t(column), dataset.field(column).name.toUtf8().constData(),
                                   header);
        for (int row = 0; row < dataset.recordCount(); ++row)
            for (int column = 0; column < kColumns; ++column)
                worksheet_write_string(sheet, lxw_row_t(row + 2), lxw_col_t(column),
                                       dataset.valueAt(row, column).toString().toUtf8().constData(), body);
        worksheet_set_column(sheet, 0, kColumns - 1, 14, nullptr);
        workbook_close(workbook);
    }
}
BENCHMARK(BM_RawXlsxwriterLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
