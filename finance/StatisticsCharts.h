#pragma once

#include "Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class QChart;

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

} // namespace orvela::finance
