#pragma once

#include "FinanceStatisticsData.h"
#include "StatisticsCharts.h"

#include <QDialog>

class QChartView;
class QLabel;
class QLineEdit;

namespace orvela::finance
{

// "년간 헌금 통계": one year's contributions per offering type and month, as stacked columns and
// as one line per type.
class TCashYear : public QDialog
{
    Q_OBJECT
public:
    explicit TCashYear(TDM &dm, QWidget *parent = nullptr);

    // Every time the window becomes active the year starts again at this year.
    void FormActivate();
    void yearUp();
    void yearDown();
    // "확인": the charts of the year in the box.
    void showYear();

    const QList<TypeMonths> &types() const { return m_types; }
    int shownYear() const { return m_shownYear; }
    QChartView *columnChart() const { return m_columnChart->view(); }
    QChartView *lineChart() const { return m_lineChart->view(); }
    StatisticsChartPanel *columnPanel() const { return m_columnChart; }
    StatisticsChartPanel *linePanel() const { return m_lineChart; }

protected:
    bool event(QEvent *event) override;

private:
    void buildLayout();
    void setYear(int year);

    TDM &m_dm;
    QList<TypeMonths> m_types;
    int m_year = 0;
    int m_shownYear = 0;
    QLabel *m_heading = nullptr;
    QLineEdit *m_yearBox = nullptr;
    StatisticsChartPanel *m_columnChart = nullptr;
    StatisticsChartPanel *m_lineChart = nullptr;
};

} // namespace orvela::finance
