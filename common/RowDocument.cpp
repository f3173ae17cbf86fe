#include "RowDocument.h"

#include "RowDocumentError.h"

#include <QXmlStreamReader>

namespace orvela::common
{

const QString *RowDocumentRow::find(int tagNumber) const
{
    for (const auto &[number, text] : m_columns)
        if (number == tagNumber)
            return &text;
    return nullptr;
}

int RowDocument::numberFor(const QString &tag)
{
    const auto found = m_tagNumbers.constFind(tag);
    if (found != m_tagNumbers.cend())
        return *found;
    const int number = int(m_tagNumbers.size());
    m_tagNumbers.insert(tag, number);
    return number;
}

void RowDocument::clear()
{
    m_text.clear();
    m_rows.clear();
    m_tagNumbers.clear();
}

void RowDocument::load(const QString &answer)
{
    clear();
    m_text = answer;
    if (answer.trimmed().isEmpty())
        throw RowDocumentError(RowDocumentError::Kind::NoDocumentElement, QStringLiteral("The answer is empty"));

    // Given as text, the reader ignores the encoding the declaration names ("euc-kr").
    QXmlStreamReader reader(answer);
    int depth = 0;
    std::vector<RowDocumentRow> rows;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2) {
                rows.emplace_back();
            } else if (depth == 3) {
                const int number = numberFor(reader.name().toString());
                rows.back().append(number, reader.readElementText(QXmlStreamReader::IncludeChildElements));
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (reader.hasError()) {
        m_tagNumbers.clear();
        throw RowDocumentError(RowDocumentError::Kind::NotXml,
                               QStringLiteral("The answer is not XML (line %1, column %2): %3")
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber())
                                   .arg(reader.errorString()));
    }
    m_rows = std::move(rows);
}

QString RowDocument::required(int rowIndex, const QString &tag) const
{
    const QString *text = row(rowIndex).find(tagNumber(tag));
    if (!text)
        throw RowDocumentError(RowDocumentError::Kind::MissingTag,
                               QStringLiteral("Row %1 of the answer has no tag %2").arg(rowIndex + 1).arg(tag));
    return *text;
}

int RowDocument::requiredNumber(int rowIndex, const QString &tag) const
{
    return toWholeNumber(required(rowIndex, tag), tag);
}

int toWholeNumber(const QString &text, const QString &tag)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw RowDocumentError(RowDocumentError::Kind::NotANumber,
                               QStringLiteral("The tag %1 holds \"%2\", not a whole number").arg(tag, text));
    return number;
}

} // namespace orvela::common
