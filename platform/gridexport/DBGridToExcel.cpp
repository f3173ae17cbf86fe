#include "DBGridToExcel.h"

#include "ClientDataset.h"
#include "DatasetModel.h"
#include "Dialogs.h"
#include "FieldValue.h"
#include "GridExportFlow.h"

#include <QAbstractItemModel>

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

GridTable datasetTable(ClientDataset &dataset)
{
    GridTable table;
    for (const DatasetField &field : dataset.fields())
        table.header.append(field.name);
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
            cells.append(fieldText(dataset.valueAt(row, column)));
        table.rows.append(std::move(cells));
        if ((row + 1) % kRowsPerYield == 0)
            keepWindowResponsive();
    }
    return table;
}

} // namespace

QString DBGridToExcel(QAbstractItemModel *grid, const QString &title)
{
    auto *datasetModel = qobject_cast<DatasetModel *>(grid);
    ClientDataset *dataset = datasetModel ? datasetModel->dataset() : nullptr;
    if (!grid || (datasetModel && (!dataset || dataset->fieldCount() == 0))) {
        dialogs().error(gridNotReadyMessage());
        return {};
    }
    const auto collect = [&] { return dataset ? datasetTable(*dataset) : modelTable(*grid, false); };
    return exportGridTable(title, collect, GridWorkbookOptions{.fitColumns = true});
}

} // namespace orvela
