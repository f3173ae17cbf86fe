#pragma once

#include <QStringList>
#include <QWidget>

class QGridLayout;

namespace orvela
{
class ClientDataset;
}

namespace orvela::membership
{

enum class ChartKind { Bars, StackedBars, Area };

// A page of charts drawn from the statistics datasets: one chart per dataset, the categories taken
// from one text field and one series per listed number field.
class StatisticsCharts : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsCharts(QWidget *parent = nullptr);

    // Adds (or, for a title already shown, replaces) a chart of the dataset's current records.
    void showChart(const QString &title, const orvela::ClientDataset &dataset, const QString &categoryField,
                   const QStringList &valueFields, ChartKind kind);
    int chartCount() const;
    QStringList chartTitles() const;

private:
    QGridLayout *m_grid;
};

// The number fields of a dataset whose values are not all zero, in field order (years nobody
// registered in would only crowd a chart's legend).
QStringList nonEmptyNumberFields(const orvela::ClientDataset &dataset, const QStringList &candidates);

} // namespace orvela::membership
