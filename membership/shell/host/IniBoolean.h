#pragma once

#include <QString>
#include <optional>

namespace orvela::membership
{

// Boolean text as the settings files were always read: "True"/"False" in any case, or a whole
// number (0 is false, any other true). Nothing for any other text.
inline std::optional<bool> iniBooleanText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const qlonglong number = trimmed.toLongLong(&isNumber);
    return isNumber ? std::optional<bool>(number != 0) : std::nullopt;
}

} // namespace orvela::membership
