#pragma once

#include <QColor>
#include <QString>

namespace orvela
{

enum class CellBorder { None, Thin, Medium, Thick };
enum class HorizontalAlignment { General, Left, Center, Right };
enum class VerticalAlignment { Bottom, Center, Top };

// How one cell looks. Default members mean "as the workbook's default"; an invalid QColor means no
// colour of its own.
struct CellFormat {
    bool bold = false;
    QString fontName;
    double fontSize = 0;
    QColor fontColour;
    QColor fill;
    CellBorder border = CellBorder::None;
    QColor borderColour;
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool wrapText = false;
    // Number format "@": what is typed later into the cell stays text too.
    bool textNumberFormat = false;
    // How a number in the cell is shown ("yyyy-mm-dd", "#,##0", "0.0%"); empty for General.
    // textNumberFormat takes precedence.
    QString numberFormat;

    bool operator==(const CellFormat &) const = default;
    bool isDefault() const { return *this == CellFormat{}; }
};

} // namespace orvela
