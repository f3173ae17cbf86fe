#include "RowSource.h"
#include "ItemModelRowSource.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

using orvela::ItemModelRowSource;
using orvela::ListRowSource;
using orvela::RowSource;

namespace
{

// Both sources must read the same table the same way.
void expectMemberTable(const RowSource &rows)
{
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.fieldNames(), QStringList({"NAME", "hand_phone", "Cash"}));
    EXPECT_EQ(rows.value(0, "name").toString(), "김철수");
    EXPECT_EQ(rows.value(1, "HAND_PHONE").toString(), "010-2222-3333");
    // Numbers stay numbers, so masks can format them.
    EXPECT_EQ(rows.value(1, "cash").metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rows.value(1, "cash").toDouble(), 1500.5);
    EXPECT_FALSE(rows.value(0, "NOSUCHFIELD").isValid());
    EXPECT_FALSE(rows.value(2, "NAME").isValid());
}

} // namespace

TEST(RowSource, ListAndItemModelSourcesReadFieldsByNameIgnoringCase)
{
    ListRowSource list({"NAME", "hand_phone", "Cash"},
                       {{"김철수", "010-1111-2222", 20000.0}, {"이영희", "010-2222-3333", 1500.5}});
    expectMemberTable(list);

    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({"NAME", "hand_phone", "Cash"});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            model.setData(model.index(row, column), list.value(row, list.fieldNames()[column]), Qt::EditRole);
    expectMemberTable(ItemModelRowSource(model));
}

TEST(RowSource, ItemModelSourceCanTakeFieldNamesFromAnotherRole)
{
    // A model whose headers show captions and carry the field names under a role of their own.
    QStandardItemModel model(1, 1);
    model.setHeaderData(0, Qt::Horizontal, "성   명", Qt::DisplayRole);
    model.setHeaderData(0, Qt::Horizontal, "NAME", Qt::UserRole);
    model.setData(model.index(0, 0), "박민수");
    const ItemModelRowSource rows(model, Qt::UserRole);
    EXPECT_EQ(rows.value(0, "NAME").toString(), "박민수");
    EXPECT_FALSE(rows.value(0, "성   명").isValid());
}
