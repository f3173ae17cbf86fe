/*
 * Builds the predicates that decide whether a record is kept, and the view through which they read
 * it. A text filter resolves its field to a position, takes the value there and compares it as
 * text. The position is remembered until the dataset or its structure version changes, so a long
 * run over one dataset looks the name up once.
 */
#include "RecordFilter.h"

#include "ClientDataset.h"
#include "FieldValue.h"

#include <memory>

namespace orvela
{

QVariant RecordView::value(int position) const
{
    // Each constructor sets exactly one of the two pointers, so the other branch always has a
    // record to read.
    return m_values ? m_values->at(position) : m_record->at(position);
}

QVariant RecordView::value(const QString &fieldName) const
{
    return value(m_dataset.fieldPosition(fieldName));
}

QString RecordView::text(const QString &fieldName) const
{
    return fieldText(value(fieldName));
}

namespace
{

// Resolves a field name to its position once per dataset structure instead of once per record.
class FieldLookup
{
public:
    explicit FieldLookup(QString fieldName) : m_name(std::move(fieldName)) {}

    QVariant operator()(const RecordView &record)
    {
        const ClientDataset &dataset = record.dataset();
        if (&dataset != m_dataset || dataset.structureVersion() != m_version) {
            // The lookup comes first: if it throws for an unknown name, the remembered dataset and
            // version stay as they were and the next call tries again.
            m_position = dataset.fieldPosition(m_name);
            m_dataset = &dataset;
            m_version = dataset.structureVersion();
        }
        return record.value(m_position);
    }

private:
    QString m_name;
    const ClientDataset *m_dataset = nullptr;
    quint64 m_version = 0;
    int m_position = -1;
};

// The text of a stored value without copying it when it already is text.
const QString &textOf(const QVariant &value, QString &scratch)
{
    if (value.metaType().id() == QMetaType::QString)
        return *static_cast<const QString *>(value.constData());
    // The returned reference points into either the value or scratch, so the caller keeps both
    // alive while using it.
    scratch = fieldText(value);
    return scratch;
}

} // namespace

RecordFilter textStartsWith(const QString &fieldName, const QString &prefix, Qt::CaseSensitivity caseSensitivity)
{
    // Copies of the returned function share this one lookup, and holding it by pointer lets the
    // const lambda update the remembered position.
    auto lookup = std::make_shared<FieldLookup>(fieldName);
    return [lookup, prefix, caseSensitivity](const RecordView &record) {
        const QVariant value = (*lookup)(record);
        // Tested after the lookup, so a field the dataset lacks throws even when the prefix is
        // empty.
        if (prefix.isEmpty())
            return true;
        QString scratch;
        return textOf(value, scratch).startsWith(prefix, caseSensitivity);
    };
}

RecordFilter textContains(const QString &fieldName, const QString &part, Qt::CaseSensitivity caseSensitivity)
{
    auto lookup = std::make_shared<FieldLookup>(fieldName);
    return [lookup, part, caseSensitivity](const RecordView &record) {
        const QVariant value = (*lookup)(record);
        QString scratch;
        return textOf(value, scratch).contains(part, caseSensitivity);
    };
}

RecordFilter textEquals(const QString &fieldName, const QString &text)
{
    auto lookup = std::make_shared<FieldLookup>(fieldName);
    return [lookup, text](const RecordView &record) {
        const QVariant value = (*lookup)(record);
        QString scratch;
        // An empty value reads as "", so an empty `text` matches records with nothing in the
        // field.
        return textOf(value, scratch) == text;
    };
}

// Stops at the first filter that rejects the record. Unset filters are skipped, so an empty list,
// or one of only unset filters, keeps everything.
RecordFilter allOf(std::vector<RecordFilter> filters)
{
    return [filters = std::move(filters)](const RecordView &record) {
        for (const RecordFilter &filter : filters)
            if (filter && !filter(record))
                return false;
        return true;
    };
}

} // namespace orvela
