/*
 * Shows expense vouchers in a non-modal dialog and can hand the grid to the Excel export. The
 * constructor builds an empty four-column table once; showVouchers then refills the title and rows
 * and brings the window up, so one instance can serve repeated calls. Closing merely hides it, as
 * the constructor sets no delete-on-close. The export takes its heading from the title label, so
 * it names the list last shown.
 */
#include "TFrmOutList.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

TFrmOutList::TFrmOutList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOutList"));
    setWindowTitle(QStringLiteral("지출항목리스트"));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("■ 지출항목 - "), this);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("OutListGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("전표번호"), QStringLiteral("항목코드"), QStringLiteral("지출금액"), QStringLiteral("적요")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *excel = new QPushButton(QStringLiteral("엑셀저장"), this);
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(excel);
    buttons->addWidget(close);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(620, 440);
    connect(excel, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { exportList(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmOutList::showVouchers(const QString &title, const QList<VoucherRow> &vouchers)
{
    m_title->setText(QStringLiteral("■ 지출항목 - ") + title);
    m_grid->setRowCount(int(vouchers.size()));
    // setItem takes ownership of the new item and deletes the one it replaces, so a refill leaves
    // no old cells behind. The column numbers must match the header order set in the constructor.
    for (int r = 0; r < vouchers.size(); ++r) {
        const VoucherRow &v = vouchers[r];
        auto *amount = new QTableWidgetItem(formatAmount(v.amount, glbDollarOption));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, new QTableWidgetItem(v.transactid));
        m_grid->setItem(r, 1, new QTableWidgetItem(v.account));
        m_grid->setItem(r, 2, amount);
        m_grid->setItem(r, 3, new QTableWidgetItem(v.memo));
    }
    m_grid->resizeColumnsToContents();
    show();
    raise();
}

void TFrmOutList::exportList()
{
    // An empty result means no completion message is shown.
    if (!DBGridToExcel2(m_grid, m_title->text()).isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

} // namespace orvela::finance
