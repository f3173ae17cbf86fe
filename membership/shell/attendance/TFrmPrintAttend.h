#pragma once

#include "ClientDataset.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace orvela::membership
{

class StatisticsCharts;
class ScreenHost;
class TPrintSearchAttend;

// "예배 출석 검색 및 결과 출력": the church's attendance of a period, of one member or of all, with a
// chart of the services per day; prints the result and opens the yearly export.
class TFrmPrintAttend : public QDialog
{
    Q_OBJECT
public:
    TFrmPrintAttend(ScreenHost &main, QWidget *parent);
    ~TFrmPrintAttend() override;

    // Search result (per_name, Prayname, attendday) and the day-and-service counts.
    ClientDataset searchResult;
    ClientDataset dayCounts;

    // Enter in the name box: the members whose name starts with the text, one picked.
    void lookUpMember();
    // The search button; false when it was refused or stopped with a warning.
    bool search();
    // The print button: the last search again, as a report.
    void print();
    // The yearly export for the member of the number box (all members when it is empty).
    void openYearlyExport();

    QLineEdit *nameEdit = nullptr;
    QLineEdit *memberNumberEdit = nullptr;
    QDateEdit *fromDatePicker = nullptr;
    QDateEdit *toDatePicker = nullptr;
    QTableView *resultGrid = nullptr;
    QLabel *countLabel = nullptr;
    StatisticsCharts *dayChart = nullptr;

private:
    struct SearchParameters {
        QDate from;
        QDate to;
        std::optional<int> perNum;
    };

    void buildLayout();
    void showDayChart();

    ScreenHost &m_main;
    ClientDataset m_foundMembers;
    ClientDataset m_printRows;
    std::optional<SearchParameters> m_lastSearch;
    std::unique_ptr<TPrintSearchAttend> m_print;
};

} // namespace orvela::membership
