/*
 * Turns cell writes into calls on the libxlsxwriter C library and its error codes into
 * WorkbookError. An XlsxSheet holds plain pointers to its XlsxWriter and to a worksheet the
 * library owns, and goes back to the writer for formats, picture bytes and the check that the
 * workbook is still open. Equal cell looks share one library format, which the writer caches.
 * Control runs from the constructor through addSheet and the cell calls to save, which ends the
 * workbook: m_workbook is null afterwards and requireOpen throws.
 */
#include "XlsxWriter.h"

#include "SheetName.h"
#include "WorkbookError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>
#include <xlsxwriter.h>

namespace orvela
{

namespace
{

// The short step name in what stands beside the library's own error text, so the same library
// error can be traced to the call that met it. It is read as Latin-1, so keep it to plain ASCII.
void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw WorkbookError(QStringLiteral("엑셀 파일을 만들 수 없습니다 (%1: %2)")
                                .arg(QString::fromLatin1(what), QString::fromUtf8(lxw_strerror(error))));
}

// QColor::rgb() carries the alpha in its top byte; the mask leaves 24 bits, so opaque red goes
// from 0xFFFF0000 to 0xFF0000.
lxw_color_t colourOf(const QColor &colour)
{
    // The library reads 0 as "automatic"; black has a value of its own.
    const lxw_color_t rgb = colour.rgb() & 0xFFFFFF;
    return rgb == 0 ? LXW_COLOR_BLACK : rgb;
}

uint8_t borderStyleOf(CellBorder border)
{
    switch (border) {
    case CellBorder::None:
        return LXW_BORDER_NONE;
    case CellBorder::Thin:
        return LXW_BORDER_THIN;
    case CellBorder::Medium:
        return LXW_BORDER_MEDIUM;
    case CellBorder::Thick:
        return LXW_BORDER_THICK;
    }
    // Reached only by a value outside the enumerators. As the switch has no default label,
    // compilers can warn when a new border kind lacks a case.
    return LXW_BORDER_NONE;
}

uint8_t horizontalOf(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::General:
        return LXW_ALIGN_NONE;
    case HorizontalAlignment::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlignment::Center:
        return LXW_ALIGN_CENTER;
    case HorizontalAlignment::Right:
        return LXW_ALIGN_RIGHT;
    }
    return LXW_ALIGN_NONE;
}

uint8_t verticalOf(VerticalAlignment alignment)
{
    switch (alignment) {
    case VerticalAlignment::Bottom:
        return LXW_ALIGN_VERTICAL_BOTTOM;
    case VerticalAlignment::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VerticalAlignment::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// Sets just the properties that differ from the library's defaults; target is expected to be a
// fresh format, since nothing here resets a property set earlier.
void describe(lxw_format *target, const CellFormat &format)
{
    if (format.bold)
        format_set_bold(target);
    if (!format.fontName.isEmpty())
        format_set_font_name(target, format.fontName.toUtf8().constData());
    if (format.fontSize > 0)
        format_set_font_size(target, format.fontSize);
    if (format.fontColour.isValid())
        format_set_font_color(target, colourOf(format.fontColour));
    if (format.fill.isValid()) {
        format_set_pattern(target, LXW_PATTERN_SOLID);
        format_set_bg_color(target, colourOf(format.fill));
    }
    // The border colour is applied only together with a border style; a colour without a border is
    // ignored.
    if (format.border != CellBorder::None) {
        format_set_border(target, borderStyleOf(format.border));
        if (format.borderColour.isValid())
            format_set_border_color(target, colourOf(format.borderColour));
    }
    if (format.horizontal != HorizontalAlignment::General)
        format_set_align(target, horizontalOf(format.horizontal));
    // format_set_align serves both directions and tells them apart by the value, so this call
    // leaves the horizontal alignment above in place.
    if (format.vertical != VerticalAlignment::Bottom)
        format_set_align(target, verticalOf(format.vertical));
    if (format.wrapText)
        format_set_text_wrap(target);
    // The text format "@" wins over numberFormat when a CellFormat carries both.
    if (format.textNumberFormat)
        format_set_num_format(target, "@");
    else if (!format.numberFormat.isEmpty())
        format_set_num_format(target, format.numberFormat.toUtf8().constData());
}

} // namespace

XlsxWriter::XlsxWriter(const QString &path) : m_path(path)
{
    // The workbook is written beside the target and put in its place only once complete, so a
    // failed save never leaves a half-written file where the user's earlier file was.
    const QFileInfo target(path);
    // The random part is padded to eight hex digits, as in ".list.xlsx.0a1b2c3d.part", so two
    // writers for one target do not normally share a file. Staying in the target's folder lets
    // save() finish with a plain rename.
    m_writingPath = target.dir().filePath(QStringLiteral(".%1.%2.part")
                                              .arg(target.fileName())
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    m_workbook = workbook_new(QFile::encodeName(m_writingPath).constData());
    if (!m_workbook)
        throw WorkbookError(QStringLiteral("엑셀 파일을 만들 수 없습니다 (out of memory): %1").arg(path));
}

XlsxWriter::~XlsxWriter()
{
    // A workbook still held here was never closed, so it is freed without being written. After a
    // successful save the rename has already moved the file and the removal below finds nothing.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    QFile::remove(m_writingPath);
}

XlsxSheet XlsxWriter::addSheet(const QString &wantedName)
{
    requireOpen();
    const QString name = uniqueSheetName(wantedName, m_sheetNames);
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.toUtf8().constData());
    if (!sheet)
        throw WorkbookError(QStringLiteral("워크시트를 추가할 수 없습니다 (sheet name refused): %1").arg(name));
    // Recorded only once the library has accepted the sheet, so a refused name does not block
    // later ones.
    m_sheetNames.append(name);
    return XlsxSheet(this, sheet, name);
}

void XlsxWriter::save()
{
    requireOpen();
    // workbook_close frees the workbook whatever it returns.
    const lxw_error error = workbook_close(m_workbook);
    // The cached formats belonged to the workbook just freed. Dropping both here keeps the
    // destructor from freeing it twice and formatFor from handing out dangling pointers.
    m_workbook = nullptr;
    m_formats.clear();
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_writingPath);
        throw WorkbookError(QStringLiteral("엑셀 파일을 저장할 수 없습니다 (%1): %2")
                                .arg(QString::fromUtf8(lxw_strerror(error)), m_path));
    }
    std::error_code replaced;
    // The rename replaces an existing file at m_path. The error_code overload reports failure
    // without throwing, so the finished part file can be removed before WorkbookError goes out.
    std::filesystem::rename(QFile::encodeName(m_writingPath).toStdString(), QFile::encodeName(m_path).toStdString(),
                            replaced);
    if (replaced) {
        QFile::remove(m_writingPath);
        throw WorkbookError(QStringLiteral("엑셀 파일을 저장할 수 없습니다 (%1): %2")
                                .arg(QString::fromStdString(replaced.message()), m_path));
    }
}

void XlsxWriter::requireOpen() const
{
    if (!m_workbook)
        throw WorkbookError(QStringLiteral("엑셀 파일이 이미 저장되었습니다 (already saved): %1").arg(m_path));
}

// Gives the library format for a look, making it on first use. The search is linear, so its cost
// grows with the number of distinct looks and not with the number of cells. A default look yields
// nullptr, which the library takes as no format.
lxw_format *XlsxWriter::formatFor(const CellFormat &format)
{
    requireOpen();
    if (format.isDefault())
        return nullptr;
    for (const auto &[known, made] : m_formats) {
        if (known == format)
            return made;
    }
    lxw_format *made = workbook_add_format(m_workbook);
    describe(made, format);
    m_formats.emplace_back(format, made);
    return made;
}

// A std::list never moves its elements as it grows, so the returned reference holds until the
// writer is destroyed, whatever pictures follow.
const QByteArray &XlsxWriter::keepAlive(const QByteArray &bytes)
{
    m_pictures.push_back(bytes);
    return m_pictures.back();
}

void XlsxSheet::writeText(int row, int column, const QString &text, const CellFormat &format)
{
    // formatFor runs while the arguments are evaluated, so a saved workbook throws before the
    // library sees the stale m_sheet. The UTF-8 temporary lives until the call returns.
    check(worksheet_write_string(m_sheet, row, column, text.toUtf8().constData(), m_writer->formatFor(format)),
          "write text");
}

void XlsxSheet::writeNumber(int row, int column, double value, const CellFormat &format)
{
    check(worksheet_write_number(m_sheet, row, column, value, m_writer->formatFor(format)), "write number");
}

void XlsxSheet::setRowFormat(int row, const CellFormat &format)
{
    check(worksheet_set_row(m_sheet, row, LXW_DEF_ROW_HEIGHT, m_writer->formatFor(format)), "row format");
}

void XlsxSheet::setRowHeight(int row, double points)
{
    check(worksheet_set_row(m_sheet, row, points, nullptr), "row height");
}

void XlsxSheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    // No format is looked up here, so the open check has to be made explicitly.
    m_writer->requireOpen();
    check(worksheet_set_column(m_sheet, firstColumn, lastColumn, width, nullptr), "column width");
}

// Both corners belong to the range. The library refuses a range of one single cell, which comes
// out as WorkbookError.
void XlsxSheet::mergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text,
                           const CellFormat &format)
{
    check(worksheet_merge_range(m_sheet, firstRow, firstColumn, lastRow, lastColumn, text.toUtf8().constData(),
                                m_writer->formatFor(format)),
          "merge cells");
}

void XlsxSheet::insertPicture(int row, int column, const QByteArray &imageData, double xScale, double yScale)
{
    m_writer->requireOpen();
    // The library is given the address of the writer's own copy, so the caller may drop imageData
    // as soon as this returns.
    const QByteArray &kept = m_writer->keepAlive(imageData);
    lxw_image_options options{};
    options.x_scale = xScale;
    options.y_scale = yScale;
    check(worksheet_insert_image_buffer_opt(m_sheet, row, column,
                                            reinterpret_cast<const unsigned char *>(kept.constData()),
                                            size_t(kept.size()), &options),
          "insert picture");
}

} // namespace orvela
