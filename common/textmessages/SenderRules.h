#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvela::messaging
{

// One recipient of a send run: from the members, a group or a row of the recipient sheet.
struct Recipient {
    QString name;
    QString number; // as typed or read; the "+1" form is made only for the request
    QString groupname;
};

// A number counts for sending when its text is longer than 8 characters.
bool numberCounts(const QString &number);
// The whole-list sends read the last four characters of every counting number as an integer and
// stop before sending anything when one does not convert. Empty when all convert, else the error.
QString lastFourConversionError(const QList<Recipient> &recipients);
int countingNumbers(const QList<Recipient> &recipients);

// The number as the messaging service wants it: "+1" and the number without blanks, hyphens,
// dots and parentheses ("213-373-4253" -> "+12133734253").
QString serviceNumber(const QString &number);

// The text sent: the memo's lines, then "회신번호: " and the reply number, each line ended.
QString messageBody(const QString &memo, const QString &senderNumber);

// The recipients of a sheet: column A the name, column B the number (missing cells are empty).
QList<Recipient> recipientsOfSheet(const QList<QStringList> &rows);

// The lockout of the membership login, as the web service keeps it: five failed sign-ins of an
// ID within fifteen minutes refuse that ID, even with the right password, until the oldest of
// them is fifteen minutes old; a successful sign-in clears its failures.
inline constexpr int kLoginFailuresPerId = 5;
inline constexpr int kLoginFailureWindowMinutes = 15;
// The key an ID's failures count under, the service's own form: the stored spelling of the
// account when one was found (so every spelling that finds it counts against it), else the typed
// ID; letters in lower case.
QString loginFailureKey(const QString &accountId);

} // namespace orvela::messaging

namespace orvela::messaging
{

// A Boolean INI value: true/false words in any letter case, or a number (0 false, other true).
// Anything else (such as a check box caption stored as a default) is no Boolean: nullopt.
std::optional<bool> iniBoolean(const QString &value);

} // namespace orvela::messaging
