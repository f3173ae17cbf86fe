#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace orvela::membership
{

// "성도 일괄 등록 작업": one value given to many members at once. Members are collected one by one
// into the target list, which every page shares; a page's apply sends one request per listed
// member. The "교구" page instead moves every member of one district into another.
class TFrmPackage : public QDialog
{
    Q_OBJECT
public:
    enum Page { Parish, Department, ServiceDepartment, Office, FaithGrade, DistrictMove, State, PageCount };

    explicit TFrmPackage(QWidget *owner = nullptr);
    // The main window's opening: modal over the owner, made on first use and freed when closed.
    static TFrmPackage &showModal(QWidget *owner);

    void FormShow();
    void searchMember(Page page); // Enter in a page's search edit, or its button
    void apply(Page page);        // a page's apply button
    void moveDistrict();          // the apply button of "교구"
    bool checkOldDistrict();      // choosing the old district, or its button
    void clearTargets();          // any page's clear button

    // One row of the target list; the district and area bound the rights check at apply.
    struct Target {
        QString perNum, name, kyogu, guyuk;
    };
    QList<Target> targets() const;

    int m_iG1 = 0; // rows in the target list

    QTabWidget *pages = nullptr;
    QTableWidget *targetGrid = nullptr;
    QLineEdit *searchEdits[PageCount] = {};
    QLabel *resultLabels[PageCount] = {};
    QPushButton *applyButtons[PageCount] = {};
    QPushButton *clearButtons[PageCount] = {};
    QComboBox *districtCombo = nullptr; // "교구, 구역"
    QComboBox *areaCombo = nullptr;
    QComboBox *departmentCombo = nullptr;
    QComboBox *serviceCombo = nullptr;
    QDateEdit *serviceStartEdit = nullptr;
    QLineEdit *serviceNotesEdit = nullptr;
    QComboBox *officeCombo = nullptr;
    QComboBox *faithGradeCombo = nullptr;
    QCheckBox *recordDateCheck = nullptr; // "일자 기록"
    QGroupBox *recordGroup = nullptr;
    QComboBox *recordKindCombo = nullptr;
    QLineEdit *baptizerEdit = nullptr;
    QDateEdit *recordDateEdit = nullptr;
    QComboBox *oldDistrictCombo = nullptr;
    QComboBox *newDistrictCombo = nullptr;
    QPushButton *oldDistrictButton = nullptr;
    QComboBox *stateCombo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildPage(Page page);
    QWidget *buildValues(Page page, QWidget *parent);
    void appendTarget(const Target &target, const QString &singub, const QString &jikbun);
    // The chosen value of the page, empty when none was chosen.
    QString chosenValue(Page page) const;
    QString sendFor(Page page, const Target &target);
    void reportLeftOut(const QStringList &notAllowed, const QStringList &failed);
};

} // namespace orvela::membership
