/*
 * Checks that DatasetModel presents a ClientDataset to Qt views correctly: its texts, headers and
 * pictures, and the signals it sends when records change. The tests change the dataset and then
 * ask the model, without telling the model about the change themselves. Signal spies count resets,
 * inserts, removals and data changes, because a bulk change must reach a view as one reset and a
 * single change as row signals. Throughout, a model tester attached to the same model aborts on a
 * broken item-model rule.
 */
#include "DatasetModel.h"
#include "ClientDataset.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

class DatasetModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The model and its tester are attached before this runs, so setting the fields and adding
        // the first records is already checked against the model rules.
        ds.setFields({textField("per_num", 25), textField("name", 30), typedField("BIRTHDAY", FieldType::Date),
                      textField("FaceImagePath", 100), typedField("Photo", FieldType::Blob)});
        ds.setDisplayLabel("per_num", "교인번호");
        ds.setHoldsImage("FaceImagePath");
        ds.setHoldsImage("Photo");
        for (const char *name : {"김철수", "김영희", "O'Brien"})
            addMember(name);
        // Leaves the first record current; the test that replaces a photo on disk edits it without
        // moving first.
        ds.first();
    }

    void addMember(const char *name)
    {
        ds.append();
        // The appended record is already counted here, so the first member gets "1". With a filter
        // set, the number would follow the visible records instead.
        ds.setValue("per_num", QString::number(ds.recordCount()));
        ds.setValue("name", QString::fromUtf8(name));
        ds.setValue("BIRTHDAY", QDate(1980, 2, 3));
        ds.post();
    }

    static QImage sample(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    }

    // The order of these members matters: the model needs ds when it is built and the tester needs
    // the model. They are destroyed in reverse, so neither outlives what it points to.
    ClientDataset ds;
    DatasetModel model{&ds};
    // Checks every signal and answer of the model against the item-model rules as they happen.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DatasetModelTest, ReportsRecordsFieldsHeadersAndTexts)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "교인번호");
    // No display label was set for this field, so the header falls back to the field name.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "name");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "O'Brien");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1980-02-03");
    // The display text is ISO formatted, while the edit role hands out the QDate itself.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole), QVariant(QDate(1980, 2, 3)));
}

TEST_F(DatasetModelTest, FollowsAFilterChange)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ds.setPrefixFilter("name", "김");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "김영희");
    ds.clearFilter();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(DatasetModelTest, ABulkChangeUnderDisabledControlsIsOneReset)
{
    QTableView view;
    view.setModel(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    {
        // The two holds nest. Emptying the dataset and adding 100 records stays silent until outer
        // goes out of scope, and only then does the single reset arrive.
        ControlsDisabled outer(ds);
        ds.emptyDataSet();
        {
            ControlsDisabled inner(ds);
            for (int i = 0; i < 100; ++i)
                addMember("이순신");
        }
        EXPECT_EQ(resets.count(), 0); // the inner enable does not end the bulk change
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(model.rowCount(), 100);

    // Reading through the records under disabled controls changes nothing a view shows.
    {
        ControlsDisabled hold(ds);
        for (ds.first(); !ds.eof(); ds.next())
            ds.text("name");
    }
    // Still the one reset from before: releasing a hold under which nothing was changed must not
    // make views reload.
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(DatasetModelTest, SingleChangesArriveAsRowSignals)
{
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    ds.append();
    // The row appears on append, before any post, so the value set next can already be read at row
    // 3.
    EXPECT_EQ(inserts.count(), 1);
    ds.setValue("name", "새신자");
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "새신자");
    ds.cancel();
    // Cancelling an appended record takes its row away again and brings the count back to 3.
    EXPECT_EQ(removes.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);

    ds.first();
    ds.edit();
    ds.setValue("name", "김철호");
    ds.post();
    // At least one, since the test leaves open whether setting the value and posting it are
    // reported separately.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "김철호");
}

TEST_F(DatasetModelTest, AnImageFieldGivesThePictureOfAFileOrOfItsBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("101.png");
    ASSERT_TRUE(sample(40, 60).save(path));
    QByteArray bytes;
    // The buffer writes into bytes, so Photo later receives a complete PNG and not raw pixels.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(sample(30, 20).save(&buffer, "PNG"));

    ds.first();
    ds.edit();
    ds.setValue("FaceImagePath", path);
    ds.setValue("Photo", bytes);
    ds.post();
    ds.next();
    ds.edit();
    // This path names a file that is not created, which gives the second record an image field
    // that has a value but no picture. The third record has no path at all.
    ds.setValue("FaceImagePath", dir.filePath("missing.png"));
    ds.post();

    const QModelIndex file = model.index(0, 3);
    EXPECT_EQ(model.data(file, Qt::DecorationRole).value<QPixmap>().size(), QSize(40, 60));
    EXPECT_EQ(model.data(file, DatasetModel::ImageRole).value<QImage>().pixel(5, 5), QColor(Qt::darkGreen).rgb());
    // The display role stays empty for an image field, so a view does not draw the path beside the
    // picture; the path is still there for editing.
    EXPECT_EQ(model.data(file, Qt::DisplayRole), QVariant());
    EXPECT_EQ(model.data(file, Qt::EditRole).toString(), path);
    EXPECT_EQ(model.data(model.index(0, 4), Qt::DecorationRole).value<QPixmap>().size(), QSize(30, 20));

    EXPECT_FALSE(model.data(model.index(1, 3), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(2, 3), Qt::DecorationRole).isValid());

    model.setImageSize(QSize(20, 20));
    // The picture is fitted into the box with its proportions kept: 60 shrinks to 20, a third, and
    // 40 / 3 gives 13 whole pixels.
    EXPECT_EQ(model.data(file, Qt::DecorationRole).value<QPixmap>().size(), QSize(13, 20));
}

TEST_F(DatasetModelTest, APhotoReplacedOnDiskShowsTheNewPicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("101.png");
    ASSERT_TRUE(sample(40, 60).save(path));
    ds.edit();
    ds.setValue("FaceImagePath", path);
    ds.post();
    // Read once before the file changes, so a picture kept from this first read would show up as a
    // wrong size below.
    EXPECT_EQ(model.data(model.index(0, 3), DatasetModel::ImageRole).value<QImage>().size(), QSize(40, 60));

    // Only the file changes here. The path in the record stays the same and the dataset sends
    // nothing, so the model has to notice the new content when asked.
    ASSERT_TRUE(sample(80, 50).save(path));
    EXPECT_EQ(model.data(model.index(0, 3), DatasetModel::ImageRole).value<QImage>().size(), QSize(80, 50));
}

} // namespace
