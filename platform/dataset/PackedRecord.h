#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>

namespace orvela
{

// One stored record of a dataset, its values packed into a single block: texts as UTF-16, whole
// numbers, floats, dates and flags in their bytes, so a record costs one allocation instead of a
// variant per value and a string per text. A large church's member list is held this way in a
// fraction of the memory. Values of other types (date-times, bytes) are kept beside the block as
// they are. Copies share the block until one is assigned anew.
class PackedRecord
{
public:
    PackedRecord() = default;
    explicit PackedRecord(const QVariantList &values);

    int size() const;
    // The value as it was stored: the same type, and the empty value QVariant() for a null.
    QVariant at(int position) const;
    QVariantList values() const;

private:
    QByteArray m_block;
    QVariantList m_others;
};

} // namespace orvela
