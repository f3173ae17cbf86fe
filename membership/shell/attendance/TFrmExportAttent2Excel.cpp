/*
 * Loads one year's attendance records and pivots them into a grid of one row per member with
 * twelve month columns, then saves that grid as a sheet of an xlsx workbook. searchYear() reads
 * into m_yearRows and rebuilds yearGrid from it. saveWorkbook() runs no query and copies the
 * grid's cells, in their present order, so a search has to come first. The service box drives both
 * ends: its text narrows the query and also names the sheet. Every stopped step shows a message
 * and returns false or an empty path.
 */
#include "TFrmExportAttent2Excel.h"

#include "ChurchInfo.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "IniSettings.h"
#include "LoginState.h"
#include "Rights.h"
#include "ScreenHost.h"
#include "WorkbookError.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

constexpr int kServiceCategory = 19;
const QString kTitle = QStringLiteral("출석현황Excel저장");
// Sheet name for an empty service box, because a sheet needs a name even when no service was
// chosen.
const QString kAllServicesSheet = QStringLiteral("전체예배");
const QString kMemberNumberNotNumber = QStringLiteral("교인번호는 숫자로 입력하십시요.");

// Auto-default is switched off because a QDialog would otherwise let Enter in the year or service
// box click one of these buttons. The button has no parent yet; the layout it is added to gives it
// one.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The column order is shared by the grid, the sheet and searchYear(): number, name, then the
// months, so month m sits in column 1 + m and March is column 4. The grid's fixed 14 columns are
// these 2 + 12 entries.
QStringList gridHeader()
{
    QStringList header{QStringLiteral("교인번호"), QStringLiteral("출석성도")};
    for (int month = 1; month <= 12; ++month)
        header << QString::number(month) + QStringLiteral("월");
    return header;
}

// The grid's cells as text, the header first.
QList<QStringList> gridRows(const QTableWidget &grid)
{
    QList<QStringList> rows{gridHeader()};
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        // A month without a record has no item at all, so item() gives null there. It becomes an
        // empty string, which keeps the later cells in their columns.
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        rows << cells;
    }
    return rows;
}

// Serves the new sheet as well as those read back from an existing workbook, so both must bring
// their header as row 0. A kept sheet is rebuilt from its name and cell texts alone.
void writeSheet(XlsxWriter &workbook, const QString &name, const QList<QStringList> &rows)
{
    XlsxSheet sheet = workbook.addSheet(name);
    CellFormat header;
    header.bold = true;
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const QString &text = rows.at(row).at(column);
            if (text.isEmpty())
                continue;
            // toInt() clears the flag for text that is no whole number, and such a cell is written
            // as text. In row 1, "2" in column 4 becomes a number, while a member number in column
            // 0 stays text.
            bool isCount = false;
            const int count = text.toInt(&isCount);
            // Month counts stay numbers so the sheet can sum them; names and numbers of members stay text.
            if (row > 0 && column >= 2 && isCount)
                sheet.writeNumber(row, column, count);
            else
                sheet.writeText(row, column, text, row == 0 ? header : CellFormat{});
        }
    }
    sheet.setColumnWidth(1, 1, 14);
}

} // namespace

// The conditions are copied, but the host is held by reference and must outlive the dialog. The
// widgets must exist before the year is set, and the first search runs right here, so a message
// can appear before the dialog is shown.
TFrmExportAttent2Excel::TFrmExportAttent2Excel(ScreenHost &main, const AttendYearConditions &conditions,
                                               QWidget *parent)
    : QDialog(parent), m_main(main), m_conditions(conditions)
{
    // Only the members this user may read are counted into the grid and the workbook.
    m_yearRows.setFilter(readableMembers(glbUserInfo));
    setObjectName(QStringLiteral("FrmExportAttent2Excel"));
    setWindowTitle(kTitle);
    buildLayout();
    yearEdit->setValue(QDate::currentDate().year());
    searchYear();
}

void TFrmExportAttent2Excel::buildLayout()
{
    resize(1000, 640);
    yearEdit = new QSpinBox;
    yearEdit->setObjectName(QStringLiteral("yearEdit"));
    yearEdit->setRange(1900, 2100);
    serviceEdit = new QComboBox;
    serviceEdit->setObjectName(QStringLiteral("serviceEdit"));
    serviceEdit->setEditable(true);
    // The blank first entry stands for all services and is what the box starts with. As the box is
    // editable, a service missing from the code list can be typed too.
    serviceEdit->addItem(QString());
    serviceEdit->addItems(codeValuesOf(glbCodeList, kServiceCategory));
    serviceEdit->lineEdit()->setPlaceholderText(QStringLiteral("예배구분"));
    serviceEdit->setMinimumWidth(160);
    auto *searchButton = button(QStringLiteral("검  색"), "searchButton");
    auto *saveButton = button(QStringLiteral("EXCEL저장"), "saveButton");
    auto *closeButton = button(QStringLiteral("닫기"), "closeButton");
    connect(searchButton, &QPushButton::clicked, this, &TFrmExportAttent2Excel::searchYear);
    connect(saveButton, &QPushButton::clicked, this, &TFrmExportAttent2Excel::saveWorkbook);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto *criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("검색년도")));
    criteria->addWidget(yearEdit);
    criteria->addWidget(new QLabel(QStringLiteral("예배구분")));
    criteria->addWidget(serviceEdit);
    criteria->addWidget(new QLabel(QStringLiteral("빈 칸은 전체 검색합니다.")));
    criteria->addStretch();
    criteria->addWidget(searchButton);
    criteria->addWidget(saveButton);

    auto *notes = new QHBoxLayout;
    notes->addWidget(
        new QLabel(QStringLiteral("- 검색년도 및 예배를 제외한 나머지 \n- 검색조건은 이전 화면 설정을 따릅니다.\n"
                                  "** 리스트의 정렬은 해더 명칭을 Click")));
    notes->addWidget(new QLabel(QStringLiteral(
        "이미 저장된 엑셀파일을 선택하시면 해당 예배구분이\n새로운 sheet로 추가 등록되어 통합관리가 가능합니다.")));

    // Sorting is done by hand through the header click below, so the grid's own sorting stays off.
    yearGrid = new QTableWidget(0, 14);
    yearGrid->setObjectName(QStringLiteral("yearGrid"));
    yearGrid->setHorizontalHeaderLabels(gridHeader());
    yearGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    yearGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    yearGrid->verticalHeader()->hide();
    connect(yearGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmExportAttent2Excel::sortByColumn);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);
    auto *page = new QVBoxLayout(this);
    page->addLayout(criteria);
    page->addLayout(notes);
    page->addWidget(yearGrid);
    page->addLayout(bottom);
}

// The grid is emptied before anything can fail, so after a refusal or a database error it shows no
// rows of an earlier search.
bool TFrmExportAttent2Excel::searchYear()
{
    yearGrid->setSortingEnabled(false);
    yearGrid->setRowCount(0);
    // Works on a copy, so the conditions handed over stay as they were and the service is taken
    // afresh from the box at each search.
    AttendYearConditions conditions = m_conditions;
    conditions.service = serviceEdit->currentText().trimmed();
    // An empty member number means every member. A filled one must be a whole number: "12가" stops
    // here with a warning before the database is asked. The converted value itself is not used,
    // just the flag.
    if (!conditions.perNum.isEmpty()) {
        bool isNumber = false;
        conditions.perNum.toInt(&isNumber);
        if (!isNumber) {
            dialogs().warning(kMemberNumberNotNumber);
            return false;
        }
    }
    try {
        DM->db_mysql_getAttendYear(yearEdit->value(), conditions, m_yearRows);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromStdString(error.what()));
        return false;
    }
    const int numberField = m_yearRows.fieldPosition(QStringLiteral("APer_num"));
    const int nameField = m_yearRows.fieldPosition(QStringLiteral("APer_name"));
    const int monthField = m_yearRows.fieldPosition(QStringLiteral("AMonth"));
    const int countField = m_yearRows.fieldPosition(QStringLiteral("ACount"));
    // Records of one member must follow one another, since a new row starts whenever the number
    // changes. With (1024, March, 2), (1024, May, 1), (1031, March, 4) the grid gets two rows, and
    // the first holds "2" in column 4 and "1" in column 6.
    QString shownMember;
    for (int record = 0; record < m_yearRows.recordCount(); ++record) {
        const QString number = m_yearRows.valueAt(record, numberField).toString();
        if (number != shownMember) {
            shownMember = number;
            const int row = yearGrid->rowCount();
            yearGrid->insertRow(row);
            yearGrid->setItem(row, 0, new QTableWidgetItem(number));
            yearGrid->setItem(row, 1, new QTableWidgetItem(m_yearRows.valueAt(record, nameField).toString()));
        }
        const int month = m_yearRows.valueAt(record, monthField).toInt();
        // The last row belongs to the member being read. A month outside 1 to 12 would land on the
        // name column or past the grid, so its count is left out while the member's row remains.
        if (month >= 1 && month <= 12)
            yearGrid->setItem(yearGrid->rowCount() - 1, 1 + month,
                              new QTableWidgetItem(m_yearRows.valueAt(record, countField).toString()));
    }
    yearGrid->resizeColumnsToContents();
    return true;
}

// Clicks on the number column do nothing. The direction flips after each sort and is shared by the
// columns: a first click on the name sorts ascending, a following click on March descending.
void TFrmExportAttent2Excel::sortByColumn(int column)
{
    if (column == 0)
        return;
    yearGrid->sortItems(column, m_sortOrder);
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// Trimmed in the same way as in searchYear(), so stray blanks do not lead to a second sheet for
// the same service.
QString TFrmExportAttent2Excel::sheetName() const
{
    const QString service = serviceEdit->currentText().trimmed();
    return service.isEmpty() ? kAllServicesSheet : service;
}

QString TFrmExportAttent2Excel::saveWorkbook()
{
    // The right is checked before the file dialog, so a refused user is not asked for a name
    // first.
    if (!m_main.IsRightRole(QStringLiteral("내보내기"), QString(), QString())) {
        dialogs().warning(settingRefusalFor(QStringLiteral("내보내기")));
        return {};
    }
    QString path = dialogs().saveFileName(kTitle, QDir(documentsFolder()).filePath(QStringLiteral("출석현황.xlsx")),
                                          QStringLiteral("Excel files (*.xlsx)"));
    if (path.isEmpty())
        return {};
    // "attendance" becomes "attendance.xlsx", while "A.XLSX" is left alone. This has to happen
    // before the existence check, or an existing workbook would be missed and its sheets not
    // carried over.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    try {
        // A workbook saved before keeps its other services' sheets; this service's sheet is replaced.
        QList<SheetGrid> kept;
        if (QFileInfo::exists(path))
            kept = readXlsx(path);
        XlsxWriter workbook(path);
        for (const SheetGrid &sheet : kept)
            if (sheet.name != sheetName())
                writeSheet(workbook, sheet.name, sheet.rows);
        // Written after the kept sheets, so a service saved again moves to the end of the
        // workbook.
        writeSheet(workbook, sheetName(), gridRows(*yearGrid));
        workbook.save();
    } catch (const WorkbookError &error) {
        dialogs().error(error.message());
        return {};
    }
    dialogs().information(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
    // Opened after save() has succeeded; a WorkbookError leaves the method earlier with an empty
    // path.
    desktopOpener().openLocalFile(path);
    return path;
}

} // namespace orvela::membership
