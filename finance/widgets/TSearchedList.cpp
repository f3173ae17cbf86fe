/*
 * Lets the user pick one member from a list, using one of two identical grids of which one is
 * shown at a time. Both show functions keep the rows in m_rows and fill their grid in the same
 * order, so a grid row number is also an index into m_rows. The caller reads current() afterwards,
 * while the web grid also reports each move through a callback. That callback must be unset while
 * a grid is being filled.
 */
#include "TSearchedList.h"

#include "GridColumns.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// The order must match cellsOf() and the widths in makeGrid(), which has to keep one width for
// each caption.
const QStringList kCaptions = {QStringLiteral("번호"),     QStringLiteral("이 름"), QStringLiteral("생년월일"),
                               QStringLiteral("전화번호"), QStringLiteral("직분"),  QStringLiteral("신급"),
                               QStringLiteral("교구"),     QStringLiteral("구역")};

QStringList cellsOf(const MemberRow &row)
{
    return {
        QString::number(row.perNum), row.name, row.birthday, row.homeTel, row.jikbun, row.singub, row.kyogu, row.guyuk};
}

QTableWidget *makeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(0, int(kCaptions.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(kCaptions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    const int widths[] = {48, 73, 71, 83, 86, 38, 34, 35};
    for (int column = 0; column < int(kCaptions.size()); ++column)
        grid->setColumnWidth(column, widths[column]);
    return grid;
}

// The grid owns the new items and deletes those they replace. An empty list leaves no rows and no
// current cell.
void fill(QTableWidget *grid, const QList<MemberRow> &rows)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = cellsOf(rows[r]);
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
    fitColumnsToContents(*grid);
}

} // namespace

TSearchedList::TSearchedList(QWidget *parent) : QDialog(parent)
{
    buildLayout();
}

void TSearchedList::buildLayout()
{
    setObjectName(QStringLiteral("SearchedList"));
    setWindowTitle(QStringLiteral("검색된 성도 목록"));
    resize(520, 380);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("검 색 된  성 도"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; padding: 6px;"));
    m_databaseGrid = makeGrid(this, QStringLiteral("DBGrid1"));
    m_webGrid = makeGrid(this, QStringLiteral("DBAdvStringGrid1"));
    m_webGrid->hide();
    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    layout->addWidget(title);
    layout->addWidget(m_databaseGrid);
    layout->addWidget(m_webGrid);
    layout->addWidget(ok, 0, Qt::AlignRight);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_databaseGrid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(m_webGrid, &QTableWidget::cellClicked, this, [this](int row, int) { handOverWebRow(row); });
    // Covers moves by keyboard. A move within the same row changes just the column and is not
    // reported again.
    connect(m_webGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            handOverWebRow(row);
    });
}

void TSearchedList::showRows(const QList<MemberRow> &rows)
{
    // Drops a callback left from an earlier web search.
    m_rowPicked = nullptr;
    m_rows = rows;
    m_webGrid->hide();
    m_databaseGrid->show();
    fill(m_databaseGrid, rows);
}

void TSearchedList::showWebRows(const QList<MemberRow> &rows,
                                std::function<void(const QString &, const QString &)> rowPicked)
{
    m_rowPicked = nullptr; // filling the grid moves its row; nothing is handed over until it is shown
    m_rows = rows;
    m_databaseGrid->hide();
    m_webGrid->show();
    fill(m_webGrid, rows);
    m_rowPicked = std::move(rowPicked);
}

// Falls back to the first member when the grid has no valid current row, so the result is empty
// only when there are no rows.
std::optional<MemberRow> TSearchedList::current() const
{
    // isHidden() reflects the explicit hide() and show() calls, so it still tells the grids apart
    // after the dialog has closed, when neither is visible.
    const QTableWidget *grid = m_databaseGrid->isHidden() ? m_webGrid : m_databaseGrid;
    const int row = grid->currentRow();
    if (row < 0 || row >= m_rows.size())
        return m_rows.isEmpty() ? std::nullopt : std::optional<MemberRow>(m_rows.first());
    return m_rows[row];
}

void TSearchedList::handOverWebRow(int row)
{
    // The row can be -1 when the grid loses its current cell.
    if (m_rowPicked && row >= 0 && row < m_rows.size())
        m_rowPicked(QString::number(m_rows[row].perNum), m_rows[row].name);
}

} // namespace orvela::finance
