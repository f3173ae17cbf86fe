/*
 * Checks finding fields, walking through records and searching with locate(). The tests share four
 * records whose names, numbers and dates overlap on purpose, so that each search option leads to a
 * different record. Each test gets its own dataset, standing on the first record.
 */
#include "ClientDataset.h"
#include "DatasetError.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

class ClientDatasetNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.setFields({textField("NAME", 30), textField("per_num", 25), typedField("RecID", FieldType::Integer),
                      typedField("BIRTHDAY", FieldType::Date)});
        struct Row {
            const char *name;
            const char *number;
            int recId;
            QDate birthday;
        };
        // Two names begin with "kim" in different letter case, the numbers pair up under "10" and
        // "20", and two records have no birthday.
        for (const Row &row : {Row{"Kim Chulsoo", "1001", 7, QDate(1980, 1, 2)}, Row{"kim young", "1002", 8, {}},
                               Row{"Lee", "2001", 9, QDate(1990, 3, 4)}, Row{"김철수", "2002", 10, {}}}) {
            ds.append();
            ds.setValue(0, row.name);
            ds.setValue(1, row.number);
            ds.setValue(2, row.recId);
            // The invalid date of a row written with {} is stored as the empty value, which the
            // search for an empty BIRTHDAY relies on.
            ds.setValue(3, row.birthday);
            ds.post();
        }
        ds.first();
    }
    ClientDataset ds;
};

TEST_F(ClientDatasetNavigation, FieldsAreFoundByNameInAnyLetterCaseAndByPosition)
{
    for (const char *spelling : {"PER_NUM", "per_num", "Per_Num"}) {
        EXPECT_EQ(ds.fieldPosition(spelling), 1) << spelling;
        EXPECT_EQ(ds.text(spelling), "1001") << spelling;
    }
    EXPECT_EQ(ds.text(1), "1001");
    EXPECT_EQ(ds.field(2).name, "RecID");
    // The two lookups differ on an unknown name: findField answers -1, fieldPosition throws.
    EXPECT_EQ(ds.findField("lon"), -1);
    EXPECT_THROW(ds.fieldPosition("lon"), DatasetError);
    // Positions run from 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(ds.value(4), DatasetError);
}

TEST_F(ClientDatasetNavigation, AWalkFromFirstToEofVisitsEveryRecordOnce)
{
    QStringList seen;
    // eof() turns true only when next() is called on the last record, so the loop body still sees
    // that record. The dataset then stays on it, which is why recNo() is 4 afterwards.
    for (ds.first(); !ds.eof(); ds.next())
        seen << ds.text("per_num");
    EXPECT_EQ(seen, QStringList({"1001", "1002", "2001", "2002"}));
    EXPECT_EQ(ds.recNo(), 4);

    seen.clear();
    for (ds.last(); !ds.bof(); ds.prior())
        seen << ds.text("per_num");
    EXPECT_EQ(seen, QStringList({"2002", "2001", "1002", "1001"}));
    EXPECT_EQ(ds.recNo(), 1);
}

TEST_F(ClientDatasetNavigation, AnEmptyDatasetIsAtBothEndsWithNoValues)
{
    ds.emptyDataSet();
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 0);
    // Moving in an empty dataset does nothing and does not throw.
    ds.next();
    ds.last();
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_FALSE(ds.value("NAME").isValid());
    EXPECT_EQ(ds.text("NAME"), "");
}

TEST_F(ClientDatasetNavigation, LocateFindsTheFirstMatchAndStaysPutWithoutOne)
{
    struct Case {
        const char *field;
        QVariant value;
        LocateOptions options;
        const char *expectedNumber; // nullptr: not found
    };
    // Without options the whole text must match, so "kim" finds nothing. As a partial key it skips
    // "Kim Chulsoo" and finds 1002; ignoring case as well, it finds 1001. Values are compared as
    // the field's type, so the text "10" finds RecID 10.
    const Case cases[] = {
        {"NAME", "Lee", {}, "2001"},
        {"NAME", "lee", {}, nullptr},
        {"NAME", "lee", {.caseInsensitive = true}, "2001"},
        {"NAME", "kim", {}, nullptr},
        {"NAME", "kim", {.partialKey = true}, "1002"},
        {"NAME", "kim", {.caseInsensitive = true, .partialKey = true}, "1001"},
        {"NAME", "김", {.partialKey = true}, "2002"},
        {"recid", 9, {}, "2001"},
        {"recid", "10", {}, "2002"},
        {"BIRTHDAY", QDate(1990, 3, 4), {}, "2001"},
        {"BIRTHDAY", QVariant(), {}, "1002"},
        {"per_num", "20", {.partialKey = true}, "2001"},
    };
    for (const Case &c : cases) {
        // Starts each case on row 2, number 2001. Finding 1001 or 1002 shows that the search
        // begins at the first record and not at the current one, and a failed search must still
        // show 2001.
        ds.moveTo(2);
        const bool found = ds.locate(c.field, c.value, c.options);
        EXPECT_EQ(found, c.expectedNumber != nullptr) << c.field << " " << c.value.toString().toStdString();
        EXPECT_EQ(ds.text("per_num"), c.expectedNumber ? c.expectedNumber : "2001")
            << c.field << " " << c.value.toString().toStdString();
    }
}

} // namespace
