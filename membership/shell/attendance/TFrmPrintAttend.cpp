/*
 * Searches the attendance of a period for one member or for everyone, and shows the records in a
 * table beside a stacked chart of services per day. lookUpMember() turns a typed name into a
 * member number, and search() works with that number, not with the name. A successful search fills
 * searchResult and dayCounts and stores its parameters in m_lastSearch. print() repeats the stored
 * parameters into a dataset of its own, and openYearlyExport() hands the number on to the yearly
 * dialog.
 */
#include "TFrmPrintAttend.h"

#include "DataModule.h"
#include "DatasetModel.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "RecordHooks.h"
#include "Rights.h"
#include "ScreenHost.h"
#include "StatisticsCharts.h"
#include "TFrmExportAttent2Excel.h"
#include "TPrintSearchAttend.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

const QString kAskMemberNumber =
    QStringLiteral("교인번호를 입력하세요. 모르는 경우는 성명을 입력하고 ENTER를 치십시요.");
const QString kWrongPeriod = QStringLiteral("검색기간을 정확하게 입력하십시요");
const QString kNotRegistered = QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다.");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Without setAutoDefault(false), Enter in the name box would not just look the member up but also
// click one of the dialog's buttons.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The day-and-service counts turned into one row per day and one count field per service, so the
// chart stacks the services of each day.
void pivotByService(const ClientDataset &counts, ClientDataset &chartRows)
{
    const int dayField = counts.findField(QStringLiteral("attendDay"));
    const int serviceField = counts.findField(QStringLiteral("PrayName"));
    const int countField = counts.findField(QStringLiteral("COLUMN3"));
    QStringList days;
    QStringList services;
    // Keyed by day and service joined with a line break, so one look-up per day and service finds
    // the count again. A repeated pair would keep its last count.
    QHash<QString, int> values;
    // Two on Sunday 2020-04-05 and one on Wednesday 2020-04-08 become the rows (2020-04-05, 0, 2)
    // and (2020-04-08, 1, 0), with the fields 수요예배 and 주일예배 after the day.
    for (int row = 0; row < counts.recordCount(); ++row) {
        const QString day = counts.valueAt(row, dayField).toDate().toString(kDayFormat);
        const QString service = counts.valueAt(row, serviceField).toString();
        if (!days.contains(day))
            days << day;
        if (!services.contains(service))
            services << service;
        values.insert(day + QLatin1Char('\n') + service, counts.valueAt(row, countField).toInt());
    }
    // Sorted before the fields are built, because field i + 1 belongs to services.at(i) from here
    // on. The days are not sorted and keep the order in which the counts delivered them.
    services.sort();
    QList<DatasetField> fields{textField(QStringLiteral("attendDay"), 25)};
    for (const QString &service : services)
        fields << typedField(service, FieldType::Integer);
    chartRows.setFields(fields);
    for (const QString &day : days) {
        chartRows.append();
        chartRows.setValue(0, day);
        // A service not held on that day is missing from the hash, and value() then gives 0, so
        // each row has a number in every service field.
        for (int i = 0; i < services.size(); ++i)
            chartRows.setValue(i + 1, values.value(day + QLatin1Char('\n') + services.at(i)));
        chartRows.post();
    }
}

} // namespace

// Nothing is searched on opening. Both dates start at today, so a search without further input
// covers that one day for all members.
TFrmPrintAttend::TFrmPrintAttend(ScreenHost &main, QWidget *parent) : QDialog(parent), m_main(main)
{
    // Attendance names members: the result and its print keep to the members this user may read.
    searchResult.setFilter(readableMembers(glbUserInfo));
    m_printRows.setFilter(readableMembers(glbUserInfo));
    setObjectName(QStringLiteral("FrmPrintAttend"));
    setWindowTitle(QStringLiteral("예배 출석 검색 및 결과 출력"));
    buildLayout();
    fromDatePicker->setDate(QDate::currentDate());
    toDatePicker->setDate(QDate::currentDate());
    nameEdit->setFocus();
}

// Defined here because the header just declares TPrintSearchAttend, and the unique_ptr needs the
// complete type to delete it.
TFrmPrintAttend::~TFrmPrintAttend() = default;

void TFrmPrintAttend::buildLayout()
{
    resize(1100, 700);
    nameEdit = new QLineEdit;
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    memberNumberEdit = new QLineEdit;
    memberNumberEdit->setObjectName(QStringLiteral("memberNumberEdit"));
    fromDatePicker = new QDateEdit;
    fromDatePicker->setObjectName(QStringLiteral("fromDatePicker"));
    toDatePicker = new QDateEdit;
    toDatePicker->setObjectName(QStringLiteral("toDatePicker"));
    // Both pickers show the format that the chart's days and the printed period use as well.
    for (QDateEdit *picker : {fromDatePicker, toDatePicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(kDayFormat);
    }
    auto *searchButton = button(QStringLiteral("검색"), "searchButton");
    searchButton->setToolTip(QStringLiteral("검색"));
    connect(nameEdit, &QLineEdit::returnPressed, this, &TFrmPrintAttend::lookUpMember);
    connect(searchButton, &QPushButton::clicked, this, &TFrmPrintAttend::search);

    auto *criteria = new QGroupBox(QStringLiteral("교인 검색"));
    auto *criteriaLine = new QHBoxLayout(criteria);
    criteriaLine->addWidget(new QLabel(QStringLiteral("교인성명")));
    criteriaLine->addWidget(nameEdit);
    criteriaLine->addWidget(new QLabel(QStringLiteral("교인번호")));
    criteriaLine->addWidget(memberNumberEdit);
    criteriaLine->addWidget(fromDatePicker);
    criteriaLine->addWidget(new QLabel(QStringLiteral("~")));
    criteriaLine->addWidget(toDatePicker);
    criteriaLine->addWidget(searchButton);

    resultGrid = new QTableView;
    resultGrid->setObjectName(QStringLiteral("resultGrid"));
    // The model gets the address of searchResult, so searches must refill this dataset rather than
    // put another in its place. The grid is its parent and frees it.
    resultGrid->setModel(new DatasetModel(&searchResult, resultGrid));
    resultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultGrid->verticalHeader()->hide();
    resultGrid->horizontalHeader()->setStretchLastSection(true);
    countLabel = new QLabel(QStringLiteral("총 출석 수 : 0"));
    countLabel->setObjectName(QStringLiteral("countLabel"));
    auto *printButton = button(QStringLiteral("출력"), "printButton");
    auto *exportButton = button(QStringLiteral("연간 출석현황 Excel"), "yearlyExportButton");
    connect(printButton, &QPushButton::clicked, this, &TFrmPrintAttend::print);
    connect(exportButton, &QPushButton::clicked, this, &TFrmPrintAttend::openYearlyExport);
    auto *resultLine = new QHBoxLayout;
    resultLine->addWidget(countLabel);
    resultLine->addStretch();
    resultLine->addWidget(exportButton);
    resultLine->addWidget(printButton);
    auto *resultColumn = new QVBoxLayout;
    resultColumn->addWidget(resultGrid);
    resultColumn->addLayout(resultLine);

    dayChart = new StatisticsCharts;
    dayChart->setObjectName(QStringLiteral("dayChart"));
    auto *body = new QHBoxLayout;
    body->addLayout(resultColumn, 1);
    body->addWidget(dayChart, 1);

    auto *closeButton = button(QStringLiteral("닫기"), "closeButton");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);

    auto *page = new QVBoxLayout(this);
    page->addWidget(criteria);
    page->addLayout(body);
    page->addLayout(bottom);
}

// Leaves both boxes untouched when the read fails or nobody is found, since they are filled at the
// very end.
void TFrmPrintAttend::lookUpMember()
{
    try {
        DM->db_mysql_getPersonInfobyName(nameEdit->text().trimmed(), 0, m_foundMembers);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromStdString(error.what()));
        return;
    }
    // The look-up lists members too; the read sets a filter of its own, so this one comes after it.
    m_foundMembers.setFilter(readableMembers(glbUserInfo));
    if (m_foundMembers.recordCount() == 0) {
        dialogs().warning(kNotRegistered);
        nameEdit->setFocus();
        return;
    }
    // The boxes take their values from the record m_foundMembers stands on after the pick. The
    // number is the part that counts, because search() refuses a name without one.
    pickMember(this, m_foundMembers);
    nameEdit->setText(m_foundMembers.text(QStringLiteral("name")));
    memberNumberEdit->setText(m_foundMembers.text(QStringLiteral("per_num")));
}

// The checks run before any data is touched, so a refused search leaves the table, the chart and
// m_lastSearch as they were.
bool TFrmPrintAttend::search()
{
    if (!m_main.IsRightRole(QStringLiteral("출석-조회"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("출석-조회")));
        return false;
    }
    const QString number = memberNumberEdit->text().trimmed();
    // A name alone is turned away because the query takes no name. With a number beside it the
    // name is accepted and not compared.
    if (!nameEdit->text().trimmed().isEmpty() && number.isEmpty()) {
        dialogs().warning(kAskMemberNumber);
        return false;
    }
    // Equal dates pass and mean a single day.
    if (fromDatePicker->date() > toDatePicker->date()) {
        dialogs().warning(kWrongPeriod);
        return false;
    }
    // An empty perNum stands for everyone, so an empty number box differs from a typed 0, which is
    // searched as a number.
    SearchParameters parameters{fromDatePicker->date(), toDatePicker->date(), std::nullopt};
    if (!number.isEmpty()) {
        // A typed number that is no number finds nobody: say what to type instead of failing.
        bool isNumber = false;
        parameters.perNum = number.toInt(&isNumber);
        if (!isNumber) {
            dialogs().warning(kAskMemberNumber);
            return false;
        }
    }
    try {
        DM->db_mysql_getAttendSearch(parameters.from, parameters.to, parameters.perNum, searchResult);
        searchResult.setDisplayLabel(QStringLiteral("per_name"), QStringLiteral("성명"));
        searchResult.setDisplayLabel(QStringLiteral("Prayname"), QStringLiteral("예배구분"));
        searchResult.setDisplayLabel(QStringLiteral("attendday"), QStringLiteral("출석일자"));
        // The district and area only decide which rows may be shown.
        for (const char *binding : {"kyogu", "guyuk"})
            resultGrid->setColumnHidden(searchResult.findField(QLatin1String(binding)), true);
        // Counts records, not people: a member who came to two services adds 2.
        countLabel->setText(QStringLiteral("총 출석 수 : ") + QString::number(searchResult.recordCount()));
        // Stored once the rows are read and before the day counts, so a failure of the counts
        // still leaves a search that print() can repeat.
        m_lastSearch = parameters;
        // Takes the period without the member number, so the chart shows the whole church even
        // when the table is narrowed to one member. If this read fails, the chart keeps its former
        // content.
        DM->db_mysql_getAttendDayCounts(parameters.from, parameters.to, dayCounts);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromStdString(error.what()));
        return false;
    }
    showDayChart();
    return true;
}

void TFrmPrintAttend::showDayChart()
{
    ClientDataset chartRows;
    pivotByService(dayCounts, chartRows);
    ChartSpec spec;
    spec.title = QStringLiteral("예배일자별 출석");
    spec.categoryField = QStringLiteral("attendDay");
    // Starts at 1 because field 0 holds the day, which is the category. Each service field becomes
    // one stacked series and also lends it its name. Without any counts there is just the day
    // field and the chart gets no series.
    for (int i = 1; i < chartRows.fieldCount(); ++i)
        spec.series << ChartSeries{chartRows.field(i).name, chartRows.field(i).name};
    spec.kind = ChartKind::StackedBars;
    dayChart->showChart(spec, chartRows);
}

// Once a search has succeeded, dates or a number changed in the boxes since then are not printed
// until search() runs again.
void TFrmPrintAttend::print()
{
    // Printing before any search prints what the boxes ask for.
    if (!m_lastSearch && !search())
        return;
    try {
        // Read again into m_printRows, so printing leaves the dataset behind the table alone.
        DM->db_mysql_getAttendSearch(m_lastSearch->from, m_lastSearch->to, m_lastSearch->perNum, m_printRows);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromStdString(error.what()));
        return;
    }
    // Held in a member so that the report obtained from it outlasts this method. The next print
    // replaces it.
    m_print = std::make_unique<TPrintSearchAttend>();
    orvela::Report &report = m_print->report(m_printRows,
                                             QStringLiteral("검색기간 : ") + m_lastSearch->from.toString(kDayFormat) +
                                                 QStringLiteral(" ~ ") + m_lastSearch->to.toString(kDayFormat),
                                             QStringLiteral("검색어 : ") + nameEdit->text());
    // The host gets the report first. When it does not take it, the preview opens here and exec()
    // waits until it is closed.
    if (!m_main.takeReport(report))
        report.previewDialog(this)->exec();
}

void TFrmPrintAttend::openYearlyExport()
{
    AttendYearConditions conditions;
    // Passed on as typed. The yearly dialog checks it in its own first search and warns when it is
    // no number.
    conditions.perNum = memberNumberEdit->text().trimmed();
    auto *yearly = new TFrmExportAttent2Excel(m_main, conditions, this);
    // open() returns at once and nobody here waits for the result, so the dialog has to delete
    // itself when closed.
    yearly->setAttribute(Qt::WA_DeleteOnClose);
    yearly->setWindowModality(Qt::ApplicationModal);
    yearly->open();
}

} // namespace orvela::membership
