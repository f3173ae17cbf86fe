#pragma once

#include "DatasetField.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace orvela
{

// Converts a value to what a field of the given type stores: QString, qlonglong, double, QDate,
// QDateTime, bool or QByteArray. A null value, and an empty or blank text for a non-text field,
// give the empty value QVariant(). Throws DatasetError when the value cannot be read as that type
// ("abc" for an integer), so a wrong value is never stored as a silent 0.
QVariant toFieldValue(const QVariant &value, FieldType type);

// The text a stored value shows: dates as yyyy-MM-dd, date-times as yyyy-MM-dd HH:mm:ss, an
// empty value as "".
QString fieldText(const QVariant &storedValue);

// The field type that holds values of a database column of this type without loss.
FieldType fieldTypeFor(QMetaType columnType);

} // namespace orvela
