/*
 * Lists the members whose solar or lunar birthday falls in a range, and prints, exports or texts
 * from that list. Choosing a mode hands two solar dates to the host, which converts them; search()
 * reads the converted dates back, fills the `birthdays` dataset, narrows it by rights and offices
 * and redraws the grid. FormShow must run before the first search, because it sets the starting
 * range and fills the office list. Print works from the dataset, while the export and the text
 * message take their values from the grid cells.
 */
#include "TFrmBirthdayList.h"

#include "BirthdayRanges.h"
#include "ChurchInfo.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "GridExportFlow.h"
#include "LoginState.h"
#include "MenuRights.h"
#include "RecordHooks.h"
#include "Report.h"
#include "Rights.h"
#include "ScreenHost.h"
#include "WorkbookError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

constexpr int kOfficeCategory = 8;
constexpr int kSolarMode = 16;
constexpr int kLunarMode = 17;
// These two are positions in kColumns below and must be changed along with its order.
constexpr int kNameColumn = 1;
constexpr int kMobileColumn = 6;
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kNoMobile = QStringLiteral("성도의 핸드폰번호가 없거나 형식에 맞지 않습니다.");

struct GridColumn {
    const char *caption;
    const char *field;
};
// The order here is the column order of the grid, and through the grid that of the exported
// workbook. A field name the dataset lacks leaves its column blank.
const GridColumn kColumns[] = {{"교번", "Per_num"},    {"교인성명", "name"}, {"직분", "jikbun"},
                               {"교구", "kyogu"},      {"구역", "guyuk"},    {"전화번호", "home_tel"},
                               {"H.P.", "hand_phone"}, {"E-Mail", "email"},  {"생년월일", "birthday"},
                               {"양/음", "Lunar_Sun"}};

QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them
    // unasked.
    b->setAutoDefault(false);
    return b;
}

QString cellText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(kDayFormat);
    return value.toString();
}

} // namespace

TFrmBirthdayList::TFrmBirthdayList(ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    setObjectName(QStringLiteral("FrmBirthdayList"));
    setWindowTitle(QStringLiteral("생일자 성도 리스트"));
    buildLayout();
}

TFrmBirthdayList::~TFrmBirthdayList() = default;

void TFrmBirthdayList::buildLayout()
{
    resize(1200, 720);
    nextMonthRadio = new QRadioButton(QStringLiteral("1개월 이내 생일자"));
    nextMonthRadio->setObjectName(QStringLiteral("nextMonthRadio"));
    chosenMonthRadio = new QRadioButton(QStringLiteral("선택 월 생일자"));
    chosenMonthRadio->setObjectName(QStringLiteral("chosenMonthRadio"));
    // The group makes the two modes exclusive, also when a radio is checked from code.
    auto *modes = new QButtonGroup(this);
    modes->addButton(nextMonthRadio);
    modes->addButton(chosenMonthRadio);
    monthCombo = new QComboBox;
    monthCombo->setObjectName(QStringLiteral("monthCombo"));
    // Items run from "01" to "12", so the index is the month less one; chooseMonth relies on that.
    for (int month = 1; month <= 12; ++month)
        monthCombo->addItem(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    // No month is selected yet, which chooseMonth takes as a request for the current one.
    monthCombo->setCurrentIndex(-1);
    monthSearchButton = button(QStringLiteral("검색"), "monthSearchButton");
    solarCheck = new QCheckBox(QStringLiteral("양력 성도"));
    solarCheck->setObjectName(QStringLiteral("solarCheck"));
    lunarCheck = new QCheckBox(QStringLiteral("음력 성도"));
    lunarCheck->setObjectName(QStringLiteral("lunarCheck"));
    solarCheck->setChecked(true);
    lunarCheck->setChecked(true);
    solarRangeLabel = new QLabel;
    solarRangeLabel->setObjectName(QStringLiteral("solarRangeLabel"));
    lunarRangeLabel = new QLabel;
    lunarRangeLabel->setObjectName(QStringLiteral("lunarRangeLabel"));
    resultLabel = new QLabel(QStringLiteral("결과:0 명"));
    resultLabel->setObjectName(QStringLiteral("resultLabel"));

    // The signals used here, clicked and activated, come from the user and not from setChecked or
    // setCurrentIndex. The slots can therefore set these same widgets without calling themselves
    // again.
    connect(nextMonthRadio, &QRadioButton::clicked, this, &TFrmBirthdayList::chooseNextMonth);
    connect(chosenMonthRadio, &QRadioButton::clicked, this, &TFrmBirthdayList::chooseMonth);
    connect(monthCombo, &QComboBox::activated, this, &TFrmBirthdayList::chooseMonth);
    connect(monthSearchButton, &QPushButton::clicked, this, &TFrmBirthdayList::chooseMonth);
    // The calendar boxes search again over the dates the host already holds, so they work before a
    // mode is chosen too, with the range FormShow set.
    connect(solarCheck, &QCheckBox::clicked, this, &TFrmBirthdayList::search);
    connect(lunarCheck, &QCheckBox::clicked, this, &TFrmBirthdayList::search);

    auto *criteria = new QHBoxLayout;
    criteria->addWidget(nextMonthRadio);
    criteria->addWidget(chosenMonthRadio);
    criteria->addWidget(monthCombo);
    criteria->addWidget(monthSearchButton);
    criteria->addSpacing(20);
    criteria->addWidget(solarCheck);
    criteria->addWidget(lunarCheck);
    criteria->addStretch();
    auto *ranges = new QHBoxLayout;
    ranges->addWidget(solarRangeLabel);
    ranges->addSpacing(20);
    ranges->addWidget(lunarRangeLabel);
    ranges->addStretch();
    ranges->addWidget(resultLabel);

    birthdayGrid = new QTableWidget(0, int(std::size(kColumns)));
    birthdayGrid->setObjectName(QStringLiteral("AdvStringGrid1"));
    QStringList header;
    for (const GridColumn &column : kColumns)
        header << QString::fromUtf8(column.caption);
    birthdayGrid->setHorizontalHeaderLabels(header);
    birthdayGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    birthdayGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    birthdayGrid->verticalHeader()->hide();
    birthdayGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(birthdayGrid, &QTableWidget::cellClicked, this, [this](int row) { rememberMobileOfRow(row); });
    connect(birthdayGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // rowAt() gives -1 below the last row; the number remembered earlier then stays as it is.
        const int row = birthdayGrid->rowAt(at.y());
        if (row >= 0)
            rememberMobileOfRow(row);
        QMenu menu;
        menu.addAction(QStringLiteral("문자메시지보내기"), this, &TFrmBirthdayList::sendTextMessage);
        // The position of this signal is in viewport coordinates for a table, so it is the
        // viewport that maps it to the screen.
        menu.exec(birthdayGrid->viewport()->mapToGlobal(at));
    });

    auto *body = new QHBoxLayout;
    body->addWidget(birthdayGrid, 1);
    body->addWidget(buildOfficePanel());

    auto *printButton = button(QStringLiteral("출력"), "printButton");
    auto *excelButton = button(QStringLiteral("Excel"), "excelButton");
    auto *closeButton = button(QStringLiteral("닫기"), "closeButton");
    connect(printButton, &QPushButton::clicked, this, &TFrmBirthdayList::print);
    connect(excelButton, &QPushButton::clicked, this, &TFrmBirthdayList::exportToExcel);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(printButton);
    bottom->addWidget(excelButton);
    bottom->addWidget(closeButton);

    auto *page = new QVBoxLayout(this);
    page->addLayout(criteria);
    page->addLayout(ranges);
    page->addLayout(body);
    page->addLayout(bottom);
}

QWidget *TFrmBirthdayList::buildOfficePanel()
{
    officeFilterCheck = new QCheckBox(QStringLiteral("직분구분 적용"));
    officeFilterCheck->setObjectName(QStringLiteral("officeFilterCheck"));
    officeList = new QListWidget;
    officeList->setObjectName(QStringLiteral("officeList"));
    checkAllOfficesButton = button(QStringLiteral("전체선택"), "checkAllOfficesButton");
    uncheckAllOfficesButton = button(QStringLiteral("전체해제"), "uncheckAllOfficesButton");
    // Enabling hangs on toggled, which also follows changes made from code, while the search hangs
    // on clicked, so setting the box from code starts no search.
    connect(officeFilterCheck, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : {static_cast<QWidget *>(officeList), static_cast<QWidget *>(checkAllOfficesButton),
                           static_cast<QWidget *>(uncheckAllOfficesButton)})
            w->setEnabled(on);
    });
    connect(officeFilterCheck, &QCheckBox::clicked, this, &TFrmBirthdayList::search);
    // itemChanged also fires while the list is being filled, and a tick before a mode is chosen
    // has no list to narrow; both cases are kept from searching.
    connect(officeList, &QListWidget::itemChanged, this, [this] {
        if (m_shown && modeChosen())
            search();
    });
    connect(checkAllOfficesButton, &QPushButton::clicked, this, [this] { setAllOffices(true); });
    connect(uncheckAllOfficesButton, &QPushButton::clicked, this, [this] { setAllOffices(false); });

    auto *panel = new QGroupBox(QStringLiteral("직분"));
    panel->setMaximumWidth(200);
    auto *column = new QVBoxLayout(panel);
    column->addWidget(officeFilterCheck);
    column->addWidget(officeList);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(checkAllOfficesButton);
    buttons->addWidget(uncheckAllOfficesButton);
    column->addLayout(buttons);
    return panel;
}

void TFrmBirthdayList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow sets m_shown as its last step, so hiding and showing the dialog again keeps the
    // user's choices.
    if (!m_shown)
        FormShow();
}

void TFrmBirthdayList::FormShow()
{
    if (!m_print)
        m_print = makeFoundMembersPrint();
    // Each item joins the list before its flags and check state are set, which would otherwise
    // emit itemChanged for every office.
    officeList->blockSignals(true);
    officeList->clear();
    for (const QString &office : codeValuesOf(glbCodeList, kOfficeCategory)) {
        auto *item = new QListWidgetItem(office, officeList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    officeList->blockSignals(false);
    officeFilterCheck->setChecked(false);
    // Disabled explicitly, because unticking a box that is already unticked emits no toggled
    // signal. The month widgets wait for chooseMonth.
    for (QWidget *w : {static_cast<QWidget *>(officeList), static_cast<QWidget *>(checkAllOfficesButton),
                       static_cast<QWidget *>(uncheckAllOfficesButton), static_cast<QWidget *>(monthCombo),
                       static_cast<QWidget *>(monthSearchButton)})
        w->setEnabled(false);
    // The range is set without searching, so the grid starts empty while the host already has
    // dates for the calendar boxes and the print label. Both ends count: from January 1 the range
    // runs to January 31.
    const QDate from = today();
    setRange(from, from.addDays(30));
    m_shown = true;
}

bool TFrmBirthdayList::modeChosen() const
{
    return nextMonthRadio->isChecked() || chosenMonthRadio->isChecked();
}

void TFrmBirthdayList::setRange(const QDate &from, const QDate &to)
{
    // The first call sets the start and the second the end. The results stay in the host, so this
    // has to come before search(), which fetches them with convertedDates().
    m_main.GetLunarDate1(from.toString(kDayFormat));
    m_main.GetLunarDate2(to.toString(kDayFormat));
}

void TFrmBirthdayList::chooseNextMonth()
{
    // Has no effect after a click on the radio, but sets the mode when the method is called
    // directly.
    nextMonthRadio->setChecked(true);
    monthCombo->setEnabled(false);
    monthSearchButton->setEnabled(false);
    const QDate from = today();
    setRange(from, from.addDays(30));
    search();
}

void TFrmBirthdayList::chooseMonth()
{
    chosenMonthRadio->setChecked(true);
    monthCombo->setEnabled(true);
    monthSearchButton->setEnabled(true);
    // Reached from the radio, the combo box and the search button; with the radio no month may be
    // selected yet, and the current one is filled in.
    if (monthCombo->currentIndex() < 0)
        monthCombo->setCurrentIndex(today().month() - 1);
    // The index is turned back into a month number. In November, index 2 means March and gives
    // March 1 to 31 of the next year.
    const auto [first, last] = chosenMonthBounds(today(), monthCombo->currentIndex() + 1);
    setRange(first, last);
    search();
}

void TFrmBirthdayList::search()
{
    const bool chosenMonth = chosenMonthRadio->isChecked();
    const ScreenHost::ConvertedDates range = m_main.convertedDates();
    solarRangeLabel->setText(birthdayRangeLine(QStringLiteral("양력"), range.solar1, range.solar2, chosenMonth));
    lunarRangeLabel->setText(birthdayRangeLine(QStringLiteral("음력"), range.lunar1, range.lunar2, chosenMonth));
    // The order matters: the read refills `birthdays`, the filter narrows it, and the count and
    // the grid are taken from the narrowed list.
    readBirthdays();
    applyOfficeFilter();
    resultLabel->setText(QStringLiteral("결과:") + QString::number(birthdays.recordCount()) + QStringLiteral(" 명"));
    fillGrid();
    m_searchDescription =
        (chosenMonth ? QStringLiteral("검색어 : 생일자 = ") + monthCombo->currentText() + QStringLiteral("월 생일자 | ")
                     : QStringLiteral("검색어 : 생일자 = 금일(") + range.solar1 +
                           QStringLiteral(") 기준 1개월 이내 생일자 | ")) +
        birthdayCalendarText(solarCheck->isChecked(), lunarCheck->isChecked());
}

void TFrmBirthdayList::readBirthdays()
{
    ClientDataset &result = DM->cdTmpPerson;
    const ScreenHost::ConvertedDates dates = m_main.convertedDates();
    const bool solar = solarCheck->isChecked();
    const bool lunar = lunarCheck->isChecked();
    // Another screen's narrowing of the shared list must not hide birthdays from this one.
    result.clearFilter();
    try {
        if (!solar && !lunar) {
            // No calendar chosen means no birthdays, not the list of some earlier search.
            common::emptyQuietly(result);
        }
        // The last argument is true for the first read of a search and false for those after it,
        // so that their results come together in one list. With both calendars and a lunar range
        // across the year end the reads pass true, false, false.
        if (solar) {
            const MonthDayRange range = rangeBetween(dates.solar1, dates.solar2);
            DM->db_getPersonBirth(kSolarMode, QString::number(range.fromMonth), QString::number(range.fromDay),
                                  QString::number(range.toMonth), QString::number(range.toDay), result, true);
        }
        if (lunar) {
            // Without a solar read the first lunar piece has to start the list itself.
            bool first = !solar;
            for (const MonthDayRange &range : lunarReadRanges(rangeBetween(dates.lunar1, dates.lunar2))) {
                DM->db_getPersonBirth(kLunarMode, QString::number(range.fromMonth), QString::number(range.fromDay),
                                      QString::number(range.toMonth), QString::number(range.toDay), result, first);
                first = false;
            }
        }
    } catch (const std::exception &) {
        // A failed read leaves the result as the reads before it left it.
    }
    // The filter of the previous search is dropped before the new records come in;
    // applyOfficeFilter sets the next one.
    birthdays.clearFilter();
    TDM::db_convert(result, birthdays);
}

// The list, its print, its export and the member handed to the text form all read `birthdays`:
// only the members the user may read, and of them the ticked offices when that applies.
void TFrmBirthdayList::applyOfficeFilter()
{
    if (!officeFilterCheck->isChecked()) {
        // The rights filter applies even when the office filter is off, so no path through this
        // method shows the unfiltered list.
        birthdays.setFilter(readableMembers(glbUserInfo));
        birthdays.first();
        return;
    }
    // With no office ticked the set is empty, no record matches and the list comes out empty.
    QSet<QString> offices;
    for (int i = 0; i < officeList->count(); ++i)
        if (officeList->item(i)->checkState() == Qt::Checked)
            offices.insert(officeList->item(i)->text());
    // The lambda takes the set by value because the dataset keeps using the filter after this
    // method has returned. The record's office is trimmed, so padding in the data does not stop a
    // match.
    birthdays.setFilter(allOf({readableMembers(glbUserInfo), [offices](const RecordView &record) {
                                   return offices.contains(record.text(QStringLiteral("jikbun")).trimmed());
                               }}));
    birthdays.first();
}

void TFrmBirthdayList::fillGrid()
{
    // Dropping the rows first deletes the old cells, so a list without fields leaves an empty grid
    // and not the previous result.
    birthdayGrid->setRowCount(0);
    if (birthdays.fieldCount() == 0)
        return;
    birthdayGrid->setRowCount(birthdays.recordCount());
    for (int row = 0; row < birthdays.recordCount(); ++row) {
        int column = 0;
        for (const GridColumn &gridColumn : kColumns) {
            const int field = birthdays.findField(QLatin1String(gridColumn.field));
            auto *cell = new QTableWidgetItem(field >= 0 ? cellText(birthdays.valueAt(row, field)) : QString());
            // The table takes ownership of the cell. The column advances for a missing field as
            // well, which keeps the later values under their captions.
            birthdayGrid->setItem(row, column++, cell);
        }
    }
    birthdayGrid->resizeColumnsToContents();
}

void TFrmBirthdayList::setAllOffices(bool checked)
{
    // Without the block every changed item would start its own search; this way ten offices cost
    // one search, made after the loop.
    officeList->blockSignals(true);
    for (int i = 0; i < officeList->count(); ++i)
        officeList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    officeList->blockSignals(false);
    if (modeChosen())
        search();
}

void TFrmBirthdayList::print()
{
    // The print object is made in FormShow, so it can be absent here, and the user is told that
    // printing is not ready.
    if (!m_print) {
        dialogs().information(notReadyMessage(QStringLiteral("출력")));
        return;
    }
    QString label;
    const ScreenHost::ConvertedDates range = m_main.convertedDates();
    if (nextMonthRadio->isChecked())
        label = QStringLiteral("생일자 명단|1개월 이내|기준 ") + today().toString(kDayFormat);
    else if (chosenMonthRadio->isChecked())
        label = QStringLiteral("생일자 명단|") + monthCombo->currentText() + QStringLiteral("월");
    else
        label = QStringLiteral("생일자 명단|") + range.solar1 + QStringLiteral("부터") + range.solar2 +
                QStringLiteral("까지");
    orvela::Report &report = m_print->report(birthdays, label);
    // When the host takes the report, no preview is opened here.
    if (!m_main.takeReport(report))
        report.previewDialog(this)->exec();
}

QString TFrmBirthdayList::exportToExcel()
{
    // The right is checked before any cell is collected. A refusal and a workbook error both
    // return an empty path.
    if (!m_main.IsRightRole(QStringLiteral("내보내기"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("내보내기")));
        return {};
    }
    // Collects what the grid shows, so the workbook has the same filter, column order and date
    // format as the screen.
    const auto collect = [this] {
        GridTable table;
        for (int column = 0; column < birthdayGrid->columnCount(); ++column)
            table.header << birthdayGrid->horizontalHeaderItem(column)->text();
        for (int row = 0; row < birthdayGrid->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < birthdayGrid->columnCount(); ++column)
                cells << (birthdayGrid->item(row, column) ? birthdayGrid->item(row, column)->text() : QString());
            table.rows << cells;
        }
        return table;
    };
    QString path;
    try {
        path = exportGridTable(windowTitle(), collect, GridWorkbookOptions{});
    } catch (const WorkbookError &error) {
        dialogs().error(error.message());
        return {};
    }
    // An empty path means no file was written, so success is not announced.
    if (!path.isEmpty())
        dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
    return path;
}

void TFrmBirthdayList::rememberMobileOfRow(int row)
{
    const QTableWidgetItem *cell = birthdayGrid->item(row, kMobileColumn);
    // A row without that cell clears the number, and sendTextMessage then refuses to go on.
    strHPNum = cell ? cell->text().trimmed() : QString();
}

void TFrmBirthdayList::sendTextMessage()
{
    if (!m_main.IsRightRole(QStringLiteral("문자메시지"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("문자메시지")));
        return;
    }
    // The text is trimmed when it is remembered, so a cell of blanks counts as no number.
    if (strHPNum.isEmpty()) {
        dialogs().warning(kNoMobile);
        return;
    }
    const QTableWidgetItem *name = birthdayGrid->item(birthdayGrid->currentRow(), kNameColumn);
    // Without a current row there is no name cell, and the message form gets an empty name with
    // the number.
    m_main.sendTextToOneMember(name ? name->text().trimmed() : QString(), strHPNum, this);
}

} // namespace orvela::membership
