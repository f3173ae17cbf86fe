#pragma once

#include "ClientDataset.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvela::membership
{

// The family-add form: enters new members into an existing family one after the other. The
// household's values (family code, district and area, address, ZIP code, home phone, church,
// registration date) come from the opener and stay for every member saved until it is opened again.
class TFormFamilyAdd : public QWidget
{
    Q_OBJECT
public:
    explicit TFormFamilyAdd(QWidget *owner = nullptr);
    ~TFormFamilyAdd() override;

    // Prepares the personal fields for the next family member (the household's values stay).
    void str_init();
    void GetPerNumber();
    // Opens the form for a household: prepared, the household's values set, shown (modal when the
    // member entry opens it, modeless from the member view).
    struct Household {
        QString familyCode, kyogu, guyuk, address, postNum, homeTel, church;
        QDate registDay;
        bool married = false; // the member entry starts the marital state at "기혼"
    };
    void openFor(const Household &household, bool modal);

    // --- handlers ---------------------------------------------------------------------------
    void checkDuplicateName(); // Enter in the name box
    void saveFamilyMember();   // "가족추가"
    void startOver();          // "처음부터"
    void choosePhoto();        // "교인사진"

    std::function<int()> numberSource;

    // --- fields -----------------------------------------------------------------------------
    QString Kyogu, Guyuk;
    int Per_Count = 0;
    QString m_ImageFileName;
    // The duplicate check's own results: the all-members cache is never touched by it.
    ClientDataset duplicates;

    QLineEdit *memberNumberEdit = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *englishNameEdit = nullptr;
    QLineEdit *familyCodeEdit = nullptr; // hidden
    QComboBox *sexCombo = nullptr;
    QDateEdit *birthdayPicker = nullptr;
    QDateEdit *registrationDatePicker = nullptr;
    QComboBox *lunarSolarCombo = nullptr;
    QComboBox *marriageCombo = nullptr;
    QLineEdit *officePhoneEdit = nullptr;
    QLineEdit *homePhoneEdit = nullptr;
    QLineEdit *zipCodeEdit = nullptr;
    QLineEdit *cellPhoneEdit = nullptr;
    QComboBox *faithGradeCombo = nullptr;
    QComboBox *officeCombo = nullptr;
    QLineEdit *addressEdit = nullptr;
    QLineEdit *churchEdit = nullptr;
    QLineEdit *leaderEdit = nullptr;
    QLineEdit *leaderPhoneEdit = nullptr;
    QComboBox *stateCombo = nullptr;
    QLineEdit *emailEdit = nullptr;
    QComboBox *departmentCombo = nullptr;
    QComboBox *jobCombo = nullptr;
    QComboBox *relationCombo = nullptr;
    QLabel *householdLabel = nullptr; // shows the district and area the members are saved under
    QLabel *photoLabel = nullptr;
    QPushButton *photoButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *startOverButton = nullptr;
    QPushButton *closeButton = nullptr;

signals:
    void hiddenAgain();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void fillLists();
    void startNumberFetch();
    void showHousehold();
    QList<QWidget *> m_enterOrder;
};

// The form of the running client (made at start-up, kept for the run).
extern QPointer<TFormFamilyAdd> FormFamilyAdd;

} // namespace orvela::membership
