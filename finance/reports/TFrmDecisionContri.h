#pragma once

#include "FinanceStatisticsData.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace orvela::finance
{

// "작정 헌금 관리 화면": the church's pledges (a member's promised amount of one offering type over
// a span of months), what the member has given of it, and the pledge's share of the church's.
class TFrmDecisionContri : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmDecisionContri(TDM &dm, QWidget *owner = nullptr);

    void FormShow();
    // "처음부터": empty boxes, a new pledge is entered next.
    void startNewPledge();
    void lookUpMemberNumber();
    void searchMemberByName();
    void pickPledge(int row);
    void savePledge();
    void removePledge();
    void exportList();
    // The statistics page; false (and back on the entry page) when a figure it needs is missing.
    bool showStatistics();

    const QList<PledgeRow> &pledges() const { return m_pledges; }

private:
    void buildLayout();
    QWidget *buildEntryPage();
    QWidget *buildStatisticsPage();
    void reloadList();
    void setEntryMode(bool entry);
    bool entryMode() const;
    std::optional<Cents> pledgeAmount() const;
    void setAmountBox(QLineEdit *box, Cents cents);
    void pageChanged(int index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    TDM &m_dm;
    QList<PledgeRow> m_pledges;
    int m_pickedRecNo = 0;

    QTableWidget *m_pledgeGrid = nullptr;
    QTabWidget *m_pages = nullptr;
    QLineEdit *m_memberNumberEdit = nullptr;
    QLineEdit *m_memberNameEdit = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QLineEdit *m_spanEdit = nullptr;
    QLineEdit *m_pledgeEdit = nullptr;
    QLineEdit *m_givenEdit = nullptr;
    QLineEdit *m_statPledge = nullptr;
    QLineEdit *m_statPaid = nullptr;
    QLineEdit *m_statPaidRatio = nullptr;
    QLineEdit *m_statMemberTotal = nullptr;
    QLineEdit *m_statChurchTotal = nullptr;
    QLineEdit *m_statPledgeShare = nullptr;
    QLineEdit *m_statPaidShare = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};

} // namespace orvela::finance
