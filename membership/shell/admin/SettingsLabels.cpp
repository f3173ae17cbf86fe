#include "SettingsLabels.h"

namespace orvela::membership
{

SmallGroupLabels smallGroupLabels(const QString &word)
{
    // A 속회 is led by a 속장, not a "속회장".
    const QString leader = word == QStringLiteral("속회") ? QStringLiteral("속장") : word + QStringLiteral("장");
    return {leader,
            leader + QStringLiteral("입력"),
            word + QStringLiteral("명칭"),
            word + QStringLiteral("목록입력"),
            word + QStringLiteral("설정"),
            word + QStringLiteral("목록")};
}

} // namespace orvela::membership
