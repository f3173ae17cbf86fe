/*
 * Turns a number into the text a spreadsheet cell would show under a format code. formatNumber
 * splits the code at semicolons, parses each part into a Section of literal and code pieces, picks
 * one section by the sign of the value and passes it to formatSection. That method chooses between
 * general text, a date or a plain number. Date sections get a second pass in dateTokens, which
 * groups letters into runs and settles whether "m" means months or minutes. Signs are taken off
 * before a section is applied, so the helpers below formatSection work on values that are not
 * negative.
 */
#include "NumberFormat.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace orvela
{

namespace
{

// One piece of a format section: text shown as it stands, or one character (or bracketed code such
// as "[h]") of the code itself.
struct Piece {
    bool literal = false;
    QString text;
};

// A parsed part of the format code. The C locale gives English month and day names unless a
// bracketed locale code switches it.
struct Section {
    QList<Piece> pieces;
    QLocale locale = QLocale::c();
};

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads "0.3". Trailing zeros
// are dropped, and values from 1e15 up switch to exponent form.
QString generalText(double value)
{
    return QString::number(value, 'g', 15);
}

// The sections of a code, split at ';' outside quotes, escapes and brackets.
QStringList splitSections(const QString &code)
{
    // Starts with one empty section, so the result is never an empty list and formatNumber can
    // take sections[0] without a check.
    QStringList sections{QString()};
    bool quoted = false;
    int bracketDepth = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        // The backslash and the character after it are copied together, so "\;" does not split and
        // an escaped quote does not open a string. The backslash stays in, because parseSection
        // needs it to see the escape.
        if (!quoted && c == u'\\' && i + 1 < code.size()) {
            sections.last() += c;
            sections.last() += code.at(++i);
            continue;
        }
        // Quotes and brackets only change the state here and are still copied below for
        // parseSection. The depth is held at zero or above: a stray "]" would otherwise make it
        // negative, and no later semicolon would split.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++bracketDepth;
        else if (!quoted && c == u']')
            bracketDepth = std::max(0, bracketDepth - 1);
        else if (!quoted && bracketDepth == 0 && c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// Accepts one letter out of h, m and s, repeated and in either case: "h" or "mm" passes, while
// "hm" and "Red" do not.
bool isElapsedCode(const QString &inside)
{
    if (inside.isEmpty())
        return false;
    const QChar first = inside.at(0).toLower();
    if (first != u'h' && first != u'm' && first != u's')
        return false;
    for (const QChar c : inside)
        if (c.toLower() != first)
            return false;
    return true;
}

// Reads one section from left to right. Each plain code character becomes a piece of its own,
// which lets later steps recognise runs and digit places by looking at neighbouring pieces.
Section parseSection(const QString &text)
{
    Section section;
    // Neighbouring literals are merged into one piece, so a quoted "a" followed by \b gives the
    // single literal "ab".
    auto literal = [&](const QString &shown) {
        if (!section.pieces.isEmpty() && section.pieces.last().literal)
            section.pieces.last().text += shown;
        else
            section.pieces.append({true, shown});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            // A quote that is never closed takes the rest of the section as literal text. Setting
            // i to the text size then ends the loop. Brackets are handled the same way below.
            const qsizetype end = text.indexOf(u'"', i + 1);
            literal(text.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? text.size() : end;
        } else if (c == u'\\' && i + 1 < text.size()) {
            literal(text.at(++i));
        } else if ((c == u'_' || c == u'*') && i + 1 < text.size()) {
            ++i; // padding to another character's width and fill: nothing to show in a text
        } else if (c == u'[') {
            const qsizetype end = text.indexOf(u']', i + 1);
            const QString inside = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? text.size() : end;
            if (isElapsedCode(inside)) {
                section.pieces.append({false, QLatin1Char('[') + inside.toLower() + QLatin1Char(']')});
            } else if (inside.startsWith(u'$')) {
                // [$symbol-locale]: a currency symbol to show and the locale of names.
                const qsizetype dash = inside.indexOf(u'-');
                literal(inside.mid(1, dash < 0 ? -1 : dash - 1));
                bool ok = false;
                // The locale is a hexadecimal number of which only the low 16 bits are compared,
                // so "[$-412]" and "[$-1000412]" both select Korean names. Without a dash nothing
                // is parsed, ok stays false and the locale is unchanged.
                const uint lcid = dash < 0 ? 0 : inside.mid(dash + 1).toUInt(&ok, 16);
                if (ok && (lcid & 0xFFFF) == 0x412)
                    section.locale = QLocale(QLocale::Korean, QLocale::SouthKorea);
            }
            // Colours, conditions and other bracketed codes change nothing in the text.
        } else {
            section.pieces.append({false, QString(c)});
        }
    }
    return section;
}

// One date letter outside literals is enough to make the section a date, so a "d" inside quotes
// does not count. A piece starting with "[" can only be an elapsed code, because parseSection
// keeps no other bracketed code as such.
bool isDateSection(const Section &section)
{
    for (const Piece &piece : section.pieces) {
        if (piece.literal)
            continue;
        if (piece.text.startsWith(u'['))
            return true;
        const QChar c = piece.text.at(0).toLower();
        if (c == u'y' || c == u'm' || c == u'd' || c == u'h' || c == u's')
            return true;
    }
    return false;
}

// The word arrives as seven one-letter pieces, so the code pieces are joined before the search.
// Leaving literals out keeps a quoted "general" from matching.
bool containsGeneral(const Section &section)
{
    QString code;
    for (const Piece &piece : section.pieces)
        if (!piece.literal)
            code += piece.text;
    return code.contains(QLatin1String("general"), Qt::CaseInsensitive);
}

// ---- dates and times ----

struct DateToken {
    bool literal = false;
    QString code; // lower case: "yyyy", "mm", "[h]", "ampm", "ap", "." followed by "0"s for fractions
    QString text; // literal text; the written case of AM/PM
};

// Works in two passes. The first groups pieces into tokens, and the second renames "m" tokens that
// mean minutes to "n", since that depends on the tokens around them. "h:mm" becomes "h", the
// literal ":" and "nn".
QList<DateToken> dateTokens(const Section &section)
{
    QList<DateToken> tokens;
    const QList<Piece> &p = section.pieces;
    // Gives an empty string for a literal or a position past the end, so the lookahead below needs
    // no bounds checks.
    auto codeAt = [&](qsizetype i) { return i < p.size() && !p[i].literal ? p[i].text : QString(); };
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i].literal) {
            tokens.append({true, {}, p[i].text});
            continue;
        }
        const QString c = p[i].text;
        if (c.startsWith(u'[')) {
            tokens.append({false, c, {}});
            continue;
        }
        // AM/PM is spread over five one-character pieces and must be recognised before the letter
        // runs, or its "m" would be taken for a month. The loop's own ++i steps over the last of
        // the consumed pieces.
        const QString five = codeAt(i) + codeAt(i + 1) + codeAt(i + 2) + codeAt(i + 3) + codeAt(i + 4);
        if (five.compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            tokens.append({false, QStringLiteral("ampm"), five});
            i += 4;
            continue;
        }
        if (five.left(3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            tokens.append({false, QStringLiteral("ap"), five.left(3)});
            i += 2;
            continue;
        }
        const QChar letter = c.at(0).toLower();
        if (QStringLiteral("ymdhs").contains(letter)) {
            // Repeats are collected without regard to case and stored in lower case, so "YYyy"
            // gives the code "yyyy".
            QString run(letter);
            while (codeAt(i + 1).size() == 1 && codeAt(i + 1).at(0).toLower() == letter) {
                run += letter;
                ++i;
            }
            tokens.append({false, run, {}});
            continue;
        }
        // A dot starts a fraction only directly after a seconds token and before a "0", as in
        // "ss.00". Elsewhere, as in "yyyy.mm.dd", it falls through and is shown as a literal.
        if (letter == u'.' && codeAt(i + 1) == u"0" && !tokens.isEmpty() && !tokens.last().literal &&
            (tokens.last().code.startsWith(u's') || tokens.last().code.startsWith(QLatin1String("[s")))) {
            QString fraction(QLatin1Char('.'));
            while (codeAt(i + 1) == u"0") {
                fraction += QLatin1Char('0');
                ++i;
            }
            tokens.append({false, fraction, {}});
            continue;
        }
        // Separators such as "-", "/" and ":" become literals, which also lets the minutes pass
        // below step over them.
        tokens.append({true, {}, c});
    }
    // "m" after hours or before seconds counts minutes, elsewhere months.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Three or more letters always name a month, so only "m" and "mm" are in question.
        if (tokens[i].literal || !tokens[i].code.startsWith(u'm') || tokens[i].code.size() > 2)
            continue;
        bool minutes = false;
        // Only the nearest token that is not literal counts, so "h:mm" is minutes while the "mm"
        // in "yyyy-mm-dd" is not.
        for (qsizetype j = i - 1; j >= 0; --j)
            if (!tokens[j].literal) {
                minutes = tokens[j].code.startsWith(u'h') || tokens[j].code.startsWith(QLatin1String("[h"));
                break;
            }
        // Looks ahead only if the hours test failed, and passes over AM/PM tokens. In "mm:ss"
        // nothing comes before, but the seconds after it make it minutes.
        for (qsizetype j = i + 1; j < tokens.size() && !minutes; ++j)
            if (!tokens[j].literal && tokens[j].code != u"ampm" && tokens[j].code != u"ap") {
                minutes = tokens[j].code.startsWith(u's') || tokens[j].code.startsWith(QLatin1String("[s"));
                break;
            }
        // "n" cannot clash with a letter in the format code, because the first pass turns a
        // written "n" into a literal.
        if (minutes)
            tokens[i].code = tokens[i].code.size() == 1 ? QStringLiteral("n") : QStringLiteral("nn");
    }
    return tokens;
}

// A struct of plain fields, as QDate cannot represent 1900-02-29. The weekday numbers are those
// QLocale::dayName expects.
struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = 1; // 1 Monday .. 7 Sunday
};

// The 1900 system needs two starting days because of its extra day 60. Serial 59 counts from
// 1899-12-31 and gives 1900-02-28, while serial 61 counts from 1899-12-30 and gives 1900-03-01.
// serialOfIsoDate in the XLSX reader does the reverse and must stay in step with this.
CalendarDay calendarDay(qint64 serialDay, DateSystem dates)
{
    if (dates == DateSystem::Date1900 && serialDay == 60)
        return {1900, 2, 29, 3}; // the day the 1900 system counts though it never was
    const QDate date = dates == DateSystem::Date1904 ? QDate(1904, 1, 1).addDays(serialDay)
                       : serialDay < 60              ? QDate(1899, 12, 31).addDays(serialDay)
                                                     : QDate(1899, 12, 30).addDays(serialDay);
    return {date.year(), date.month(), date.day(), date.dayOfWeek()};
}

QString twoDigits(qint64 n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Expects a value that is not negative, since the remainders below would otherwise be negative
// too.
QString formatDate(double value, const Section &section, DateSystem dates)
{
    const QList<DateToken> tokens = dateTokens(section);
    // AM/PM normally stands after the hour, so all tokens are scanned before anything is written.
    // The same scan finds the longest fraction, which sets the rounding.
    bool twelveHours = false;
    int fractionDigits = 0;
    for (const DateToken &t : tokens) {
        twelveHours = twelveHours || t.code == u"ampm" || t.code == u"ap";
        if (t.code.startsWith(u'.'))
            fractionDigits = std::max(fractionDigits, int(t.code.size()) - 1);
    }
    // Rounded to the shown precision first, so 23:59:59.7 shows as the next day's 00:00:00.
    const qint64 unit = fractionDigits >= 3 ? 1 : fractionDigits == 2 ? 10 : fractionDigits == 1 ? 100 : 1000;
    // Date, time and elapsed parts all come from this one rounded integer, so they cannot
    // disagree. For 1.999999 without a fraction the value is 172799.9136 seconds, which rounds to
    // 172800 and gives serial day 2 at 00:00:00.
    const qint64 millis = std::llround(value * 86400000.0 / unit) * unit;
    const qint64 serialDay = millis / 86400000;
    const qint64 dayMillis = millis % 86400000;
    // Counted from serial 0 and not from midnight, for the elapsed codes.
    const qint64 totalSeconds = millis / 1000;
    const CalendarDay day = calendarDay(serialDay, dates);
    const int hour = int(dayMillis / 3600000);
    const QLocale &locale = section.locale;

    QString out;
    for (const DateToken &t : tokens) {
        if (t.literal) {
            out += t.text;
            continue;
        }
        const QString &c = t.code;
        // In this chain the exact lengths are tested before the startsWith branches that take the
        // remaining ones. "mmmmm" must therefore stay ahead of the general month branch, which
        // would print the full name instead of its first letter.
        if (c == u"y" || c == u"yy")
            out += twoDigits(day.year % 100);
        else if (c.startsWith(u'y'))
            out += QString::number(day.year);
        else if (c == u"m")
            out += QString::number(day.month);
        else if (c == u"mm")
            out += twoDigits(day.month);
        else if (c == u"mmm")
            out += locale.monthName(day.month, QLocale::ShortFormat);
        else if (c == u"mmmmm")
            out += locale.monthName(day.month, QLocale::LongFormat).left(1);
        else if (c.startsWith(u'm'))
            out += locale.monthName(day.month, QLocale::LongFormat);
        else if (c == u"d")
            out += QString::number(day.day);
        else if (c == u"dd")
            out += twoDigits(day.day);
        else if (c == u"ddd")
            out += locale.dayName(day.dayOfWeek, QLocale::ShortFormat);
        else if (c.startsWith(u'd'))
            out += locale.dayName(day.dayOfWeek, QLocale::LongFormat);
        else if (c.startsWith(u'h')) {
            // On a twelve-hour clock both midnight and noon read 12, and 13 reads 1.
            const int shown = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += c.size() == 1 ? QString::number(shown) : twoDigits(shown);
        } else if (c.startsWith(u'n')) {
            const qint64 minute = (dayMillis / 60000) % 60;
            out += c.size() == 1 ? QString::number(minute) : twoDigits(minute);
        } else if (c.startsWith(u's')) {
            const qint64 second = (dayMillis / 1000) % 60;
            out += c.size() == 1 ? QString::number(second) : twoDigits(second);
        } else if (c.startsWith(u'.')) {
            // The milliseconds are padded to three digits before the cut, so 50 ms under ".00"
            // reads ".05" and not ".50". Rounding was done above, so the cut loses nothing.
            out += QLatin1Char('.') +
                   QString::number(dayMillis % 1000).rightJustified(3, QLatin1Char('0')).left(c.size() - 1);
        } else if (c == u"ampm") {
            const QString text = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            // The first letter as written in the code decides the case, so "am/pm" shows "pm".
            out += t.text.at(0).isUpper() ? text : text.toLower();
        } else if (c == u"ap") {
            const QString text = hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += t.text.at(0).isUpper() ? text : text.toLower();
        } else if (c.startsWith(u'[')) {
            // The width is the number of letters between the brackets. It is a minimum only, and
            // longer counts are not cut.
            const qsizetype width = c.size() - 2;
            // Elapsed units are not wrapped at a day or an hour: 1.5 days is 129600 seconds, which
            // is 36 under "[h]" and 2160 under "[m]".
            const qint64 elapsed = c.at(1) == u'h'   ? totalSeconds / 3600
                                   : c.at(1) == u'm' ? totalSeconds / 60
                                                     : totalSeconds;
            out += QString::number(elapsed).rightJustified(width, QLatin1Char('0'));
        }
    }
    return out;
}

// ---- numbers ----

bool isPlaceholder(const Piece &piece)
{
    // "0" forces a digit, while "#" shows one only where the number has it. formatPlainNumber
    // later turns "?" into "#".
    return !piece.literal && (piece.text == u"0" || piece.text == u"#" || piece.text == u"?");
}

// Expects digits only, without a sign or a point. A comma goes in wherever the count of digits
// still to come is a multiple of three, so "1234567" gets one before the 2 and one before the 5.
QString groupThousands(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// The digits of a value under an integer and a decimal pattern ("#,##0", "00#").
QString formatDigits(double value, const QString &integerPattern, const QString &decimalPattern, bool point)
{
    // Every decimal place sets the rounding, but only the zeros are kept at the end. 1.5 under
    // "0.0##" is first "1.500" and is then trimmed to "1.5".
    const int maxDecimals = int(decimalPattern.size());
    const int minDecimals = int(decimalPattern.count(u'0'));
    const QString fixed = QString::number(value, 'f', maxDecimals);
    const qsizetype dot = fixed.indexOf(u'.');
    QString integer = dot < 0 ? fixed : fixed.left(dot);
    QString decimals = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (decimals.size() > minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    const int minIntegerDigits = int(integerPattern.count(u'0'));
    // Without a "0" before the point a lone zero is left out, so 0.5 under "#.0" reads ".5".
    if (integer == u"0" && minIntegerDigits == 0)
        integer.clear();
    // Padding comes before grouping so that added zeros are grouped as well: 12 under "0,000"
    // becomes "0012" and then "0,012".
    integer = integer.rightJustified(minIntegerDigits, QLatin1Char('0'));
    if (integerPattern.contains(u','))
        integer = groupThousands(integer);
    // The point stays even when all decimals were trimmed, so 5 under "0.##" reads "5.".
    return point ? integer + QLatin1Char('.') + decimals : integer;
}

QString formatScientific(double value, const QString &integerPattern, const QString &decimalPattern, bool point,
                         const QString &exponentSign, int exponentDigits)
{
    // Zero is handled apart because its logarithm is minus infinity. Other values are scaled so
    // that the mantissa lies from 1 up to 10.
    int exponent = value == 0 ? 0 : int(std::floor(std::log10(value)));
    double mantissa = value == 0 ? 0 : value / std::pow(10.0, exponent);
    // Rounding the mantissa can carry it to 10.
    if (QString::number(mantissa, 'f', int(decimalPattern.size())).startsWith(QLatin1String("10"))) {
        // 9.996 with two decimals would print as "10.00". Dividing again gives 0.9996, which
        // prints as "1.00" with the exponent one higher.
        mantissa /= 10;
        ++exponent;
    }
    // A negative exponent always shows its sign, a positive one only when the code says "E+".
    const QString sign = exponent < 0 ? QStringLiteral("-") : exponentSign == u"+" ? QStringLiteral("+") : QString();
    return formatDigits(mantissa, integerPattern, decimalPattern, point) + QLatin1Char('E') + sign +
           QString::number(std::abs(exponent)).rightJustified(exponentDigits, QLatin1Char('0'));
}

// value is not negative; the sign, where shown, is the caller's.
QString formatPlainNumber(double value, const Section &section)
{
    // The first and last digit places divide the section: what stands before them is the prefix,
    // what lies between is the number pattern, and the rest is the suffix.
    const QList<Piece> &p = section.pieces;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < p.size(); ++i)
        if (isPlaceholder(p[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    QString prefix;
    QString suffix;
    // Each "%" multiplies by 100, so 0.256 under "0.0%" is formatted as 25.6. The sign itself
    // comes out through the prefix or suffix.
    int percents = 0;
    for (const Piece &piece : p)
        if (!piece.literal && piece.text == u"%")
            ++percents;
    if (first < 0) {
        // No digits at all: a section of text only, such as "-" for zero.
        for (const Piece &piece : p)
            prefix += piece.text;
        return prefix;
    }

    // Commas right after the last digit place divide by a thousand each.
    qsizetype after = last + 1;
    // 2500000 under "0.0,," is divided twice and reads "2.5". A comma between digit places is not
    // counted here and asks for grouping instead.
    int thousandsScale = 0;
    while (after < p.size() && !p[after].literal && p[after].text == u",") {
        ++thousandsScale;
        ++after;
    }
    for (qsizetype i = 0; i < first; ++i)
        prefix += p[i].text;
    QString integerPattern;
    QString decimalPattern;
    bool point = false;
    QString exponentSign;
    int exponentDigits = 0;
    bool scientific = false;
    for (qsizetype i = first; i <= last; ++i) {
        const Piece &piece = p[i];
        if (piece.literal) {
            // Literals between digit places (a dash in "000-0000") are not supported as such; they
            // are shown after the number rather than lost.
            suffix += piece.text;
            continue;
        }
        const QString &c = piece.text;
        // After the exponent mark, signs and digit places describe the exponent and no longer the
        // mantissa.
        if (scientific) {
            if (c == u"+" || c == u"-")
                exponentSign = c;
            else if (isPlaceholder(piece))
                ++exponentDigits;
        } else if (c.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0 && i + 1 <= last &&
                   (p[i + 1].text == u"+" || p[i + 1].text == u"-")) {
            // An "E" starts the exponent only when a "+" or "-" follows it within the digit
            // places.
            scientific = true;
        } else if (c == u".") {
            point = true;
        } else if (point) {
            if (isPlaceholder(piece))
                decimalPattern += c == u"0" ? QLatin1Char('0') : QLatin1Char('#');
        } else if (isPlaceholder(piece) || c == u",") {
            // The comma is kept in the pattern because formatDigits looks for it to decide on
            // grouping.
            integerPattern += c == u"?" ? QLatin1Char('#') : c.at(0);
        }
    }
    // Starting at "after" keeps the scaling commas out of the shown text.
    for (qsizetype i = after; i < p.size(); ++i)
        suffix += p[i].text;

    // Scaling comes before rounding, so the digits are rounded at the places that are shown.
    const double scaled = value * std::pow(100.0, percents) / std::pow(1000.0, thousandsScale);
    const QString digits = scientific ? formatScientific(scaled, integerPattern, decimalPattern, point, exponentSign,
                                                         std::max(1, exponentDigits))
                                      : formatDigits(scaled, integerPattern, decimalPattern, point);
    return prefix + digits + suffix;
}

// The value comes without its sign, and showMinus says whether one has to be put back. General is
// tested first, then dates, and whatever remains is a plain number.
QString formatSection(double value, const Section &section, DateSystem dates, bool showMinus)
{
    if (containsGeneral(section)) {
        QString out;
        for (const Piece &piece : section.pieces)
            out += piece.literal ? piece.text : QString();
        return (showMinus ? QStringLiteral("-") : QString()) + generalText(value) + out;
    }
    if (isDateSection(section))
        return value < 0 ? generalText(showMinus ? -value : value) : formatDate(value, section, dates);
    QString text = formatPlainNumber(value, section);
    // A value that rounds to nothing but zeros shows no minus sign.
    bool allZero = true;
    // -0.004 under "0.00" becomes "0.00" and stays without a minus, while -0.006 becomes "0.01"
    // and reads "-0.01".
    for (const QChar c : text)
        if (c.isDigit() && c != u'0')
            allZero = false;
    return showMinus && !allZero ? QLatin1Char('-') + text : text;
}

} // namespace

// An empty result makes formatNumber fall back to general text, so an id without an entry still
// shows its number.
QString builtInNumberFormat(int id)
{
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 14:
        return QStringLiteral("yyyy-mm-dd");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("yyyy-mm-dd h:mm");
    case 37:
        // The space before the semicolon is shown after a positive number. -1234 takes the second
        // section and reads "(1,234)".
        return QStringLiteral("#,##0 ;(#,##0)");
    case 38:
        // parseSection drops the colour, so the text is the same as for id 37.
        return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40:
        return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        // 1.5 reads "36:00:00", as the hours run on past a day.
        return QStringLiteral("[h]:mm:ss");
    case 47:
        // The tenths make formatDate round to 100 ms and not to whole seconds.
        return QStringLiteral("mm:ss.0");
    case 48:
        return QStringLiteral("##0.0E+0");
    default:
        return {};
    }
}

QString formatNumber(double value, const QString &formatCode, DateSystem dates)
{
    // Infinity and NaN have no digits or days to lay out, and llround in formatDate has no defined
    // result for them.
    if (!std::isfinite(value))
        return generalText(value);
    const QString code = formatCode.trimmed();
    if (code.isEmpty() || code.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 || code == u"@")
        return generalText(value);
    QList<Section> sections;
    for (const QString &text : splitSections(code))
        sections.append(parseSection(text));
    // Positive;negative;zero;text. A negative value in a section of its own shows no minus sign.
    if (value < 0 && sections.size() >= 2)
        return formatSection(-value, sections[1], dates, false);
    // A zero section exists only from three sections up. With fewer, zero is shown by the first
    // one.
    if (value == 0 && sections.size() >= 3)
        return formatSection(0, sections[2], dates, false);
    // With a single section the minus is put back in front, so -5 under "0.0" reads "-5.0".
    return formatSection(std::abs(value), sections[0], dates, value < 0);
}

} // namespace orvela
