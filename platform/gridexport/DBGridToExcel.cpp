#include "DBGridToExcel.h"

#include "ClientDataset.h"
#include "DatasetModel.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "GridExportFlow.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace orvela
{

namespace
{

// Disables the dataset's controls and puts the current record and the controls back on every
// way out, so a failed export does not leave the grid frozen.
class DatasetWalk
{
public:
    explicit DatasetWalk(ClientDataset &dataset) : m_dataset(dataset), m_rememberedRecNo(dataset.recNo())
    {
        m_dataset.disableControls();
    }
    ~DatasetWalk()
    {
        try {
            if (m_rememberedRecNo >= 1 && m_rememberedRecNo <= m_dataset.recordCount())
                m_dataset.setRecNo(m_rememberedRecNo);
        } catch (...) {
            // The controls must come back even when the record cannot be reached again.
        }
        m_dataset.enableControls();
    }
    DatasetWalk(const DatasetWalk &) = delete;
    DatasetWalk &operator=(const DatasetWalk &) = delete;

private:
    ClientDataset &m_dataset;
    int m_rememberedRecNo;
};

// The fields at these positions, or every field when none are given.
GridTable datasetTable(ClientDataset &dataset, QList<int> fields)
{
    if (fields.isEmpty())
        for (int field = 0; field < dataset.fieldCount(); ++field)
            fields.append(field);
    GridTable table;
    for (const int field : fields)
        table.header.append(dataset.fields().at(field).name);
    DatasetWalk walk(dataset);
    // Stores an edit still pending, as walking the records always did.
    dataset.first();
    const int columns = int(table.header.size());
    const int rows = dataset.recordCount();
    table.rows.reserve(rows);
    // By position, not by field name: a name look-up per cell was most of the export's time.
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(fieldText(dataset.valueAt(row, fields[column])));
        table.rows.append(std::move(cells));
        if ((row + 1) % kRowsPerYield == 0)
            keepWindowResponsive();
    }
    return table;
}

QString exportColumns(QAbstractItemModel *grid, const QList<int> &columns, const QString &title)
{
    auto *datasetModel = qobject_cast<DatasetModel *>(grid);
    ClientDataset *dataset = datasetModel ? datasetModel->dataset() : nullptr;
    if (!grid || (datasetModel && (!dataset || dataset->fieldCount() == 0))) {
        dialogs().error(gridNotReadyMessage());
        return {};
    }
    const auto collect = [&] {
        if (dataset)
            return datasetTable(*dataset, columns);
        GridTable all = modelTable(*grid, false);
        if (columns.isEmpty())
            return all;
        GridTable shown;
        for (const int column : columns)
            shown.header.append(all.header.value(column));
        for (const QStringList &row : all.rows) {
            QStringList cells;
            for (const int column : columns)
                cells.append(row.value(column));
            shown.rows.append(cells);
        }
        return shown;
    };
    return exportGridTable(title, collect, GridWorkbookOptions{.fitColumns = true});
}

} // namespace

QString DBGridToExcel(QAbstractItemModel *grid, const QString &title)
{
    return exportColumns(grid, {}, title);
}

QString DBGridToExcel(QTableView *grid, const QString &title)
{
    QList<int> shown;
    if (grid && grid->model()) {
        const QHeaderView *header = grid->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!grid->isColumnHidden(column))
                shown.append(column);
        }
        // A grid showing no column has nothing of its own to export; all of its model goes.
    }
    return exportColumns(grid ? grid->model() : nullptr, shown, title);
}

} // namespace orvela
