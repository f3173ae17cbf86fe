#pragma once

#include "ClientDataset.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace orvela::membership
{

// "심방기록카드": the pastoral visits of one family, listed newest first by family code, with
// the visit's date, minister, person visited, district, area, subject and content. One card at a
// time; closing it frees it, so the next opening starts anew.
class TSIMBANGFORM : public QWidget
{
    Q_OBJECT
public:
    explicit TSIMBANGFORM(QWidget *owner);

    // The card of the run, made on first use with this opener as owner, brought to the front.
    static TSIMBANGFORM &showCard(QWidget *opener);
    // The member view's opening: the card for the family of the member it shows.
    static void showForMember(QWidget *opener, const QString &perNum, const QString &name, const QString &kyogu,
                              const QString &guyuk, const QString &familyCode);

    // Reloads the visits of the family whose family code is pernum.
    void getSimbangData(const QString &pernum);

    void FormShow();
    void searchFamily(); // the search button, or Enter in the visited-person box
    void addVisit();     // 입력
    void changeVisit();  // 수정
    void deleteVisit();  // 삭제
    void showVisit(int row);

    // The district and area every rights check of the card passes.
    QString CheckingKyogu;
    QString CheckingGuyuk;
    // Copied into the edit fields when the card shows.
    QString nameCarrier;
    QString districtCarrier;
    QString areaCarrier;
    // The family the list, new visits and log rows are for.
    QString familyCode;

    ClientDataset cdSimbang;

    QDateEdit *visitDateEdit = nullptr;
    QComboBox *pastorCombo = nullptr;
    QComboBox *districtCombo = nullptr;
    QLabel *areaLabel = nullptr;
    QLineEdit *areaEdit = nullptr;
    QLineEdit *visitedNameEdit = nullptr;
    QPushButton *searchButton = nullptr;
    QLineEdit *subjectEdit = nullptr;
    QPlainTextEdit *contentEdit = nullptr;
    QTableWidget *visitGrid = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *changeButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *closeButton = nullptr;

signals:
    // A visit of this family was added, changed or deleted (whatever the service answered).
    void visitsWritten(const QString &familyCode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void fillGrid();
    void updateButtons();
    QString logDetail(const QString &action) const;
    QString currentVisitId() const;
};

// The card of the running client; empty after it was closed.
extern QPointer<TSIMBANGFORM> SIMBANGFORM;

} // namespace orvela::membership
