/*
 * Builds each chart from a spec and a dataset and places it, with a wrapping legend under it, as
 * one cell of a two-column grid. The row order is fixed once and then used for the series values,
 * the categories and the axis maximum, so position i means the same record in each. Colours are
 * likewise picked once and shared by the series and the legend. A cell's object name is its
 * chart's title, and every lookup by title as well as the replacing of a chart rests on that.
 */
#include "StatisticsCharts.h"

#include "ChartLegend.h"
#include "ClientDataset.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <numeric>

namespace orvela::membership
{

StatisticsCharts::StatisticsCharts(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
}

namespace
{

// A field the dataset lacks counts as 0, so a spec may name it and simply gets an empty series.
double numberAt(const ClientDataset &dataset, int row, const QString &field)
{
    const int position = dataset.findField(field);
    return position < 0 ? 0.0 : dataset.valueAt(row, position).toDouble();
}

QString textAt(const ClientDataset &dataset, int row, const QString &field)
{
    const int position = dataset.findField(field);
    return position < 0 ? QString() : dataset.valueAt(row, position).toString();
}

// The dataset's rows in the order the chart draws them.
QList<int> rowOrder(const ClientDataset &dataset, const ChartSpec &spec)
{
    QList<int> rows(dataset.recordCount());
    std::iota(rows.begin(), rows.end(), 0);
    // Compared as text, so "10" comes before "2" and numbers need leading zeros to sort by value.
    // The stable sort keeps records with equal text in dataset order.
    if (spec.ascending)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return textAt(dataset, a, spec.categoryField) < textAt(dataset, b, spec.categoryField);
        });
    return rows;
}

// Every set gets one value per entry of rows, in that order; the bars meet their categories by
// position alone.
void addBars(QChart *chart, const ClientDataset &dataset, const ChartSpec &spec, const QList<int> &rows,
             const QList<QColor> &colours)
{
    QAbstractBarSeries *series = spec.kind == ChartKind::StackedBars
                                     ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                     : static_cast<QAbstractBarSeries *>(new QBarSeries);
    for (int i = 0; i < spec.series.size(); ++i) {
        auto *set = new QBarSet(spec.series[i].label);
        for (int row : rows)
            *set << numberAt(dataset, row, spec.series[i].field);
        set->setColor(colours[i]);
        set->setBorderColor(colours[i].darker(120));
        series->append(set);
    }
    chart->addSeries(series);
}

// Each series is drawn on top of the ones before it when stacked, from the bottom otherwise.
void addAreas(QChart *chart, const ClientDataset &dataset, const ChartSpec &spec, const QList<int> &rows,
              const QList<QColor> &colours)
{
    // The upper line of the previous series; null for the first, whose area then starts at the
    // axis.
    QLineSeries *below = nullptr;
    for (int s = 0; s < spec.series.size(); ++s) {
        auto *upper = new QLineSeries;
        for (int i = 0; i < rows.size(); ++i) {
            // When stacked, each line holds the running total: values 4 and 3 at one point give
            // lines at 4 and 7. at(i) relies on every line having one point per row.
            const double base = below && spec.kind == ChartKind::StackedArea ? below->at(i).y() : 0.0;
            upper->append(i, base + numberAt(dataset, rows[i], spec.series[s].field));
        }
        auto *area = new QAreaSeries(upper, spec.kind == ChartKind::StackedArea ? below : nullptr);
        area->setName(spec.series[s].label);
        area->setColor(colours[s]);
        area->setBorderColor(colours[s].darker(120));
        // Areas that are not stacked all start from zero and overlap, so they are kept slightly
        // see-through.
        area->setOpacity(0.8);
        chart->addSeries(area);
        below = upper;
    }
}

// Categories keep their whole text: long ones (the days of an attendance period) are turned upright,
// each straight under its own bar; turned aslant, the first one fell off the chart's left edge.
QBarCategoryAxis *categoryAxis(const QStringList &categories, const QString &title)
{
    auto *axis = new QBarCategoryAxis;
    // Qt does not add a text that is already on the axis, so the rows need differing category
    // texts for each to keep its own place.
    axis->append(categories);
    axis->setTitleText(title);
    axis->setTruncateLabels(false);
    QFont font = axis->labelsFont();
    font.setPointSizeF(8);
    axis->setLabelsFont(font);
    qsizetype longest = 0;
    for (const QString &category : categories)
        longest = std::max(longest, category.size());
    // A rough estimate of the characters side by side, with short labels counted as two. Twelve
    // two-character months make 24 and stay level; three ten-character dates make 30 and are
    // turned.
    if (categories.size() * std::max<qsizetype>(longest, 2) > 28)
        axis->setLabelsAngle(-90);
    return axis;
}

// Whole-number ticks from 0 past the highest count, five or so of them: a chart of nothing or of
// ones and twos would otherwise put 0.2 steps under the whole-number labels ("0,0,0,0,0,1").
void setCountRange(QValueAxis *axis, double highest)
{
    // A fifth of the highest count, rounded up to 1, 2, 5 or 10 times a power of ten. For 130,
    // wanted is 26 and magnitude 10; 10 and 20 are too small, so the step is 50 and the top 150.
    // For 0 the step and the top are both 1.
    const double wanted = std::max(1.0, highest / 5);
    const double magnitude = std::pow(10.0, std::floor(std::log10(wanted)));
    double step = magnitude;
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * magnitude >= wanted) {
            step = factor * magnitude;
            break;
        }
    step = std::max(1.0, std::round(step));
    // Not less than one step, so a chart of zeros still has an axis with some height.
    const double top = std::max(step, std::ceil(highest / step) * step);
    axis->setRange(0, top);
    // Dynamic ticks sit at multiples of the interval counted from the anchor, instead of splitting
    // the range into a fixed number of parts.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
}

// The chart takes ownership of the axis. Its upper end is left open here and set by setCountRange
// once the highest count is known.
QValueAxis *countAxis(QChart *chart)
{
    auto *axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setMin(0);
    QFont font = axis->labelsFont();
    font.setPointSizeF(8);
    axis->setLabelsFont(font);
    chart->addAxis(axis, Qt::AlignLeft);
    return axis;
}

} // namespace

// Builds the whole new cell first and only then looks for one with the same title, so the old
// chart stays in place until its successor is complete.
void StatisticsCharts::showChart(const ChartSpec &spec, const ClientDataset &dataset, bool spanRow)
{
    auto *chart = new QChart;
    chart->setTitle(spec.title);
    chart->setMargins(QMargins(4, 4, 4, 4));
    const QList<int> rows = rowOrder(dataset, spec);
    const bool areas = spec.kind == ChartKind::Area || spec.kind == ChartKind::StackedArea;
    const QList<QColor> colours = seriesColours(int(spec.series.size()));
    if (areas)
        addAreas(chart, dataset, spec, rows, colours);
    else
        addBars(chart, dataset, spec, rows, colours);
    // The legend under the chart wraps instead; the chart's own one stays for its markers only.
    chart->legend()->setVisible(false);

    QStringList categories;
    for (int row : rows)
        categories << textAt(dataset, row, spec.categoryField);
    QBarCategoryAxis *bottom = categoryAxis(categories, spec.categoryTitle);
    chart->addAxis(bottom, Qt::AlignBottom);
    QValueAxis *left = countAxis(chart);
    double highest = 0;
    // A series can be attached only to axes already in its chart, so this comes after both addAxis
    // calls and after the series were added.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(bottom);
        series->attachAxis(left);
    }
    for (int row : rows) {
        double sum = 0;
        for (const ChartSeries &values : spec.series) {
            const double value = numberAt(dataset, row, values.field);
            // Stacked kinds need room for a row's sum, the others for its largest value: 4 and 3
            // need 7 stacked but 4 side by side.
            sum = spec.kind == ChartKind::StackedBars || spec.kind == ChartKind::StackedArea ? sum + value
                                                                                             : std::max(sum, value);
        }
        highest = std::max(highest, sum);
    }
    setCountRange(left, highest);
    // Ends the axis at the first and last category; the check is needed because an empty list has
    // no first element.
    if (areas && !categories.isEmpty())
        bottom->setRange(categories.first(), categories.last());

    // The view and its legend under it make one cell of the page; the cell and the view carry the
    // chart's title as their names.
    auto *cell = new QWidget;
    // This name is the key cellOf searches by. The view inside bears it too, but only the grid's
    // own widgets are searched.
    cell->setObjectName(spec.title);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *view = new QChartView(chart);
    view->setObjectName(spec.title);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    // The stretch of 1 gives spare height to the chart, while the legend keeps the height its rows
    // need.
    column->addWidget(view, 1);
    auto *legend = new ChartLegend;
    QList<ChartLegend::Entry> entries;
    for (int i = 0; i < spec.series.size(); ++i)
        entries << ChartLegend::Entry{spec.series[i].label, colours[i]};
    legend->setEntries(entries);
    legend->setVisible(!entries.isEmpty());
    column->addWidget(legend);

    // The new cell inherits the old one's place and span, so spanRow has no effect here and
    // m_nextCell stays as it is. Deleting the old cell also ends its chart and legend, so pointers
    // fetched earlier for this title must not be used again.
    if (QWidget *old = cellOf(spec.title)) {
        m_grid->replaceWidget(old, cell);
        delete old;
        return;
    }
    // A full-row chart must begin in the left column. After one ordinary chart m_nextCell is 1; it
    // is raised to 2, the chart takes row 1, and the next one starts at 4, leaving the right half
    // of row 0 empty.
    if (spanRow && m_nextCell % 2 == 1)
        ++m_nextCell;
    m_grid->addWidget(cell, m_nextCell / 2, m_nextCell % 2, 1, spanRow ? 2 : 1);
    m_nextCell += spanRow ? 2 : 1;
}

QList<QWidget *> StatisticsCharts::cells() const
{
    QList<QWidget *> found;
    for (int i = 0; i < m_grid->count(); ++i)
        if (QWidget *cell = m_grid->itemAt(i)->widget())
            found << cell;
    return found;
}

// At most one cell can match, since showChart replaces a title already present. Returns null for
// an unknown title.
QWidget *StatisticsCharts::cellOf(const QString &title) const
{
    for (QWidget *cell : cells())
        if (cell->objectName() == title)
            return cell;
    return nullptr;
}

int StatisticsCharts::chartCount() const
{
    return int(cells().size());
}

QStringList StatisticsCharts::chartTitles() const
{
    QStringList titles;
    for (const QWidget *cell : cells())
        titles << cell->objectName();
    return titles;
}

// Null when no chart has this title. The chart belongs to its cell, so the pointer holds only
// until the title is shown again.
QChart *StatisticsCharts::chart(const QString &title) const
{
    const QWidget *cell = cellOf(title);
    const auto *view = cell ? cell->findChild<QChartView *>() : nullptr;
    return view ? view->chart() : nullptr;
}

ChartLegend *StatisticsCharts::legend(const QString &title) const
{
    const QWidget *cell = cellOf(title);
    return cell ? cell->findChild<ChartLegend *>() : nullptr;
}

// One non-zero value is enough to keep a field. The result follows the order of candidates; an
// empty dataset yields no fields, and a candidate the dataset lacks reads as 0 and drops out.
QStringList nonEmptyNumberFields(const ClientDataset &dataset, const QStringList &candidates)
{
    QStringList fields;
    for (const QString &field : candidates) {
        for (int row = 0; row < dataset.recordCount(); ++row)
            if (numberAt(dataset, row, field) != 0) {
                fields << field;
                break;
            }
    }
    return fields;
}

QString monthSeriesLabel(const QString &field)
{
    // Matches the prefix in either case and replaces it: "mon12" becomes "12월".
    if (field.startsWith(QLatin1String("Mon"), Qt::CaseInsensitive))
        return field.mid(3) + QStringLiteral("월");
    return field;
}

} // namespace orvela::membership
