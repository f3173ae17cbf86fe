#pragma once

#include "FinanceStatisticsData.h"
#include "StatisticsCharts.h"

#include <QDialog>

class QChartView;
class QDateEdit;

namespace orvela::finance
{

// "설정 기간 헌금 통계": the church's contributions of a period, week by week, as a line.
class TCashWeek : public QDialog
{
    Q_OBJECT
public:
    explicit TCashWeek(TDM &dm, QWidget *parent = nullptr);

    // "확 인": the weeks of the chosen period; a reversed period is refused before any query.
    void showWeeks();
    const QList<WeekTotal> &weeks() const { return m_weeks; }
    QChartView *chartView() const;
    StatisticsChartPanel *chartPanel() const { return m_chart; }

private:
    void buildLayout();
    void drawChart();

    TDM &m_dm;
    QList<WeekTotal> m_weeks;
    QDateEdit *m_firstDay = nullptr;
    QDateEdit *m_lastDay = nullptr;
    StatisticsChartPanel *m_chart = nullptr;
};

} // namespace orvela::finance
