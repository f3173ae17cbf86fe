/*
 * Shows a period's contribution totals week by week as one line in a chart. The OK button runs
 * showWeeks, which checks the two days, stores the result of weeklyTotals in m_weeks and has
 * drawChart turn it into captions and values. m_weeks is what the query and the drawing share, so
 * drawChart must run after it is refilled. Nothing is queried when the dialog opens.
 */
#include "TCashWeek.h"

#include "Dialogs.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "StatisticsCharts.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvela::finance
{

TCashWeek::TCashWeek(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    buildLayout();
}

void TCashWeek::buildLayout()
{
    setObjectName(QStringLiteral("CashWeek"));
    setWindowTitle(QStringLiteral("설정 기간 헌금 통계"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("설정 기간 헌금 통계"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    layout->addWidget(heading);
    auto *row = new QHBoxLayout;
    m_firstDay = new QDateEdit(QDate::currentDate(), this);
    m_firstDay->setObjectName(QStringLiteral("DateTimePicker1"));
    m_lastDay = new QDateEdit(QDate::currentDate(), this);
    m_lastDay->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *edit : {m_firstDay, m_lastDay}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto *ok = new QPushButton(QStringLiteral("확 인"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *print = new QPushButton(QStringLiteral("그래프 출력"), this);
    print->setObjectName(QStringLiteral("BitBtn2"));
    print->setEnabled(false); // no graph print yet
    auto *close = new QPushButton(QStringLiteral("닫 기"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    row->addWidget(m_firstDay);
    row->addWidget(new QLabel(QStringLiteral("부터"), this));
    row->addWidget(m_lastDay);
    row->addWidget(new QLabel(QStringLiteral("까지"), this));
    row->addWidget(ok);
    row->addStretch();
    row->addWidget(print);
    row->addWidget(close);
    layout->addLayout(row);
    m_chart = new StatisticsChartPanel(QStringLiteral("cxGrid3"), Diagram::Line, false, this);
    layout->addWidget(m_chart, 1);
    connect(ok, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { showWeeks(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 650);
}

QChartView *TCashWeek::chartView() const
{
    return m_chart->view();
}

// A refused period returns before m_weeks is touched, so the weeks and the chart of the last
// search stay. Equal days pass the check: 2024-03-05 to 2024-03-05 goes on to weeklyTotals as it
// is.
void TCashWeek::showWeeks()
{
    if (m_firstDay->date() > m_lastDay->date()) {
        dialogs().warning(QStringLiteral("검색 기간을 확인하시기 바랍니다."));
        m_firstDay->setFocus();
        return;
    }
    m_weeks = weeklyTotals(m_dm, m_firstDay->date(), m_lastDay->date());
    drawChart();
    m_firstDay->setFocus();
}

void TCashWeek::drawChart()
{
    // Captions and values grow in the same loop, so the value at one index belongs to the week at
    // that index; skipping a week in one list would shift the line against its captions. With no
    // weeks the chart gets a line without values.
    QStringList categories;
    ChartLine line{QStringLiteral("합계"), {}};
    for (const WeekTotal &week : m_weeks) {
        categories.append(weekLabel(week.yearWeek));
        line.values.append(week.total);
    }
    m_chart->showFigures(QStringLiteral("주차별 합계 현황"), categories, {line});
}

} // namespace orvela::finance
