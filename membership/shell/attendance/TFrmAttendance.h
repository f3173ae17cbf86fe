#pragma once

#include "ClientDataset.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class QTreeWidget;

namespace orvela::membership
{

class StatisticsCharts;
class ScreenHost;

// "출석관리 - 출석 입력 및 조회, 출력": which members attended which service on a day. The members
// to choose from come from the group tree (the main window's tree choice fills the grid while this
// form is open) or the member search; the day's records are listed on the right and can be deleted.
class TFrmAttendance : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAttendance(ScreenHost &main);

    // The day's records (RecID, Per_num, Per_name, PrayName, attendDay) and the count per service.
    ClientDataset cdAttendance;
    ClientDataset cdAttendStat;

    void FormShow();
    // Reloads the day of the date picker: its records, their count and the chart.
    void UpdateAttendTable();
    // The register button: one insert per checked member for the chosen service and day.
    void registerAttendance();
    // The delete button: the selected records of the day list.
    void deleteAttendance();
    void setAllChecked(bool checked);
    // Puts the members into the candidate grid, unchecked, the member number in the first column.
    void fillCandidates(ClientDataset &members);
    // The print button: the attendance search and print, after the read right.
    void openAttendanceSearch();

    QTreeWidget *groupTree = nullptr;
    QTableWidget *candidateGrid = nullptr;
    QDateEdit *attendDayPicker = nullptr;
    QComboBox *serviceCombo = nullptr;
    QTableView *dayList = nullptr;
    QLabel *dayCountLabel = nullptr;
    StatisticsCharts *dayChart = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildCandidatePanel();
    QWidget *buildDayPanel();
    void fillServices();
    // The checked candidates the day list already holds for that service.
    QList<int> checkedRowsAlreadyRegistered(const QString &service) const;
    void uncheckCandidate(const QString &number);
    void sortCandidates(int column);
    bool isChecked(int row) const;

    ScreenHost &m_main;
    bool m_shown = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace orvela::membership
