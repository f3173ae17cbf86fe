/*
 * Prints the result of a member search as a landscape list with one line per row.
 * `foundMembersDefinition()` lays out the title, the columns and the footer. `report()` wraps the
 * found dataset in a row source that turns stored addresses into readable text, builds the report
 * over it and writes the search description into the title. The caller gets a reference that the
 * next call to `report()` invalidates.
 */
#include "TPrintSearchPerson.h"

#include "LoginState.h"
#include "RowReader.h"

namespace orvela::membership
{

namespace
{

// The member reads hand over the address as it is stored (URL form); the list prints it as typed.
class FoundMemberRows : public DatasetRowSource
{
public:
    using DatasetRowSource::DatasetRowSource;
    QVariant value(int row, const QString &field) const override
    {
        const QVariant stored = DatasetRowSource::value(row, field);
        // The name is compared without case because the columns below ask for "ADDRESS". A null
        // address passes through unconverted and stays null.
        if (field.compare(QLatin1String("address"), Qt::CaseInsensitive) != 0 || stored.isNull())
            return stored;
        return common::storedAddressText(stored.toString(), glbChurchCode);
    }
};

// The widths add up to 277, the width of the title label, so a wider column needs a narrower one
// elsewhere.
const PrintedColumn kColumns[] = {
    {"성   명", "NAME", 16},      {"등록일", "REGISTDAY", 17},   {"생년월일", "BIRTHDAY", 17},
    {"핸드폰", "hand_phone", 21}, {"집 전 화", "HOME_TEL", 21},  {"직장전화", "office_tel", 21},
    {"직   업", "job", 13},       {"직 장", "office_name", 15},  {"전 공", "major", 12},
    {"직 분", "JIKBUN", 12},      {"소속부서", "part_code", 14}, {"인도자", "leader", 12},
    {"교구", "kyogu", 12},        {"구역", "GUYUK", 14},         {"주소", "ADDRESS", 60},
};

} // namespace

orvela::ReportDefinition foundMembersDefinition()
{
    using orvela::ReportElement;
    orvela::ReportDefinition report;
    report.documentName = QStringLiteral("검색교인출력");
    report.page.orientation = QPageLayout::Landscape;
    report.title.height = 20;
    report.title.add(ReportElement::label(QStringLiteral("등록 교인 검색 목록"), {0, 0, 277, 10})
                         .fontSize(14)
                         .bold()
                         .aligned(Qt::AlignCenter));
    report.title.add(ReportElement::label(QStringLiteral("SEARCH :"), {0, 12, 277, 6}).named(QStringLiteral("Search")));
    addMemberColumns(report, kColumns);
    addHeadCount(report);
    report.pageFooter.height = 8;
    report.pageFooter.add(ReportElement::label(QStringLiteral("출력일자"), {0, 1, 18, 6}));
    report.pageFooter.add(ReportElement::printDate(QStringLiteral("yyyy-mm-dd hh:nn:ss"), {18, 1, 60, 6}));
    report.pageFooter.add(
        ReportElement::pageNumber(QStringLiteral("Page %1"), {237, 1, 40, 6}).aligned(Qt::AlignRight));
    return report;
}

orvela::Report &TPrintSearchPerson::report(const ClientDataset &found, const QString &searchText)
{
    // The old report was built on `*m_rows`, so it is destroyed before those rows are replaced.
    m_report.reset();
    m_rows = std::make_unique<FoundMemberRows>(found);
    m_report = std::make_unique<orvela::Report>(foundMembersDefinition(), *m_rows);
    // "Search" must match the name given to the label in `foundMembersDefinition()`.
    m_report->definition().setText(QStringLiteral("Search"), searchText);
    return *m_report;
}

} // namespace orvela::membership
