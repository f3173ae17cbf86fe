#pragma once

#include "DonationReceiptReport.h"
#include "FinanceStatisticsData.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace orvela::finance
{

// "기부금납입증명서 출력": a member's (or his family's) contributions of one year, month by month,
// and the yearly receipt for his tax report in two layouts.
class TFrmPrintDetail : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmPrintDetail(TDM &dm, QWidget *owner = nullptr);

    void FormShow();
    void lookUpMemberNumber();
    void searchMemberByName();
    // "조  회": the year's months for the member or the ticked family.
    void searchMonths();
    // The receipt of the layout, filled from the boxes; the preview shows it.
    Report &receipt(ReceiptLayout layout);
    void previewReceipt(ReceiptLayout layout);
    void exportMonths();

    // The year's total in cents; nullopt when the search found nothing.
    std::optional<Cents> yearTotal() const { return m_yearTotal; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    QWidget *buildChurchBoxes();
    void showMember(const ReceiptMember &member);
    void loadFamily(const ReceiptMember &member);
    void saveChurchBoxes();
    QList<int> chosenMembers() const;
    void enableResults(bool enabled);

    TDM &m_dm;
    DonationReceiptPrint m_print;
    std::optional<Cents> m_yearTotal;
    std::optional<int> m_memberPerNum;                   // the member looked up
    std::optional<QPair<int, QList<int>>> m_computedFor; // year and members of the months shown

    QLineEdit *m_memberNumberEdit = nullptr;
    QLineEdit *m_memberNameEdit = nullptr;
    QSpinBox *m_yearBox = nullptr;
    QListWidget *m_familyList = nullptr;
    QRadioButton *m_withFamily = nullptr;
    QRadioButton *m_memberOnly = nullptr;
    QPushButton *m_searchButton = nullptr;
    QLineEdit *m_printedNameEdit = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLabel *m_secondAddress = nullptr;
    QLineEdit *m_offeringIdEdit = nullptr;
    QLineEdit *m_reportDateEdit = nullptr;
    QLineEdit *m_categoryEdit = nullptr;
    QLineEdit *m_churchNameEdit = nullptr;
    QLineEdit *m_taxIdEdit = nullptr;
    QLineEdit *m_churchAddressEdit = nullptr;
    QLineEdit *m_treasurerEdit = nullptr;
    QTableWidget *m_monthGrid = nullptr;
    QLineEdit *m_totalEdit = nullptr;
    QLabel *m_totalUnit = nullptr;
    QList<QPushButton *> m_resultButtons;
};

} // namespace orvela::finance
