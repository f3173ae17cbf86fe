#pragma once

#include <QString>
#include <optional>

namespace orvela
{

// The largest sheet a workbook can hold.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// A cell position counted from 0: "A1" is {0, 0}, "AA12" is {11, 26}.
struct CellPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CellPosition &) const = default;
};

// Reads "B3", "$B$3" or "xfd1048576"; nothing for text that is no cell reference or lies outside
// the largest sheet.
std::optional<CellPosition> parseCellReference(QStringView reference);

// Column letters of a column counted from 0: 0 gives "A", 25 "Z", 26 "AA", 16383 "XFD".
QString columnLetters(int column);

} // namespace orvela
