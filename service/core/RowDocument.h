#pragma once

#include "Answer.h"

#include <QSet>
#include <QStringList>

class QSqlQuery;

namespace orvela::service
{

// The XML answer of a read script: every listed tag in every row, in the listed order, and no
// others; numbers never empty (NULL or empty becomes 0); text escaped. An answer with no row is
// exactly the empty document the clients compare against.
class RowDocument
{
public:
    static constexpr const char *kEmpty = "<?xml version='1.0' encoding='euc-kr'?><result></result>";

    RowDocument(QStringList tags, QSet<QString> numberTags = {});

    // One row, values by tag position (missing trailing values are empty).
    void addRow(const QStringList &values);
    // Every remaining row of an executed query; its columns are taken in tag order by position.
    void addRows(QSqlQuery &query);
    int rowCount() const { return m_rows; }

    QString xml() const;
    // UTF-8 for GET; CP949 with character references for a form post that named no charset.
    Answer answer(bool cp949 = false) const;

private:
    QStringList m_tags;
    QSet<QString> m_numberTags;
    QString m_body;
    int m_rows = 0;
};

QString xmlEscape(const QString &text);

} // namespace orvela::service
