#pragma once

class QTreeWidget;

namespace orvela
{
class ClientDataset;
}

namespace orvela::membership
{

// Fills a tree with the group rows (REC_ID, CodeParent, CodeFValue): each node under the row its
// CodeParent names, rows without a parent at the top, every node expanded. The main window's tree
// and the attendance form's copy of it are filled the same way.
void fillGroupTree(QTreeWidget &tree, const orvela::ClientDataset &groups);

} // namespace orvela::membership
