#include "ColumnNames.h"

#include "CellReference.h"

namespace orvela
{

QString ExcelColumnName(int index)
{
    // The two-letter rule ends at "ZZ" (702); from there on the letters go on as spreadsheets count.
    return index < 1 ? QString() : columnLetters(index - 1);
}

QString StripChar(const QString &text, QChar ch)
{
    return QString(text).remove(ch);
}

} // namespace orvela
