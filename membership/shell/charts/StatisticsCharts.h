#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QChart;
class QGridLayout;

namespace orvela
{
class ClientDataset;
}

namespace orvela::membership
{

class ChartLegend;

enum class ChartKind { Bars, StackedBars, Area, StackedArea };

// One series of a chart: the number field it draws and the name its legend shows.
struct ChartSeries {
    QString field;
    QString label;
};

// What one chart draws from a dataset: the categories along the bottom from one text field, one
// series per listed number field.
struct ChartSpec {
    QString title;
    QString categoryField;
    QString categoryTitle; // the bottom axis's title; empty for none
    QList<ChartSeries> series;
    ChartKind kind = ChartKind::Bars;
    bool ascending = false; // categories sorted by their text instead of in row order
};

// A page of charts drawn from the statistics datasets, laid out two to a row.
class StatisticsCharts : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsCharts(QWidget *parent = nullptr);

    // Adds (or, for a title already shown, replaces) a chart of the dataset's current records.
    // spanRow lets a chart take a whole row of the page.
    void showChart(const ChartSpec &spec, const orvela::ClientDataset &dataset, bool spanRow = false);
    int chartCount() const;
    QStringList chartTitles() const;
    QChart *chart(const QString &title) const;
    // The legend shown under the chart of that title.
    ChartLegend *legend(const QString &title) const;

private:
    QList<QWidget *> cells() const;
    QWidget *cellOf(const QString &title) const;

    QGridLayout *m_grid;
    int m_nextCell = 0;
};

// The number fields of a dataset whose values are not all zero, in field order (years nobody
// registered in would only crowd a chart's legend).
QStringList nonEmptyNumberFields(const orvela::ClientDataset &dataset, const QStringList &candidates);

// "Mon3" reads "3월" in a legend; other fields keep their names.
QString monthSeriesLabel(const QString &field);

} // namespace orvela::membership
