// The recipient sheet page: files, the cell-text line, printing and editing.
#include "TSpreadSheetRLForm.h"

#include "Dialogs.h"
#include "IniSettings.h"
#include "SheetFiles.h"
#include "SheetPrinting.h"
#include "WorkbookError.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>

namespace orvela::messaging
{

// The file is loaded in full before setSheetCells is called, so a file that cannot be read leaves
// the present sheet as it was.
void TSpreadSheetRLForm::btnOpenClick()
{
    const QString path = dialogs().openFileName(QStringLiteral("열기"), {}, sheetOpenFilter());
    if (path.isEmpty())
        return;
    try {
        setSheetCells(*m_sheet, loadSheetFile(path));
    } catch (const WorkbookError &e) {
        dialogs().error(e.message());
        return;
    }
    // Page 1 is the sheet; btnSaveClick relies on the same page order, with the member list at 0
    // and the history at 2.
    m_pages->setCurrentIndex(1);
}

void TSpreadSheetRLForm::btnSaveClick()
{
    // What is on screen is saved: the member list, the sheet or the history (File > Save works on
    // every page).
    QList<QStringList> rows;
    if (m_pages->currentIndex() == 0)
        rows = modelCells(*m_recipientModel);
    else if (m_pages->currentIndex() == 2)
        rows = modelCells(*m_historyModel);
    else
        rows = sheetCells(*m_sheet);
    // Checked before the file dialog, so no name is asked for when there is nothing to write.
    if (rows.isEmpty()) {
        dialogs().warning(QStringLiteral("저장할 내용이 없습니다."));
        return;
    }
    // .xls (the old binary format) cannot be written here; .xlsx is the default instead.
    const QString path =
        dialogs().saveFileName(QStringLiteral("다른 이름으로 저장"),
                               QDir(documentsFolder()).filePath(QStringLiteral("recipients.xlsx")), sheetSaveFilter());
    if (path.isEmpty())
        return;
    try {
        saveSheetFile(path, rows);
    } catch (const WorkbookError &e) {
        dialogs().error(e.message());
    }
}

// Shows the active cell in the text line and offers it as the recipient number that
// btnSendCallClick reads. A negative index or a cell without an item clears both fields.
void TSpreadSheetRLForm::SheetActiveCellChanged(int row, int column)
{
    const QTableWidgetItem *item = row >= 0 && column >= 0 ? m_sheet->item(row, column) : nullptr;
    const QString text = item ? item->text() : QString();
    m_cellText->setText(text);
    m_sheetSinglePanel.recipientNumber->setText(text);
}

// The reverse of SheetActiveCellChanged: typed text goes into the top left cell of the first
// selected range, or into the current cell when nothing is selected.
void TSpreadSheetRLForm::CellTextEdited(const QString &text)
{
    const QList<QTableWidgetSelectionRange> ranges = m_sheet->selectedRanges();
    const int row = ranges.isEmpty() ? m_sheet->currentRow() : ranges.first().topRow();
    const int column = ranges.isEmpty() ? m_sheet->currentColumn() : ranges.first().leftColumn();
    if (row < 0 || column < 0)
        return;
    QTableWidgetItem *item = m_sheet->item(row, column);
    if (!item)
        m_sheet->setItem(row, column, item = new QTableWidgetItem);
    item->setText(text);
}

// Only the first selected range becomes the print area. With no selection, or when the single cell
// question is declined, the earlier area stays in force.
void TSpreadSheetRLForm::SetPrintAreaClick()
{
    const QList<QTableWidgetSelectionRange> ranges = m_sheet->selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange range = ranges.first();
    if (range.rowCount() == 1 && range.columnCount() == 1 &&
        !dialogs().askYesNo(QStringLiteral(
            "You've selected a single cell for print area.\r\n\r\nIf this is correct, click OK.\r\nIf you selected "
            "single cell by mistake, click Cancel, select the cell you want to include, and then click Set Print "
            "Area again.")))
        return;
    m_printArea = range;
}

void TSpreadSheetRLForm::ClearPrintAreaClick()
{
    m_printArea.reset();
}

// Without a chosen area this is the block from the first cell to the last used row and the widest
// row. Rows of 2, 5 and 3 cells give rows 0 to 2 and columns 0 to 4.
QTableWidgetSelectionRange TSpreadSheetRLForm::printRange() const
{
    if (m_printArea)
        return *m_printArea;
    const QList<QStringList> used = sheetCells(*m_sheet);
    // Starting at 1 here, and clamping the last row to 0 below, makes an empty sheet yield one
    // cell instead of a range with negative bounds.
    int columns = 1;
    for (const QStringList &row : used)
        columns = qMax(columns, int(row.size()));
    return QTableWidgetSelectionRange(0, 0, qMax(0, int(used.size()) - 1), columns - 1);
}

// Both PrintClick and PrintPreviewClick draw through here, so the preview and the paper get the
// same range, cells and options.
void TSpreadSheetRLForm::printTo(QPrinter &printer)
{
    const QTableWidgetSelectionRange range = printRange();
    const QList<QStringList> cells = sheetCells(*m_sheet);
    QList<QStringList> rows;
    // The area may reach past the used cells. value(r) then gives an empty row and mid() a short
    // one, so blank rows keep their place and nothing is read out of bounds.
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        rows.append(cells.value(r).mid(range.leftColumn(), range.columnCount()));
    SheetPrintOptions options;
    options.antialiasing = m_antialiasing;
    // This lookup takes positions in the whole sheet, while rows starts at the corner of the
    // range. The top row and left column passed below link the two: with a range from row 3,
    // rows[0] is sheet row 3.
    options.look = [this](int row, int column) { return cellLook(m_sheet->item(row, column)); };
    printSheetCells(printer, rows, range.topRow(), range.leftColumn(), options);
}

void TSpreadSheetRLForm::PrintClick()
{
    // Printing, preview and page setup work on the same m_printer, so paper and margins set in one
    // of them apply to the others.
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(*m_printer);
}

void TSpreadSheetRLForm::PrintPreviewClick()
{
    QPrintPreviewDialog preview(m_printer.get(), this);
    // The view mode belongs to a widget inside the dialog that has to be searched for; if it is
    // not found, the preview opens in its own default mode.
    if (auto *pages = preview.findChild<QPrintPreviewWidget *>())
        pages->setViewMode(QPrintPreviewWidget::ViewMode(m_previewMode));
    // Must be connected before exec(), as the dialog asks for its pages through this signal. It
    // asks again when the page settings change, so printTo can run several times.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) { printTo(*printer); });
    preview.exec();
}

void TSpreadSheetRLForm::PageSetupClick()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

namespace
{

// The range the edit commands work on: the first selected one, else the current cell. A missing
// current cell (-1) becomes 0, so callers always get at least one cell.
QTableWidgetSelectionRange selection(const QTableWidget &sheet)
{
    const QList<QTableWidgetSelectionRange> ranges = sheet.selectedRanges();
    if (!ranges.isEmpty())
        return ranges.first();
    return QTableWidgetSelectionRange(qMax(0, sheet.currentRow()), qMax(0, sheet.currentColumn()),
                                      qMax(0, sheet.currentRow()), qMax(0, sheet.currentColumn()));
}

} // namespace

// Writes tabs between cells and line feeds between rows, the form PasteClick reads. Empty cells
// still give an empty field, so the columns stay aligned: a, empty, c becomes "a\t\tc".
void TSpreadSheetRLForm::CopyClick()
{
    const QTableWidgetSelectionRange range = selection(*m_sheet);
    QStringList lines;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        QStringList fields;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            const QTableWidgetItem *item = m_sheet->item(r, c);
            fields << (item ? item->text() : QString());
        }
        lines << fields.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

void TSpreadSheetRLForm::CutClick()
{
    // Must come first, since the loop below removes the cells that are copied here.
    CopyClick();
    const QTableWidgetSelectionRange range = selection(*m_sheet);
    // takeItem hands the item over to the caller, hence the delete; for an empty cell it returns
    // null, which delete accepts. The cell's format goes with its item.
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            delete m_sheet->takeItem(r, c);
}

// Only the top left corner of the selection matters. The size of the pasted block comes from the
// text, and the sheet grows by rows and columns as needed.
void TSpreadSheetRLForm::PasteClick()
{
    const QTableWidgetSelectionRange range = selection(*m_sheet);
    QString text = QApplication::clipboard()->text();
    // A final line feed ends the last row and does not begin another. Without this, "a\nb\n" would
    // split into three lines and blank a cell below the block.
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const int row = range.topRow() + i;
        if (row >= m_sheet->rowCount())
            m_sheet->setRowCount(row + 1);
        for (int j = 0; j < fields.size(); ++j) {
            const int column = range.leftColumn() + j;
            if (column >= m_sheet->columnCount())
                m_sheet->setColumnCount(column + 1);
            QString field = fields[j];
            // Text with CR LF line ends keeps the CR on the last field of each line after the
            // split, and it must not end up in the cell.
            if (field.endsWith(u'\r'))
                field.chop(1);
            // setItem deletes the item that was there, so a pasted cell also loses its former
            // format.
            m_sheet->setItem(row, column, new QTableWidgetItem(field));
        }
    }
}

void TSpreadSheetRLForm::InsertCellsClick()
{
    // Whole rows above the selection, as many as it spans.
    const QTableWidgetSelectionRange range = selection(*m_sheet);
    // The range is a copy taken before the loop, so the count and position hold while the table
    // moves its selection.
    for (int i = 0; i < range.rowCount(); ++i)
        m_sheet->insertRow(range.topRow());
}

void TSpreadSheetRLForm::DeleteCellsClick()
{
    const QTableWidgetSelectionRange range = selection(*m_sheet);
    // The index stays the same because the rows below move up: rows 3 to 5 are removed by removing
    // row 3 three times.
    for (int i = 0; i < range.rowCount(); ++i)
        m_sheet->removeRow(range.topRow());
}

} // namespace orvela::messaging
