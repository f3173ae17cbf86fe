#pragma once

#include "Answer.h"

#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class QSqlQuery;
class QVariant;

namespace orvela::service
{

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
// answer hands that buffer on without copying it (a whole church is tens of megabytes).
class RowDocument
{
public:
    static constexpr const char *kEmpty = "<?xml version='1.0' encoding='euc-kr'?><result></result>";

    RowDocument(const QStringList &tags, const QSet<QString> &numberTags = {});
    explicit RowDocument(const RowLayout &layout);

    // One row, values by tag position (missing trailing values are empty).
    void addRow(const QStringList &values);
    // Every remaining row of an executed query; its columns are taken in tag order by position.
    void addRows(QSqlQuery &query);
    // The row the query stands on.
    void addCurrentRow(const QSqlQuery &query);
    int rowCount() const { return m_rows; }

    QString xml() const;
    // UTF-8 for GET; CP949 with character references for a form post that named no charset.
    Answer answer(bool cp949 = false) const;

private:
    using Column = RowLayout::Column;
    void beginRow();
    void endRow();
    void appendValue(const Column &column, const QVariant &value);
    void appendText(const Column &column, QStringView text);

    std::shared_ptr<const std::vector<Column>> m_columns;
    QByteArray m_buffer;
    int m_rows = 0;
};

QString xmlEscape(const QString &text);

// Appends the UTF-8 bytes of a text with "&", "<", ">", '"' and "'" written as entities.
void appendEscapedUtf8(QByteArray &out, QStringView text);

} // namespace orvela::service
