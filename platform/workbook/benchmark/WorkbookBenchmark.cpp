// How long exporting a large list takes: 10,000 rows of 20 text columns, as the grid exports write.
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// Every cell passes an equal format, so after the first cell the writer finds it at the first
// place of its cache. A repeated call with the same path replaces the earlier file.
void exportRows(const QString &path, int rows, int columns)
{
    orvela::XlsxWriter writer(path);
    orvela::XlsxSheet sheet = writer.addSheet("교인 명단");
    orvela::CellFormat text;
    text.textNumberFormat = true;
    text.border = orvela::CellBorder::Thin;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            sheet.writeText(row, column, QStringLiteral("교인%1-%2").arg(row).arg(column), text);
    }
    writer.save();
}

void BM_ExportXlsx(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.xlsx");
    const int rows = int(state.range(0));
    // Each iteration times a whole export, from creating the writer to the final rename; the
    // temporary folder is made outside the timing.
    for (auto _ : state)
        exportRows(path, rows, 20);
    // Counts cells, not rows: 10,000 rows give 200,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * rows * 20);
}
BENCHMARK(BM_ExportXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadXlsx(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.xlsx");
    // Written before the loop, so only reading is timed.
    exportRows(path, int(state.range(0)), 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvela::readXlsx(path));
}
BENCHMARK(BM_ReadXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
