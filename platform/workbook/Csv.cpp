/*
 * Reads and writes comma-separated text in UTF-8. parseCsv() walks the text once with a flag for
 * being inside quotes, and formatCsv() quotes the fields that would otherwise be split or misread.
 * readCsv() and writeCsv() add the file handling and report failures as WorkbookError.
 */
#include "Csv.h"

#include "WorkbookError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace orvela
{

namespace
{

// Spreadsheet programs use this mark to recognise UTF-8; parseCsv() drops it again.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool needsQuotes(const QString &field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

} // namespace

QList<QStringList> parseCsv(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool rowHasContent = false; // so a final line break adds no empty row
    const auto endField = [&] {
        row.append(field);
        field.clear();
    };
    const auto endRow = [&] {
        endField();
        rows.append(row);
        row.clear();
        rowHasContent = false;
    };
    // The text a,"x""y" gives the fields a and x"y: inside quotes a doubled quote stands for one,
    // and a single quote closes. An unclosed quote takes everything up to the end, commas and line
    // breaks included.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field.append(c);
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            // Set even though no character is added, so a last line holding just "" still counts
            // as a row.
            rowHasContent = true;
        } else if (c == u',') {
            endField();
            rowHasContent = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break; taken separately, it would add an empty row after each
            // line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            // A blank line between others becomes a row with one empty field.
            endRow();
        } else {
            field.append(c);
            rowHasContent = true;
        }
    }
    if (rowHasContent)
        endRow();
    return rows;
}

QList<QStringList> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(QStringLiteral("CSV 파일을 읽을 수 없습니다 (%1): %2").arg(file.errorString(), path));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        throw WorkbookError(QStringLiteral("CSV 파일이 UTF-8 형식이 아닙니다 (not UTF-8 text): %1").arg(path));
    return parseCsv(text);
}

QString formatCsv(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text.append(u',');
            const QString &field = row[i];
            if (needsQuotes(field)) {
                text.append(u'"');
                text.append(QString(field).replace(QLatin1String("\""), QLatin1String("\"\"")));
                text.append(u'"');
            } else {
                text.append(field);
            }
        }
        // A row without fields and a row with one empty field both become a bare line break, so
        // reading back gives one empty field for either.
        text.append(QLatin1String("\r\n"));
    }
    return text;
}

void writeCsv(const QString &path, const QList<QStringList> &rows)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure
    // leaves an existing file as it was. A failed write() also makes commit() fail, so one check
    // covers both writes.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw WorkbookError(QStringLiteral("CSV 파일을 저장할 수 없습니다 (%1): %2").arg(file.errorString(), path));
    file.write(kUtf8Bom);
    file.write(formatCsv(rows).toUtf8());
    if (!file.commit())
        throw WorkbookError(QStringLiteral("CSV 파일을 저장할 수 없습니다 (%1): %2").arg(file.errorString(), path));
}

} // namespace orvela
