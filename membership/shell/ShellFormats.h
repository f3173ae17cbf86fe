#pragma once

#include <QString>

// The one date and time format of the membership client: every date and time it turns into text.
namespace orvela::membership
{
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("hh:mm:ss");
inline const QString kApplicationTitle = QStringLiteral("Tamrisk클라우드시스템[교적관리] V2020");
inline const QString kMainCaptionPrefix = QStringLiteral("Tamrisk 클라우드시스템V2020 - ");
} // namespace orvela::membership
