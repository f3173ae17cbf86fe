#pragma once

#include "ClientDataset.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace orvela::membership
{

// The sections of a member's history; each history form keeps one of them.
enum class HistorySection { Office = 0, Department = 1, ServiceDepartment = 2, Anniversary = 3, Training = 4 };

// One history entry as the service stores it.
struct HistoryEntry {
    QString termRecord, jikbunChurch, term, ext, jikbunDay;
};

// A member's history entries of one section: find the member by name or number, list the entries,
// add, change and delete them. The five history forms are this one form for their section; they
// differ only in the entry fields and the grid's columns.
class THistoryRecordForm : public QWidget
{
    Q_OBJECT
public:
    THistoryRecordForm(HistorySection section, QWidget *owner);

    HistorySection section() const { return m_section; }
    // The member view's opening: the member of this number is looked up and his entries listed.
    void showMember(const QString &perNum);

    void FormShow();
    void searchByName();   // Enter in the name box, or its button
    void searchByNumber(); // Enter in the number box, or its button
    void reloadList();
    void chooseRow(int row); // a click on a grid row
    void addEntry();
    void changeEntry();
    void deleteEntry();
    void chooseCourse(int index); // training: a course taken from the church's list

    // The entry the fields hold, as a request carries it.
    HistoryEntry typedEntry() const;

    ClientDataset cdPersonRecord;

    QLineEdit *memberNumberEdit = nullptr;
    QLineEdit *nameEdit = nullptr;
    QPushButton *numberSearchButton = nullptr;
    QPushButton *nameSearchButton = nullptr;
    QLineEdit *recordNumberEdit = nullptr; // hidden: the RecNo of the row chosen, "0" for none
    QTableWidget *recordGrid = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *changeButton = nullptr; // none on the training form
    QPushButton *deleteButton = nullptr;
    QPushButton *closeButton = nullptr;
    // Entry fields; each section has some of them.
    QComboBox *valueCombo = nullptr;       // office, department or service department
    QDateEdit *dayEdit = nullptr;          // installation date; the anniversary's day
    QLineEdit *periodEdit = nullptr;       // "yyyy-mm ~ yyyy-mm"
    QDateEdit *startEdit = nullptr;        // training
    QDateEdit *endEdit = nullptr;          // training
    QComboBox *courseLookup = nullptr;     // training: the church's courses
    QLineEdit *valueEdit = nullptr;        // training course
    QLineEdit *churchEdit = nullptr;       // church of installation; training institution
    QPlainTextEdit *contentMemo = nullptr; // anniversary content
    QLineEdit *noteEdit = nullptr;         // office, department, service department
    QComboBox *noteCombo = nullptr;        // anniversary
    QPlainTextEdit *noteMemo = nullptr;    // training

signals:
    // An entry of this member was added, changed or deleted (whatever the service answered).
    void entriesWritten(const QString &perNum);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildEntryFields();
    void adoptMember(const ClientDataset &found);
    void forgetMember();
    void clearChoice();
    void showEntry(int row);
    bool mayChangeMember();
    bool requiredMissing() const;
    QString noteText() const;

    HistorySection m_section;
    // The member the form works on, as last looked up; empty before a lookup and after the
    // number or name was typed over.
    QString m_memberNumber;
    QString m_memberKyogu;
    QString m_memberGuyuk;
};

} // namespace orvela::membership
