/*
 * Builds and fills the report tables: makeReportGrid creates an empty grid, setGridText puts in
 * cells, and gridAmount and ratioText supply their texts.
 */
#include "ReportGrid.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceState.h"

#include <QDateEdit>
#include <QHeaderView>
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

void setGridText(QTableWidget *grid, int row, int column, const QString &text, bool right)
{
    auto *item = new QTableWidgetItem(text);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grid owns the item and deletes the one it replaces, so a cell can be rewritten freely.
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
    // The option is read at the moment of the call; cells already filled keep their old format
    // until they are written again.
    return formatAmount(cents, glbDollarOption);
}

QString ratioText(Cents spent, Cents budget)
{
    if (budget <= 0)
        return {};
    // Halves round away from zero: 1500 spent of 4000 is 37.5 and shows as "38%". Spending above
    // the budget gives more than 100%.
    return QString::number(std::llround(double(spent) * 100.0 / double(budget))) + QLatin1Char('%');
}

void exportGrid(QTableWidget *grid, const QString &title)
{
    // An empty result from the export means no completion message.
    if (!DBGridToExcel2(grid, title).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

} // namespace orvela::finance
