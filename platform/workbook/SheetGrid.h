#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvela
{

// One worksheet read back as text. Rows are as long as their last non-empty cell, so a sheet with a
// single far-away cell does not cost a full rectangle; cell() answers for any position.
struct SheetGrid {
    QString name;
    QList<QStringList> rows;

    QString cell(int row, int column) const;
    int rowCount() const { return int(rows.size()); }
    // The length of the longest row.
    int columnCount() const;
};

} // namespace orvela
