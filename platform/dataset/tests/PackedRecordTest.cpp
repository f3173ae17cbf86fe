#include "PackedRecord.h"
#include "ClientDataset.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

void expectSameValues(const QVariantList &stored, const PackedRecord &record)
{
    ASSERT_EQ(record.size(), stored.size());
    for (int i = 0; i < int(stored.size()); ++i) {
        const QVariant back = record.at(i);
        EXPECT_EQ(back.isValid(), stored[i].isValid()) << "value " << i;
        EXPECT_EQ(back.metaType(), stored[i].metaType()) << "value " << i;
        EXPECT_EQ(back, stored[i]) << "value " << i << ": " << back.toString().toStdString();
    }
    EXPECT_EQ(record.values(), stored);
}

// Every kind of stored value comes back as it went in, whatever stands before it (a one-byte flag
// before a text puts the text at an odd place unless the block pads it).
TEST(PackedRecord, EveryStoredValueComesBackWithItsType)
{
    const QVariantList records[] = {
        {},
        {QVariant()},
        {QString()},
        {QStringLiteral("홍길동"), QString(), QVariant(), QStringLiteral("교인"), QStringLiteral("a")},
        {true, QStringLiteral("김영수"), false, QStringLiteral("x"), qlonglong(-7), QStringLiteral("서울")},
        {qlonglong(0), std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min(), 2.5, -0.125,
         1e300},
        {QDate(2024, 2, 29), QDate(), QDate(1, 1, 1), QDate(9999, 12, 31)},
        {QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)), QDateTime(QDate(2024, 3, 1), QTime(1, 2), QTimeZone::utc()),
         QByteArray("\x00\xff\x10", 3), QByteArray()},
        {QStringLiteral("😀 surrogate pair"), true, QStringLiteral("끝")},
    };
    for (const QVariantList &stored : records)
        expectSameValues(stored, PackedRecord(stored));
}

// A record whose texts pass 64 KB needs the wide value ends; the values after the long one still
// come back whole.
TEST(PackedRecord, ALongRecordKeepsEveryValue)
{
    const QString longText(40000, QChar(u'가'));
    const QVariantList stored{QStringLiteral("앞"), longText,         true, longText + QStringLiteral("뒤"),
                              qlonglong(5),         QDate(2020, 1, 2)};
    expectSameValues(stored, PackedRecord(stored));
}

// A dataset holding its records packed still edits, posts and filters them as before.
TEST(PackedRecord, DatasetRecordsEditedAndPostedKeepTheirValues)
{
    ClientDataset dataset;
    dataset.setFields({textField(QStringLiteral("name"), 20), typedField(QStringLiteral("born"), FieldType::Date),
                       typedField(QStringLiteral("count"), FieldType::Integer)});
    dataset.appendRecord({QStringLiteral("김영수"), QDate(1970, 5, 6), qlonglong(3)});
    dataset.appendRecord({QStringLiteral("이민준"), QVariant(), qlonglong(1)});
    dataset.first();
    dataset.edit();
    dataset.setValue(QStringLiteral("name"), QStringLiteral("김영희"));
    dataset.post();
    EXPECT_EQ(dataset.text(QStringLiteral("name")), QStringLiteral("김영희"));
    EXPECT_EQ(dataset.value(QStringLiteral("born")), QVariant(QDate(1970, 5, 6)));
    EXPECT_EQ(dataset.value(QStringLiteral("count")), QVariant(qlonglong(3)));
    dataset.setPrefixFilter(QStringLiteral("name"), QStringLiteral("이"));
    ASSERT_EQ(dataset.recordCount(), 1);
    EXPECT_FALSE(dataset.value(QStringLiteral("born")).isValid());
    EXPECT_EQ(dataset.valueAt(0, 2), QVariant(qlonglong(1)));
}

} // namespace
