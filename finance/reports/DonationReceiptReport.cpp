/*
 * Builds the yearly contribution receipt of one contributor as a single page. The contents are
 * written into fixed labels of the title band, so the report has no detail rows and runs on an
 * empty row source. A running height goes down the page through letter, amount box and signature,
 * because the letter's length depends on the layout and the texts put into it.
 * DonationReceiptPrint turns the definition into a report and owns it.
 */
#include "DonationReceiptReport.h"

namespace orvela::finance
{

namespace
{

constexpr qreal kWidth = 190;

// The letter of each layout, a line a paragraph; "%1" is the contributor, "%2" the year.
QStringList letterLines(ReceiptLayout layout)
{
    // This letter speaks of the last calendar year and has no "%2", so its year appears just in
    // the amount box. An empty entry stands for a gap between paragraphs.
    if (layout == ReceiptLayout::Korean)
        return {QStringLiteral("주님의 이름으로 문안드립니다."),
                QString(),
                QStringLiteral("지난 한 해 동안 헌금하신 헌금내역 보고서입니다."),
                QStringLiteral("이 헌금 보고서는 Income Tax 보고용으로 사용하실 수 있습니다."),
                QStringLiteral("오차가 있거나 상세한 내역이 필요하신 경우, 교회 사무실로 연락주시기 바랍니다."),
                QString(),
                QStringLiteral("Dear %1"),
                QString(),
                QStringLiteral("For the last calendar year, our records indicate that you made the following CASH "
                               "CONTRIBUTIONS."),
                QStringLiteral("No goods or service were provided to you by church in connection with any "
                               "contribution, or their value was insignificant or consisted entirely of intangible "
                               "benefits."),
                QStringLiteral("You may use this report (as a receipt from the church) for your income tax report."),
                QStringLiteral("Should you have any question or need for a detail report, please notify the church "
                               "treasurer.")};
    return {QString(),
            QStringLiteral("Dear %1"),
            QString(),
            QStringLiteral("For the calendar year of %2, our records indicate that you made the following CASH "
                           "CONTRIBUTIONS."),
            QStringLiteral("You may use this report (as receipt from the church) for your income tax report."),
            QStringLiteral("Should you have any question or need for a detail report, please notify the church "
                           "treasurer.")};
}

} // namespace

ReportDefinition receiptDefinition(const ReceiptContent &content, ReceiptLayout layout)
{
    ReportDefinition report;
    report.documentName = QStringLiteral("기부금 납입 증명서");
    // A reference to the report's own title band, so what is added to page lands in the report.
    ReportBand &page = report.title;
    const bool korean = layout == ReceiptLayout::Korean;

    page.add(ReportElement::label(content.heading, {0, 0, kWidth, 12}).fontSize(20).bold().named("heading"));
    // The right-hand block starts at x 70 and ends at 190, level with the rule below it.
    page.add(ReportElement::label(content.churchAddress, {70, 13, 120, 6})
                 .aligned(Qt::AlignRight | Qt::AlignVCenter)
                 .wrapped()
                 .named("churchAddress"));
    page.add(ReportElement::label(QStringLiteral("Federal Tax ID : ") + content.taxId, {70, 19, 120, 6})
                 .aligned(Qt::AlignRight | Qt::AlignVCenter));
    page.add(ReportElement::label(QStringLiteral("Report Date: ") + content.reportDate, {70, 25, 120, 6})
                 .aligned(Qt::AlignRight | Qt::AlignVCenter));
    page.add(ReportElement::line({0, 33}, {kWidth, 33}));

    const QString offeringCaption = korean ? QStringLiteral("헌금번호 (Offering ID)") : QStringLiteral("Offering ID");
    const QString contributorCaption = korean ? QStringLiteral("헌금자(Contributor)") : QStringLiteral("Contributor");
    page.add(ReportElement::label(offeringCaption + QStringLiteral(" : ") + content.offeringId, {0, 37, 120, 6}));
    page.add(ReportElement::label(contributorCaption + QStringLiteral(" : ") + content.contributor, {0, 43, 120, 6}));

    // The address block, placed for a window envelope.
    page.add(ReportElement::label(content.contributor, {10, 54, 110, 6}).fontSize(11).named("addressName"));
    page.add(
        ReportElement::label(content.memberAddress, {10, 60, 110, 12}).fontSize(11).wrapped().named("memberAddress"));

    // The letter starts 8 below the address block, which ends at 72. In the English layout with a
    // short name and a four-digit year, top goes 80, 84, 90, 94, 104, 110 and 116.
    qreal top = 80;
    for (const QString &line : letterLines(layout)) {
        // A gap moves the position by 4 and adds no element.
        if (line.isEmpty()) {
            top += 4;
            continue;
        }
        // replace() leaves a line without markers unchanged, whereas arg() would warn about the
        // missing marker.
        const QString text = QString(line)
                                 .replace(QLatin1String("%1"), content.contributor)
                                 .replace(QLatin1String("%2"), QString::number(content.year));
        // Measured after the names are filled in, since they count towards the length. The English
        // line with the year has 99 characters and gets room for two printed lines; the one about
        // the church treasurer has 93 and gets 6.
        const qreal height = text.size() > 95 ? 10 : 6;
        page.add(ReportElement::label(text, {0, top, kWidth, height}).fontSize(10).wrapped());
        top += height;
    }

    top += 8;
    // Remembered because the frame is added after the box's contents, when its height is known.
    const qreal boxTop = top;
    // The second arg() fills both places of "%2", so 2024 gives 1/1/2024 - 12/31/2024.
    page.add(ReportElement::label(QStringLiteral("CONTRIBUTION REPORT FOR %1 ( 1/1/%2 - 12/31/%2 )")
                                      .arg(content.contributor)
                                      .arg(content.year),
                                  {5, top + 4, kWidth - 10, 7})
                 .fontSize(11)
                 .bold());
    page.add(ReportElement::label(QStringLiteral("YOUR TOTAL CONTRIBUTION AMOUNT"), {5, top + 15, kWidth - 10, 7})
                 .fontSize(11)
                 .bold());
    page.add(ReportElement::label(QStringLiteral("FOR THE YEAR OF %1 WAS").arg(content.year), {5, top + 26, 95, 7})
                 .fontSize(11)
                 .bold());
    page.add(ReportElement::label(content.amount, {95, top + 26, 62, 7})
                 .fontSize(13)
                 .bold()
                 .aligned(Qt::AlignRight | Qt::AlignVCenter)
                 .named("amount"));
    // Ends at 185, the same right edge as the headings above, which are inset by 5 on both sides.
    page.add(ReportElement::label(QStringLiteral("[Grand Total]"), {159, top + 26, kWidth - 164, 7})
                 .fontSize(9)
                 .aligned(Qt::AlignRight | Qt::AlignVCenter));
    // The last row ends at 33 below the top of the box, so the frame leaves 5 under it.
    top += 38;
    page.add(ReportElement::frame({0, boxTop, kWidth, top - boxTop}));

    top += 20;
    page.add(ReportElement::line({110, top}, {kWidth, top}));
    page.add(ReportElement::label(QStringLiteral("Treasurer, ") + content.treasurer, {110, top + 2, 80, 7})
                 .named("treasurer"));
    // Set last, since it follows from the letter: 194 for the English example above, where the box
    // starts at 124 and the signature line lies at 182. A longer letter makes the band higher.
    page.height = top + 12;

    report.pageFooter.height = 8;
    report.pageFooter.add(
        ReportElement::label(content.heading, {0, 0, kWidth, 6}).fontSize(8).aligned(Qt::AlignCenter));
    return report;
}

// The receipt reads no fields, so its row source has neither names nor rows.
DonationReceiptPrint::DonationReceiptPrint() : m_noRows(QStringList{})
{
}
DonationReceiptPrint::~DonationReceiptPrint() = default;

// The reference is good until the next call, which replaces the report, or until this object goes.
// A caller showing a preview has to keep this object alive meanwhile.
Report &DonationReceiptPrint::report(const ReceiptContent &content, ReceiptLayout layout)
{
    // The report is given the member row source, which is declared before it in the class and so
    // is destroyed after it.
    m_report = std::make_unique<Report>(receiptDefinition(content, layout), m_noRows);
    return *m_report;
}

} // namespace orvela::finance
