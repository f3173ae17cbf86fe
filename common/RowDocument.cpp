#include "RowDocument.h"

#include "RowDocumentError.h"

#include <QXmlStreamReader>

namespace orvela::common
{

namespace
{

// The text of the element just started, nested elements' text included, read up to its end tag.
// Most columns hold one piece of text, taken as it is.
QString columnText(QXmlStreamReader &reader)
{
    QString text;
    int nested = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (text.isEmpty())
                text = reader.text().toString();
            else
                text += reader.text();
            break;
        case QXmlStreamReader::StartElement:
            ++nested;
            break;
        case QXmlStreamReader::EndElement:
            if (nested == 0)
                return text;
            --nested;
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace

const QString *RowDocumentRow::find(int tagNumber) const
{
    for (const auto &[number, text] : m_columns)
        if (number == tagNumber)
            return &text;
    return nullptr;
}

const QString *RowDocumentRow::find(int tagNumber, int likelyPosition) const
{
    // With a repeated tag the first one counts, which only the full search knows.
    if (!m_repeatsTag && likelyPosition >= 0 && size_t(likelyPosition) < m_columns.size() &&
        m_columns[size_t(likelyPosition)].first == tagNumber)
        return &m_columns[size_t(likelyPosition)].second;
    return find(tagNumber);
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
    // Rows of one answer list their columns in the same order: the tag at each position is learned
    // from the rows before and compared in place, so a column costs no tag string of its own.
    std::vector<int> tagAtPosition;
    std::vector<QString> tagNames;
    std::size_t position = 0;
    // The row each tag number was last seen in, to notice a tag given twice in one row.
    std::vector<qsizetype> lastRowOfTag;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2) {
                rows.emplace_back();
                position = 0;
            } else if (depth == 3) {
                const QStringView name = reader.name();
                int number;
                if (position < tagAtPosition.size() && tagNames[size_t(tagAtPosition[position])] == name) {
                    number = tagAtPosition[position];
                } else {
                    number = numberFor(name.toString());
                    if (size_t(number) == tagNames.size())
                        tagNames.push_back(name.toString());
                    if (position < tagAtPosition.size())
                        tagAtPosition[position] = number;
                    else
                        tagAtPosition.push_back(number);
                }
                ++position;
                if (size_t(number) >= lastRowOfTag.size())
                    lastRowOfTag.resize(size_t(number) + 1, -1);
                const qsizetype rowIndex = qsizetype(rows.size()) - 1;
                if (lastRowOfTag[size_t(number)] == rowIndex)
                    rows.back().setRepeatsTag();
                lastRowOfTag[size_t(number)] = rowIndex;
                rows.back().append(number, columnText(reader));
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
