/*
 * Builds the tree in two passes: the first makes a node for each record and indexes it by key, the
 * second hangs each node under its parent, so a child record may come before its parent's.
 */
#include "GroupTree.h"

#include "ClientDataset.h"

#include <QHash>
#include <QTreeWidget>

namespace orvela::membership
{

void fillGroupTree(QTreeWidget &tree, const ClientDataset &groups)
{
    tree.clear();
    QHash<QString, QTreeWidgetItem *> byKey;
    QList<std::pair<QTreeWidgetItem *, QString>> withParent;
    const int keyField = groups.fieldPosition(QStringLiteral("REC_ID"));
    const int textField = groups.fieldPosition(QStringLiteral("CodeFValue"));
    const int parentField = groups.fieldPosition(QStringLiteral("CodeParent"));
    for (int row = 0; row < groups.recordCount(); ++row) {
        auto *node = new QTreeWidgetItem({groups.valueAt(row, textField).toString()});
        byKey.insert(groups.valueAt(row, keyField).toString(), node);
        withParent.append({node, groups.valueAt(row, parentField).toString()});
    }
    for (const auto &[node, parentKey] : withParent) {
        QTreeWidgetItem *parent = byKey.value(parentKey);
        // A parent key that matches no record gives null here. Such a node, or one naming itself,
        // goes to the top.
        if (parent && parent != node)
            parent->addChild(node);
        else
            tree.addTopLevelItem(node);
    }
    tree.expandAll();
}

} // namespace orvela::membership
