/*
 * Redraws a chart the caller owns from amounts in cents. Both drawing functions first empty the
 * chart, then convert the amounts with chartValue, find the highest point and size the value axis
 * from it. The money unit comes from the global glbDollarOption, so a chart has to be drawn again
 * after that option changes.
 */
#include "StatisticsCharts.h"

#include "FinanceState.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace orvela::finance
{

namespace
{

void clearChart(QChart &chart)
{
    chart.removeAllSeries();
    for (QAbstractAxis *axis : chart.axes()) {
        // removeAxis hands ownership back to the caller, so the axis is deleted here; otherwise
        // each redraw would leak the old ones.
        chart.removeAxis(axis);
        delete axis;
    }
}

QValueAxis *valueAxis(QChart &chart, double top)
{
    auto *axis = new QValueAxis;
    // Leaves a tenth of headroom: a top of 50 gives 0 to 55. With nothing above zero the range is
    // 0 to 1, as an axis needs some extent.
    axis->setRange(0, top > 0 ? top * 1.1 : 1);
    axis->setLabelFormat(glbDollarOption ? QStringLiteral("%.0f") : QStringLiteral("%.0f"));
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

} // namespace

double chartValue(Cents cents)
{
    // 123456 cents are drawn as 1234.56 dollars, or as 1235 won.
    return glbDollarOption ? double(cents) / 100.0 : double(qRound64(double(cents) / 100.0));
}

void drawLines(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines)
{
    clearChart(chart);
    chart.setTitle(title);
    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    chart.addAxis(categoryAxis, Qt::AlignBottom);
    double top = 0;
    for (const ChartLine &line : lines)
        for (Cents value : line.values)
            top = qMax(top, chartValue(value));
    QValueAxis *values = valueAxis(chart, top);
    for (const ChartLine &line : lines) {
        auto *series = new QLineSeries;
        series->setName(line.name);
        series->setPointsVisible(true);
        for (int i = 0; i < line.values.size(); ++i)
            series->append(i, chartValue(line.values[i]));
        // A series must belong to the chart before an axis can be attached to it. The x values 0,
        // 1, 2 fall on the categories of the same index.
        chart.addSeries(series);
        series->attachAxis(categoryAxis);
        series->attachAxis(values);
    }
}

void drawStackedColumns(QChart &chart, const QString &title, const QStringList &categories,
                        const QList<ChartLine> &parts)
{
    clearChart(chart);
    chart.setTitle(title);
    auto *series = new QStackedBarSeries;
    QList<double> heights(categories.size(), 0.0);
    for (const ChartLine &part : parts) {
        auto *set = new QBarSet(part.name);
        for (int i = 0; i < part.values.size(); ++i) {
            *set << chartValue(part.values[i]);
            // A column is as high as the sum of its parts, so the axis is sized by these sums:
            // parts of 30 and 20 need 50. A part must not have more values than there are
            // categories, since i indexes heights too.
            heights[i] += chartValue(part.values[i]);
        }
        series->append(set);
    }
    chart.addSeries(series);
    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    chart.addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    double top = 0;
    for (double height : heights)
        top = qMax(top, height);
    series->attachAxis(valueAxis(chart, top));
}

} // namespace orvela::finance
