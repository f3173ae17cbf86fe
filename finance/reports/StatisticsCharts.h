#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QToolBar;

// The chart pieces the statistics screens share: amounts drawn in whole units of the money shown.
namespace orvela::finance
{

// The value a chart draws for an amount: dollars with their cents, or whole won.
double chartValue(Cents cents);

// One line over named categories, each point a category.
struct ChartLine {
    QString name;
    QList<Cents> values; // one per category
};

// Lines over categories ("2024-05", "3월") with the category axis below and a value axis.
void drawLines(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines);
// Stacked columns: one column per category, one coloured part per line.
void drawStackedColumns(QChart &chart, const QString &title, const QStringList &categories,
                        const QList<ChartLine> &parts);
// Columns side by side: one group per category, one column per line.
void drawColumns(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines);
// A pie of the categories, each slice the sum of the lines at that category.
void drawPie(QChart &chart, const QString &title, const QStringList &categories, const QList<ChartLine> &lines);

// The diagrams a statistics chart can be drawn as.
enum class Diagram { Line, Column, StackedColumn, Pie };

// A statistics chart with its diagram selector ("diagramSelector": 꺾은선, 막대, 누적 막대, 원형) and,
// where asked, its tool box ("toolBox": legend and value labels on or off). It keeps what it was
// given, so another diagram redraws the same figures.
class StatisticsChartPanel : public QWidget
{
    Q_OBJECT
public:
    StatisticsChartPanel(const QString &viewName, Diagram initial, bool withToolBox, QWidget *parent = nullptr);

    void showFigures(const QString &title, const QStringList &categories, const QList<ChartLine> &lines);
    void setDiagram(Diagram diagram);
    Diagram diagram() const { return m_diagram; }
    QChartView *view() const { return m_view; }

private:
    void redraw();

    Diagram m_diagram;
    QString m_title;
    QStringList m_categories;
    QList<ChartLine> m_lines;
    bool m_legend = true;
    bool m_values = false;
    QComboBox *m_selector = nullptr;
    QToolBar *m_toolBox = nullptr;
    QChartView *m_view = nullptr;
};

} // namespace orvela::finance
