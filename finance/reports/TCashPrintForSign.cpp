/*
 * Provides the sign-off list of givers with their amounts on top of the shared search screen. The
 * inherited grid filling is kept and only the displayed name changes, depending on the check box
 * added here. Reports repeat the search and then print m_rows, either as listed or grouped by
 * type. The wide export searches once per offering type and lays the results side by side in pairs
 * of columns, overwriting m_rows each time.
 */
#include "TCashPrintForSign.h"

#include "DBGridToExcel2.h"
#include "Dialogs.h"
#include "FinanceState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

namespace orvela::finance
{

namespace
{

// The three columns feed the inherited fillGrid. The report field list stays empty because
// outputReport is overridden and does not consult it.
const QueryScreenKind kApprovalList{
    "CashPrintForSign",
    "결제용 헌금목록",
    "결제용 헌금 명세표",
    SearchField::Type,
    false,
    false,
    true,
    ContributionSelect::Records,
    {{"헌금종류", ContributionOrder::ByType}, {"금액", ContributionOrder::ByCashDesc}},
    {{GridColumn::Name, "성명"}, {GridColumn::Type, "헌금종류"}, {GridColumn::Amount, "금액"}},
    {},
    "헌금종류를 고르고 조회하면 결제용 목록이 나옵니다.\n미리보기1은 목록, 미리보기2는 종류별 소계가 있는 "
    "목록입니다.\n\"전체헌금\"을 엑셀로 저장하면 종류마다 열을 나눈 가로형태로도 저장할 수 있습니다."};

} // namespace

TCashPrintForSign::TCashPrintForSign(TDM &dm, QWidget *parent) : TCashSearch(dm, kApprovalList, parent)
{
    m_anonymousCheck = new QCheckBox(QStringLiteral("익명으로 출력"), this);
    m_anonymousCheck->setObjectName(QStringLiteral("CheckBox1"));
    addSideWidget(m_anonymousCheck);
    m_firstReportButton->setText(QStringLiteral("미리보기1"));
    m_secondReportButton->setText(QStringLiteral("미리보기2"));
}

// Both conditions must hold: ticking the box changes only rows marked anonymous, and without the
// tick even those show the stored name. The box is read when the grid is filled, so a new tick
// shows after the next search.
QString TCashPrintForSign::displayName(const ContributionRow &row) const
{
    return m_anonymousCheck->isChecked() && row.anonymous ? QString::fromUtf8(kAnonymousName) : row.name;
}

void TCashPrintForSign::outputReport(ReportButton button)
{
    if (!runSearch())
        return;
    const bool grouped = button == ReportButton::Second;
    ReportDefinition definition = printSign(glbDollarOption, grouped);
    definition.setText(QStringLiteral("search"), searchPeriodLine());
    definition.setText(QStringLiteral("Search2"), searchField() == SearchField::Name
                                                      ? QStringLiteral("성    명 : ") + searchText()
                                                      : QStringLiteral("헌금종류 : ") + searchText());
    // One group per type, also when the list is sorted by amount. The sign-off copy stays with the
    // office: it carries the stored names.
    present(std::move(definition), grouped ? groupedByType(m_rows) : m_rows, false, ReportOutput::Preview);
}

void TCashPrintForSign::exportToExcel()
{
    exportWithWideChoice([this] { return fillWideGrid(); });
}

bool TCashPrintForSign::fillWideGrid()
{
    clearGrid();
    // One check for the whole export rather than one warning per type.
    std::optional<ContributionFilter> filter = checkedPeriod();
    if (!filter)
        return false;
    // The period comes from the screen, but field and text are replaced here, so the type or name
    // chosen there does not narrow the wide form.
    filter->field = SearchField::Type;
    QStringList titles;
    int block = 0;
    for (const QString &type : m_types) {
        filter->text = type;
        m_rows = searchContributions(m_dm, *filter, ContributionSelect::Records, ContributionOrder::ByName);
        if (m_rows.isEmpty())
            continue;
        titles << type + QStringLiteral("(%1)").arg(m_rows.size())
               << QStringLiteral("헌금금액[") + amountText(totalOf(m_rows)) + QLatin1Char(']');
        // Titles come first because they also widen the grid to two more columns; the cells below
        // need those columns to exist.
        setGridTitles(titles);
        for (int r = 0; r < m_rows.size(); ++r) {
            // Each type owns two columns: block 0 fills columns 0 and 1, block 1 fills columns 2
            // and 3.
            setCell(r, 2 * block, displayName(m_rows.at(r)));
            setCell(r, 2 * block + 1, amountText(m_rows.at(r).cash), true);
        }
        // Only a type with records gets here, so skipped types leave no gap between the blocks.
        ++block;
    }
    finishGrid();
    return true;
}

} // namespace orvela::finance
