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
    // The first showing: connection, data-source check, login, then the working state. False when
    // the program is to end (no connection, the moved server confirmed, the login not completed).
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
    void Edit4KeyEnter();
    bool SearchMemberByName();
    bool FindFamilyMembers();
    void AddAmountShortcut(int index);
    void BitBtn3Click();
    void BitBtn7Click();
    void BitBtn1Click();
    void DeleteClick();
    void ExcelClick();
    void CloseClick();
    void DBGrid1CellClick(int row);
    void ClearEntry();
    void N14Click();
    void InputGroupClick();

    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void RadioGroup2Click();
    void OrderClick();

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
    QWidget *buildEntryPanel();
    QWidget *buildDayListPanel();
    void applyDisplaySettings();
    bool checkRetiredDatabaseHost();
    void applyDollarOption();
    void setEntryMode(bool entry);
    void focusEntryStart();
    void showMember(int perNum, const QString &name);
    std::optional<Cents> amount() const;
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

    QToolBox *dxNavBar1 = nullptr;
    QGroupBox *EntryGroup = nullptr;
    QLineEdit *Edit4 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QList<QPushButton *> m_shortcutPanels;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox7 = nullptr;
    QGroupBox *RadioGroup2 = nullptr;
    QButtonGroup *m_barcodeChoice = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn7 = nullptr;
    QLabel *m_helpAmount = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QCheckBox *CheckBox5 = nullptr;
    QCheckBox *CheckBox6 = nullptr;
    QTableWidget *HistoryGrid = nullptr;
    QChartView *HistoryChart = nullptr;
    QLabel *m_dayTitle = nullptr;
    QButtonGroup *m_orderChoice = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit5 = nullptr;
};

} // namespace orvela::finance
