/*
 * Turns dataset records into chart views laid out two to a row in one widget. showChart builds a
 * new chart for each call, reads categories and numbers by field name through the local helpers,
 * and then either swaps out the view whose object name equals the title or adds one at the end.
 * The child views are the only record of what is shown, so the count and the titles are read back
 * from them. nonEmptyNumberFields can be run beforehand to choose the value fields, and it reads
 * numbers by the same rule as the charts.
 */
#include "StatisticsCharts.h"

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
#include <QValueAxis>

namespace orvela::membership
{

StatisticsCharts::StatisticsCharts(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
}

namespace
{

QStringList categoriesOf(const ClientDataset &dataset, const QString &field)
{
    QStringList categories;
    const int position = dataset.findField(field);
    for (int row = 0; row < dataset.recordCount(); ++row)
        categories << (position < 0 ? QString() : dataset.valueAt(row, position).toString());
    return categories;
}

// A missing field reads as 0, as does a value that does not convert, so each series keeps one
// number per record.
double numberAt(const ClientDataset &dataset, int row, const QString &field)
{
    const int position = dataset.findField(field);
    return position < 0 ? 0.0 : dataset.valueAt(row, position).toDouble();
}

// "Mon3" reads "3월" in a legend; other fields keep their names.
QString seriesLabel(const QString &field)
{
    // Case is ignored because getKyogu mixes spellings: Mon6 gives "6월" and mon10 gives "10월".
    if (field.startsWith(QLatin1String("Mon"), Qt::CaseInsensitive))
        return field.mid(3) + QStringLiteral("월");
    return field;
}

void addBars(QChart *chart, const ClientDataset &dataset, const QStringList &values, bool stacked)
{
    QAbstractBarSeries *series = stacked ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                         : static_cast<QAbstractBarSeries *>(new QBarSeries);
    for (const QString &field : values) {
        // A field the screen gave a caption of its own ("합계") shows that caption in the legend.
        const int position = dataset.findField(field);
        const QString caption = position >= 0 ? dataset.field(position).displayLabel : QString();
        auto *set = new QBarSet(caption.isEmpty() ? seriesLabel(field) : caption);
        for (int row = 0; row < dataset.recordCount(); ++row)
            *set << numberAt(dataset, row, field);
        series->append(set);
    }
    chart->addSeries(series);
}

// Plots the field against the record number: values 4, 7, 5 become the points (0,4), (1,7), (2,5).
void addArea(QChart *chart, const ClientDataset &dataset, const QString &field)
{
    auto *upper = new QLineSeries;
    for (int row = 0; row < dataset.recordCount(); ++row)
        upper->append(row, numberAt(dataset, row, field));
    auto *area = new QAreaSeries(upper);
    area->setName(field);
    chart->addSeries(area);
}

} // namespace

void StatisticsCharts::showChart(const QString &title, const ClientDataset &dataset, const QString &categoryField,
                                 const QStringList &valueFields, ChartKind kind)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    // An area chart draws only the first value field; without one, an empty bar series is added.
    if (kind == ChartKind::Area && !valueFields.isEmpty())
        addArea(chart, dataset, valueFields.first());
    else
        addBars(chart, dataset, valueFields, kind == ChartKind::StackedBars);
    // A month per series needs the room at the side for its legend.
    if (valueFields.size() > 4)
        chart->legend()->setAlignment(Qt::AlignRight);
    // The default axes are derived from the series, so the series must already be in the chart.
    chart->createDefaultAxes();
    if (kind != ChartKind::Area) {
        const auto horizontal = chart->axes(Qt::Horizontal);
        for (QAbstractAxis *axis : horizontal)
            chart->removeAxis(axis);
        auto *categories = new QBarCategoryAxis;
        categories->append(categoriesOf(dataset, categoryField));
        chart->addAxis(categories, Qt::AlignBottom);
        // The new axis has to be attached to the series, or the bars would not be tied to their
        // categories.
        for (QAbstractSeries *series : chart->series())
            series->attachAxis(categories);
    }
    auto *view = new QChartView(chart);
    view->setObjectName(title);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 180);
    // The new view has no parent yet, so this search can find only the earlier chart with the same
    // title.
    if (auto *old = findChild<QChartView *>(title, Qt::FindDirectChildrenOnly)) {
        m_grid->replaceWidget(old, view);
        delete old;
        return;
    }
    // The count before adding is the next free cell: with two charts shown, index 2 goes to row 1,
    // column 0.
    const int index = m_grid->count();
    m_grid->addWidget(view, index / 2, index % 2);
}

int StatisticsCharts::chartCount() const
{
    return int(findChildren<QChartView *>(QString(), Qt::FindDirectChildrenOnly).size());
}

QStringList StatisticsCharts::chartTitles() const
{
    QStringList titles;
    // Titles come in child order, not grid order, so a replaced chart moves to the end of the
    // list.
    for (const QChartView *view : findChildren<QChartView *>(QString(), Qt::FindDirectChildrenOnly))
        titles << view->objectName();
    return titles;
}

QStringList nonEmptyNumberFields(const ClientDataset &dataset, const QStringList &candidates)
{
    QStringList fields;
    for (const QString &field : candidates) {
        // One non-zero value is enough, negative ones included; with no records, no field passes.
        for (int row = 0; row < dataset.recordCount(); ++row)
            if (numberAt(dataset, row, field) != 0) {
                fields << field;
                break;
            }
    }
    return fields;
}

} // namespace orvela::membership
