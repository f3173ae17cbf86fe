#pragma once

#include "ClientDataset.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace orvela::membership
{

// "검색 >> 사용자 질의 기반 검색": the members a search found as a table, one row each with a check
// box and the member number in the first column, for a further choice by hand.
class TFrmBatchTable : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmBatchTable(QWidget *owner);

    // One row per member the dataset shows (through its filter), in its order.
    void fill(const ClientDataset &found);
    // The member numbers of the checked rows.
    QStringList checkedMembers() const;

    QTableWidget *resultGrid = nullptr; // AdvStringGrid1
    QPushButton *closeButton = nullptr;
};

} // namespace orvela::membership
