#pragma once

#include "ClientDataset.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orvela::membership
{

class FoundMembersPrint;
class ScreenHost;

// "생일자 성도 리스트": the members whose birthday, solar or lunar as each member keeps it, falls in
// the coming month or in a chosen month; printed, exported, or texted one at a time.
class TFrmBirthdayList : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBirthdayList(ScreenHost &main);
    ~TFrmBirthdayList() override;

    // The day the ranges are counted from; today unless a test fixes it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // The members listed: the search's result, narrowed to the ticked offices when that applies.
    ClientDataset birthdays;
    // The mobile number of the last clicked row.
    QString strHPNum;

    void FormShow();
    void chooseNextMonth();
    void chooseMonth();
    void search();
    void print();
    // The written workbook's path; empty when nothing was written.
    QString exportToExcel();
    void rememberMobileOfRow(int row);
    void sendTextMessage();

    QRadioButton *nextMonthRadio = nullptr;
    QRadioButton *chosenMonthRadio = nullptr;
    QComboBox *monthCombo = nullptr;
    QPushButton *monthSearchButton = nullptr;
    QCheckBox *solarCheck = nullptr;
    QCheckBox *lunarCheck = nullptr;
    QLabel *solarRangeLabel = nullptr;
    QLabel *lunarRangeLabel = nullptr;
    QLabel *resultLabel = nullptr;
    QTableWidget *birthdayGrid = nullptr;
    QListWidget *officeList = nullptr;
    QCheckBox *officeFilterCheck = nullptr;
    QPushButton *checkAllOfficesButton = nullptr;
    QPushButton *uncheckAllOfficesButton = nullptr;

    // The description the print carries (tests read it).
    QString searchDescription() const { return m_searchDescription; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildOfficePanel();
    void setRange(const QDate &from, const QDate &to);
    void readBirthdays();
    void applyOfficeFilter();
    void fillGrid();
    void setAllOffices(bool checked);
    bool modeChosen() const;

    ScreenHost &m_main;
    bool m_shown = false;
    QString m_searchDescription;
    std::unique_ptr<FoundMembersPrint> m_print;
};

} // namespace orvela::membership
