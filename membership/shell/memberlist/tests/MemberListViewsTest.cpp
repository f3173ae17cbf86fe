// The member list's banded records and cards: where each field sits, and the views over a list.
#include "MemberListViews.h"
#include "ClientDataset.h"
#include "MemberBandLayout.h"
#include "MemberGridModel.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// A fixed line height lets the geometry tests count in plain pixels, without depending on the
// fonts of the machine.
constexpr int kLine = 20;

// A field that was not placed gives a null rectangle, with top and left 0 and right -1, so a
// missing field shows up as a wrong position in the checks that use it.
QRect rectOf(const MemberRecordGeometry &geometry, const QString &field)
{
    for (const PlacedField &placed : geometry.fields)
        if (placed.field == field)
            return placed.rect;
    return {};
}

// Every field the list shows is placed once, inside the record, clear of the photo and the others.
void expectEveryFieldPlacedApart(const MemberRecordGeometry &geometry, const QRect &record)
{
    // A model without a dataset is enough here, as just its column list is used. One column is
    // taken off the count because the photo is placed separately, in geometry.photo. A failed
    // ASSERT leaves this helper but not the test that called it.
    MemberGridModel members;
    ASSERT_EQ(geometry.fields.size(), members.columnCount() - 1);
    for (int i = 0; i < geometry.fields.size(); ++i) {
        const PlacedField &one = geometry.fields[i];
        EXPECT_GE(members.columnOfField(one.field), 1) << one.field.toStdString();
        EXPECT_TRUE(record.contains(one.rect)) << one.field.toStdString();
        EXPECT_FALSE(one.rect.intersects(geometry.photo)) << one.field.toStdString();
        // Starting at i + 1 compares each pair of value rectangles once, which is enough because
        // intersects() is symmetric.
        for (int j = i + 1; j < geometry.fields.size(); ++j) {
            EXPECT_FALSE(one.rect.intersects(geometry.fields[j].rect))
                << one.field.toStdString() << " / " << geometry.fields[j].field.toStdString();
            EXPECT_FALSE(one.captionRect.intersects(geometry.fields[j].rect))
                << one.field.toStdString() << " / " << geometry.fields[j].field.toStdString();
        }
    }
}

TEST(MemberListViewsTest, BandedRecordHasThreeRowsWithTheAddressOnItsOwnRow)
{
    // The height comes from kBandedRecordLines, so the record grows with the layout's own line
    // count; the width of 1200 is what the address check at the end is measured against.
    const QRect record(0, 0, 1200, kBandedRecordLines * kLine);
    const MemberRecordGeometry geometry = bandedRecordGeometry(record, kLine);
    expectEveryFieldPlacedApart(geometry, record);
    // QRect::right() is the last pixel inside the rectangle, so "less than" means the photo ends
    // within its band.
    EXPECT_EQ(geometry.photo.right() < kPhotoBandWidth, true);
    EXPECT_EQ(geometry.photo.height(), record.height() - 4);

    // Row by row, each field under the one of the same column above it.
    const std::vector<std::vector<const char *>> rows = {
        {"Per_num", "name", "home_tel", "hand_phone", "singub", "kyogu"},
        {"RegistDay", "Birthday", "office_tel", "email", "jikbun", "guyuk"},
        {"post_num", "address"},
    };
    // Row tops are multiples of the line height: 0, 20 and 40. The left edges are compared with
    // the first row, which puts post_num under Per_num and address under name. The last check
    // keeps neighbours in a row from touching or swapping places.
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const QRect cell = rectOf(geometry, QString::fromLatin1(rows[row][column]));
            EXPECT_EQ(cell.top(), int(row) * kLine) << rows[row][column];
            EXPECT_EQ(cell.left(), rectOf(geometry, QString::fromLatin1(rows[0][column])).left()) << rows[row][column];
            if (column > 0)
                EXPECT_GT(cell.left(), rectOf(geometry, QString::fromLatin1(rows[row][column - 1])).right());
        }
    // The address row is two lines high and runs to the right end of the record.
    const QRect address = rectOf(geometry, QStringLiteral("address"));
    // Two lines starting at 40 end at pixel 79, so with the containment check above the record
    // must be at least four lines high.
    EXPECT_EQ(address.height(), 2 * kLine);
    EXPECT_EQ(address.right(), rectOf(geometry, QStringLiteral("kyogu")).right());
    EXPECT_GT(address.width(), record.width() / 2);
}

TEST(MemberListViewsTest, CardHoldsEveryFieldWithItsCaption)
{
    // The card starts at (10, 10) and not at the origin, so a layout that forgot to add the card's
    // own position would fail the containment checks.
    const QRect card(QPoint(10, 10), cardSize(kLine));
    const MemberRecordGeometry geometry = cardGeometry(card, kLine);
    expectEveryFieldPlacedApart(geometry, card);
    for (const PlacedField &placed : geometry.fields) {
        EXPECT_TRUE(card.contains(placed.captionRect)) << placed.field.toStdString();
        EXPECT_LT(placed.captionRect.right(), placed.rect.left()) << placed.field.toStdString();
    }
}

TEST(MemberListViewsTest, ListShowsBandedRecordsFirstAndCardsOnRequestAndReportsTheClickedMember)
{
    // The dataset has just four of the fields the list can show, and its members are numbered from
    // 1 while model rows count from 0. Each record is opened by append() and stored by post().
    ClientDataset members;
    QList<DatasetField> fields;
    for (const char *name : {"Per_num", "name", "address", "FaceImagePath"})
        fields << textField(QString::fromLatin1(name), 100);
    members.setFields(fields);
    for (int i = 1; i <= 3; ++i) {
        members.append();
        members.setValue(QStringLiteral("Per_num"), QString::number(i));
        members.setValue(QStringLiteral("name"), QStringLiteral("성도%1").arg(i));
        members.setValue(QStringLiteral("address"), QStringLiteral("650+S+Berendo+St%2C+Los+Angeles"));
        members.post();
    }
    MemberGridModel model;
    model.setDataset(&members);
    MemberListViews views(&model);
    views.resize(1100, 600);
    views.show();
    // The views must be shown and laid out before visualRect() gives positions that can be
    // measured and clicked.
    QCoreApplication::processEvents();

    EXPECT_FALSE(views.cardsShown());
    QListView *banded = views.bandedView();
    // The expected height is taken from the view's own font, so the check holds whatever font the
    // platform supplies.
    const int line = memberLineHeight(banded->fontMetrics());
    const QRect first = banded->visualRect(model.index(0, MemberGridModel::PhotoColumn));
    EXPECT_EQ(first.height(), kBandedRecordLines * line);
    EXPECT_EQ(first.width(), banded->viewport()->width());
    // Grabbing makes the view paint itself, so the drawing code runs too, although its picture is
    // not compared.
    EXPECT_FALSE(banded->grab().isNull());

    QSignalSpy clicked(&views, &MemberListViews::memberClicked);
    // The signal carries the model row and not the member number: row 1 holds member "2", and 1 is
    // expected.
    const QRect second = banded->visualRect(model.index(1, MemberGridModel::PhotoColumn));
    QTest::mouseClick(banded->viewport(), Qt::LeftButton, {}, second.center());
    // ASSERT stops the test here when no signal came, because first() on an empty list is not
    // allowed.
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 1);

    views.showCards(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(views.cardsShown());
    QListView *cards = views.cardView();
    // Both views share one model, so a row number means the same member in either of them.
    EXPECT_EQ(cards->model(), &model);
    const QRect card = cards->visualRect(model.index(2, MemberGridModel::PhotoColumn));
    EXPECT_EQ(card.size(), cardSize(memberLineHeight(cards->fontMetrics())));
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, card.center());
    // The same spy goes on counting: one click in the banded view and one here make two, so a
    // click reported twice would fail.
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked.last().first().toInt(), 2);
    EXPECT_FALSE(cards->grab().isNull());
}

TEST(MemberListViewsTest, AClickedCardKeepsItsTextReadable)
{
    ClientDataset members;
    // No photo field is defined, which leaves the photo box of the card empty for the colour
    // samples below.
    members.setFields({textField(QStringLiteral("Per_num"), 10), textField(QStringLiteral("name"), 30)});
    for (int i = 1; i <= 2; ++i) {
        members.append();
        members.setValue(QStringLiteral("Per_num"), QString::number(i));
        members.setValue(QStringLiteral("name"), QStringLiteral("성도%1").arg(i));
        members.post();
    }
    MemberGridModel model;
    model.setDataset(&members);
    MemberListViews views(&model);
    views.resize(900, 500);
    views.showCards(true);
    views.show();
    QCoreApplication::processEvents();

    QListView *cards = views.cardView();
    const QModelIndex clicked = model.index(0, MemberGridModel::PhotoColumn);
    const QRect card = cards->visualRect(clicked);
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, card.center());
    ASSERT_TRUE(cards->selectionModel()->isSelected(clicked));
    // The palette has separate Active and Inactive colours, and a selected card must stay readable
    // with either, so the sample is taken with and without focus.
    for (const bool focused : {true, false}) {
        if (focused)
            cards->setFocus();
        else
            cards->clearFocus();
        // Lets the focus change be handled before the picture is taken.
        QCoreApplication::processEvents();
        const QImage shown = cards->viewport()->grab().toImage();
        // A spot of the card with nothing drawn on it: the card's empty photo box.
        const QPoint blank = cardGeometry(card, memberLineHeight(cards->fontMetrics())).photo.center();
        const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
        EXPECT_NE(shown.pixelColor(blank), cards->palette().color(group, QPalette::HighlightedText))
            << "the selected card's text colour would stand on its own colour, focused " << focused;
        // The card not clicked keeps the plain background.
        const QRect other = cards->visualRect(model.index(1, MemberGridModel::PhotoColumn));
        const QPoint otherBlank = cardGeometry(other, memberLineHeight(cards->fontMetrics())).photo.center();
        // The selection must still be visible: the same spot on the other card has to have a
        // different colour.
        EXPECT_NE(shown.pixelColor(otherBlank), shown.pixelColor(blank));
    }
}

} // namespace
} // namespace orvela::membership
