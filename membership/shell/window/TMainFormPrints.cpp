// The main window's prints: the blank registration card, the all-members list and the list preview.
#include "TMainForm.h"

#include "ItemModelRowSource.h"
#include "LoginState.h"
#include "MemberGridModel.h"
#include "MemberPrints.h"
#include "Report.h"
#include "TPrintPerson.h"
#include "TPrintRegist.h"

#include <QPrintPreviewDialog>

namespace orvela::membership
{

// m_lastReport must be set before this call. A reportPreview callback, when present, takes the
// place of the modal dialog.
void TMainForm::showReportPreview()
{
    if (reportPreview)
        reportPreview(*m_lastReport);
    else
        m_lastReport->previewDialog(this)->exec();
}

void TMainForm::PrintRegistCard()
{
    // m_lastReport points into the object that the next assignment destroys, so it is cleared
    // first.
    m_lastReport = nullptr;
    const auto churchCaption = [this](int item) { return GetChurchInfo(item); };
    m_printRegist = std::make_unique<TPrintRegist>(churchCaption, glbChurchGory + QLatin1Char(' ') + glbChurchName);
    m_lastReport = &m_printRegist->report();
    showReportPreview();
}

void TMainForm::PrintAllMembers()
{
    if (!exportAllowed())
        return;
    // Loaded into a local object first: if loadMembers() fails, the previous print and
    // m_lastReport stay as they were.
    auto print = std::make_unique<TPrintPerson>(glbChurchGory + QLatin1Char(' ') + glbChurchName);
    if (!print->loadMembers(glbUserInfo))
        return;
    m_lastReport = nullptr;
    m_printPerson = std::move(print);
    m_lastReport = &m_printPerson->report();
    showReportPreview();
}

void TMainForm::previewMemberList()
{
    m_lastReport = nullptr;
    // The report reads from m_memberListRows, so the old report has to go before its row source is
    // replaced; the new pair is built the other way round, rows first.
    m_memberListPrint.reset();
    m_memberListRows = std::make_unique<ItemModelRowSource>(*m_memberGrid);
    m_memberListPrint = std::make_unique<Report>(gridListDefinition(*m_memberGrid, QStringLiteral("성도리스트조회")),
                                                 *m_memberListRows);
    m_lastReport = m_memberListPrint.get();
    showReportPreview();
}

// False means no callback is set and the report was not shown, so the caller still has to present
// it.
bool TMainForm::takeReport(orvela::Report &report)
{
    if (!reportPreview)
        return false;
    reportPreview(report);
    return true;
}

} // namespace orvela::membership
