/*
 * Converts incoming values to the one representation each field type stores, and stored values
 * back to text. toFieldValue() settles nulls, then text and blobs, then blank input, and passes
 * the rest to a converter per type; a converter returns the typed value or throws DatasetError
 * through refuse(). fieldTypeFor() maps Qt types to field types and also decides, through
 * isNumber(), which inputs are converted as numbers rather than parsed as text.
 */
#include "FieldValue.h"

#include "DatasetError.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

namespace orvela
{

namespace
{

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Being noreturn, this lets toBoolean() end in a call to it without a return value.
[[noreturn]] void refuse(const QVariant &value, const char *typeName)
{
    throw DatasetError(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), QLatin1String(typeName)));
}

// Booleans count as numbers here, so true becomes 1 in an integer field and 1.0 in a float field.
bool isNumber(const QVariant &value)
{
    const FieldType type = fieldTypeFor(value.metaType());
    return type == FieldType::Integer || type == FieldType::Float || type == FieldType::Boolean;
}

// Tries the formats in turn and returns an invalid QDateTime when none fits. "2024-05-01 13:45"
// fails the two formats with seconds and matches the third; a bare date matches the last one and
// gets midnight as its time.
QDateTime parseDateTime(const QString &text)
{
    for (const QString &format :
         {kDateTimeFormat, QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"), kDateFormat}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

QVariant toInteger(const QVariant &value)
{
    // Floating-point input is handled apart because toLongLong() would round it silently. 3.0 is
    // stored as 3, while 3.5 differs from its truncated value 3 and is refused.
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float) {
        const double number = value.toDouble();
        if (number != static_cast<double>(static_cast<qlonglong>(number)))
            refuse(value, "integer");
        return static_cast<qlonglong>(number);
    }
    if (isNumber(value))
        return value.toLongLong();
    bool ok = false;
    // Text must be a whole number once trimmed: " 42 " gives 42, but "3.0" is refused although the
    // number 3.0 is accepted.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        refuse(value, "integer");
    return number;
}

QVariant toFloat(const QVariant &value)
{
    if (isNumber(value))
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        refuse(value, "float");
    return number;
}

QVariant toDate(const QVariant &value)
{
    // An invalid date or date-time object becomes the empty value, whereas text that cannot be
    // parsed throws.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().isValid() ? value : QVariant();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
    const QDateTime parsed = parseDateTime(value.toString().trimmed());
    if (!parsed.isValid())
        refuse(value, "date");
    // A time given in the text is dropped: "2024-05-01 13:45" is stored as 2024-05-01.
    return parsed.date();
}

QVariant toDateTime(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().isValid() ? value : QVariant();
    // startOfDay() gives the first moment that exists on that day, which is later than 00:00 where
    // a clock change skips midnight.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().isValid() ? QVariant(value.toDate().startOfDay()) : QVariant();
    const QDateTime parsed = parseDateTime(value.toString().trimmed());
    if (!parsed.isValid())
        refuse(value, "date and time");
    return parsed;
}

QVariant toBoolean(const QVariant &value)
{
    // The second test catches fractions: 0.3 rounds to 0 as an integer but is not 0.0, so it
    // counts as true.
    if (isNumber(value))
        return value.toLongLong() != 0 || value.toDouble() != 0.0;
    // Text is stricter than numbers: the number 2 is true, but the text "2" is refused.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    refuse(value, "boolean");
}

bool isBlankText(const QVariant &value)
{
    const int id = value.metaType().id();
    return (id == QMetaType::QString && value.toString().trimmed().isEmpty()) ||
           (id == QMetaType::QByteArray && value.toByteArray().trimmed().isEmpty());
}

} // namespace

QVariant toFieldValue(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Text and blobs are settled before the blank check, because spaces are real content for them
    // and must not turn into null.
    switch (type) {
    case FieldType::Text:
        if (value.metaType().id() == QMetaType::QString)
            return value;
        if (value.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return fieldText(value);
    case FieldType::Blob:
        if (value.metaType().id() == QMetaType::QString)
            return value.toString().toUtf8();
        return value.toByteArray();
    default:
        break;
    }
    // For the remaining types an empty or blank input, such as a cleared edit box, means no value
    // rather than a conversion error.
    if (isBlankText(value))
        return {};
    switch (type) {
    case FieldType::Integer:
        return toInteger(value);
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Date:
        return toDate(value);
    case FieldType::DateTime:
        return toDateTime(value);
    case FieldType::Boolean:
        return toBoolean(value);
    default:
        return {};
    }
}

// Dates are written in formats that parseDateTime() reads, so the text can be converted back;
// fractions of a second are not written.
QString fieldText(const QVariant &storedValue)
{
    switch (storedValue.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return storedValue.toString();
    case QMetaType::QDate:
        return storedValue.toDate().toString(kDateFormat);
    case QMetaType::QDateTime:
        return storedValue.toDateTime().toString(kDateTimeFormat);
    case QMetaType::Double:
        // 15 significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3 rather than
        // 0.30000000000000004.
        return QString::number(storedValue.toDouble(), 'g', 15);
    default:
        return storedValue.toString();
    }
}

FieldType fieldTypeFor(QMetaType columnType)
{
    switch (columnType.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    // Types without a case of their own, strings included, become text fields, and toFieldValue()
    // then stores their values as text.
    default:
        return FieldType::Text;
    }
}

} // namespace orvela
