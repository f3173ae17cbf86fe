#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Amounts are kept and summed as whole cents, so a day's total is exact whatever the unit.
namespace orvela::finance
{

using Cents = qint64;

// "###,###" for won (whole units), "###,###.##" under the dollar option; zero shows as nothing.
QString formatAmount(Cents cents, bool dollar);
// The amount box's text: "₩1,000" or "$1,000.00".
QString formatAmountBox(Cents cents, bool dollar);
// Reads a typed amount: digits with optional thousands commas, a leading currency sign and, under
// the dollar option, up to two decimals. Nullopt for anything else (also for an empty text).
std::optional<Cents> parseAmount(const QString &text, bool dollar);

// The exact decimal text the database is given ("1234.50"), never a binary fraction.
QString centsToDecimalText(Cents cents);
// A stored amount (decimal text or number) back to cents, rounded to the nearest cent.
Cents centsFromStored(const QString &stored);

// What the five amount shortcuts add: 1000, 2000, 3000, 5000, 10000 won or 1, 2, 3, 5, 10 dollars.
Cents shortcutAmount(int index, bool dollar);
QString shortcutCaption(int index, bool dollar);

} // namespace orvela::finance
