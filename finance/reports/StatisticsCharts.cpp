/*
 * Draws named series of amounts over shared categories as lines, columns, stacked columns or a
 * pie. The panel keeps the last figures given to showFigures, and redraw rebuilds the whole chart
 * from them whenever the figures, the chart type or a display option change. Each drawing function
 * first empties the chart, so nothing on it survives from one drawing to the next. Amounts pass
 * through chartValue, which also supplies the heights used to scale the value axis.
 */
#include "StatisticsCharts.h"

#include "FinanceState.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace orvela::finance
{

namespace
{

void clearChart(QChart &chart)
{
    // The chart deletes its series here, but removeAxis gives the axis back to the caller, so each
    // one is deleted by hand. Without this, every redraw would add another pair of axes.
    chart.removeAllSeries();
    for (QAbstractAxis *axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
}

QValueAxis *valueAxis(QChart &chart, double top)
{
    auto *axis = new QValueAxis;
    // Leaves a tenth of free space above the highest value: a top of 200 gives a range of 0 to
    // 220. When nothing is above zero the range is 0 to 1, since an axis from 0 to 0 would have no
    // extent.
    axis->setRange(0, top > 0 ? top * 1.1 : 1);
    axis->setLabelFormat(glbDollarOption ? QStringLiteral("%.0f") : QStringLiteral("%.0f"));
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

} // namespace

// The days, months or types along the bottom of a chart.
QBarCategoryAxis *categoryAxis(QChart &chart, const QStringList &categories)
{
    auto *axis = new QBarCategoryAxis;
    axis->append(categories);
    chart.addAxis(axis, Qt::AlignBottom);
    return axis;
}

// Converts to the unit shown on the axis. 12345 becomes 123.45 under the dollar option and 123
// otherwise, so that point labels carry no fraction of a won.
double chartValue(Cents cents)
{
    return glbDollarOption ? double(cents) / 100.0 : double(qRound64(double(cents) / 100.0));
}

void drawLines(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines)
{
    clearChart(chart);
    chart.setTitle(title);
    QBarCategoryAxis *bottom = categoryAxis(chart, categories);
    // The highest value over all lines is needed before the axis is made, hence a first pass over
    // the figures.
    double top = 0;
    for (const ChartLine &line : lines)
        for (Cents value : line.values)
            top = qMax(top, chartValue(value));
    QValueAxis *values = valueAxis(chart, top);
    for (const ChartLine &line : lines) {
        auto *series = new QLineSeries;
        series->setName(line.name);
        series->setPointsVisible(true);
        // The position in the list serves as x, because a category axis centres its first category
        // on 0, the next on 1 and so on.
        for (int i = 0; i < line.values.size(); ++i)
            series->append(i, chartValue(line.values[i]));
        // A series has to be on the chart before its axes can be attached, and the axes must have
        // been added too.
        chart.addSeries(series);
        series->attachAxis(bottom);
        series->attachAxis(values);
    }
}

void drawStackedColumns(QChart &chart, const QString &title, const QStringList &categories,
                        const QList<ChartLine> &parts)
{
    clearChart(chart);
    chart.setTitle(title);
    auto *series = new QStackedBarSeries;
    // The axis must reach the top of the stack, not the largest part: parts of 30 and 50 in one
    // category need 80. The sums are kept by category index, so no part may have more values than
    // there are categories.
    QList<double> heights(categories.size(), 0.0);
    for (const ChartLine &part : parts) {
        auto *set = new QBarSet(part.name);
        for (int i = 0; i < part.values.size(); ++i) {
            *set << chartValue(part.values[i]);
            heights[i] += chartValue(part.values[i]);
        }
        series->append(set);
    }
    chart.addSeries(series);
    series->attachAxis(categoryAxis(chart, categories));
    double top = 0;
    for (double height : heights)
        top = qMax(top, height);
    series->attachAxis(valueAxis(chart, top));
}

void drawColumns(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines)
{
    clearChart(chart);
    chart.setTitle(title);
    auto *series = new QBarSeries;
    double top = 0;
    for (const ChartLine &line : lines) {
        auto *set = new QBarSet(line.name);
        for (Cents value : line.values) {
            *set << chartValue(value);
            // Columns stand side by side, so the largest single value sets the scale here.
            top = qMax(top, chartValue(value));
        }
        series->append(set);
    }
    chart.addSeries(series);
    series->attachAxis(categoryAxis(chart, categories));
    series->attachAxis(valueAxis(chart, top));
}

void drawPie(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines)
{
    clearChart(chart);
    chart.setTitle(title);
    auto *series = new QPieSeries;
    for (int i = 0; i < categories.size(); ++i) {
        Cents sum = 0;
        for (const ChartLine &line : lines)
            sum += line.values.value(i);
        // One slice per category, summed over all lines. A sum of zero or less has no share of a
        // circle and is left out. A pie has no axes, so none are made.
        if (sum > 0)
            series->append(categories[i], chartValue(sum));
    }
    chart.addSeries(series);
}

namespace
{

// Ties a chart type to its caption. The selector stores the type as item data and looks it up from
// there, so the order of this table can change without affecting the choice.
struct DiagramChoice {
    Diagram diagram;
    const char *caption;
};
constexpr DiagramChoice kDiagrams[] = {{Diagram::Line, "꺾은선"},
                                       {Diagram::Column, "막대"},
                                       {Diagram::StackedColumn, "누적 막대"},
                                       {Diagram::Pie, "원형"}};

} // namespace

StatisticsChartPanel::StatisticsChartPanel(const QString &viewName, Diagram initial, bool withToolBox, QWidget *parent)
    : QWidget(parent), m_diagram(initial)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("차트 종류:"), this));
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("diagramSelector"));
    for (const DiagramChoice &choice : kDiagrams)
        m_selector->addItem(QString::fromUtf8(choice.caption), int(choice.diagram));
    // The initial entry is chosen before the signal is connected at the end, so this does not
    // start a drawing while the chart view does not exist yet. The two actions are likewise
    // checked before their signals are connected.
    m_selector->setCurrentIndex(m_selector->findData(int(initial)));
    bar->addWidget(m_selector);
    if (withToolBox) {
        m_toolBox = new QToolBar(this);
        m_toolBox->setObjectName(QStringLiteral("toolBox"));
        QAction *legend = m_toolBox->addAction(QStringLiteral("범례"));
        legend->setObjectName(QStringLiteral("legendAction"));
        legend->setCheckable(true);
        legend->setChecked(m_legend);
        QAction *values = m_toolBox->addAction(QStringLiteral("값 표시"));
        values->setObjectName(QStringLiteral("valuesAction"));
        values->setCheckable(true);
        values->setChecked(m_values);
        connect(legend, &QAction::toggled, this, [this](bool on) {
            m_legend = on;
            redraw();
        });
        connect(values, &QAction::toggled, this, [this](bool on) {
            m_values = on;
            redraw();
        });
        bar->addWidget(m_toolBox);
    }
    bar->addStretch();
    layout->addLayout(bar);
    // The view takes ownership of the chart, which stays empty until figures are shown.
    m_view = new QChartView(new QChart, this);
    m_view->setObjectName(viewName);
    m_view->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_view, 1);
    connect(m_selector, &QComboBox::currentIndexChanged, this,
            [this](int index) { setDiagram(Diagram(m_selector->itemData(index).toInt())); });
}

void StatisticsChartPanel::showFigures(const QString &title, const QStringList &categories,
                                       const QList<ChartLine> &lines)
{
    m_title = title;
    m_categories = categories;
    m_lines = lines;
    redraw();
}

void StatisticsChartPanel::setDiagram(Diagram diagram)
{
    // Also ends the loop between this method and the selector: setCurrentIndex below reports the
    // change back here. As m_diagram is already updated by then, that inner call returns at once
    // and the chart is drawn a single time.
    if (diagram == m_diagram)
        return;
    m_diagram = diagram;
    m_selector->setCurrentIndex(m_selector->findData(int(diagram)));
    redraw();
}

void StatisticsChartPanel::redraw()
{
    QChart &chart = *m_view->chart();
    switch (m_diagram) {
    case Diagram::Line:
        drawLines(chart, m_title, m_categories, m_lines);
        break;
    case Diagram::Column:
        drawColumns(chart, m_title, m_categories, m_lines);
        break;
    case Diagram::StackedColumn:
        drawStackedColumns(chart, m_title, m_categories, m_lines);
        break;
    case Diagram::Pie:
        drawPie(chart, m_title, m_categories, m_lines);
        break;
    }
    // The series are new after each drawing, so the label setting has to be applied to them again.
    chart.legend()->setVisible(m_legend);
    for (QAbstractSeries *series : chart.series()) {
        if (auto *line = qobject_cast<QLineSeries *>(series))
            line->setPointLabelsVisible(m_values);
        else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            bars->setLabelsVisible(m_values);
        else if (auto *pie = qobject_cast<QPieSeries *>(series))
            pie->setLabelsVisible(m_values);
    }
}

} // namespace orvela::finance
