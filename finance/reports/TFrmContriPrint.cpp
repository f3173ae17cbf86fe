/*
 * Searches contribution totals by member, offering type and group within a range of years, and
 * shows them as a table and a pie chart. FormShow has to run first, since it fills the lists and
 * sets the years. Enter in the name box runs searchMember, which puts the picked member's number
 * into the number box. search turns the boxes into a GroupFilter, keeps the result of groupTotals
 * in m_totals, fills the grid and calls drawChart, which reads m_totals. The name is not part of
 * the filter: a member is searched by number.
 */
#include "TFrmContriPrint.h"

#include "Dialogs.h"
#include "FinanceState.h"
#include "ProgramErrorMessage.h"
#include "StatisticsCharts.h"
#include "TSearchedList.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// A list box's choice; its "모든…" text and an empty box take every value.
QString chosen(const QComboBox *box, const char *allText)
{
    // The box is editable, so the text may be typed and need not be in the list. "모든헌금" gives an
    // empty string for the type box, while " 십일조 " gives "십일조".
    const QString text = box->currentText().trimmed();
    return text == QString::fromUtf8(allText) ? QString() : text;
}

QComboBox *listBox(QWidget *parent, const char *name, const char *allText)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // Kept on the box so that FormShow can restore the text in one loop over the lists. search
    // passes the same words to chosen as literals, so both places must agree; otherwise the preset
    // text would become a filter value.
    box->setProperty("allText", QString::fromUtf8(allText));
    return box;
}

} // namespace

TFrmContriPrint::TFrmContriPrint(TDM &dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    // Closing deletes the object, so it must be created with new, and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

void TFrmContriPrint::buildLayout()
{
    setObjectName(QStringLiteral("FrmContriPrint"));
    setWindowTitle(QStringLiteral("헌금통계 조회 및 출력"));
    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    auto *heading = new QLabel(QStringLiteral("헌금통계및확인표"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    side->addWidget(heading);

    auto *memberGroup = new QGroupBox(QStringLiteral("교인 검색"), this);
    auto *form = new QFormLayout(memberGroup);
    const QString hint = QStringLiteral("빈 칸은 전체 검색합니다.");
    m_typeCombo = listBox(memberGroup, "ComboBox4", "모든헌금");
    form->addRow(QStringLiteral("대상헌금선택"), m_typeCombo);
    m_memberNumberEdit = new QLineEdit(memberGroup);
    m_memberNumberEdit->setObjectName(QStringLiteral("Edit1"));
    form->addRow(QStringLiteral("교인번호"), m_memberNumberEdit);
    m_memberNameEdit = new QLineEdit(memberGroup);
    m_memberNameEdit->setObjectName(QStringLiteral("Edit2"));
    form->addRow(QStringLiteral("교인성명"), m_memberNameEdit);
    m_officeCombo = listBox(memberGroup, "ComboBox1", "모든직분");
    form->addRow(QStringLiteral("직분"), m_officeCombo);
    m_districtCombo = listBox(memberGroup, "ComboBox2", "모든교구");
    form->addRow(QStringLiteral("교구"), m_districtCombo);
    m_areaEdit = new QLineEdit(memberGroup);
    m_areaEdit->setObjectName(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("구역"), m_areaEdit);
    m_departmentCombo = listBox(memberGroup, "ComboBox3", "모든부서");
    form->addRow(QStringLiteral("소속부서"), m_departmentCombo);
    form->addRow(new QLabel(hint, memberGroup));
    side->addWidget(memberGroup);

    auto *periodGroup = new QGroupBox(QStringLiteral("검색기간"), this);
    auto *periodRow = new QHBoxLayout(periodGroup);
    m_firstYear = new QSpinBox(periodGroup);
    m_firstYear->setObjectName(QStringLiteral("SpinEdit1"));
    m_lastYear = new QSpinBox(periodGroup);
    m_lastYear->setObjectName(QStringLiteral("SpinEdit2"));
    // The range must be set before FormShow sets the values: a spin box starts with 0 to 99 and
    // would cut 2024 down to 99.
    for (QSpinBox *year : {m_firstYear, m_lastYear})
        year->setRange(1900, 2100);
    periodRow->addWidget(m_firstYear);
    periodRow->addWidget(new QLabel(QStringLiteral("~"), periodGroup));
    periodRow->addWidget(m_lastYear);
    side->addWidget(periodGroup);

    auto *buttons = new QHBoxLayout;
    auto *searchButton = new QPushButton(QStringLiteral("조  회"), this);
    searchButton->setObjectName(QStringLiteral("BitBtn1"));
    auto *close = new QPushButton(QStringLiteral("닫   기"), this);
    close->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(searchButton);
    buttons->addWidget(close);
    side->addLayout(buttons);
    side->addWidget(new QLabel(QStringLiteral("헌금 확인표"), this));
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("resultGrid"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("성명"), QStringLiteral("헌금일자"), QStringLiteral("헌금종류"), QStringLiteral("금액")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    side->addWidget(m_grid, 1);
    layout->addLayout(side, 2);

    m_chartView = new QChartView(new QChart, this);
    m_chartView->setObjectName(QStringLiteral("grMain"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(m_chartView, 3);

    m_memberNameEdit->installEventFilter(this);
    connect(searchButton, &QPushButton::clicked, this, [this] { withProgramErrorMessage([this] { search(); }); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(1400, 800);
}

void TFrmContriPrint::FormShow()
{
    const int year = QDate::currentDate().year();
    m_firstYear->setValue(year);
    m_lastYear->setValue(year);
    const QList<QPair<QComboBox *, int>> lists = {
        {m_officeCombo, 8}, {m_districtCombo, 12}, {m_departmentCombo, 10}, {m_typeCombo, 14}};
    for (const auto &[box, codeId] : lists) {
        // Clearing first keeps a second FormShow from doubling the entries. The text is set after
        // addItems, because filling an empty combo box selects its first entry.
        box->clear();
        box->addItems(m_dm.codeListValues(codeId));
        box->setCurrentText(box->property("allText").toString());
    }
}

bool TFrmContriPrint::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so the line edit does not handle it as well. Other keys go
    // on to the edit.
    if (watched == m_memberNameEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            withProgramErrorMessage([this] { searchMember(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmContriPrint::searchMember()
{
    const QList<MemberRow> rows = membersByNamePrefix(m_dm, m_memberNameEdit->text());
    if (rows.isEmpty()) {
        dialogs().warning(QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
        m_memberNameEdit->setFocus();
        return;
    }
    // The pick is read from list.current() after the dialog closes, not from the result of exec.
    // Name and number are set together so that they belong to the same member; without a pick both
    // stay as they were.
    TSearchedList list(this);
    list.showRows(rows);
    list.exec();
    if (const auto picked = list.current()) {
        m_memberNameEdit->setText(picked->name);
        m_memberNumberEdit->setText(QString::number(picked->perNum));
        m_officeCombo->setFocus();
    }
}

void TFrmContriPrint::search()
{
    const QString number = m_memberNumberEdit->text().trimmed();
    // A name alone is refused because it would not narrow the search. With both boxes filled, the
    // number decides. The refusals in this method all return before m_totals changes, so grid and
    // chart keep the last result.
    if (!m_memberNameEdit->text().trimmed().isEmpty() && number.isEmpty()) {
        dialogs().warning(QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요."));
        return;
    }
    if (m_firstYear->value() > m_lastYear->value()) {
        dialogs().warning(QStringLiteral("검색기간을 정확하게 입력하십시요"));
        return;
    }
    GroupFilter filter;
    filter.type = chosen(m_typeCombo, "모든헌금");
    // Without a number, perNum keeps the default of GroupFilter. A text such as "12a" fails toInt
    // as a whole and is refused, so no part of it is used as a number.
    if (!number.isEmpty()) {
        bool isNumber = false;
        const int perNum = number.toInt(&isNumber);
        if (!isNumber) {
            dialogs().warning(QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요."));
            return;
        }
        filter.perNum = perNum;
    }
    filter.office = chosen(m_officeCombo, "모든직분");
    filter.district = chosen(m_districtCombo, "모든교구");
    filter.area = m_areaEdit->text().trimmed();
    filter.department = chosen(m_departmentCombo, "모든부서");
    filter.firstYear = m_firstYear->value();
    filter.lastYear = m_lastYear->value();
    m_totals = groupTotals(m_dm, filter);

    m_grid->setRowCount(int(m_totals.size()));
    for (int r = 0; r < m_totals.size(); ++r) {
        const GroupTotal &row = m_totals[r];
        m_grid->setItem(r, 0, new QTableWidgetItem(row.name));
        m_grid->setItem(r, 1, new QTableWidgetItem(row.day.toString(QStringLiteral("yyyy-MM-dd"))));
        m_grid->setItem(r, 2, new QTableWidgetItem(row.type));
        auto *amount = new QTableWidgetItem(formatAmount(row.total, glbDollarOption));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 3, amount);
    }
    m_grid->resizeColumnsToContents();
    drawChart();
}

void TFrmContriPrint::drawChart()
{
    // By day, and within a day by offering type: one slice per group, captioned with its value and share.
    QMap<QPair<QDate, QString>, Cents> groups;
    // Rows with the same day and type are merged. Two rows of 300 and 100 for one type and a row
    // of 100 for another on that day make slices of 400 and 100, which are 80 and 20 percent of
    // 500. QMap sorts by key, which gives the order of the slices.
    for (const GroupTotal &row : m_totals)
        groups[{row.day, row.type}] += row.total;
    QChart *chart = m_chartView->chart();
    // The chart object is reused between searches. This call also deletes the old pie, which would
    // otherwise stay beside the new one.
    chart->removeAllSeries();
    chart->setTitle(QStringLiteral("헌금 확인표"));
    auto *pie = new QPieSeries;
    Cents all = 0;
    for (const Cents total : groups)
        all += total;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QString caption =
            it.key().first.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + it.key().second;
        // The arg call with several strings fills the markers in one pass, so a percent sign in a
        // type name is not taken for a marker.
        QPieSlice *slice = pie->append(caption, chartValue(it.value()));
        // The share is rounded once, in decimal, like every other ratio.
        slice->setLabel(
            QStringLiteral("%1: %2 (%3%)")
                .arg(caption, formatAmount(it.value(), glbDollarOption), percentNumber(it.value(), all, 1)));
        // With 25 or more groups the labels beside the pie are all hidden; the legend still
        // carries the same text.
        slice->setLabelVisible(groups.size() <= 24);
    }
    chart->addSeries(pie);
    chart->legend()->setAlignment(Qt::AlignRight);
}

} // namespace orvela::finance
