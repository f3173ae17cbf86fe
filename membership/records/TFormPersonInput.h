#pragma once

#include "ClientDataset.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orvela::membership
{

// The member entry: registers a new member as the head of a new household under the next member
// number, uploads the photo and opens the family-add form for the rest of the household. A name
// already registered can be switched to, to add family members to that household or to delete
// that member for good.
class TFormPersonInput : public QWidget
{
    Q_OBJECT
public:
    explicit TFormPersonInput(QWidget *owner = nullptr);
    ~TFormPersonInput() override;

    // --- public operations ------------------------------------------------------------------
    void GetPerNumber(); // the next number, on this thread
    void GetAttributes(int PerID, const QString &PerName, ClientDataset &cds);
    void str_init();     // empties the household list
    void frm2_Refresh(); // the family-add form saved
    void refreshFamily();

    // --- handlers ---------------------------------------------------------------------------
    void startNewEntry();       // "새로입력"
    void checkName();           // Enter in the name box
    void registerMember();      // "등록"
    void addFamilyToExisting(); // "가족추가"
    void deleteMember();        // "삭제"
    void choosePhoto();         // the photo picture
    void openZipLookup();       // the picture beside the ZIP code
    void openPhotoFolder();     // "사진폴더"
    void closeEntry();          // "닫기"

    // How the next number is obtained (replaceable so a test can play a second client that takes
    // the number at the same moment).
    std::function<int()> numberSource;

    // --- fields of the form -----------------------------------------------------------------
    bool isChanged = false;
    QString ImageExt;
    QString m_ImageFileName;
    int Per_Count = 0;
    QString skyogu, sguyuk;
    QString FamilyCode;
    ClientDataset cdPerson;

    // --- controls ---------------------------------------------------------------------------
    QLineEdit *memberNumberEdit = nullptr;
    QLineEdit *nameEdit = nullptr;
    QLineEdit *englishNameEdit = nullptr;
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
    QLineEdit *leaderEdit = nullptr;
    QLineEdit *leaderPhoneEdit = nullptr;
    QComboBox *districtCombo = nullptr;
    QComboBox *areaCombo = nullptr;
    QLineEdit *emailEdit = nullptr;
    QLineEdit *appointDateEdit = nullptr;
    QLineEdit *baptismDateEdit = nullptr;
    QLineEdit *baptizingPastorEdit = nullptr;
    QComboBox *departmentCombo = nullptr;
    QComboBox *serviceDepartmentCombo = nullptr;
    QLineEdit *schoolEdit = nullptr;
    QLineEdit *lastSchoolEdit = nullptr;
    QLineEdit *majorEdit = nullptr;
    QLineEdit *previousChurchEdit = nullptr;
    QComboBox *jobCombo = nullptr;
    QLineEdit *workplaceEdit = nullptr;
    QLineEdit *carNumberEdit = nullptr;
    QLineEdit *churchEdit = nullptr;
    QLabel *photoLabel = nullptr;
    QLabel *areaCaption = nullptr;
    QPushButton *photoButton = nullptr;
    QPushButton *newEntryButton = nullptr;
    QPushButton *registerButton = nullptr;
    QPushButton *addFamilyButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *photoFolderButton = nullptr;
    QPushButton *zipLookupButton = nullptr;
    QPushButton *closeButton = nullptr;
    QTableWidget *familyGrid = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void FormShow();
    void clearEntry();
    void fillLists();
    void startNumberFetch();
    void showNumber(int number);
    void showPhoto(const QString &file);
    bool mayAct(const QString &function, const QString &kyogu, const QString &guyuk) const;
    QString sendRegistration(int number, const QString &workingPhoto);
    void openFamilyAdd(bool setSecondDate);

    QList<QWidget *> m_enterOrder;
    QString m_convertedPhoto; // a copy this form made of the chosen picture
};

} // namespace orvela::membership
