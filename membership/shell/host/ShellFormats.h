#pragma once

#include <QDate>
#include <QString>

// The one date and time format of the membership client: every date and time it turns into text.
namespace orvela::membership
{
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kTimeFormat = QStringLiteral("hh:mm:ss");
inline const QString kApplicationTitle = QStringLiteral("Tamrisk클라우드시스템[교적관리] V2020");
inline const QString kMainCaptionPrefix = QStringLiteral("Tamrisk 클라우드시스템V2020 - ");

// A date typed or stored as text: the program's format, else "mm/dd/yyyy", in which older rows
// were kept. Invalid when neither fits.
inline QDate readDateText(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), kDateFormat);
    return date.isValid() ? date : QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
}
} // namespace orvela::membership
