// The charts drawn from statistics datasets, without a window around them.
#include "StatisticsCharts.h"
#include "ClientDataset.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// A chart without a horizontal axis, or with one of another type, gives an empty list, so the
// comparison in the test fails instead of a null pointer being used.
QStringList bottomCategories(QChart *chart)
{
    const auto axes = chart->axes(Qt::Horizontal);
    auto *categories = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    return categories ? categories->categories() : QStringList{};
}

TEST(StatisticsChartsTest, AreaChartsRunAlongTheirCategoriesInAscendingOrderWithWholeLabels)
{
    // Periods as a service might send them: out of order.
    ClientDataset periods;
    periods.setFields(
        {textField(QStringLiteral("period"), 25), typedField(QStringLiteral("Total"), FieldType::Integer)});
    // The first entry spells out std::pair so that the type can be deduced for the bare braces
    // after it. The totals all differ, which lets a value be traced to its period.
    for (const auto &[period, total] : {std::pair{"03", 4}, {"01", 2}, {"12", 1}, {"02", 0}}) {
        periods.append();
        periods.setValue(QStringLiteral("period"), QString::fromLatin1(period));
        periods.setValue(QStringLiteral("Total"), total);
        periods.post();
    }
    StatisticsCharts charts;
    // The flag is the ascending setting: the plain area chart must keep the order of the rows, the
    // stacked one must sort its periods.
    const std::pair<ChartKind, bool> cases[] = {{ChartKind::Area, false}, {ChartKind::StackedArea, true}};
    for (const auto &[kind, ascending] : cases) {
        // The title is also the key by which the chart is fetched below, so each kind gets its
        // own.
        const QString title = QStringLiteral("chart%1").arg(int(kind));
        charts.showChart({title,
                          QStringLiteral("period"),
                          QStringLiteral("월"),
                          {{QStringLiteral("Total"), QStringLiteral("등록 인원")}},
                          kind,
                          ascending},
                         periods);
        QChart *chart = charts.chart(title);
        ASSERT_NE(chart, nullptr);
        const QStringList expected =
            ascending ? QStringList{"01", "02", "03", "12"} : QStringList{"03", "01", "12", "02"};
        EXPECT_EQ(bottomCategories(chart), expected) << title.toStdString();
        auto *bottom = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).first());
        EXPECT_EQ(bottom->titleText(), QStringLiteral("월"));
        EXPECT_FALSE(bottom->truncateLabels());
        // One value field was asked for, so one series is expected, even for the stacked kind.
        ASSERT_EQ(chart->series().size(), 1);
        auto *area = qobject_cast<QAreaSeries *>(chart->series().first());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->name(), QStringLiteral("등록 인원"));
        // The value of each category sits at that category's place.
        const QList<QPointF> points = area->upperSeries()->points();
        ASSERT_EQ(points.size(), 4);
        // Period 03 has the total 4. It is the first row, so unsorted it sits at (0, 4); sorted
        // after 01 and 02 it moves to (2, 4).
        EXPECT_EQ(points[ascending ? 2 : 0], QPointF(ascending ? 2 : 0, 4));
    }
}

} // namespace
} // namespace orvela::membership
