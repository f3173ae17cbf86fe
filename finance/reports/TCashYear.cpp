/*
 * Charts one year's contributions twice from the same figures: columns by offering type with the
 * months stacked, and a line per type over the months. The arrows change m_year and the year box;
 * showYear then queries that year, keeps it in m_shownYear and redraws both charts and the
 * heading. The year chosen and the year drawn can therefore differ until the next showYear.
 */
#include "TCashYear.h"

#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "StatisticsCharts.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

QString headingText(int year)
{
    return QString::number(year) + QStringLiteral("년 ") + QStringLiteral("헌금 통계");
}

QStringList monthCaptions()
{
    QStringList captions;
    for (int month = 1; month <= 12; ++month)
        captions.append(QString::number(month) + QStringLiteral("월"));
    return captions;
}

} // namespace

TCashYear::TCashYear(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    buildLayout();
}

void TCashYear::buildLayout()
{
    setObjectName(QStringLiteral("CashYear"));
    setWindowTitle(QStringLiteral("년간 헌금 통계"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("headingPanel"));
    m_heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    layout->addWidget(m_heading);
    auto *row = new QHBoxLayout;
    m_yearBox = new QLineEdit(this);
    m_yearBox->setObjectName(QStringLiteral("YearBox"));
    m_yearBox->setReadOnly(true);
    m_yearBox->setMaximumWidth(80);
    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("SpinButton1Up"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(this);
    down->setObjectName(QStringLiteral("SpinButton1Down"));
    down->setArrowType(Qt::DownArrow);
    auto *ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *print = new QPushButton(QStringLiteral("그래프 출력"), this);
    print->setObjectName(QStringLiteral("BitBtn2"));
    print->setEnabled(false); // no graph print yet
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    row->addWidget(m_yearBox);
    row->addWidget(up);
    row->addWidget(down);
    row->addWidget(ok);
    row->addStretch();
    row->addWidget(print);
    row->addWidget(close);
    layout->addLayout(row);
    auto *charts = new QHBoxLayout;
    m_columnChart = new StatisticsChartPanel(QStringLiteral("cxGrid2"), Diagram::StackedColumn, false, this);
    m_lineChart = new StatisticsChartPanel(QStringLiteral("grMain"), Diagram::Line, true, this);
    charts->addWidget(m_columnChart, 1);
    charts->addWidget(m_lineChart, 1);
    layout->addLayout(charts, 1);
    connect(up, &QToolButton::clicked, this, &TCashYear::yearUp);
    connect(down, &QToolButton::clicked, this, &TCashYear::yearDown);
    connect(ok, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { showYear(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(1300, 700);
}

// The year is reset before QDialog handles the activation. WindowActivate also arrives when the
// user comes back from another window; the choice and the heading then return to the current year,
// while the charts keep the year last shown.
bool TCashYear::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TCashYear::setYear(int year)
{
    m_year = year;
    m_yearBox->setText(QString::number(year));
}

void TCashYear::FormActivate()
{
    setYear(QDate::currentDate().year());
    m_heading->setText(headingText(m_year));
}

// Counts from the text in the box, which is read-only and written by setYear, so it agrees with
// m_year: 2024 becomes 2025.
void TCashYear::yearUp()
{
    setYear(m_yearBox->text().toInt() + 1);
}

void TCashYear::yearDown()
{
    setYear(m_yearBox->text().toInt() - 1);
}

void TCashYear::showYear()
{
    m_types = yearByType(m_dm, m_year);
    m_shownYear = m_year;
    m_heading->setText(headingText(m_year));

    QStringList typeNames;
    // The same sums are collected in two directions. A type adds one value to each of the 12 month
    // lines, so position n in a month line is the nth type, and it gets a line of its own with 12
    // values. With January sums of 100 for type A and 50 for type B, months[0] holds {100, 50},
    // while A's line begins with 100 and B's with 50.
    QList<ChartLine> months(12);
    const QStringList captions = monthCaptions();
    for (int month = 0; month < 12; ++month)
        months[month].name = captions[month];
    QList<ChartLine> typeLines;
    for (const TypeMonths &type : m_types) {
        typeNames.append(type.type);
        ChartLine line{type.type, {}};
        for (int month = 0; month < 12; ++month) {
            // Months are keyed by their first day, so March 2024 is looked up as 2024-03-01. A
            // month without an entry yields the default value instead of being skipped, which
            // keeps the lines as long as their captions.
            const Cents sum = type.months.value(QDate(m_year, month + 1, 1));
            months[month].values.append(sum);
            line.values.append(sum);
        }
        typeLines.append(line);
    }
    m_columnChart->showFigures(QStringLiteral("헌금종류별 금액 현황"), typeNames, months);
    m_lineChart->showFigures(headingText(m_year), captions, typeLines);
}

} // namespace orvela::finance
