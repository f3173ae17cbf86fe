#pragma once

#include "ClientDataset.h"

#include <QStringList>

namespace orvela::testing
{

// Every record of a dataset as one text ("value|value|…"), in order: two reads that should answer
// alike compare as lists, and a difference shows which record differs.
inline QStringList rowTexts(const ClientDataset &cds)
{
    QStringList rows;
    for (int row = 0; row < cds.recordCount(); ++row) {
        QStringList values;
        for (int field = 0; field < cds.fieldCount(); ++field)
            values << cds.valueAt(row, field).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace orvela::testing
