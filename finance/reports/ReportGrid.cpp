/*
 * Makes the widgets that the finance list screens have in common and turns amounts into their cell
 * text. Widgets are created under the parent passed in, which owns them. A grid starts without
 * rows, so a screen sets the row count, fills the cells through setGridText and may then hand the
 * grid to exportGrid.
 */
#include "ReportGrid.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceState.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <cmath>

namespace orvela::finance
{

QDateEdit *makePeriodPicker(const QString &objectName, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

// Both pickers are handed back through the reference parameters. The returned row has no parent,
// so the caller must put it into a layout, which then owns it.
QHBoxLayout *makeResultPeriodRow(QWidget *parent, QDateEdit *&from, QDateEdit *&to)
{
    auto *row = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("■ 검색결과 -"), parent);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    from = makePeriodPicker(QStringLiteral("DateTimePicker1"), parent);
    to = makePeriodPicker(QStringLiteral("DateTimePicker2"), parent);
    row->addWidget(heading);
    row->addWidget(new QLabel(QStringLiteral("조회기간 :"), parent));
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("부터"), parent));
    row->addWidget(to);
    row->addWidget(new QLabel(QStringLiteral("까지"), parent));
    return row;
}

QLabel *makeScreenTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("Panel1"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; padding: 6px;"));
    return title;
}

void setGridText(QTableWidget *grid, int row, int column, const QString &text, bool right)
{
    auto *item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The row must already exist. The table takes over the item and deletes the one it replaces,
    // so pointers to earlier items of this cell become invalid.
    grid->setItem(row, column, item);
}

QTableWidget *makeReportGrid(const QString &objectName, const QStringList &captions, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

QString gridAmount(Cents cents)
{
    return formatAmount(cents, glbDollarOption);
}

// Spending 1 of 4 gives "25%".
QString ratioText(Cents spent, Cents budget)
{
    if (budget <= 0)
        return {};
    return percentNumber(spent, budget, 0) + QLatin1Char('%');
}

void exportGrid(QTableWidget *grid, const QString &title)
{
    // An empty result means that no workbook was made, and then no completion message appears.
    if (!DBGridToExcel2(grid, title).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

} // namespace orvela::finance
