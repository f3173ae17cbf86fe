#pragma once

#include <QList>
#include <QStringList>

namespace orvela
{

// What a grid export puts below the title: one header row and the data rows, as text.
struct GridTable {
    QStringList header;
    QList<QStringList> rows;
};

} // namespace orvela
