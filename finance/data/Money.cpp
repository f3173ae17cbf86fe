/*
 * Turns whole-cent amounts into display, print and database text, and reads typed or stored text
 * back into cents. The formatters split a non-negative magnitude into units and cents and put the
 * sign back last. Rounding is done in integers, except for stored text that is no plain decimal.
 */
#include "Money.h"

#include <QRegularExpression>
#include <array>

namespace orvela::finance
{

namespace
{

// Commas go in from the right, so no insert shifts a position still to come: 1234567 takes one at
// 4, then at 1. Callers pass a magnitude, because a minus would count as a digit and turn -123
// into "-,123".
QString groupThousands(qint64 whole)
{
    QString digits = QString::number(whole);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

QString formatAmount(Cents cents, bool dollar)
{
    // The "###,###" masks show nothing for zero.
    if (cents == 0)
        return {};
    const bool negative = cents < 0;
    // The sign is kept apart because -50 / 100 is 0, which would lose the minus of -0.50.
    const qint64 magnitude = negative ? -cents : cents;
    QString text;
    if (dollar) {
        text = groupThousands(magnitude / 100) + QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    } else {
        // Won are whole: what a dollar church stored is rounded to the unit for the won display.
        text = groupThousands((magnitude + 50) / 100);
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString amountMask(bool dollar)
{
    return dollar ? QStringLiteral("###,##0.00") : QStringLiteral("###,###");
}

QVariant amountValue(Cents cents)
{
    return cents == 0 ? QVariant() : QVariant(centsToDecimalText(cents));
}

Cents inThousands(Cents cents)
{
    constexpr qint64 thousand = 100'000; // cents in a thousand units
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const qint64 thousands = (magnitude + thousand / 2) / thousand;
    // The count goes back as cents so formatAmount can divide by 100 again: 250,000 cents round to
    // 3 thousands, returned as 300.
    return (cents < 0 ? -thousands : thousands) * 100;
}

QString percentNumber(Cents part, Cents whole, int decimals)
{
    if (whole == 0)
        return {};
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // part * 100 * scale / whole, rounded half away from zero, all in whole numbers.
    const bool negative = (part < 0) != (whole < 0);
    // Widened to 128 bits because the product can pass the 64-bit range for large amounts.
    const __int128 numerator = __int128(part < 0 ? -part : part) * 100 * scale;
    const __int128 denominator = whole < 0 ? -whole : whole;
    // Doubling both sides adds the half without a fraction: 37,550 of 100,000 with one decimal
    // gives (75,100,000 + 100,000) / 200,000 = 376, split below into 37 and 6.
    const qint64 units = qint64((numerator * 2 + denominator) / (denominator * 2));
    QString text = QString::number(units / scale);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(units % scale).rightJustified(decimals, QLatin1Char('0'));
    // A negative share that rounds to 0 drops its minus, so "-0.0" never appears.
    return negative && units != 0 ? QLatin1Char('-') + text : text;
}

// Unlike formatAmount, this writes zero out, as "$0.00" or "₩0".
QString formatAmountBox(Cents cents, bool dollar)
{
    const bool negative = cents < 0;
    const qint64 magnitude = negative ? -cents : cents;
    QString text = dollar ? QStringLiteral("$%1.%2")
                                .arg(groupThousands(magnitude / 100))
                                .arg(magnitude % 100, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("₩") + groupThousands((magnitude + 50) / 100);
    return negative ? QLatin1Char('-') + text : text;
}

std::optional<Cents> parseAmount(const QString &text, bool dollar)
{
    // A backslash is accepted too, as Korean fonts commonly draw it as the won sign.
    static const QRegularExpression wonForm(QStringLiteral("^[₩\\\\]?\\s*([0-9][0-9,]*)$"));
    static const QRegularExpression dollarForm(QStringLiteral("^\\$?\\s*([0-9][0-9,]*)(?:\\.([0-9]{0,2}))?$"));
    const QString trimmed = text.trimmed();
    const auto match = (dollar ? dollarForm : wonForm).match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(1);
    whole.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 units = whole.toLongLong(&ok);
    // The cap keeps units * 100 well inside 64 bits.
    if (!ok || units > 999'999'999'999LL)
        return std::nullopt;
    Cents cents = units * 100;
    if (dollar) {
        // A single decimal digit counts tens of cents: 12.5 gives 1200 + 50, but 12.05 gives 1200
        // + 5.
        const QString fraction = match.captured(2);
        if (!fraction.isEmpty())
            cents += fraction.size() == 1 ? fraction.toInt() * 10 : fraction.toInt();
    }
    return cents;
}

QString centsToDecimalText(Cents cents)
{
    const bool negative = cents < 0;
    const qint64 magnitude = negative ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Cents centsFromStored(const QString &stored)
{
    // Read in place: every amount of a long list passes through here.
    const QStringView text = QStringView(stored).trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = negative ? text.mid(1) : text;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    // Text without a point is tried as whole units first. Exponent forms and other leftovers go
    // through a double, where an empty text gives 0.
    if (dot < 0 || digits.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        if (dot < 0 && !digits.isEmpty()) {
            bool ok = false;
            const qint64 whole = digits.toLongLong(&ok);
            if (ok)
                return (negative ? -1 : 1) * whole * 100;
        }
        return qRound64(text.toDouble() * 100.0);
    }
    const qint64 whole = digits.left(dot).toLongLong();
    const QStringView fraction = digits.mid(dot + 1);
    // Round on the third decimal, as the column's two decimals were rounded.
    const bool roundUp = fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5');
    // The first two decimals, a missing one read as 0.
    QChar cents2[2] = {QLatin1Char('0'), QLatin1Char('0')};
    for (qsizetype i = 0; i < 2 && i < fraction.size(); ++i)
        cents2[i] = fraction.at(i);
    // With the sign off, rounding goes away from zero: -12.345 becomes 1200 + 34 + 1 = 1235,
    // returned as -1235.
    const Cents cents = whole * 100 + QStringView(cents2, 2).toLongLong() + (roundUp ? 1 : 0);
    return negative ? -cents : cents;
}

Cents shortcutAmount(int index, bool dollar)
{
    static constexpr std::array<int, 5> units = {1, 2, 3, 5, 10};
    if (index < 0 || index >= int(units.size()))
        return 0;
    return Cents(units[size_t(index)]) * (dollar ? 100 : 100'000);
}

QString shortcutCaption(int index, bool dollar)
{
    // The captions must keep the order of the units in shortcutAmount, or a caption would name
    // another amount than the one added.
    static const std::array<const char *, 5> won = {"1천원", "이천원", "삼천원", "오천원", "1만원"};
    static const std::array<const char *, 5> dollars = {"$1", "$2", "$3", "$5", "$10"};
    if (index < 0 || index >= 5)
        return {};
    return QString::fromUtf8(dollar ? dollars[size_t(index)] : won[size_t(index)]);
}

} // namespace orvela::finance
