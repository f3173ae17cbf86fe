/*
 * Lets a user mark which members attended a service on a day and stores the marks through the data
 * module. The constructor describes the two datasets before it builds the widgets, because the day
 * list is bound to one of them; the first show then fills the tree, the services and today's
 * records. Candidates come in through fillCandidates, while the day list, its count and the chart
 * are reloaded together for the picked day, after a date change, a registration or a deletion.
 * Registering compares the checked members with the loaded day list before it sends one request
 * per member.
 */
#include "TFrmAttendance.h"

#include "AttendanceRules.h"
#include "ChurchInfo.h"
#include "DataModule.h"
#include "DatasetModel.h"
#include "Dialogs.h"
#include "GroupTree.h"
#include "LoginState.h"
#include "Rights.h"
#include "ScreenHost.h"
#include "StatisticsCharts.h"
#include "TFrmPrintAttend.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

constexpr int kServiceCategory = 19;
// Serves the picker's display and also the day text sent to the service, so a change here alters
// the requests too.
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kChartTitle = QStringLiteral("예배별 출석");

// The candidate grid's columns after the check box, and the member fields they show.
const char *const kCandidateFields[] = {"name",      "kyogu",    "guyuk", "home_tel", "hand_phone", "email",
                                        "registday", "birthday", "sex",   "singub",   "jikbun",     "part_code"};
// The check box takes column 0, so the third candidate field, "guyuk", stands in column 3.
constexpr int kSmallGroupColumn = 3;

QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // In a dialog push buttons are auto-default, and Enter in another field could press one of
    // them, such as register or delete.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmAttendance::TFrmAttendance(ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    setObjectName(QStringLiteral("FrmAttendance"));
    setWindowTitle(QStringLiteral("출석관리 - 출석 입력 및 조회, 출력"));
    // The fields must be set before buildLayout runs, since buildDayPanel asks for the position of
    // RecID to hide that column.
    cdAttendance.setFields({textField(QStringLiteral("RecID"), 25), textField(QStringLiteral("Per_num"), 25),
                            textField(QStringLiteral("Per_name"), 25), textField(QStringLiteral("PrayName"), 50),
                            textField(QStringLiteral("attendDay"), 25)});
    cdAttendance.setDisplayLabel(QStringLiteral("Per_num"), QStringLiteral("교인번호"));
    cdAttendance.setDisplayLabel(QStringLiteral("Per_name"), QStringLiteral("성명"));
    cdAttendance.setDisplayLabel(QStringLiteral("PrayName"), QStringLiteral("예배구분"));
    cdAttendance.setDisplayLabel(QStringLiteral("attendDay"), QStringLiteral("출석일자"));
    // PrayName and COLUMN3 are the names UpdateAttendTable hands to the chart; rename them in both
    // places.
    cdAttendStat.setFields({textField(QStringLiteral("attendDay"), 25), textField(QStringLiteral("PrayName"), 25),
                            typedField(QStringLiteral("COLUMN3"), FieldType::Integer)});
    cdAttendStat.setDisplayLabel(QStringLiteral("COLUMN3"), QStringLiteral("합계"));
    buildLayout();
}

void TFrmAttendance::buildLayout()
{
    resize(1400, 820);
    groupTree = new QTreeWidget;
    groupTree->setObjectName(QStringLiteral("dxDBTreeView1"));
    groupTree->setHeaderHidden(true);
    groupTree->setToolTip(QStringLiteral("더블클릭 : 모든 리스트 보기"));
    groupTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groupTree->setMaximumWidth(260);
    // Listens for clicks rather than a change of the current node, so a click on the same node
    // repeats the choice.
    connect(groupTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { m_main.dxDBTreeView1Change(node->text(0)); });
    connect(groupTree, &QTreeWidget::itemDoubleClicked, groupTree, &QTreeWidget::expandAll);

    auto *closeButton = button(QStringLiteral("닫기"), "closeButton");
    auto *printButton = button(QStringLiteral("출석 검색/출력"), "printButton");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(printButton, &QPushButton::clicked, this, &TFrmAttendance::openAttendanceSearch);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(printButton);
    bottom->addWidget(closeButton);

    auto *panels = new QHBoxLayout;
    panels->addWidget(groupTree);
    panels->addWidget(buildCandidatePanel(), 3);
    panels->addWidget(buildDayPanel(), 2);
    auto *page = new QVBoxLayout(this);
    page->addLayout(panels);
    page->addLayout(bottom);
}

QWidget *TFrmAttendance::buildCandidatePanel()
{
    auto *searchButton = button(QStringLiteral("성도 검색"), "searchButton");
    searchButton->setToolTip(QStringLiteral("<b>그룹변경</b><br>왼쪽 콤보박스에서 변경한 그룹의 성도리스트를 아래 표에 "
                                            "보여줍니다."));
    connect(searchButton, &QPushButton::clicked, this, [this] { m_main.runMenuItem(QStringLiteral("PersonSearch")); });

    // One check box column plus the twelve entries of kCandidateFields. The captions below follow
    // the same order, so a new field needs a change in all three places.
    candidateGrid = new QTableWidget(0, 13);
    candidateGrid->setObjectName(QStringLiteral("AdvStringGrid1"));
    candidateGrid->setHorizontalHeaderLabels(
        {QStringLiteral("수정대상"), QStringLiteral("성명"), QStringLiteral("교구"), QStringLiteral("구역"),
         QStringLiteral("자택전화"), QStringLiteral("핸드폰"), QStringLiteral("이메일"), QStringLiteral("등록일자"),
         QStringLiteral("생년월일"), QStringLiteral("성별"), QStringLiteral("신급"), QStringLiteral("직분"),
         QStringLiteral("소속부서")});
    candidateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    candidateGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    candidateGrid->verticalHeader()->hide();
    // Sorting is done on the header click only. The table's built-in sorting would move rows while
    // fillCandidates is still writing their cells.
    connect(candidateGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmAttendance::sortCandidates);

    auto *checkAllButton = button(QStringLiteral("전체선택"), "checkAllButton");
    auto *uncheckAllButton = button(QStringLiteral("전체해제"), "uncheckAllButton");
    connect(checkAllButton, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(uncheckAllButton, &QPushButton::clicked, this, [this] { setAllChecked(false); });

    attendDayPicker = new QDateEdit;
    attendDayPicker->setObjectName(QStringLiteral("attendDayPicker"));
    attendDayPicker->setCalendarPopup(true);
    attendDayPicker->setDisplayFormat(kDay);
    // Until the form has been shown a date change loads nothing; FormShow makes the first load
    // itself.
    connect(attendDayPicker, &QDateEdit::dateChanged, this, [this] {
        if (m_shown)
            UpdateAttendTable();
    });
    serviceCombo = new QComboBox;
    serviceCombo->setObjectName(QStringLiteral("serviceCombo"));
    serviceCombo->setMinimumWidth(140);
    auto *registerButton = button(QStringLiteral("출석 등록"), "registerButton");
    connect(registerButton, &QPushButton::clicked, this, &TFrmAttendance::registerAttendance);

    auto *tools = new QHBoxLayout;
    tools->addWidget(searchButton);
    tools->addWidget(checkAllButton);
    tools->addWidget(uncheckAllButton);
    tools->addStretch();
    tools->addWidget(new QLabel(QStringLiteral("출석일자")));
    tools->addWidget(attendDayPicker);
    tools->addWidget(new QLabel(QStringLiteral("예배구분")));
    tools->addWidget(serviceCombo);
    tools->addWidget(registerButton);

    dayChart = new StatisticsCharts;
    dayChart->setObjectName(QStringLiteral("dayChart"));
    dayChart->setMinimumHeight(220);

    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(tools);
    column->addWidget(candidateGrid, 3);
    column->addWidget(dayChart, 2);
    return panel;
}

QWidget *TFrmAttendance::buildDayPanel()
{
    dayList = new QTableView;
    dayList->setObjectName(QStringLiteral("cxGrid1"));
    // The list shows cdAttendance row by row, and deleteAttendance uses the view's row numbers as
    // record numbers. A sorting proxy in between would break that.
    dayList->setModel(new DatasetModel(&cdAttendance, dayList));
    dayList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dayList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dayList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dayList->verticalHeader()->hide();
    // Hidden from the user but still in the dataset, where deleteAttendance reads it to name the
    // record to delete.
    dayList->hideColumn(cdAttendance.fieldPosition(QStringLiteral("RecID")));
    dayList->horizontalHeader()->setStretchLastSection(true);

    dayCountLabel = new QLabel(QStringLiteral("0"));
    dayCountLabel->setObjectName(QStringLiteral("dayCountLabel"));
    auto *deleteButton = button(QStringLiteral("선택 삭제"), "deleteButton");
    connect(deleteButton, &QPushButton::clicked, this, &TFrmAttendance::deleteAttendance);
    auto *countLine = new QHBoxLayout;
    countLine->addWidget(new QLabel(QStringLiteral("금일출석")));
    countLine->addWidget(dayCountLabel);
    countLine->addWidget(new QLabel(QStringLiteral("명")));
    countLine->addStretch();
    countLine->addWidget(deleteButton);

    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dayList);
    column->addLayout(countLine);
    return panel;
}

void TFrmAttendance::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event every time the form reappears; the flag limits the initial fill to the
    // first one, so a later show keeps the picked day and the checks.
    if (!m_shown)
        FormShow();
}

void TFrmAttendance::FormShow()
{
    fillGroupTree(*groupTree, m_main.groupTreeRows());
    fillServices();
    // Replaces the fixed caption from buildCandidatePanel with the word the main window returns
    // for this code.
    candidateGrid->horizontalHeaderItem(kSmallGroupColumn)->setText(m_main.GetItemCode(kSmallGroupWordCode));
    // Must be set before the date: the picker's handler ignores changes while the flag is false,
    // and setDate below would then load nothing.
    m_shown = true;
    const QDate today = QDate::currentDate();
    // The picker signals only a real change of date. If it already stands on today, setDate would
    // stay silent, so the load is called directly; either way the day is loaded once.
    if (attendDayPicker->date() == today)
        UpdateAttendTable();
    else
        attendDayPicker->setDate(today);
}

void TFrmAttendance::fillServices()
{
    // Emptied first, so that another call of FormShow does not list the services twice.
    serviceCombo->clear();
    serviceCombo->addItems(codeValuesOf(glbCodeList, kServiceCategory));
}

void TFrmAttendance::UpdateAttendTable()
{
    const QString day = attendDayPicker->date().toString(kDay);
    // Shows 0 during the read instead of the previous day's count.
    dayCountLabel->setText(QStringLiteral("0"));
    try {
        DM->db_getAttendList(QString(), day, cdAttendance);
    } catch (const std::exception &) {
        // The list shows what the read left; the count says as much.
    }
    dayCountLabel->setText(QString::number(cdAttendance.recordCount()));
    try {
        // Read in its own try block, so a failure here leaves the list and count already shown and
        // a failure there does not keep the chart from being drawn.
        DM->db_getAttendStat(day, cdAttendStat);
    } catch (const std::exception &) {
    }
    ChartSpec spec;
    spec.title = kChartTitle;
    spec.categoryField = QStringLiteral("PrayName");
    spec.series = {{QStringLiteral("COLUMN3"), QStringLiteral("합계")}};
    spec.kind = ChartKind::StackedBars;
    dayChart->showChart(spec, cdAttendStat);
}

bool TFrmAttendance::isChecked(int row) const
{
    // A cell without an item gives null and counts as unchecked.
    const QTableWidgetItem *box = candidateGrid->item(row, 0);
    return box && box->checkState() == Qt::Checked;
}

// Collects the member numbers the loaded list holds for the service, then picks the checked rows
// among them. A member listed only for another service is not returned. Records added elsewhere
// since the last load are not seen here; for those the service answers "OK 0" and
// registerAttendance handles them.
QList<int> TFrmAttendance::checkedRowsAlreadyRegistered(const QString &service) const
{
    const int numberField = cdAttendance.fieldPosition(QStringLiteral("Per_num"));
    const int serviceField = cdAttendance.fieldPosition(QStringLiteral("PrayName"));
    QSet<QString> registered;
    for (int record = 0; record < cdAttendance.recordCount(); ++record)
        if (cdAttendance.valueAt(record, serviceField).toString() == service)
            registered.insert(cdAttendance.valueAt(record, numberField).toString());
    QList<int> rows;
    // isChecked has to come first: it also proves that the cell exists before its text is read.
    for (int row = 0; row < candidateGrid->rowCount(); ++row)
        if (isChecked(row) && registered.contains(candidateGrid->item(row, 0)->text()))
            rows << row;
    return rows;
}

// Checks the right and the service, unchecks members already listed, asks, and only then sends.
// Each answer is sorted by attendanceInsertOutcome, and the reports come after the whole batch, so
// one member's failure holds up none of the rest.
void TFrmAttendance::registerAttendance()
{
    if (!m_main.IsRightRole(QStringLiteral("출석-입력"), QString(), QString())) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    if (serviceCombo->currentText().isEmpty()) {
        dialogs().warning(kAttendanceChooseService);
        return;
    }
    const QString service = serviceCombo->currentText().trimmed();
    // Said only when it happens: a warning on every save would teach the user to click it away.
    if (const QList<int> registered = checkedRowsAlreadyRegistered(serviceCombo->currentText());
        !registered.isEmpty()) {
        dialogs().warning(kAttendanceUncheckRegistered);
        for (int row : registered)
            candidateGrid->item(row, 0)->setCheckState(Qt::Unchecked);
    }
    // Declining sends nothing, but the members unchecked above stay unchecked.
    if (!dialogs().askYesNo(kAttendanceSaveQuestion))
        return;
    // Read once, like the service, so that every request of the batch carries the same day even if
    // the picker is changed meanwhile.
    const QString day = attendDayPicker->date().toString(kDay);
    // Taken before the first request: each waits for its answer while the program goes on, and a
    // search or tree choice meanwhile refills the grid.
    struct Candidate {
        QString number;
        QString name;
    };
    QList<Candidate> chosen;
    // With nothing checked the list stays empty, no request goes out and the message reports 0.
    for (int row = 0; row < candidateGrid->rowCount(); ++row)
        if (isChecked(row))
            chosen.append({candidateGrid->item(row, 0)->text(),
                           candidateGrid->item(row, 1) ? candidateGrid->item(row, 1)->text() : QString()});
    int registered = 0;
    QStringList alreadyRegistered;
    QStringList failed;
    for (const Candidate &candidate : chosen) {
        // Declared inside the loop, so after an exception it is still empty and is read as Failed,
        // not as the previous member's answer.
        QString answer;
        try {
            answer = DM->db_ExecuteTable(QStringLiteral("AttendanceInsert.php"), {{"churchcode", glbChurchCode},
                                                                                  {"personcode", candidate.number},
                                                                                  {"username", candidate.name},
                                                                                  {"prayname", service},
                                                                                  {"attendday", day}});
        } catch (const std::exception &) {
            // One failed request does not stop the others; it is reported below.
        }
        // For three members answered "OK 57", "OK 0" and with an exception, the count becomes 1
        // and each of the two lists gets one name.
        switch (attendanceInsertOutcome(answer)) {
        case AttendanceInsertOutcome::Registered:
            ++registered;
            break;
        case AttendanceInsertOutcome::AlreadyRegistered:
            // Someone recorded the member meanwhile: not counted again, and no longer to be saved.
            uncheckCandidate(candidate.number);
            alreadyRegistered << candidate.name;
            break;
        // The check mark stays, so pressing register again retries these members.
        case AttendanceInsertOutcome::Failed:
            failed << candidate.name;
            break;
        }
    }
    // Reloaded before the messages, so the list and count behind them already include the new
    // records.
    UpdateAttendTable();
    dialogs().information(attendanceRegisteredMessage(registered));
    if (!alreadyRegistered.isEmpty())
        dialogs().warning(attendanceAlreadyRegisteredMessage(alreadyRegistered.join(QStringLiteral(", "))));
    if (!failed.isEmpty())
        dialogs().warning(attendanceFailedMessage(failed.join(QStringLiteral(", "))));
}

void TFrmAttendance::deleteAttendance()
{
    if (!m_main.IsRightRole(QStringLiteral("출석-삭제"), QString(), QString())) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    // All IDs are collected before the first request, because the program goes on while a request
    // waits and a date change would reload cdAttendance under the selected row numbers.
    QStringList recIds;
    const int recIdField = cdAttendance.fieldPosition(QStringLiteral("RecID"));
    for (const QModelIndex &index : dayList->selectionModel()->selectedRows())
        recIds << cdAttendance.valueAt(index.row(), recIdField).toString();
    for (const QString &recId : recIds) {
        // Caught for each record, so a failed deletion does not stop the remaining ones.
        try {
            DM->db_ExecuteTable(QStringLiteral("AttendanceDelete.php"), {{"selectcode", recId}});
        } catch (const std::exception &) {
            // The refreshed list shows what the service still holds.
        }
    }
    dialogs().information(kAttendanceDeleted, kAttendanceDeletedTitle);
    UpdateAttendTable();
}

// Finds the member by number, not by a remembered row, since the grid may have been sorted or
// refilled during the requests. If the member is no longer in the grid nothing happens.
void TFrmAttendance::uncheckCandidate(const QString &number)
{
    for (int row = 0; row < candidateGrid->rowCount(); ++row)
        if (QTableWidgetItem *box = candidateGrid->item(row, 0); box && box->text() == number)
            box->setCheckState(Qt::Unchecked);
}

void TFrmAttendance::setAllChecked(bool checked)
{
    for (int row = 0; row < candidateGrid->rowCount(); ++row)
        if (QTableWidgetItem *box = candidateGrid->item(row, 0))
            box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Replaces the whole grid, and with it all earlier check marks. The dataset's fields may vary with
// the source: a field it lacks leaves blank cells instead of stopping the fill.
void TFrmAttendance::fillCandidates(ClientDataset &members)
{
    // Needs the matching enableControls after the loop, so an early return added in between must
    // not skip it.
    members.disableControls();
    const int rows = members.recordCount();
    const int numberField = members.findField(QStringLiteral("per_num"));
    // Dropping to zero rows first deletes the old items, so no mark or text survives from the
    // previous list.
    candidateGrid->setRowCount(0);
    candidateGrid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // The member number is the text of the check box cell. Registering sends it, and the
        // duplicate check and uncheckCandidate compare it, so this text must not be changed for
        // display.
        auto *box = new QTableWidgetItem(numberField >= 0 ? members.valueAt(row, numberField).toString() : QString());
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        box->setCheckState(Qt::Unchecked);
        candidateGrid->setItem(row, 0, box);
        // Starts after the check box and advances once per field, present or not, which keeps the
        // cells under their captions.
        int column = 1;
        for (const char *name : kCandidateFields) {
            const int field = members.findField(QLatin1String(name));
            candidateGrid->setItem(
                row, column++, new QTableWidgetItem(field >= 0 ? members.valueAt(row, field).toString() : QString()));
        }
    }
    members.enableControls();
    candidateGrid->resizeColumnsToContents();
}

void TFrmAttendance::sortCandidates(int column)
{
    // The check box column keeps the order; every other column sorts, again to reverse.
    if (column == 0)
        return;
    // Whole rows move, so each check mark and member number stays with its name.
    candidateGrid->sortItems(column, m_sortOrder);
    // One order is kept for the whole grid, not one per column: after a first, ascending click on
    // column 1, the next click sorts descending even if it is on column 2.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void TFrmAttendance::openAttendanceSearch()
{
    if (!m_main.IsRightRole(QStringLiteral("출석-조회"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("출석-조회")));
        return;
    }
    auto *search = new TFrmPrintAttend(m_main, this);
    // open() returns at once, so the dialog must outlive this method; it is made on the heap and
    // deletes itself when closed.
    search->setAttribute(Qt::WA_DeleteOnClose);
    search->setWindowModality(Qt::ApplicationModal);
    search->open();
}

} // namespace orvela::membership
