/*
 * Shows found members in a dialog where one can be picked, using two grids that share m_rows.
 * showRows fills the plain grid, whose choice is read through current(); showWebRows fills the
 * other one and also reports the rows the user clicks or moves to through a callback. Row r of the
 * visible grid stands for m_rows[r], so the list and the grid have to be replaced together, and
 * sorting the grid alone would pick the wrong member.
 */
#include "TSearchedList.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

const QStringList kCaptions = {QStringLiteral("번호"),     QStringLiteral("이 름"), QStringLiteral("생년월일"),
                               QStringLiteral("전화번호"), QStringLiteral("직분"),  QStringLiteral("신급"),
                               QStringLiteral("교구"),     QStringLiteral("구역")};

// The order has to match kCaptions, because fill() places cells by position: cell 1, the name,
// lands under the second caption.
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
    // One width for each of the eight captions; a caption added without a width would make the
    // loop read past this array.
    const int widths[] = {48, 73, 71, 83, 86, 38, 34, 35};
    for (int column = 0; column < int(kCaptions.size()); ++column)
        grid->setColumnWidth(column, widths[column]);
    return grid;
}

void fill(QTableWidget *grid, const QList<MemberRow> &rows)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = cellsOf(rows[r]);
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Selecting the first row can emit currentCellChanged, which is why showWebRows installs its
    // callback only after filling.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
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
    DBGrid1 = makeGrid(this, QStringLiteral("DBGrid1"));
    DBAdvStringGrid1 = makeGrid(this, QStringLiteral("DBAdvStringGrid1"));
    DBAdvStringGrid1->hide();
    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    layout->addWidget(title);
    layout->addWidget(DBGrid1);
    layout->addWidget(DBAdvStringGrid1);
    layout->addWidget(ok, 0, Qt::AlignRight);

    connect(ok, &QPushButton::clicked, this, &TSearchedList::BitBtn1Click);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TSearchedList::BitBtn1Click);
    // A click on the row that is already current changes no cell, so it has to be caught here as
    // well.
    connect(DBAdvStringGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int) { DBAdvStringGrid1ClickCell(row); });
    // Catches moves by keyboard too. Comparing rows keeps a sideways move within one row from
    // reporting the same member again.
    connect(DBAdvStringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            DBAdvStringGrid1RowChanging(row);
    });
}

void TSearchedList::showRows(const QList<MemberRow> &rows)
{
    // Drops the callback of an earlier showWebRows, so a plain list reports to nobody.
    m_rowPicked = nullptr;
    m_rows = rows;
    DBAdvStringGrid1->hide();
    DBGrid1->show();
    fill(DBGrid1, rows);
}

void TSearchedList::showWebRows(const QList<MemberRow> &rows,
                                std::function<void(const QString &, const QString &)> rowPicked)
{
    m_rowPicked = nullptr; // filling the grid moves its row; nothing is handed over until it is shown
    m_rows = rows;
    DBGrid1->hide();
    DBAdvStringGrid1->show();
    fill(DBAdvStringGrid1, rows);
    m_rowPicked = std::move(rowPicked);
}

std::optional<MemberRow> TSearchedList::current() const
{
    // isHidden() reflects the explicit hide() calls, so the right grid is still found after the
    // dialog has closed and neither grid is visible.
    const QTableWidget *grid = DBGrid1->isHidden() ? DBAdvStringGrid1 : DBGrid1;
    const int row = grid->currentRow();
    // With no usable current row the first member stands in; only an empty list gives no result.
    if (row < 0 || row >= m_rows.size())
        return m_rows.isEmpty() ? std::nullopt : std::optional<MemberRow>(m_rows.first());
    return m_rows[row];
}

void TSearchedList::BitBtn1Click()
{
    accept();
}

void TSearchedList::DBAdvStringGrid1ClickCell(int row)
{
    // The row can be -1 when the grid loses its current cell, and the callback is empty while a
    // list is being filled.
    if (m_rowPicked && row >= 0 && row < m_rows.size())
        m_rowPicked(QString::number(m_rows[row].perNum), m_rows[row].name);
}

void TSearchedList::DBAdvStringGrid1RowChanging(int newRow)
{
    DBAdvStringGrid1ClickCell(newRow);
}

} // namespace orvela::finance
