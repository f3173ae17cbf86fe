/*
 * Takes a member list out of the program as a workbook or a printed list and shows the user
 * messages about the right and the export. The export and print functions do not ask for the right
 * themselves, so a caller has to go through exportRightGranted first. Both print paths end in
 * previewReport.
 */
#include "MemberListExport.h"

#include "DBGridToExcel.h"
#include "Dialogs.h"
#include "ItemModelRowSource.h"
#include "MemberPrints.h"
#include "Report.h"
#include "Rights.h"
#include "TMainForm.h"

#include <QPrintPreviewDialog>
#include <memory>

namespace orvela::membership
{

bool exportRightGranted()
{
    // Without a main window there is nobody to ask, so the answer is a refusal.
    if (MainForm && MainForm->IsRightRole(QStringLiteral("내보내기"), QString(), QString()))
        return true;
    dialogs().warning(settingRefusalFor(QStringLiteral("내보내기")));
    return false;
}

void exportListToWorkbook(QAbstractItemModel *grid, const QString &title)
{
    QString written;
    try {
        written = DBGridToExcel(grid, title);
    } catch (const std::exception &failure) {
        dialogs().error(QStringLiteral("Excel 전환에 실패했습니다.\r\n") + QString::fromUtf8(failure.what()));
        return;
    }
    if (!written.isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
}

void previewListPrint(const QAbstractItemModel &grid, const QString &title, QWidget *parent)
{
    // Kept until the next print, so a preview hook (or a test) can still read it.
    static std::unique_ptr<orvela::ItemModelRowSource> rows;
    static std::unique_ptr<orvela::Report> report;
    // The old report goes first because it was built over the row source that the next line
    // replaces.
    report.reset();
    rows = std::make_unique<orvela::ItemModelRowSource>(grid);
    report = std::make_unique<orvela::Report>(gridListDefinition(grid, title), *rows);
    previewReport(*report, parent);
}

void previewReport(orvela::Report &report, QWidget *parent)
{
    if (MainForm && MainForm->reportPreview)
        MainForm->reportPreview(report);
    else
        report.previewDialog(parent)->exec();
}

} // namespace orvela::membership
