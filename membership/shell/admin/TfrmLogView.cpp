/*
 * Shows the log in a read-only grid that is read again from the service each time the dialog is
 * opened or refreshed. A row limit, m_limit, drives the whole screen: refresh sets it to one page,
 * showMore raises it by a page, and load fetches up to that many rows into QueryLog and copies
 * them to the grid. The number of rows that come back, compared with the limit, decides the count
 * text and whether more can be asked for.
 */
#include "TfrmLogView.h"

#include "DataModule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

TfrmLogView::TfrmLogView(QWidget &owner) : QDialog(&owner)
{
    setObjectName(QStringLiteral("frmLogView"));
    setWindowTitle(QStringLiteral("시스템 로그 확인"));
    // The field order is the column order of the grid: load copies by position, so field 0 must
    // match the first heading, and so on.
    QueryLog.setFields({textField(QStringLiteral("logdate"), 30), textField(QStringLiteral("LogUser"), 60),
                        textField(QStringLiteral("LogWork"), 50), textField(QStringLiteral("LogDetail"), 2000)});
    buildLayout();
}

void TfrmLogView::buildLayout()
{
    resize(836, 606);
    logGrid = new QTableWidget(0, 4);
    logGrid->setObjectName(QStringLiteral("DBAdvStringGrid1"));
    logGrid->setHorizontalHeaderLabels(
        {QStringLiteral("일시"), QStringLiteral("사용자"), QStringLiteral("작업"), QStringLiteral("상세내용")});
    logGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    logGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    logGrid->verticalHeader()->hide();
    logGrid->horizontalHeader()->setStretchLastSection(true);

    countLabel = new QLabel;
    countLabel->setObjectName(QStringLiteral("countLabel"));
    auto *refreshButton = new QPushButton(QStringLiteral("새로고침"));
    refreshButton->setObjectName(QStringLiteral("imageRefresh"));
    auto *moreButton = new QPushButton(QStringLiteral("이전 기록 더 보기"));
    // load finds the button by this name and uses the result unchecked, so the two names must stay
    // equal.
    moreButton->setObjectName(QStringLiteral("moreButton"));
    auto *closeButton = new QPushButton(QStringLiteral("닫기"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Push buttons in a QDialog are auto-default, which would let the Enter key press one of them.
    for (QPushButton *b : {refreshButton, moreButton, closeButton})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(countLabel);
    buttons->addStretch();
    buttons->addWidget(refreshButton);
    buttons->addWidget(moreButton);
    buttons->addWidget(closeButton);
    // Installing the layout on the dialog makes the widgets its children. The dialog then owns
    // them, and findChild can reach them.
    auto *page = new QVBoxLayout(this);
    page->addWidget(logGrid);
    page->addLayout(buttons);

    connect(refreshButton, &QPushButton::clicked, this, &TfrmLogView::refresh);
    connect(moreButton, &QPushButton::clicked, this, &TfrmLogView::showMore);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmLogView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps the rows and their order as they were.
    if (!event->spontaneous())
        FormShow();
}

void TfrmLogView::FormShow()
{
    refresh();
}

// Drops pages added by showMore, so a refresh after 1500 rows goes back to 500.
void TfrmLogView::refresh()
{
    m_limit = kPageRows;
    load();
}

// The larger limit is read again from the newest row: the second page asks for 1000 rows, not for
// rows 501 to 1000. Rows written in the meantime therefore cause no gap or repeat between pages.
void TfrmLogView::showMore()
{
    m_limit += kPageRows;
    load();
}

void TfrmLogView::load()
{
    try {
        DM->db_getLogList(m_limit, QueryLog);
    } catch (const std::exception &) {
        // A failed read shows an empty log, as every other list does.
    }
    const int rows = QueryLog.recordCount();
    logGrid->setRowCount(rows);
    // Each new item replaces and frees the old one in its cell.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 4; ++column)
            logGrid->setItem(row, column, new QTableWidgetItem(QueryLog.valueAt(row, column).toString()));
    logGrid->resizeColumnsToContents();
    logGrid->horizontalHeader()->setStretchLastSection(true);
    // Fewer rows than the limit means the log is exhausted: 3 rows at limit 500 read as the total
    // of 3. With 500 rows at limit 500 there may be more, so the text speaks of the latest 500 and
    // the button stays on. If exactly 500 exist, the next press asks for 1000, gets 500 and turns
    // the button off.
    countLabel->setText(rows < m_limit ? QStringLiteral("전체 %1건").arg(rows) : QStringLiteral("최근 %1건").arg(rows));
    findChild<QPushButton *>(QStringLiteral("moreButton"))->setEnabled(rows >= m_limit);
}

} // namespace orvela::membership
