// The Options menu and the cell format of the recipient sheet.
#include "TSpreadSheetRLForm.h"

#include "CellLook.h"
#include "TFormatCellsDlg.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QTableWidget>

namespace orvela::messaging
{

// The menu only stores choices: m_antialiasing is read by printTo and m_previewMode by
// PrintPreviewClick, so a change shows at the next print or preview.
void TSpreadSheetRLForm::buildOptionsMenu()
{
    QMenu *options = menuBar()->addMenu(QStringLiteral("옵션(&O)"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    // Paper, orientation and margins are what there is to design about the sheet's print here.
    QAction *design = options->addAction(QStringLiteral("인쇄 설정..."), this, &TSpreadSheetRLForm::PageSetupClick);
    design->setObjectName(QStringLiteral("actPrintingDesigner"));

    QAction *smooth = options->addAction(QStringLiteral("이미지 안티앨리어싱"));
    smooth->setObjectName(QStringLiteral("actAntiAliasing"));
    smooth->setCheckable(true);
    // Set before the connect below, so showing the current value does not run the handler.
    smooth->setChecked(m_antialiasing);
    connect(smooth, &QAction::toggled, this, [this](bool on) { m_antialiasing = on; });

    QMenu *style = options->addMenu(QStringLiteral("미리보기 창 스타일"));
    // An action group is exclusive by default, so checking one style unchecks the others. The menu
    // is its parent and deletes it.
    auto *styles = new QActionGroup(style);
    const struct {
        const char *name;
        const char *caption;
        QPrintPreviewWidget::ViewMode mode;
    } modes[] = {{"actPreviewSingle", "한 페이지", QPrintPreviewWidget::SinglePageView},
                 {"actPreviewFacing", "두 페이지 나란히", QPrintPreviewWidget::FacingPagesView},
                 {"actPreviewAll", "모든 페이지", QPrintPreviewWidget::AllPagesView}};
    // Must be set before the loop, which checks the entry whose mode equals it.
    m_previewMode = QPrintPreviewWidget::SinglePageView;
    for (const auto &mode : modes) {
        QAction *item = style->addAction(QString::fromUtf8(mode.caption));
        item->setObjectName(QString::fromLatin1(mode.name));
        item->setCheckable(true);
        item->setChecked(mode.mode == m_previewMode);
        styles->addAction(item);
        // The mode is captured by value because the modes array is gone when this method returns.
        // triggered is used since setChecked does not emit it.
        connect(item, &QAction::triggered, this, [this, m = mode.mode] { m_previewMode = m; });
    }
}

// The dialog opens with the look of the top left cell of the first range. On OK its one result is
// applied to each cell of all the selected ranges, whatever their looks were before.
void TSpreadSheetRLForm::FormatCellsClick()
{
    QList<QTableWidgetSelectionRange> ranges = m_sheet->selectedRanges();
    // With nothing selected the current cell counts as a range of one. Row or column is -1 when
    // there is no current cell, and then nothing happens.
    if (ranges.isEmpty() && m_sheet->currentRow() >= 0 && m_sheet->currentColumn() >= 0)
        ranges << QTableWidgetSelectionRange(m_sheet->currentRow(), m_sheet->currentColumn(), m_sheet->currentRow(),
                                             m_sheet->currentColumn());
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange &first = ranges.first();
    TFormatCellsDlg dialog(cellLook(m_sheet->item(first.topRow(), first.leftColumn())), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CellLook look = dialog.look();
    for (const QTableWidgetSelectionRange &range : std::as_const(ranges))
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                QTableWidgetItem *item = m_sheet->item(r, c);
                // A cell that was never filled has no item to carry a format, so an empty one is
                // created. The table owns it after setItem.
                if (!item)
                    m_sheet->setItem(r, c, item = new QTableWidgetItem);
                applyCellLook(*item, look);
            }
}

} // namespace orvela::messaging
