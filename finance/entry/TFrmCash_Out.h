#pragma once

#include "VoucherData.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orvela::finance
{

class TFrmSelectAccount;

// Expense voucher entry: one voucher after the other against expense accounts, the record
// date's vouchers with their total, the chosen account's history, and changing or deleting a
// voucher picked from either list.
class TFrmCash_Out : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmCash_Out(TDM &dm, QWidget *parent = nullptr);

    void FormShow();
    // Back to entering a new voucher: fresh number, day list and total, chosen fields emptied.
    void resetEntry();
    // "검색" or Enter in the account code: fills group and item and loads the account's history.
    void lookUpAccount();
    void saveVoucher();
    // A click on a row of the day list or of the account history loads that voucher.
    void loadDayVoucher(int row);
    void loadHistoryVoucher(int row);
    void modifyVoucher();
    void deleteVoucher();
    void exportDayList();
    void exportHistory();

    int selectedKey() const { return m_selectedKey; }
    const QList<VoucherRow> &dayRows() const { return m_dayRows; }
    const QList<VoucherRow> &historyRows() const { return m_historyRows; }
    Cents dayTotal() const { return m_dayTotal; }
    TFrmSelectAccount &selectAccount();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildEntryPanel();
    QWidget *buildDayPanel();
    void loadDayList();
    void showDayList();
    void loadHistory();
    void loadHistoryOf(const QString &account);
    void loadVoucher(const VoucherRow &voucher);
    void setEditing(bool editing);
    void recordDateChanged();
    bool expenseDateAfterRecordDate();
    std::optional<Cents> typedAmount();
    VoucherOrder dayOrder() const;

    TDM &m_dm;
    VoucherData m_data;
    QPointer<TFrmSelectAccount> m_selectAccount;
    int m_selectedKey = 0;
    QList<VoucherRow> m_dayRows;
    QList<VoucherRow> m_historyRows;
    Cents m_dayTotal = 0;
    bool m_resetting = false;

    QLineEdit *m_numberEdit = nullptr;
    QDateEdit *m_recordDateEdit = nullptr;
    QComboBox *m_departmentCombo = nullptr;
    QLineEdit *m_accountCodeEdit = nullptr;
    QLineEdit *m_groupNameEdit = nullptr;
    QLineEdit *m_itemNameEdit = nullptr;
    QDateEdit *m_expenseDateEdit = nullptr;
    QLineEdit *m_debitEdit = nullptr;
    QLineEdit *m_creditEdit = nullptr;
    QLineEdit *m_memoEdit = nullptr;
    QCheckBox *m_resetRecordDate = nullptr;
    QCheckBox *m_resetDepartment = nullptr;
    QCheckBox *m_resetAccount = nullptr;
    QCheckBox *m_resetNames = nullptr;
    QCheckBox *m_resetExpenseDate = nullptr;
    QCheckBox *m_resetDebit = nullptr;
    QCheckBox *m_resetCredit = nullptr;
    QCheckBox *m_resetMemo = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
    QButtonGroup *m_orderChoice = nullptr;
    QTableWidget *m_dayGrid = nullptr;
    QTableWidget *m_historyGrid = nullptr;
    QLineEdit *m_dayTotalEdit = nullptr;
    QLineEdit *m_dayCountEdit = nullptr;
    QLabel *m_unitLabel = nullptr;
};

} // namespace orvela::finance
