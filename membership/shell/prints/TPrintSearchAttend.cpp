/*
 * Lays out the attendance search's printout and binds it to the rows found. The definition leaves
 * the period and search word as empty named labels, which report() fills in after it has built the
 * row source and the report over it. Each call replaces the previous report, so a reference
 * returned earlier is no longer valid.
 */
#include "TPrintSearchAttend.h"

namespace orvela::membership
{

orvela::ReportDefinition attendanceSearchDefinition()
{
    using orvela::ReportElement;
    orvela::ReportDefinition report;
    report.documentName = QStringLiteral("예배 출석 검색 및 출력");
    report.title.height = 30;
    report.title.add(ReportElement::label(QStringLiteral("예배 출석 검색 및 출력"), {0, 0, 190, 10})
                         .fontSize(16)
                         .bold()
                         .aligned(Qt::AlignCenter)
                         .named(QStringLiteral("title")));
    // These two labels start empty and are found again by name in report(); renaming one here
    // means renaming it there.
    report.title.add(ReportElement::label(QString(), {0, 14, 190, 6}).named(QStringLiteral("period")));
    report.title.add(ReportElement::label(QString(), {0, 21, 190, 6}).named(QStringLiteral("searchWord")));
    report.columnHeader.height = 8;
    report.columnHeader.add(ReportElement::label(QStringLiteral("성   명"), {10, 1, 50, 6}).bold());
    report.columnHeader.add(ReportElement::label(QStringLiteral("출석일자"), {70, 1, 50, 6}).bold());
    report.columnHeader.add(ReportElement::label(QStringLiteral("예배 구분"), {130, 1, 60, 6}).bold());
    report.detail.height = 6;
    report.detail.add(ReportElement::field(QStringLiteral("per_NAME"), {10, 0, 50, 5}));
    report.detail.add(ReportElement::field(QStringLiteral("AttendDay"), {70, 0, 50, 5}, QStringLiteral("yyyy-mm-dd")));
    report.detail.add(ReportElement::field(QStringLiteral("PrayName"), {130, 0, 60, 5}));
    report.summary.height = 10;
    report.summary.add(ReportElement::label(QStringLiteral("총 출석 예배 : "), {100, 2, 40, 6}).bold());
    // Counts the printed rows, so a member who attended three services adds three.
    report.summary.add(ReportElement::count({140, 2, 40, 6}).named(QStringLiteral("count")));
    report.pageFooter.height = 8;
    report.pageFooter.add(ReportElement::pageNumber(QStringLiteral("Page %1"), {0, 1, 40, 6}));
    report.pageFooter.add(ReportElement::label(QStringLiteral("출력일자"), {130, 1, 20, 6}));
    report.pageFooter.add(ReportElement::printDate(QStringLiteral("yyyy-mm-dd"), {150, 1, 40, 6}));
    return report;
}

orvela::Report &TPrintSearchAttend::report(const ClientDataset &rows, const QString &period, const QString &searchWord)
{
    // The old report refers to the old row source, so it has to go before that source is replaced.
    m_report.reset();
    // Keeps only a reference to the dataset, which the caller must keep alive as long as the
    // report is used.
    m_rows = std::make_unique<DatasetRowSource>(rows);
    m_report = std::make_unique<orvela::Report>(attendanceSearchDefinition(), *m_rows);
    m_report->definition().setText(QStringLiteral("period"), period);
    m_report->definition().setText(QStringLiteral("searchWord"), searchWord);
    return *m_report;
}

} // namespace orvela::membership
