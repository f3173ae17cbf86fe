#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace orvela::common
{

// One row of a row document: its columns in the order the answer gave them. Tags are numbered
// per document, so looking a column up is an integer compare.
class RowDocumentRow
{
public:
    // The text of the first column with that tag number; nullptr when the row lacks it.
    const QString *find(int tagNumber) const;
    // The same, looking at column `likelyPosition` first: rows give their columns in one order, so
    // a reader asking for them in that order finds each at once.
    const QString *find(int tagNumber, int likelyPosition) const;
    void append(int tagNumber, QString text) { m_columns.emplace_back(tagNumber, std::move(text)); }
    // Set by the loader when a tag comes twice in the row (the first one counts).
    void setRepeatsTag() { m_repeatsTag = true; }

private:
    std::vector<std::pair<int, QString>> m_columns;
    bool m_repeatsTag = false;
};

// The XML answer of a read script: a document element whose every child element is a row, whose
// every child element in turn is a column named by its tag (case-sensitive), its text the value.
// The answer text is decoded as UTF-8 by the transport, whatever its declaration says.
//
// The document keeps the answer text until clear(), so a failed read can still be looked at.
class RowDocument
{
public:
    // Throws RowDocumentError: NoDocumentElement for an empty answer, NotXml with the parser's
    // message otherwise. On an error the document holds the text and no rows.
    void load(const QString &answer);
    void clear();

    const QString &text() const { return m_text; }
    int rowCount() const { return int(m_rows.size()); }
    const RowDocumentRow &row(int index) const { return m_rows.at(size_t(index)); }
    // The number of a tag in this document; -1 when no row holds it.
    int tagNumber(const QString &tag) const { return m_tagNumbers.value(tag, -1); }

    // The row's text for the tag; throws RowDocumentError (MissingTag) when the row lacks it.
    QString required(int rowIndex, const QString &tag) const;
    // The row's text for the tag read as a whole number; throws MissingTag or NotANumber.
    int requiredNumber(int rowIndex, const QString &tag) const;

private:
    int numberFor(const QString &tag);

    QString m_text;
    std::vector<RowDocumentRow> m_rows;
    QHash<QString, int> m_tagNumbers;
};

// A column text as a whole number; throws RowDocumentError (NotANumber), also for an empty text.
int toWholeNumber(const QString &text, const QString &tag);

} // namespace orvela::common
