/*
 * Shows a search result as a read-only table whose first column carries a check box, and reports
 * which members were ticked. One static table of captions and dataset fields drives both the
 * headers and the cells, so the constructor and fill cannot disagree on column order. fill must
 * run before checkedMembers has anything to return, and closing the window deletes it together
 * with the ticks.
 */
#include "TFrmBatchTable.h"

#include "FieldValue.h"
#include "LoginState.h"
#include "RowReader.h"
#include "RecordWindowPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

struct ResultColumn {
    const char *caption;
    const char *field;
};

// Order matters here: entry 0 gets the check box and is read back as the member number, so it must
// stay first.
const ResultColumn kColumns[] = {
    {"교인번호", "per_num"},   {"성명", "name"},         {"교구", "kyogu"},          {"구역", "guyuk"},
    {"집전화", "home_tel"},    {"핸드폰", "hand_phone"}, {"E-mail", "email"},        {"등록일자", "registday"},
    {"생년월일", "birthday"},  {"성별", "sex"},          {"신급", "singub"},         {"직분", "jikbun"},
    {"소속부서", "part_code"}, {"직업", "job"},          {"직장전화", "office_tel"}, {"직장명", "office_name"},
    {"주소", "address"},
};
// Index of the address entry above: four lines of four entries take 0 to 15, so the address is 16.
// It must move along with any entry inserted before it.
constexpr int kAddressColumn = 16;

} // namespace

TFrmBatchTable::TFrmBatchTable(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    setObjectName(QStringLiteral("FrmBatchTable"));
    setWindowTitle(QStringLiteral("검색 >> 사용자 질의 기반 검색"));
    // The window frees itself on close, so it has to be created with new, and callers must read
    // the ticks before then.
    setAttribute(Qt::WA_DeleteOnClose);
    resultGrid = new QTableWidget(0, int(std::size(kColumns)), this);
    resultGrid->setObjectName(QStringLiteral("AdvStringGrid1"));
    QStringList titles;
    for (const ResultColumn &column : kColumns)
        titles << QString::fromUtf8(column.caption);
    resultGrid->setHorizontalHeaderLabels(titles);
    resultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultGrid->verticalHeader()->hide();
    closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(resultGrid);
    layout->addLayout(buttons);
    resize(1200, 600);
}

// Each call replaces every cell, so earlier ticks are lost and all rows start unchecked.
void TFrmBatchTable::fill(const ClientDataset &found)
{
    resultGrid->setRowCount(found.recordCount());
    for (int row = 0; row < found.recordCount(); ++row) {
        for (int column = 0; column < int(std::size(kColumns)); ++column) {
            const int position = found.findField(QLatin1String(kColumns[column].field));
            // A field the dataset lacks gives a negative position and a blank cell instead of a
            // failed read.
            QString text = position < 0 ? QString() : fieldText(found.valueAt(row, position));
            // The member reads hand over the address as it is stored; the table shows it as typed.
            if (column == kAddressColumn)
                text = common::storedAddressText(text, glbChurchCode);
            auto *item = new QTableWidgetItem(text);
            if (column == 0)
                item->setCheckState(Qt::Unchecked);
            resultGrid->setItem(row, column, item);
        }
    }
    resultGrid->resizeColumnsToContents();
}

// Relies on fill having put an item in column 0 of each row. With rows 0 and 2 ticked, it returns
// those two numbers in table order.
QStringList TFrmBatchTable::checkedMembers() const
{
    QStringList numbers;
    for (int row = 0; row < resultGrid->rowCount(); ++row)
        if (resultGrid->item(row, 0)->checkState() == Qt::Checked)
            numbers << resultGrid->item(row, 0)->text();
    return numbers;
}

} // namespace orvela::membership
