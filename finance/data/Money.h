#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

// Amounts are kept and summed as whole cents, so a day's total is exact whatever the unit.
namespace orvela::finance
{

using Cents = qint64;

// "###,###" for won (whole units); under the dollar option every amount shows its two cents
// ("1,000.00", "12,500.50"); zero shows as nothing. Screens, exports and prints all show money so.
QString formatAmount(Cents cents, bool dollar);
// The print mask that shows an amount value as formatAmount does: "###,###" or "###,##0.00".
QString amountMask(bool dollar);
// An amount as a print row or expression gives it to amountMask: its exact decimal text, or no
// value for zero, so a print leaves a zero empty as the screen does.
QVariant amountValue(Cents cents);
// The amount box's text: "₩1,000" or "$1,000.00".
QString formatAmountBox(Cents cents, bool dollar);
// Reads a typed amount: digits with optional thousands commas, a leading currency sign and, under
// the dollar option, up to two decimals. Nullopt for anything else (also for an empty text).
std::optional<Cents> parseAmount(const QString &text, bool dollar);

// The exact decimal text the database is given ("1234.50"), never a binary fraction.
QString centsToDecimalText(Cents cents);
// A stored amount (decimal text or number) back to cents, rounded to the nearest cent.
Cents centsFromStored(const QString &stored);

// An amount counted in thousands of its unit, rounded once to a whole thousand, half away from
// zero: 1,499,499 gives 1,499 and 1,499,500 gives 1,500 (returned as cents of that count, so
// formatAmount shows "1,499"). What a month shown "in thousands" holds.
Cents inThousands(Cents cents);
// part / whole * 100 with that many decimals, rounded once in decimal, half away from zero
// (375.50 of 1,000 with one decimal: "37.6"); empty when whole is zero.
QString percentNumber(Cents part, Cents whole, int decimals);

// What the five amount shortcuts add: 1000, 2000, 3000, 5000, 10000 won or 1, 2, 3, 5, 10 dollars.
Cents shortcutAmount(int index, bool dollar);
QString shortcutCaption(int index, bool dollar);

} // namespace orvela::finance
