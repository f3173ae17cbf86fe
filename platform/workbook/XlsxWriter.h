#pragma once

#include "CellFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace orvela
{

class XlsxWriter;

// One worksheet of a workbook being written; a light handle that stays valid while its XlsxWriter
// lives. Rows and columns count from 0. Every call throws WorkbookError when the library refuses it
// (a position outside the sheet, a text longer than a cell holds, a picture it cannot read).
class XlsxSheet
{
public:
    const QString &name() const { return m_name; }

    // Always a text cell: "007" keeps its zeros and "1e3" is not turned into a number.
    void writeText(int row, int column, const QString &text, const CellFormat &format = {});
    void writeNumber(int row, int column, double value, const CellFormat &format = {});
    // Gives a whole row its look (cells written with a format of their own keep theirs).
    void setRowFormat(int row, const CellFormat &format);
    // Height in points of one row (pictures do not make their row taller by themselves).
    void setRowHeight(int row, double points);
    // Width in characters of the default font, as spreadsheet programs count it.
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    void mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text,
                    const CellFormat &format = {});
    // A PNG, JPEG, GIF or BMP picture held in memory, its top left corner in the cell.
    void insertPicture(int row, int column, const QByteArray &imageData, double xScale = 1.0, double yScale = 1.0);

private:
    friend class XlsxWriter;
    XlsxSheet(XlsxWriter *writer, lxw_worksheet *sheet, QString name)
        : m_writer(writer), m_sheet(sheet), m_name(std::move(name))
    {
    }

    XlsxWriter *m_writer;
    lxw_worksheet *m_sheet;
    QString m_name;
};

// A new .xlsx file. Nothing reaches the disk before save(); a writer destroyed without save()
// writes nothing, and a save that fails leaves an earlier file of that name as it was.
class XlsxWriter
{
public:
    explicit XlsxWriter(const QString &path);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // The name is cleaned to what a worksheet may be called and made unique in the workbook.
    XlsxSheet addSheet(const QString &wantedName);
    // Writes the file. Throws WorkbookError when it cannot be written (folder missing, no rights).
    void save();

    const QString &path() const { return m_path; }

private:
    friend class XlsxSheet;
    // Sheets and formats belong to the workbook and are gone once it is saved.
    void requireOpen() const;
    lxw_format *formatFor(const CellFormat &format);
    const QByteArray &keepAlive(const QByteArray &bytes);

    QString m_path;
    QString m_writingPath; // where the workbook is written before it replaces m_path
    lxw_workbook *m_workbook = nullptr;
    QStringList m_sheetNames;
    std::vector<std::pair<CellFormat, lxw_format *>> m_formats;
    std::list<QByteArray> m_pictures;
};

} // namespace orvela
