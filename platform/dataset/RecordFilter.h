#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>
#include <vector>

namespace orvela
{

class ClientDataset;
class PackedRecord;

// Read access to one stored record while a filter decides about it.
class RecordView
{
public:
    RecordView(const ClientDataset &dataset, const QVariantList &values) : m_dataset(dataset), m_values(&values) {}
    RecordView(const ClientDataset &dataset, const PackedRecord &record) : m_dataset(dataset), m_record(&record) {}

    const ClientDataset &dataset() const { return m_dataset; }
    QVariant value(int position) const;
    // Throws DatasetError for a field the dataset does not have.
    QVariant value(const QString &fieldName) const;
    QString text(const QString &fieldName) const;

private:
    const ClientDataset &m_dataset;
    // A record being edited is seen in its values, a stored one in its packed block.
    const QVariantList *m_values = nullptr;
    const PackedRecord *m_record = nullptr;
};

// A filter written as code: true keeps the record visible. Filters are never parsed from text, so
// nothing the user typed can change what a filter means.
using RecordFilter = std::function<bool(const RecordView &)>;

// Records whose field text begins with `prefix`, compared character by character: a quote, "%" or
// "_" in the prefix is just that character. An empty prefix keeps every record. The field is looked
// up by name (case-insensitive) each time the dataset's fields are replaced, so the filter can stay
// set across a copy that brings a new structure.
RecordFilter textStartsWith(const QString &fieldName, const QString &prefix,
                            Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

// Records whose field text contains `part` anywhere, matched literally like textStartsWith.
RecordFilter textContains(const QString &fieldName, const QString &part,
                          Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

// Records whose field text equals `text` exactly.
RecordFilter textEquals(const QString &fieldName, const QString &text);

// Records every one of the filters keeps.
RecordFilter allOf(std::vector<RecordFilter> filters);

} // namespace orvela
