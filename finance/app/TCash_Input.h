#pragma once

#include "EntryRules.h"
#include "FinanceDataModule.h"
#include "FinanceSettings.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolBox;
class QChartView;

namespace orvela::finance
{

class TPasswordDlg;
class TSearchedList;
class WebNameSearch;

// A command of the menus and the navigation bar.
struct FinanceCommand {
    const char *handler; // the handler's name; also the objectName of its action
    const char *caption;
    bool changesData; // refused to read-only users
};
// Every command, in the order the menus first name them.
const QList<FinanceCommand> &financeCommands();

// The finance main window: the shell (start-up, commands, rights, shut-down) and, in its centre
// and on its right, the contribution entry with the day list and the picked member's history.
class TCash_Input : public QMainWindow
{
    Q_OBJECT
public:
    TCash_Input(TDM &dm, FinanceInstallation installation, QWidget *parent = nullptr);
    ~TCash_Input() override;

    // Starts the update program beside the executable and waits for it.
    void FormCreate();
    // The first showing: connection, data-source check, login, then the window shown in its working
    // state. False when the program is to end (no connection, the moved server confirmed, the login
    // not completed); the window then was never shown.
    bool FormShow();
    // What follows a successful login: the display settings, today's date and the lists.
    void afterLogin();

    TPasswordDlg &loginDialog() { return *m_loginDialog; }
    // Runs a command by its handler name, with its rights check.
    void runCommand(const QString &handler);

    // Shell operations other screens call.
    void GetCodeListFromServer();
    void isHangle(bool SetHangeul);

    // The contribution entry.
    void LoadOfferingTypes();
    void LoadTodayList();
    void LoadPersonHistory();
    // Enter in the member number box: the number (or barcode) typed there finds the member.
    void lookUpMemberNumber();
    bool SearchMemberByName();
    bool FindFamilyMembers();
    void AddAmountShortcut(int index);
    void saveContribution();
    // Writes the new type and amount of the day-list row picked before.
    void changeContribution();
    void deleteContribution();
    // A click on a day-list row: its contribution fills the boxes for a change.
    void pickDayListRow(int row);
    void ClearEntry();

    // The day list's totals, in cents.
    Cents dayTotal() const { return m_dayTotal; }
    const QList<ContributionRow> &dayRows() const { return m_dayRows; }
    // The member pick dialog, made on first use and kept for the run.
    TSearchedList &searchedList();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildCommands();
    // Command and button handlers.
    void startNewEntry();
    void exportDayList();
    void closeAfterAsking();
    void endContributionWork();
    void openTemporaryMemberEntry();
    void reorderDayList();
    // The option boxes: each keeps its state in the settings file.
    void switchDollarOption();
    void saveHistoryOption();
    void saveWebSearchOption();
    void switchBarcodeEntry();
    void saveBarcodeLayout();
    QWidget *buildEntryPanel();
    QWidget *buildDayListPanel();
    void applyDisplaySettings();
    bool checkRetiredDatabaseHost();
    void applyDollarOption();
    // The member number box's rule and the barcode choice follow "바코드 사용".
    void applyBarcodeEntry();
    void setEntryMode(bool entry);
    void focusEntryStart();
    void showMember(int perNum, const QString &name);
    std::optional<Cents> amount() const;
    // The typed amount a gift is saved with; none, after saying why, when it is unreadable or zero.
    std::optional<Cents> giftAmount();
    void setAmount(Cents cents);
    DayListOrder dayListOrder() const;
    void refreshDayListGrid();
    // The name to save: the looked-up member's (or family's) name for the number in the box.
    std::optional<QString> nameForNumber(int perNum);
    void FormClose();

    TDM &m_dm;
    FinanceInstallation m_installation;
    std::unique_ptr<TPasswordDlg> m_loginDialog;
    std::unique_ptr<WebNameSearch> m_webSearch;
    QPointer<TSearchedList> m_searchedList;
    bool m_closing = false;

    // Entry state.
    QString familyCode;
    int pernum = 0;
    int m_lookedUpNumber = 0;
    QString m_lookedUpName;
    QStringList m_offeringTypes;
    QList<ContributionRow> m_dayRows;
    Cents m_dayTotal = 0;

    QToolBox *m_navigationBar = nullptr;
    QGroupBox *m_entryGroup = nullptr;
    QLineEdit *m_memberNumberEdit = nullptr;
    QDateEdit *m_contributionDateEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QCheckBox *m_anonymousCheck = nullptr;
    QComboBox *m_offeringTypeCombo = nullptr;
    QLineEdit *m_amountEdit = nullptr;
    QList<QPushButton *> m_amountShortcutButtons;
    QCheckBox *m_dollarCheck = nullptr;
    QCheckBox *m_clearAmountCheck = nullptr;
    QGroupBox *m_barcodeLayoutGroup = nullptr;
    QButtonGroup *m_barcodeChoice = nullptr;
    QPushButton *m_newEntryButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_changeButton = nullptr;
    QLabel *m_helpAmount = nullptr;
    QCheckBox *m_historyCheck = nullptr;
    QCheckBox *m_webSearchCheck = nullptr;
    QCheckBox *m_barcodeCheck = nullptr;
    QTableWidget *m_historyGrid = nullptr;
    QChartView *m_historyChart = nullptr;
    QLabel *m_dayTitle = nullptr;
    QButtonGroup *m_orderChoice = nullptr;
    QTableWidget *m_dayListGrid = nullptr;
    QLineEdit *m_dayTotalEdit = nullptr;
    QLineEdit *m_dayCountEdit = nullptr;
};

} // namespace orvela::finance
