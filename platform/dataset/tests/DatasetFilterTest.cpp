/*
 * Runs ClientDataset's record filters against ten fixed members and checks which names stay
 * visible. The fixture fills the dataset with no filter set, and a test then sets one and reads
 * the result back through visibleNames(), which walks from first() to eof(). recordCount() is
 * expected to follow the filter, while totalRecordCount() also counts hidden records. Field names
 * are written in differing case on purpose: "NAME" is declared, "name" is read.
 */
#include "ClientDataset.h"
#include "DatasetError.h"

#include <gtest/gtest.h>

using namespace orvela;

namespace
{

class DatasetFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.setFields({textField("per_num", 25), textField("NAME", 30), textField("STATE", 25)});
        int number = 1;
        for (const char *name :
             {"O'Brien", "O'Neil", "Oh", "100%x", "1000", "a_b", "axb", "김철수", "김영희", "이순신"}) {
            // number is raised while the per_num value is set, so the state test below sees the
            // next number. The second, fifth and eighth records get "별세": for O'Neil number is
            // already 3, and 3 % 3 == 0.
            ds.append();
            ds.setValue(0, QString::number(number++));
            ds.setValue(1, QString::fromUtf8(name));
            ds.setValue(2, number % 3 == 0 ? "별세" : "교인");
            ds.post();
        }
        ds.first();
    }

    // Moves the current record and leaves the dataset at its end, so a test that edits afterwards
    // must position it again.
    QStringList visibleNames()
    {
        QStringList names;
        for (ds.first(); !ds.eof(); ds.next())
            names << ds.text("name");
        return names;
    }

    ClientDataset ds;
};

TEST_F(DatasetFilter, APrefixIsMatchedCharacterForCharacter)
{
    struct Case {
        const char *prefix;
        Qt::CaseSensitivity cs;
        QStringList expected;
    };
    // %, _ and quotes count as plain characters: "100%" finds "100%x" but not "1000", and "a_"
    // finds "a_b" but not "axb".
    const Case cases[] = {
        {"O'", Qt::CaseSensitive, {"O'Brien", "O'Neil"}},
        {"O'N", Qt::CaseSensitive, {"O'Neil"}},
        {"o'", Qt::CaseSensitive, {}},
        {"o'", Qt::CaseInsensitive, {"O'Brien", "O'Neil"}},
        {"O", Qt::CaseSensitive, {"O'Brien", "O'Neil", "Oh"}},
        {"100%", Qt::CaseSensitive, {"100%x"}},
        {"%", Qt::CaseSensitive, {}},
        {"a_", Qt::CaseSensitive, {"a_b"}},
        {"_", Qt::CaseSensitive, {}},
        {"김", Qt::CaseInsensitive, {"김철수", "김영희"}},
        {"' OR ''='", Qt::CaseSensitive, {}},
    };
    for (const Case &c : cases) {
        // Each call has to replace the filter before it; if filters added up, "김" would find
        // nothing after "O'".
        ds.setPrefixFilter("NAME", QString::fromUtf8(c.prefix), c.cs);
        EXPECT_EQ(visibleNames(), c.expected) << c.prefix;
        EXPECT_EQ(ds.recordCount(), c.expected.size()) << c.prefix;
    }
}

TEST_F(DatasetFilter, AnEmptyPrefixKeepsEveryRecordAndClearingShowsAllAgain)
{
    ds.setPrefixFilter("NAME", "");
    EXPECT_EQ(ds.recordCount(), 10);
    ds.setPrefixFilter("NAME", "김");
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_TRUE(ds.isFiltered());
    ds.clearFilter();
    EXPECT_FALSE(ds.isFiltered());
    EXPECT_EQ(ds.recordCount(), 10);
    EXPECT_EQ(ds.totalRecordCount(), 10);
}

TEST_F(DatasetFilter, FiltersCombineAsTheMemberSearchNeedsThem)
{
    // O'Neil starts with "O" but has the state "별세", so only O'Brien and Oh pass both conditions.
    ds.setFilter(allOf({textStartsWith("name", "O"), textEquals("state", "교인")}));
    for (ds.first(); !ds.eof(); ds.next())
        EXPECT_EQ(ds.text("STATE"), "교인") << ds.text("NAME").toStdString();
    EXPECT_EQ(visibleNames(), QStringList({"O'Brien", "Oh"}));
}

TEST_F(DatasetFilter, ARecordPostedOutsideTheFilterLeavesTheView)
{
    ds.setPrefixFilter("NAME", "김");
    ds.first();
    ds.edit();
    ds.setValue("NAME", "박철수");
    ds.post();
    EXPECT_EQ(visibleNames(), QStringList({"김영희"}));

    // A new record shows while it is being entered, and stays only when it matches.
    ds.append();
    ds.setValue("NAME", "최민수");
    // 김영희 and the record still being entered make two, although 최민수 does not match the prefix.
    EXPECT_EQ(ds.recordCount(), 2);
    ds.post();
    ds.append();
    ds.setValue("NAME", "김민수");
    ds.post();
    EXPECT_EQ(visibleNames(), QStringList({"김영희", "김민수"}));
    // Ten records from SetUp plus two appended; the edit added none, and the hidden 최민수 and 박철수
    // still count.
    EXPECT_EQ(ds.totalRecordCount(), 12);
}

TEST_F(DatasetFilter, TheFilterStaysSetWhenRecordsAndFieldsAreReplaced)
{
    ds.setPrefixFilter("NAME", "김");
    ds.emptyDataSet();
    // The filter was set on "NAME" and must still work on the new field list, where the field is
    // spelled "name".
    ds.setFields({textField("etc", 10), textField("name", 30)});
    for (const char *name : {"이영수", "김하나", "김두리"}) {
        ds.append();
        ds.setValue("name", QString::fromUtf8(name));
        ds.post();
    }
    EXPECT_EQ(visibleNames(), QStringList({"김하나", "김두리"}));
}

TEST_F(DatasetFilter, AFilterOnAMissingFieldIsRefusedAndTheOldOneStays)
{
    ds.setPrefixFilter("NAME", "김");
    // The refused call must leave the "김" filter in force, which the names below prove.
    EXPECT_THROW(ds.setPrefixFilter("NAME_MISSING", "김"), DatasetError);
    EXPECT_EQ(visibleNames(), QStringList({"김철수", "김영희"}));
}

} // namespace
