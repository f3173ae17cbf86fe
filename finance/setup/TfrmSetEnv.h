#pragma once

#include "FinanceSetupData.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace orvela::finance
{

// The church-wide finance settings: fiscal period, offering types, income budgets, and the lists
// of expense account groups and items.
class TfrmSetEnv : public QDialog
{
    Q_OBJECT
public:
    enum Page { PeriodPage = 0, OfferingTypePage = 1, BudgetPage = 2, GroupPage = 3, AccountPage = 4 };

    explicit TfrmSetEnv(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    void showPage(int page);

    // Page 0.
    void savePeriod();
    // kind 0 income, 1 expense.
    void copyPastBudgets(int kind);
    // Page 1.
    void pickOfferingType(int row);
    void addOfferingType();
    void deleteOfferingType();
    // Page 2.
    void saveIncomeBudgets();
    // Page 3.
    void addGroup();
    void modifyGroup();
    void deleteGroup();
    // Page 4.
    void addAccount();
    void modifyAccount();
    void deleteAccount();
    void setIncludeShared(bool include);
    void exportGrid(int page);

    const QList<OfferingTypeRow> &offeringTypes() const { return m_types; }
    const QList<ExpenseGroupRow> &groups() const { return m_groups; }
    const QList<ExpenseAccountRow> &accounts() const { return m_accounts; }
    // The group or account row the grid of that page has chosen; -1 for none.
    void selectRow(int page, int row);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Asks whether budgets typed but not saved are to be saved, and saves them on Yes.
    void offerToSaveBudgetEdits();
    void buildLayout();
    QWidget *buildPeriodPage();
    QWidget *buildOfferingTypePage();
    QWidget *buildBudgetPage();
    QWidget *buildGroupPage();
    QWidget *buildAccountPage();
    QWidget *listButtons(Page page);
    void loadOfferingTypes();
    void loadBudgets();
    void loadGroups();
    void loadAccounts();
    int chosenRow(QTableWidget *grid, qsizetype count) const;
    // Budget edits typed into the grid, read back in cents; nullopt (with the message) for a cell
    // that is not an amount.
    std::optional<QList<OfferingTypeRow>> budgetsFromGrid();

    TDM &m_dm;
    FinanceSetupData m_data;
    QList<OfferingTypeRow> m_types;
    QList<ExpenseGroupRow> m_groups;
    QList<ExpenseAccountRow> m_accounts;
    bool m_budgetEdited = false;
    bool m_loading = false;

    QTabWidget *m_pages = nullptr;
    QLineEdit *m_periodEdit = nullptr;
    QLineEdit *m_pastPeriodEdit = nullptr;
    QLineEdit *m_typeNameEdit = nullptr;
    QCheckBox *m_setAsideCheck = nullptr;
    QTableWidget *m_typeList = nullptr;
    QTableWidget *m_budgetGrid = nullptr;
    QTableWidget *m_groupGrid = nullptr;
    QTableWidget *m_accountGrid = nullptr;
    QCheckBox *m_groupSharedCheck = nullptr;
    QCheckBox *m_accountSharedCheck = nullptr;
};

} // namespace orvela::finance
