// The main window's prints: the blank registration card, the all-members list and the list preview.
#include "TMainForm.h"

#include "ChurchInfo.h"
#include "DataModule.h"
#include "ItemModelRowSource.h"
#include "LoginState.h"
#include "MemberGridModel.h"
#include "MemberPrints.h"
#include "RecordFilter.h"
#include "Report.h"

#include <QPrintPreviewDialog>

namespace orvela::membership
{

// Shows m_lastReport, which the caller must have built first because it is dereferenced here. When
// reportPreview is set it takes the report instead, and no dialog opens.
void TMainForm::showReportPreview()
{
    if (reportPreview)
        reportPreview(*m_lastReport);
    else
        m_lastReport->previewDialog(this)->exec();
}

void TMainForm::PrintRegistCard()
{
    // The old report goes before its row source is replaced, so no report outlives the rows it was
    // built on. The other prints keep the same order.
    m_lastReport.reset();
    const auto churchCaption = [this](int item) { return GetChurchInfo(item); };
    // The card is a blank form, so its row source is an empty list and its text comes from the
    // definition alone.
    m_reportRows = std::make_unique<ListRowSource>(QStringList{});
    m_lastReport = std::make_unique<Report>(
        registrationCardDefinition(churchCaption, glbChurchGory + QLatin1Char(' ') + glbChurchName), *m_reportRows);
    showReportPreview();
}

// The dataset is a member reused by later prints, so each run sets or clears the filter; otherwise
// an earlier restriction would stay in force.
void TMainForm::PrintAllMembers()
{
    if (!exportAllowed())
        return;
    try {
        DM->db_mysql_getPersonInfoAll(1, m_printPersonRows);
    } catch (const std::exception &) {
        // A failed load ends the print before m_lastReport and m_reportRows are touched.
        return;
    }
    // A district-bound user prints his own district's members only.
    if (!glbUserInfo.scharged.isEmpty())
        m_printPersonRows.setFilter(textEquals(QStringLiteral("kyogu"), glbUserInfo.scharged));
    else
        m_printPersonRows.clearFilter();
    m_lastReport.reset();
    m_reportRows = std::make_unique<DatasetRowSource>(m_printPersonRows);
    m_lastReport =
        std::make_unique<Report>(memberListDefinition(glbChurchGory + QLatin1Char(' ') + glbChurchName), *m_reportRows);
    showReportPreview();
}

void TMainForm::cxButton1Click()
{
    m_lastReport.reset();
    m_reportRows = std::make_unique<ItemModelRowSource>(*m_memberGrid);
    m_lastReport =
        std::make_unique<Report>(gridListDefinition(*m_memberGrid, QStringLiteral("성도리스트조회")), *m_reportRows);
    showReportPreview();
}

} // namespace orvela::membership
