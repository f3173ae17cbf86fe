/*
 * Checks how a dataset behaves while records are added, changed and deleted. Each test starts from
 * three posted records, standing on the first, and takes them through append, insert or edit, then
 * setValue, then post or cancel. The checks look at the order of the records, the current one and
 * the state afterwards. Rows are compared through names(), which reads by row number and so leaves
 * the current record and a pending edit alone.
 */
#include "ClientDataset.h"
#include "DatasetError.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

class ClientDatasetEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AGE and BIRTHDAY are typed so the tests can check conversion and refusal; BIRTHDAY is
        // left empty in all three records.
        ds.setFields(
            {textField("NAME", 30), typedField("AGE", FieldType::Integer), typedField("BIRTHDAY", FieldType::Date)});
        for (const auto &[name, age] : {std::pair{"김철수", 40}, {"이영희", 35}, {"박민수", 28}}) {
            ds.append();
            ds.setValue("NAME", QString::fromUtf8(name));
            ds.setValue("AGE", age);
            ds.post();
        }
        // The appends leave the dataset on the third record, so the start is set explicitly.
        ds.first();
    }

    QStringList names()
    {
        QStringList result;
        for (int row = 0; row < ds.recordCount(); ++row)
            result << ds.valueAt(row, 0).toString();
        return result;
    }

    ClientDataset ds;
};

TEST_F(ClientDatasetEditing, CancelOfAnAppendRemovesTheRecordAndReturnsToTheRecordBefore)
{
    // Starts from the middle, so that returning to row 1 cannot be confused with landing on the
    // first or last record.
    ds.moveTo(1);
    ds.append();
    ds.setValue("NAME", "임시");
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    // The new record counts before it is posted.
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.text("NAME"), "임시");

    ds.cancel();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(names(), QStringList({"김철수", "이영희", "박민수"}));
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(ds.text("NAME"), "이영희");
}

TEST_F(ClientDatasetEditing, InsertGoesBeforeTheCurrentRecordAndItsCancelRestoresTheOrder)
{
    ds.moveTo(1);
    ds.insert();
    ds.setValue(0, "새신자");
    EXPECT_EQ(names(), QStringList({"김철수", "새신자", "이영희", "박민수"}));
    ds.cancel();
    EXPECT_EQ(names(), QStringList({"김철수", "이영희", "박민수"}));
    // After a cancel the record that was current before is current again; after the post below it
    // is the new one.
    EXPECT_EQ(ds.text("NAME"), "이영희");

    ds.insert();
    ds.setValue(0, "새신자");
    ds.post();
    EXPECT_EQ(names(), QStringList({"김철수", "새신자", "이영희", "박민수"}));
    EXPECT_EQ(ds.text("NAME"), "새신자");
}

TEST_F(ClientDatasetEditing, CancelOfAnEditRestoresTheStoredValues)
{
    ds.moveTo(2);
    ds.edit();
    ds.setValue("NAME", "바뀐이름");
    ds.setValue("AGE", "29");
    // While editing, the record and the view's row show the buffer.
    EXPECT_EQ(ds.text("NAME"), "바뀐이름");
    // Column 1 is AGE. The text "29" is already a number here, so the conversion happens in
    // setValue and not only at post.
    EXPECT_EQ(ds.valueAt(2, 1).toLongLong(), 29);

    ds.cancel();
    EXPECT_EQ(ds.text("NAME"), "박민수");
    EXPECT_EQ(ds.value("AGE").toLongLong(), 28);
    EXPECT_EQ(ds.valueAt(2, 0).toString(), "박민수");
}

TEST_F(ClientDatasetEditing, PostOfAnEditStoresTheConvertedValues)
{
    ds.edit();
    // Blanks around a number are accepted.
    ds.setValue("AGE", " 41 ");
    ds.setValue("BIRTHDAY", "1984-05-06");
    ds.post();
    // Moves away and back, so the values checked come from the stored record and not from the edit
    // buffer.
    ds.last();
    ds.first();
    EXPECT_EQ(ds.value("AGE"), QVariant(qlonglong(41)));
    EXPECT_EQ(ds.value("BIRTHDAY"), QVariant(QDate(1984, 5, 6)));
}

TEST_F(ClientDatasetEditing, MovingOrAppendingPostsThePendingRecord)
{
    // How a code list is copied in: append, fill by position, append again, post the last, first.
    ds.emptyDataSet();
    ds.append();
    ds.setValue(0, "장로");
    // The first record is still pending here and is stored by this append.
    ds.append();
    ds.setValue(0, "권사");
    ds.post();
    ds.first();
    EXPECT_EQ(names(), QStringList({"장로", "권사"}));

    ds.edit();
    ds.setValue(0, "집사");
    // Leaving the record posts the edit instead of dropping it.
    ds.next();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(names(), QStringList({"집사", "권사"}));
}

TEST_F(ClientDatasetEditing, DeleteMovesToTheNextRecordOrToTheNewLastOne)
{
    ds.moveTo(1);
    // Deleting row 1 of three brings the third record up into its place. The next delete removes
    // the last row, so the one before becomes current, and the final delete leaves nothing.
    ds.deleteRecord();
    EXPECT_EQ(names(), QStringList({"김철수", "박민수"}));
    EXPECT_EQ(ds.text("NAME"), "박민수");

    ds.deleteRecord();
    EXPECT_EQ(ds.text("NAME"), "김철수");
    ds.deleteRecord();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.bof() && ds.eof());
    // Record numbers count from 1, so 0 means there is no current record.
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_THROW(ds.deleteRecord(), DatasetError);
}

TEST_F(ClientDatasetEditing, DeleteDuringAnInsertOnlyDropsTheNewRecord)
{
    ds.append();
    ds.setValue(0, "임시");
    // Acts like a cancel: the pending record goes and the three stored ones stay.
    ds.deleteRecord();
    EXPECT_EQ(names(), QStringList({"김철수", "이영희", "박민수"}));
}

TEST_F(ClientDatasetEditing, ChangesOutsideEditOrWithUnreadableValuesAreRefused)
{
    // The dataset is still browsing here, so even a readable value is refused.
    EXPECT_THROW(ds.setValue("NAME", "x"), DatasetError);
    ds.edit();
    EXPECT_THROW(ds.setValue("AGE", "마흔"), DatasetError);
    // Well formed, but there is no such day.
    EXPECT_THROW(ds.setValue("BIRTHDAY", "2024-02-30"), DatasetError);
    EXPECT_THROW(ds.setValue("NOSUCH", 1), DatasetError);
    // The refused values left the buffer as it was.
    EXPECT_EQ(ds.value("AGE").toLongLong(), 40);
    // Unlike unreadable text, an empty text is accepted for a number and clears it.
    ds.setValue("AGE", "");
    EXPECT_FALSE(ds.value("AGE").isValid());
    ds.post();
    EXPECT_TRUE(ds.isNull("AGE"));
    EXPECT_EQ(ds.text("AGE"), "");

    ClientDataset empty;
    empty.setFields({textField("NAME", 10)});
    // The dataset has a field but no record that could be edited.
    EXPECT_THROW(empty.edit(), DatasetError);
}

TEST_F(ClientDatasetEditing, TextLongerThanTheFieldSizeIsKeptWhole)
{
    // Ten times the field's size of 30: the size describes the field and does not cut its values.
    const QString longAddress = QString(300, QChar(u'가'));
    ds.edit();
    ds.setValue("NAME", longAddress);
    ds.post();
    EXPECT_EQ(ds.text("NAME"), longAddress);
    EXPECT_EQ(ds.field(0).size, 30);
}

TEST_F(ClientDatasetEditing, ReplacingTheFieldsEmptiesTheRecordsAndRefusesRepeatedNames)
{
    ds.setFields({textField("A", 5), textField("B", 5)});
    EXPECT_EQ(ds.fieldCount(), 2);
    EXPECT_EQ(ds.recordCount(), 0);
    // The names differ only in letter case and so count as the same field. The refused call leaves
    // the fields A and B in place.
    EXPECT_THROW(ds.setFields({textField("Name", 5), textField("NAME", 5)}), DatasetError);
    EXPECT_EQ(ds.fieldCount(), 2);
}

} // namespace
