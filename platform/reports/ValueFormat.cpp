/*
 * Turns values into the text printed under a display mask. formatValue chooses the route: a number
 * mask goes through parseNumberPattern to formatNumber, while under other masks dateTimeOf reads
 * the value as a date and qtDateFormat rewrites the mask for Qt. A value that does not suit its
 * mask comes out as its plain text. Nothing is kept between calls; the mask is parsed again each
 * time.
 */
#include "ValueFormat.h"

#include <cmath>

namespace orvela
{

namespace
{

bool isDigitPatternChar(QChar c)
{
    return c == '#' || c == '0' || c == ',' || c == '.';
}

struct NumberPattern {
    QString prefix;
    QString suffix;
    int requiredIntegerDigits = 0;
    bool grouped = false;
    int requiredDecimals = 0;
    int maxDecimals = 0;
};

// For "$#,##0.0#" the prefix is "$", one integer digit is required, grouping is on, and of two
// possible decimals one is required. The first '#', '0', ',' or '.' ends the prefix, and the next
// character outside that set starts the suffix.
NumberPattern parseNumberPattern(const QString &mask)
{
    NumberPattern p;
    int start = 0;
    while (start < mask.size() && !isDigitPatternChar(mask[start]))
        ++start;
    int end = start;
    while (end < mask.size() && isDigitPatternChar(mask[end]))
        ++end;
    p.prefix = mask.left(start);
    p.suffix = mask.mid(end);
    const QString digits = mask.mid(start, end - start);
    const qsizetype point = digits.indexOf('.');
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString decimalPart = point < 0 ? QString() : digits.mid(point + 1);
    p.requiredIntegerDigits = int(integerPart.count('0'));
    p.grouped = integerPart.contains(',');
    p.maxDecimals = int(decimalPart.count('0') + decimalPart.count('#'));
    // As in the masks' origin, a '0' makes every decimal place before it required too.
    p.requiredDecimals = int(decimalPart.lastIndexOf('0') + 1);
    return p;
}

QString groupThousands(const QString &digits)
{
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts from the right: seven digits get commas before indexes 1 and 4, as in
        // "1,234,567". The i > 0 test keeps a six-digit number from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

// The Delphi-style date mask as a Qt date format.
QString qtDateFormat(const QString &mask)
{
    QString result;
    bool afterHour = false;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        // Quoted text becomes a Qt literal with inner apostrophes doubled; without a closing quote
        // the rest of the mask is literal.
        if (c == '"' || c == '\'') {
            const qsizetype close = mask.indexOf(c, i + 1);
            const QString literal = mask.mid(i + 1, close < 0 ? -1 : close - i - 1);
            result += '\'' + QString(literal).replace('\'', "''") + '\'';
            i = close < 0 ? mask.size() : close + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < mask.size() && mask[i + run].toLower() == c.toLower())
            ++run;
        // Qt tells months (M) from minutes (m) by case. Letters without a meaning here are quoted,
        // since Qt would read some of them as fields, such as z for milliseconds.
        const QChar lower = c.toLower();
        if (lower == 'y' || lower == 'd' || lower == 'h' || lower == 's')
            result += QString(run, lower);
        else if (lower == 'm')
            result += QString(run, afterHour ? QChar('m') : QChar('M'));
        else if (lower == 'n')
            result += QString(run, 'm');
        else if (c.isLetter())
            result += '\'' + QString(run, c) + '\'';
        else
            result += QString(run, c);
        // Only letters change the flag, so the colon in "hh:mm" leaves it set: "yyyy-mm-dd hh:mm"
        // becomes "yyyy-MM-dd hh:mm".
        if (c.isLetter())
            afterHour = lower == 'h';
        i += run;
    }
    return result;
}

// The letters m and s are not tested, so "#,##0 m" still counts as a number mask.
bool isDateMask(const QString &mask)
{
    return mask.contains(QLatin1Char('y'), Qt::CaseInsensitive) ||
           mask.contains(QLatin1Char('d'), Qt::CaseInsensitive) ||
           mask.contains(QLatin1Char('n'), Qt::CaseInsensitive) || mask.contains(QLatin1Char('h'), Qt::CaseInsensitive);
}

QDateTime dateTimeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QDateTime:
        return value.toDateTime();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    // Each further format is tried only when the one before failed. Text that matches none gives
    // an invalid result, which formatValue answers with the raw text.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!parsed.isValid())
        parsed = QDate::fromString(text, Qt::ISODate).startOfDay();
    return parsed;
}

} // namespace

bool isNumberMask(const QString &mask)
{
    return (mask.contains('#') || mask.contains('0')) && !isDateMask(mask);
}

QString formatNumber(double value, const QString &mask)
{
    const NumberPattern p = parseNumberPattern(mask);
    const double scale = std::pow(10.0, p.maxDecimals);
    // Rounding once, on the scaled integer, lets a carry reach the integer part: 9.996 with two
    // decimals becomes 1000, split into 10 and 00.
    const qint64 scaled = std::llround(std::fabs(value) * scale);
    const qint64 unit = qint64(scale);
    QString integerDigits = QString::number(scaled / unit);
    // A zero integer part prints only if the mask requires it: 0.5 is ".5" under "#.##" and "0.5"
    // under "0.##".
    if (integerDigits == "0")
        integerDigits.clear();
    if (integerDigits.size() < p.requiredIntegerDigits)
        integerDigits = QString(p.requiredIntegerDigits - integerDigits.size(), '0') + integerDigits;
    // The remainder has lost its leading zeros: 1.05 leaves 5, which must be padded to "05".
    QString decimals =
        p.maxDecimals > 0 ? QString::number(scaled % unit).rightJustified(p.maxDecimals, '0') : QString();
    while (decimals.size() > p.requiredDecimals && decimals.endsWith('0'))
        decimals.chop(1);

    QString number = p.grouped ? groupThousands(integerDigits) : integerDigits;
    if (!decimals.isEmpty())
        number += '.' + decimals;
    // A value that rounds to zero loses its sign: -0.004 under "0.00" prints "0.00".
    const bool negative = value < 0 && scaled != 0;
    return p.prefix + (negative ? QStringLiteral("-") : QString()) + number + p.suffix;
}

QString formatDateTime(const QDateTime &value, const QString &mask)
{
    return value.isValid() ? value.toString(qtDateFormat(mask)) : QString();
}

QString formatValue(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (!mask.isEmpty() && isNumberMask(mask)) {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        return isNumber ? formatNumber(number, mask) : value.toString();
    }
    if (!mask.isEmpty()) {
        const QDateTime when = dateTimeOf(value);
        return when.isValid() ? formatDateTime(when, mask) : value.toString();
    }
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

} // namespace orvela
