/*
 * Carries a grid export from the save dialog to the opened workbook. The rows come from a callback
 * that runs only after a path is chosen, so cancelling costs no walk over the grid. Long walks
 * process pending events at intervals, with user input held back.
 */
#include "GridExportFlow.h"

#include "DesktopOpener.h"
#include "Dialogs.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace orvela
{

namespace
{

// Drops path separators, reserved characters and control characters, so "a/b: c" gives "ab c". A
// title with nothing left gives "export".
QString fileNameFromTitle(const QString &title)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : title.trimmed()) {
        if (!unsafe.contains(c) && c.category() != QChar::Other_Control)
            name += c;
    }
    // A leading dot would make the file hidden on Unix-like systems.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.trimmed().isEmpty() ? QStringLiteral("export") : name.trimmed();
}

// Any other ending is kept and extended: "list.xls" becomes "list.xls.xlsx", while "LIST.XLSX"
// stays as it is.
QString withXlsxSuffix(const QString &path)
{
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".xlsx");
}

} // namespace

QString gridNotReadyMessage()
{
    return QStringLiteral("DBGrid의 DataSet이 Open되어 있지 않습니다.");
}

void keepWindowResponsive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

GridTable modelTable(const QAbstractItemModel &model, bool trimmed)
{
    const auto text = [trimmed](const QVariant &value) {
        return trimmed ? value.toString().trimmed() : value.toString();
    };
    GridTable table;
    const int columns = model.columnCount();
    for (int column = 0; column < columns; ++column)
        table.header.append(text(model.headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    const int rows = model.rowCount();
    table.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(text(model.data(model.index(row, column), Qt::DisplayRole)));
        table.rows.append(std::move(cells));
        // Counting from one puts the first pause after 256 full rows, not after row 0.
        if ((row + 1) % kRowsPerYield == 0)
            keepWindowResponsive();
    }
    return table;
}

QString exportGridTable(const QString &title, const std::function<GridTable()> &collect,
                        const GridWorkbookOptions &options)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(fileNameFromTitle(title) + QStringLiteral(".xlsx"));
    const QString chosen = dialogs().saveFileName(QStringLiteral("엑셀 파일로 저장"), suggested,
                                                  QStringLiteral("Excel 통합 문서 (*.xlsx)"));
    if (chosen.isEmpty())
        return {};
    const QString path = withXlsxSuffix(chosen);
    // The table is complete before writing starts, and a failed write throws past the opening
    // step.
    writeGridWorkbook(path, title, collect(), options);
    // The workbook is already saved here, so failing to open it only warns and the path is still
    // returned.
    if (!desktopOpener().openLocalFile(path))
        dialogs().warning(QStringLiteral("엑셀 파일을 열 수 없습니다.\n저장한 파일: %1").arg(path));
    return path;
}

} // namespace orvela
