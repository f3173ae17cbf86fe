#pragma once

#include <QString>

namespace orvela
{

enum class FieldType { Text, Integer, Float, Date, DateTime, Boolean, Blob };

// One column of a client dataset.
//
// `size` is the width in characters the layout gives a text field. It sizes grid columns and edit
// boxes only: a longer text is kept whole, because cutting member data short without a word would
// lose it (the database columns are wider than the old layout widths). 0 means "no stated width".
struct DatasetField {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    // Header text for grids; the name when empty.
    QString displayLabel;
    // The value is a picture: a local file path (text) or the image bytes (blob).
    bool holdsImage = false;

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

inline DatasetField textField(const QString &name, int size)
{
    return DatasetField{name, FieldType::Text, size, {}, false};
}

inline DatasetField typedField(const QString &name, FieldType type)
{
    return DatasetField{name, type, 0, {}, false};
}

} // namespace orvela
