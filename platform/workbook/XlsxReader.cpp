/*
 * Reads the sheets of an XLSX archive into grids of text, with numbers and dates formatted as a
 * spreadsheet would show them. readAll finds the workbook part, loads the shared strings and the
 * format of each cell style into members, then walks the sheet elements and reads each worksheet.
 * That order matters: readCellValue looks cells up in those members, and the date system must be
 * known before the first sheet is read. XML errors and bad references throw WorkbookError, so a
 * partial list of sheets is never returned.
 */
#include "XlsxReader.h"

#include "CellReference.h"
#include "NumberFormat.h"
#include "WorkbookError.h"
#include "ZipEntryReader.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <optional>

namespace orvela
{

namespace
{

struct Relationship {
    // Compared by its ending only, since the start of the URI differs between the transitional and
    // strict forms of the format.
    QString type;
    QString target; // resolved to a path inside the archive
};

// Holds the state for one archive. The string and format lists are looked up by position, so their
// order must stay that of the file.
class PackageReader
{
public:
    explicit PackageReader(const QString &path) : m_path(path), m_zip(path) {}

    QList<SheetGrid> readAll();

private:
    // Builds the error and leaves the throw to the caller.
    WorkbookError damaged(const QString &part, const QString &why = {}) const
    {
        const QString reason = why.isEmpty() ? part : part + QStringLiteral(": ") + why;
        return WorkbookError(QStringLiteral("엑셀 파일이 손상되었습니다 (%1): %2").arg(reason, m_path));
    }
    // To be called after each read loop: QXmlStreamReader also reports atEnd() on an error, so
    // without this check a truncated part would pass for a shorter one.
    void throwIfBroken(const QXmlStreamReader &xml, const QString &part) const
    {
        if (xml.hasError())
            throw damaged(part, xml.errorString());
    }

    QHash<QString, Relationship> readRelationships(const QString &partPath);
    QString findWorkbookPart();
    void readSharedStrings(const QString &part);
    void readNumberFormats(const QString &part);
    SheetGrid readSheet(const QString &name, const QString &part);
    QString readCellValue(QXmlStreamReader &xml, QStringView type, int style, const QString &part);
    QString shownNumber(double value, int style) const;

    QString m_path;
    ZipEntryReader m_zip;
    // A cell of type "s" holds an index into this list.
    QStringList m_sharedStrings;
    // The number format code of each cell style (the styles part's cellXfs, in order).
    QStringList m_styleFormats;
    DateSystem m_dates = DateSystem::Date1900;
};

QString folderOf(const QString &partPath)
{
    const qsizetype slash = partPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partPath.left(slash);
}

// A leading slash counts from the archive root, anything else from the folder of the part that
// holds the relationship. From "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and
// "../a.xml" gives "a.xml". A ".." above the root is ignored.
QString resolveTarget(const QString &baseFolder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const QString joined = baseFolder.isEmpty() ? target : baseFolder + QLatin1Char('/') + target;
    QStringList kept;
    for (const QString &segment : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
        } else if (segment != QLatin1String("."))
            kept.append(segment);
    }
    return kept.join(QLatin1Char('/'));
}

// The relationships of "xl/workbook.xml" are kept in "xl/_rels/workbook.xml.rels".
QString relationshipsPartOf(const QString &partPath)
{
    const QString folder = folderOf(partPath);
    const QString file = partPath.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file +
           QStringLiteral(".rels");
}

// The text of the <t> runs of a string item (<si> or <is>), leaving out phonetic guides (<rPh>).
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    int phoneticDepth = 0;
    // The reader must stand on the item's start tag. Its name is remembered so that the loop stops
    // at the matching end tag, whether that is <si> or <is>. Rich text has several <t> runs, which
    // are joined.
    const QString item = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phoneticDepth;
            else if (xml.name() == u"t" && phoneticDepth == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phoneticDepth;
            else if (xml.name() == item)
                break;
        }
    }
    return text;
}

// Date cells (t="d") carry an ISO 8601 text; as a serial number they take the cell's format.
std::optional<double> serialOfIsoDate(const QString &iso, DateSystem dates)
{
    QDateTime when = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // Falls back to a date without a time, taken as midnight.
    if (!when.isValid())
        when = QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
    if (!when.isValid())
        return std::nullopt;
    const QDate epoch = dates == DateSystem::Date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Reverses calendarDay. 1900-02-28 lies 60 days after 1899-12-30 and is corrected to serial
    // 59, while 1900-03-01 is 61 and stays.
    double days = double(epoch.daysTo(when.date()));
    if (dates == DateSystem::Date1900 && days < 61)
        days -= 1; // before the 1900 system's phantom 29 February
    // The time is added as a fraction of a day, so noon adds 0.5.
    return days + when.time().msecsSinceStartOfDay() / 86400000.0;
}

// A missing attribute gives an empty view and counts as false.
bool isTrue(QStringView flag)
{
    return flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0;
}

// Grows the grid just far enough for this cell; rows and cells skipped over become empty.
// readSheet passes only non-empty text, which is why a row ends at its last non-empty cell.
void putCell(QList<QStringList> &rows, int row, int column, const QString &text)
{
    if (row >= rows.size())
        rows.resize(row + 1);
    QStringList &cells = rows[row];
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = text;
}

QList<SheetGrid> PackageReader::readAll()
{
    const QString workbookPart = findWorkbookPart();
    const std::optional<QByteArray> workbook = m_zip.read(workbookPart);
    if (!workbook)
        throw WorkbookError(QStringLiteral("엑셀 통합 문서가 없습니다 (no workbook in the archive): %1").arg(m_path));

    const QHash<QString, Relationship> relationships = readRelationships(workbookPart);
    // The usual file name beside the workbook is the default, and a relationship of the right type
    // replaces it.
    QString sharedStringsPart = resolveTarget(folderOf(workbookPart), QStringLiteral("sharedStrings.xml"));
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = relationship.target;
    }
    readSharedStrings(sharedStringsPart);
    QString stylesPart = resolveTarget(folderOf(workbookPart), QStringLiteral("styles.xml"));
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(QLatin1String("/styles")))
            stylesPart = relationship.target;
    }
    readNumberFormats(stylesPart);

    QList<SheetGrid> sheets;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        // workbookPr stands before the sheets in the workbook part, so the date system is set
        // before readSheet formats a date.
        if (xml.isStartElement() && xml.name() == u"workbookPr")
            m_dates =
                isTrue(xml.attributes().value(QLatin1String("date1904"))) ? DateSystem::Date1904 : DateSystem::Date1900;
        if (!xml.isStartElement() || xml.name() != u"sheet")
            continue;
        QString name;
        QString id;
        // Attributes are compared by local name, so the id is found whatever prefix its namespace
        // has. "sheetId" is a different name and does not match.
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            if (attribute.name() == u"name")
                name = attribute.value().toString();
            else if (attribute.name() == u"id")
                id = attribute.value().toString();
        }
        // An unknown id gives an empty Relationship, which the next check reports as damage.
        const Relationship relationship = relationships.value(id);
        if (relationship.target.isEmpty())
            throw damaged(workbookPart, QStringLiteral("sheet %1 has no part").arg(name));
        if (relationship.type.endsWith(QLatin1String("/worksheet")))
            sheets.append(readSheet(name, relationship.target));
        else
            sheets.append(SheetGrid{name, {}}); // a chart sheet holds no cells
    }
    throwIfBroken(xml, workbookPart);
    return sheets;
}

QString PackageReader::findWorkbookPart()
{
    // The empty path stands for the archive itself, whose relationships name the main document.
    for (const Relationship &relationship : readRelationships(QString())) {
        if (relationship.type.endsWith(QLatin1String("/officeDocument")))
            return relationship.target;
    }
    return QStringLiteral("xl/workbook.xml");
}

QHash<QString, Relationship> PackageReader::readRelationships(const QString &partPath)
{
    // Targets are resolved against the folder of partPath, not against the "_rels" folder the file
    // lies in.
    const QString relsPart = partPath.isEmpty() ? QStringLiteral("_rels/.rels") : relationshipsPartOf(partPath);
    QHash<QString, Relationship> found;
    // A missing relationships part gives an empty result and no error, so the callers' default
    // paths apply.
    const std::optional<QByteArray> bytes = m_zip.read(relsPart);
    if (!bytes)
        return found;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        found.insert(
            attributes.value(QLatin1String("Id")).toString(),
            Relationship{attributes.value(QLatin1String("Type")).toString(),
                         resolveTarget(folderOf(partPath), attributes.value(QLatin1String("Target")).toString())});
    }
    throwIfBroken(xml, relsPart);
    return found;
}

void PackageReader::readSharedStrings(const QString &part)
{
    // A workbook without shared strings may lack this part. If a cell refers to one all the same,
    // the range check in readCellValue reports it.
    const std::optional<QByteArray> bytes = m_zip.read(part);
    if (!bytes)
        return;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Empty items are added too, because leaving one out would shift every later index.
        if (xml.isStartElement() && xml.name() == u"si")
            m_sharedStrings.append(readStringItem(xml));
    }
    throwIfBroken(xml, part);
}

void PackageReader::readNumberFormats(const QString &part)
{
    const std::optional<QByteArray> bytes = m_zip.read(part);
    if (!bytes)
        return;
    QHash<int, QString> customFormats;
    // <xf> elements also occur in cellStyleXfs, but a cell's "s" attribute counts only those
    // inside cellXfs.
    bool inCellFormats = false;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            // The number formats stand before cellXfs in the styles part, so the map is filled
            // before the styles look into it.
            customFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                 attributes.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == u"xf") {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            // A code defined in the file wins over the built-in one with the same id.
            m_styleFormats.append(customFormats.contains(id) ? customFormats.value(id) : builtInNumberFormat(id));
        }
    }
    throwIfBroken(xml, part);
}

// A style outside the list gives an empty code, which formatNumber shows as General.
QString PackageReader::shownNumber(double value, int style) const
{
    return formatNumber(value, m_styleFormats.value(style), m_dates);
}

SheetGrid PackageReader::readSheet(const QString &name, const QString &part)
{
    const std::optional<QByteArray> bytes = m_zip.read(part);
    if (!bytes)
        throw damaged(part, QStringLiteral("missing"));
    SheetGrid grid{name, {}};
    QXmlStreamReader xml(*bytes);
    // Row and column numbers are optional in the file, so both are counted along. Starting at -1
    // makes a first row without a number row 0.
    int row = -1;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            bool ok = false;
            // The file counts rows from 1, the grid from 0. The range is checked before use,
            // because putCell would grow the grid to whatever number is given.
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (ok && (number < 1 || number > kMaxSheetRows))
                throw damaged(part, QStringLiteral("row %1").arg(number));
            row = ok ? number - 1 : row + 1;
            nextColumn = 0;
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes attributes = xml.attributes();
            // The counted position is only a default, and a reference on the cell replaces it. The
            // max covers a cell that comes before any row element.
            CellPosition position{std::max(row, 0), nextColumn};
            if (attributes.hasAttribute(QLatin1String("r"))) {
                const std::optional<CellPosition> parsed = parseCellReference(attributes.value(QLatin1String("r")));
                if (!parsed)
                    throw damaged(part, QStringLiteral("cell %1").arg(attributes.value(QLatin1String("r"))));
                position = *parsed;
            }
            // Checked for counted positions as well, since a row of cells without references could
            // run past the limit.
            if (position.column >= kMaxSheetColumns)
                throw damaged(part, QStringLiteral("too many cells in row %1").arg(position.row + 1));
            // Type and style are taken before readCellValue, which moves the reader on to the
            // cell's end tag.
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            const QString text = readCellValue(xml, type, style, part);
            // An empty cell is not stored but still takes up its column, so the next cell without
            // a reference lands in the right place.
            nextColumn = position.column + 1;
            if (!text.isEmpty())
                putCell(grid.rows, position.row, position.column, text);
        }
    }
    throwIfBroken(xml, part);
    return grid;
}

QString PackageReader::readCellValue(QXmlStreamReader &xml, QStringView type, int style, const QString &part)
{
    QString raw;
    QString inlineText;
    // Only <v> and <is> are picked up. A formula element is passed over, so a formula cell shows
    // its stored result.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"c")
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"v")
            raw = xml.readElementText();
        else if (xml.name() == u"is")
            inlineText = readStringItem(xml);
    }
    if (type == u"inlineStr")
        return inlineText;
    if (type == u"s") {
        bool ok = false;
        const int index = raw.toInt(&ok);
        // A string cell without a value is simply empty. An index that is no number or lies
        // outside the list counts as damage.
        if (raw.isEmpty())
            return {};
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            throw damaged(part, QStringLiteral("shared string %1").arg(raw));
        return m_sharedStrings.at(index);
    }
    // Only "0" reads FALSE; other non-empty text reads TRUE.
    if (type == u"b")
        return raw.isEmpty() ? QString() : (raw.trimmed() == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    // Formula text and error values such as "#DIV/0!" are shown as stored.
    if (type == u"str" || type == u"e")
        return raw;
    if (type == u"d") {
        const std::optional<double> serial = serialOfIsoDate(raw.trimmed(), m_dates);
        // A date that cannot be parsed is shown as written.
        return serial ? shownNumber(*serial, style) : raw;
    }
    // The remaining cells are taken as numbers. Empty text fails the conversion and is returned as
    // it is, so a cell with only a style stays empty.
    bool ok = false;
    const double value = raw.toDouble(&ok);
    return ok ? shownNumber(value, style) : raw;
}

} // namespace

QList<SheetGrid> readXlsx(const QString &path)
{
    // The reader lives for this one call, so strings and styles of one file never reach the next.
    return PackageReader(path).readAll();
}

} // namespace orvela
