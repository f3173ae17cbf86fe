// The charts drawn from statistics datasets, without a window around them.
#include "StatisticsCharts.h"
#include "ChartLegend.h"
#include "ClientDataset.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QDate>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>
#include <gtest/gtest.h>

namespace orvela::membership
{
namespace
{

// Gives an empty list when there is no bottom axis or it is of another type, so a test fails on
// the comparison instead of crashing.
QStringList bottomCategories(QChart *chart)
{
    const auto axes = chart->axes(Qt::Horizontal);
    auto *categories = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    return categories ? categories->categories() : QStringList{};
}

// Draws the same four records once in dataset order and once sorted, with a different area kind
// each time, and checks that the values move together with their categories.
TEST(StatisticsChartsTest, AreaChartsRunAlongTheirCategoriesInAscendingOrderWithWholeLabels)
{
    // Periods as a service might send them: out of order.
    ClientDataset periods;
    periods.setFields(
        {textField(QStringLiteral("period"), 25), typedField(QStringLiteral("Total"), FieldType::Integer)});
    for (const auto &[period, total] : {std::pair{"03", 4}, {"01", 2}, {"12", 1}, {"02", 0}}) {
        periods.append();
        periods.setValue(QStringLiteral("period"), QString::fromLatin1(period));
        periods.setValue(QStringLiteral("Total"), total);
        periods.post();
    }
    StatisticsCharts charts;
    const std::pair<ChartKind, bool> cases[] = {{ChartKind::Area, false}, {ChartKind::StackedArea, true}};
    for (const auto &[kind, ascending] : cases) {
        // The number of the kind makes the titles differ, so the second chart is added beside the
        // first instead of replacing it.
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
        // Asserted, not just expected, because first() on an empty list would crash.
        ASSERT_EQ(chart->series().size(), 1);
        auto *area = qobject_cast<QAreaSeries *>(chart->series().first());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->name(), QStringLiteral("등록 인원"));
        // The value of each category sits at that category's place.
        const QList<QPointF> points = area->upperSeries()->points();
        ASSERT_EQ(points.size(), 4);
        // The total 4 belongs to "03", which is first in dataset order and third once sorted, so
        // its point is (0, 4) or (2, 4).
        EXPECT_EQ(points[ascending ? 2 : 0], QPointF(ascending ? 2 : 0, 4));
    }
}

TEST(StatisticsChartsTest, CountAxesStepInWholeNumbersFromZeroPastTheHighestCount)
{
    ClientDataset counts;
    counts.setFields({textField(QStringLiteral("kyogu"), 25), typedField(QStringLiteral("Total"), FieldType::Integer)});
    StatisticsCharts charts;
    // No rows, a chart of ones and twos, and larger counts.
    for (const int highest : {-1, 0, 1, 2, 3, 7, 12, 48, 130, 2600}) {
        SCOPED_TRACE(highest);
        // Clears the previous round's record, so the dataset holds at most the one count under
        // test.
        counts.emptyDataSet();
        if (highest >= 0) {
            counts.append();
            counts.setValue(QStringLiteral("kyogu"), QStringLiteral("1교구"));
            counts.setValue(QStringLiteral("Total"), highest);
            counts.post();
        }
        for (const ChartKind kind : {ChartKind::Bars, ChartKind::StackedArea}) {
            // The title is the same every time, so each call replaces the chart before it, and the
            // axis has to be fetched afresh below.
            charts.showChart({QStringLiteral("교구별"),
                              QStringLiteral("kyogu"),
                              QString(),
                              {{QStringLiteral("Total"), QStringLiteral("합계")}},
                              kind},
                             counts);
            // value(0) gives null for an empty list, which the assertion below reports.
            auto *left =
                qobject_cast<QValueAxis *>(charts.chart(QStringLiteral("교구별"))->axes(Qt::Vertical).value(0));
            ASSERT_NE(left, nullptr);
            EXPECT_EQ(left->min(), 0);
            // Even with no rows or a zero count the axis has to reach 1.
            EXPECT_GE(left->max(), std::max(highest, 1));
            EXPECT_EQ(left->tickType(), QValueAxis::TicksDynamic);
            const double step = left->tickInterval();
            EXPECT_GE(step, 1);
            EXPECT_EQ(step, std::round(step));
            // The top must itself fall on a tick. For 48 the step is 10 and the top 50, which
            // makes five steps.
            EXPECT_EQ(std::fmod(left->max(), step), 0) << left->max() << " by " << step;
            EXPECT_LE(left->max() / step, 10);
            // One step below the top must lie under the highest count: for 48, 50 - 10 = 40. A
            // larger top would leave an unused step above the bars.
            EXPECT_LT(left->max() - step, std::max(highest, 1)) << "no empty step above the highest";
        }
    }
}

// Days of attendance along the bottom, as the attendance screens chart them: under every bar stands
// its whole day, however many days the period holds.
TEST(StatisticsChartsTest, EveryDayOfAnAttendanceChartStandsWholeUnderItsOwnBar)
{
    // One ten-character day stays level, while ten and twenty-six days exceed the limit in
    // categoryAxis and are turned upright, so both label positions are tested.
    for (const int days : {1, 10, 26}) {
        SCOPED_TRACE(days);
        ClientDataset rows;
        rows.setFields({textField(QStringLiteral("attendDay"), 25),
                        typedField(QStringLiteral("주일예배"), FieldType::Integer),
                        typedField(QStringLiteral("수요예배"), FieldType::Integer)});
        QStringList expected;
        for (int d = 0; d < days; ++d) {
            // Days lie a week apart, from 2026-12-01 and 2026-12-08 onwards. Written year first,
            // they sort as text in date order, which the comparison at the end relies on.
            expected << QDate(2026, 12, 1).addDays(7 * d).toString(QStringLiteral("yyyy-MM-dd"));
            rows.append();
            // Values are set by position here, in the order the fields were given to setFields.
            rows.setValue(0, expected.last());
            rows.setValue(1, 10 + d);
            rows.setValue(2, 3);
            rows.post();
        }
        StatisticsCharts charts;
        charts.showChart({QStringLiteral("출석"),
                          QStringLiteral("attendDay"),
                          QString(),
                          {{QStringLiteral("주일예배"), QStringLiteral("주일예배")},
                           {QStringLiteral("수요예배"), QStringLiteral("수요예배")}},
                          ChartKind::StackedBars},
                         rows);
        // The room the search dialog gives its chart.
        charts.resize(480, 400);
        charts.show();
        // The layout and the axis labels get their final places only when the pending events are
        // handled; measuring earlier would read stale geometry.
        QCoreApplication::processEvents();
        QChart *chart = charts.chart(QStringLiteral("출석"));
        ASSERT_NE(chart, nullptr);
        // The share of the plot's width that belongs to one day.
        const qreal band = chart->plotArea().width() / days;
        QStringList shown;
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *label = dynamic_cast<QGraphicsTextItem *>(item);
            // Only a label with the complete text of a day counts. A shortened one is skipped here
            // and then missing from the final comparison.
            if (!label || !label->isVisible() || !expected.contains(label->toPlainText()))
                continue;
            shown << label->toPlainText();
            const int day = int(expected.indexOf(label->toPlainText()));
            // Value 0 serves only to make a point; just the horizontal position is used.
            const qreal barCentre = chart->mapToPosition(QPointF(day, 0), chart->series().first()).x();
            const qreal labelCentre = label->mapToScene(label->boundingRect().center()).x();
            // Within half a band the label is nearer to its own bar than to a neighbour's.
            EXPECT_LT(std::abs(labelCentre - barCentre), band / 2) << label->toPlainText().toStdString();
        }
        // The scene does not hand out its items in category order, so they are sorted first.
        // Comparing whole lists catches a day shown twice as well as one missing.
        shown.sort();
        EXPECT_EQ(shown, expected);
    }
}

// Colours a reader tells apart at a glance, not merely unequal ones: the theme's second round of
// colours gives the twelfth series a paler twin of the second.
double colourDistance(const QColor &a, const QColor &b)
{
    // Straight-line distance in red, green and blue. The brown and the grey of seriesColours
    // differ by 13, 41 and 52, about 67, which is close to the limit of 60 used below.
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// Both charts have twelve series, eleven years plus the total and twelve months, so each uses the
// full list of fixed colours.
TEST(StatisticsChartsTest, EverySeriesHasItsOwnColourAndEveryLegendEntryShowsWhole)
{
    // A decade of department registrations with the running total, and a year of months.
    QList<DatasetField> fields{textField(QStringLiteral("part_code"), 25)};
    ChartSpec decade{QStringLiteral("부서별"), QStringLiteral("part_code"), QString(), {}, ChartKind::Bars};
    for (int year = 2005; year <= 2015; ++year) {
        fields << typedField(QStringLiteral("Y%1").arg(year), FieldType::Integer);
        decade.series << ChartSeries{QStringLiteral("Y%1").arg(year), QStringLiteral("%1년").arg(year)};
    }
    fields << typedField(QStringLiteral("Total"), FieldType::Integer);
    decade.series << ChartSeries{QStringLiteral("Total"), QStringLiteral("2026년까지 누계")};
    ChartSpec months{QStringLiteral("교구별"), QStringLiteral("part_code"), QString(), {}, ChartKind::StackedBars};
    for (int month = 1; month <= 12; ++month) {
        fields << typedField(QStringLiteral("Mon%1").arg(month), FieldType::Integer);
        months.series << ChartSeries{QStringLiteral("Mon%1").arg(month),
                                     monthSeriesLabel(QStringLiteral("Mon%1").arg(month))};
    }
    ClientDataset registrations;
    registrations.setFields(fields);
    for (const char *department : {"장년부", "주일학교", "중고등부", "청년부"}) {
        registrations.append();
        registrations.setValue(QStringLiteral("part_code"), QString::fromUtf8(department));
        // Starts at 1 because field 0 is the department's text. Each number field gets its own
        // position as value, so no series is empty.
        for (int i = 1; i < fields.size(); ++i)
            registrations.setValue(fields[i].name, i);
        registrations.post();
    }
    StatisticsCharts charts;
    charts.showChart(months, registrations);
    charts.showChart(months, registrations); // a reload replaces the chart and its legend
    // Takes a whole row of its own. With the repeated chart counted once, the page holds two.
    charts.showChart(decade, registrations, true);
    ASSERT_EQ(charts.chartCount(), 2);

    // The room the dashboard's charts have on a 1600x1000 and on a 1280x800 screen.
    for (const QSize room : {QSize(900, 640), QSize(600, 470)}) {
        // The same page is resized, so the legends have to wrap anew for the second, smaller room.
        charts.resize(room);
        charts.show();
        QCoreApplication::processEvents();
        for (const ChartSpec &spec : {decade, months}) {
            SCOPED_TRACE(spec.title.toStdString() + " at " + std::to_string(room.width()));
            auto *bars = qobject_cast<QAbstractBarSeries *>(charts.chart(spec.title)->series().value(0));
            ASSERT_NE(bars, nullptr);
            const QList<QBarSet *> sets = bars->barSets();
            // The loops below index the sets, the entries and the rectangles side by side, so
            // their sizes are asserted first.
            ASSERT_EQ(sets.size(), spec.series.size());
            // Compares each pair once, which makes 66 pairs for twelve series.
            for (int i = 0; i < sets.size(); ++i)
                for (int j = i + 1; j < sets.size(); ++j)
                    EXPECT_GT(colourDistance(sets[i]->color(), sets[j]->color()), 60)
                        << sets[i]->label().toStdString() << " and " << sets[j]->label().toStdString();

            ChartLegend *legend = charts.legend(spec.title);
            ASSERT_NE(legend, nullptr);
            ASSERT_TRUE(legend->isVisible());
            ASSERT_EQ(legend->entries().size(), sets.size());
            // Painting uses the same function at the same width, so these are the places where the
            // entries are really drawn.
            const QList<QRect> drawn = legend->entryRects(legend->width());
            for (int i = 0; i < sets.size(); ++i) {
                EXPECT_EQ(legend->entries()[i].label, sets[i]->label());
                EXPECT_EQ(legend->entries()[i].colour, sets[i]->color());
                // Inside the legend and the legend inside the page: nothing of the entry is cut.
                EXPECT_TRUE(legend->rect().contains(drawn[i])) << sets[i]->label().toStdString();
                // Moves the rectangle from the legend's coordinates to the page's, since a legend
                // could hold its entry whole and still reach past the page's edge.
                const QRect onPage(legend->mapTo(&charts, drawn[i].topLeft()), drawn[i].size());
                EXPECT_TRUE(charts.rect().contains(onPage)) << sets[i]->label().toStdString();
            }
        }
    }
}

} // namespace
} // namespace orvela::membership
