#pragma once

#include "Answer.h"
#include "StreamedRows.h"

#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
class QVariant;

namespace orvela::service
{

class AnswerFile;

// The tags of an answer written out once, for scripts that answer often with the same tags.
class RowLayout
{
public:
    explicit RowLayout(const QStringList &tags, const QSet<QString> &numberTags = {});

private:
    friend class RowDocument;
    struct Column {
        QByteArray open;  // "<TAG>"
        QByteArray close; // "</TAG>"
        bool number = false;
    };
    std::shared_ptr<const std::vector<Column>> m_columns;
};

// The XML answer of a read script: every listed tag in every row, in the listed order, and no
// others; numbers never empty (NULL or empty becomes 0); text escaped. An answer with no row is
// exactly the empty document the clients compare against.
//
// Rows are written straight into one UTF-8 buffer that always holds a whole document, so the
// answer hands that buffer on without copying it. A whole church is tens of megabytes: a document
// told to spill keeps about kSpillAboveBytes in memory, the rows before go on to a temporary file,
// and the answer is that file.
class RowDocument
{
public:
    static constexpr const char *kEmpty = "<?xml version='1.0' encoding='euc-kr'?><result></result>";
    // What a spilling document holds in memory at most (besides one row).
    static constexpr qsizetype kSpillAboveBytes = 1024 * 1024;
    // Once spilling, rows go on to the file whenever this much is held.
    static constexpr qsizetype kSpillPieceBytes = 64 * 1024;

    RowDocument(const QStringList &tags, const QSet<QString> &numberTags = {});
    explicit RowDocument(const RowLayout &layout);

    // One row, values by tag position (missing trailing values are empty).
    void addRow(const QStringList &values);
    // Once the document grows past memoryBytes its rows go on to a temporary file, written in the
    // form the answer takes: gzipped for a client that takes gzip, CP949 for a form post that named
    // no charset (then answer() must be asked for that form). Throws AnswerFileError when the file
    // cannot be made or written. Before the first row.
    void spillBeyond(bool gzip, bool cp949, qsizetype memoryBytes = kSpillAboveBytes);
    // Every remaining row of an executed query; its columns are taken in tag order by position.
    void addRows(QSqlQuery &query);
    void addRows(StreamedRows &rows);
    // The row the query stands on.
    void addCurrentRow(const QSqlQuery &query);
    void addCurrentRow(const StreamedRows &rows);
    int rowCount() const { return m_rows; }

    // The whole text; of a document that spilled, only what is still in memory.
    QString xml() const;
    // UTF-8 for GET; CP949 with character references for a form post that named no charset. Of a
    // document that spilled, its finished file (in the form it was told to spill in).
    Answer answer(bool cp949 = false) const;

private:
    using Column = RowLayout::Column;
    void beginRow();
    void endRow();
    void spill(QByteArrayView text) const;
    void appendValue(const Column &column, const QVariant &value);
    void appendText(const Column &column, QStringView text);
    static char *writeField(char *out, const Column &column, const UnbufferedStatement::Field &field);

    std::shared_ptr<const std::vector<Column>> m_columns;
    QByteArray m_buffer;
    int m_rows = 0;
    struct Spill {
        qsizetype memoryBytes = 0;
        bool gzip = false;
        bool cp949 = false;
        std::shared_ptr<AnswerFile> file;
    };
    std::optional<Spill> m_spill;
};

QString xmlEscape(const QString &text);

// Appends the UTF-8 bytes of a text with "&", "<", ">", '"' and "'" written as entities.
void appendEscapedUtf8(QByteArray &out, QStringView text);

} // namespace orvela::service
