/*
 * Turns the shared search screen into a list of givers' names for the bulletin. TCashSearch runs
 * the query and calls back into fillGrid and displayName, so the grid gets one column of names and
 * no amounts. Each report starts with a fresh runSearch and prints m_rows. The Excel export can
 * instead rebuild the grid with one column per offering type, and that wide form uses m_rows as
 * the buffer for one type after another.
 */
#include "TCashPrintForAd.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "TCashPrintForSign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::finance
{

namespace
{

// Both the column list and the report field list are empty, because fillGrid and outputReport are
// overridden here and read neither.
const QueryScreenKind kBulletinList{
    "CashPrintForAd",
    "주보용 헌금 목록",
    "주보용 헌금 명세표",
    SearchField::Type,
    false,
    false,
    true,
    ContributionSelect::DistinctNames,
    // A name has no single amount: "금액" lists the largest gifts of the period first.
    {{"헌금종류", ContributionOrder::ByType}, {"금액", ContributionOrder::ByCashDesc}},
    {},
    {},
    "헌금종류를 고르고 조회하면 주보에 실을 헌금자 명단이 나옵니다 (금액 없이, 익명은 \"익명\"으로).\n"
    "미리보기2는 종류별로 나누어 출력합니다."};

} // namespace

TCashPrintForAd::TCashPrintForAd(TDM &dm, QWidget *parent) : TCashSearch(dm, kBulletinList, parent)
{
    m_withoutEmptyTypesCheck = new QCheckBox(QStringLiteral("기록없는 헌금 제외"), this);
    m_withoutEmptyTypesCheck->setObjectName(QStringLiteral("CheckBox1"));
    // The wide export always leaves out the types without records.
    m_withoutEmptyTypesCheck->setChecked(true);
    m_withoutEmptyTypesCheck->setEnabled(false);
    addSideWidget(m_withoutEmptyTypesCheck);
    m_firstReportButton->setText(QStringLiteral("미리보기1"));
    m_secondReportButton->setText(QStringLiteral("미리보기2"));
    m_excelButton->setText(QStringLiteral("Excel 화일로 저장"));
    m_closeButton->setText(QStringLiteral("닫   기"));
    m_totalEdit->hide();
    m_totalLabel->hide();
    m_unitLabel->hide();
}

QString TCashPrintForAd::displayName(const ContributionRow &row) const
{
    return row.anonymous ? QString::fromUtf8(kAnonymousName) : row.name;
}

void TCashPrintForAd::fillGrid()
{
    // The title carries the number of names, so 12 rows make it end in "(12)". runSearch skips
    // this method when nothing was found.
    setGridTitles({m_typeCombo->currentText() + QStringLiteral("(%1)").arg(m_rows.size())});
    for (int r = 0; r < m_rows.size(); ++r)
        setCell(r, 0, displayName(m_rows.at(r)));
    finishGrid();
}

void TCashPrintForAd::outputReport(ReportButton button)
{
    // Searching again makes the paper follow the controls as they stand now, not the last grid.
    // When this is false, a warning has already been shown.
    if (!runSearch())
        return;
    const bool grouped = button == ReportButton::Second;
    ReportDefinition definition = printAdvSel(grouped);
    definition.setText(QStringLiteral("search"), searchPeriodLine());
    definition.setText(QStringLiteral("Search2"), searchField() == SearchField::Name
                                                      ? searchText()
                                                      : QStringLiteral("헌금종류 : ") + searchText());
    present(std::move(definition), grouped ? groupedByType(m_rows) : m_rows, true, ReportOutput::Preview);
}

void TCashPrintForAd::exportToExcel()
{
    exportWithWideChoice([this] { return fillWideGrid(); });
}

bool TCashPrintForAd::fillWideGrid()
{
    // The grid is emptied before the period check, so a wrong period leaves it blank, and the
    // false result stops exportWithWideChoice before it saves.
    clearGrid();
    std::optional<ContributionFilter> filter = checkedPeriod();
    if (!filter)
        return false;
    // The loop puts a type into filter->text, so the field must be the type whatever the search
    // box holds.
    filter->field = SearchField::Type;
    QStringList titles;
    for (const QString &type : m_types) {
        filter->text = type;
        m_rows = searchContributions(m_dm, *filter, ContributionSelect::DistinctNames, ContributionOrder::ByName);
        if (m_rows.isEmpty())
            continue;
        titles << type + QStringLiteral("(%1)").arg(m_rows.size());
        // This also sets the column count, so it has to come before the cells of the new column.
        // The second type with records goes to column 2 - 1 = 1.
        setGridTitles(titles);
        for (int r = 0; r < m_rows.size(); ++r)
            setCell(r, int(titles.size()) - 1, displayName(m_rows.at(r)));
    }
    finishGrid();
    return true;
}

} // namespace orvela::finance
