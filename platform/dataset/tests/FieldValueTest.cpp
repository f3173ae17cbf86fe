/*
 * Pins down how toFieldValue turns loosely typed input into the type of a field. One table lists
 * accepted inputs with their results, the other lists inputs that must throw DatasetError, so bad
 * data is not silently stored as zero or an empty date.
 */
#include "FieldValue.h"
#include "DatasetError.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

TEST(FieldValue, ValuesAreConvertedToTheFieldType)
{
    struct Case {
        QVariant in;
        FieldType type;
        QVariant expected;
    };
    // Blank text means no value for a number or date, giving an invalid QVariant, but stays an
    // empty string in a text field. A null or invalid date also becomes no value. Surrounding
    // blanks are ignored, and a date field drops the time of day.
    const Case cases[] = {
        {"42", FieldType::Integer, qlonglong(42)},
        {" -7 ", FieldType::Integer, qlonglong(-7)},
        {3.0, FieldType::Integer, qlonglong(3)},
        {"", FieldType::Integer, QVariant()},
        {"   ", FieldType::Date, QVariant()},
        {"2.5", FieldType::Float, 2.5},
        {"2024-03-01", FieldType::Date, QDate(2024, 3, 1)},
        {"2024-03-01 10:20:30", FieldType::Date, QDate(2024, 3, 1)},
        {QDateTime(QDate(2024, 3, 1), QTime(9, 0)), FieldType::Date, QDate(2024, 3, 1)},
        {"2024-03-01 10:20:30", FieldType::DateTime, QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30))},
        {QDate(2024, 3, 1), FieldType::Text, "2024-03-01"},
        {qlonglong(7), FieldType::Text, "7"},
        {QByteArray("교인"), FieldType::Text, QString("교인")},
        {"TRUE", FieldType::Boolean, true},
        {0, FieldType::Boolean, false},
        {QString("사진"), FieldType::Blob, QByteArray("사진")},
        {QVariant(QMetaType::fromType<QDate>()), FieldType::Date, QVariant()},
        {QDate(), FieldType::Date, QVariant()},
        {"", FieldType::Text, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toFieldValue(c.in, c.type), c.expected) << c.in.toString().toStdString();
}

TEST(FieldValue, UnreadableValuesAreRefusedNotZeroed)
{
    struct Case {
        QVariant in;
        FieldType type;
    };
    // A value must be readable as a whole: "12abc" is not 12, and 2.5 is not cut to 2 although 3.0
    // passes as 3. February 30 does not exist, and dates with slashes are not accepted.
    const Case cases[] = {
        {"abc", FieldType::Integer}, {"12abc", FieldType::Integer},   {2.5, FieldType::Integer},
        {"x", FieldType::Float},     {"2024-02-30", FieldType::Date}, {"01/02/2024", FieldType::Date},
        {"yes", FieldType::Boolean},
    };
    for (const Case &c : cases)
        EXPECT_THROW(toFieldValue(c.in, c.type), DatasetError) << c.in.toString().toStdString();
}

} // namespace
