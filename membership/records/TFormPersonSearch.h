#pragma once

#include "ClientDataset.h"
#include "MemberSearchCriteria.h"
#include "TFrmBatchTable.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvela::membership
{

class TMainForm;
class TPrintSearchPerson;

// The member search ("검색"): a text, a keyword and a date criterion, together, over the church's members. The
// result is a dataset of its own (memberSearchResults) that the main window's member list shows and
// that outlives the form; while attendance entry or the groups form is open the result also fills
// its candidate list.
class TFormPersonSearch : public QWidget
{
    Q_OBJECT
public:
    explicit TFormPersonSearch(TMainForm &main);
    ~TFormPersonSearch() override;

    // Made when none is open, owned by the main window, brought to the front.
    static TFormPersonSearch &open(TMainForm &main);

    // --- handlers ---------------------------------------------------------------------------
    void searchByText();    // the text search picture, or Enter in the text box
    void searchByDate();    // the date search picture
    void searchByKeyword(); // a keyword chosen in the keyword list
    void chooseTextCriterion(TextCriterion criterion);
    void chooseListCriterion(ListCriterion criterion);
    void chooseDateCriterion(DateCriterion criterion);
    void printFoundMembers(); // the list-print button
    void openResultTable();   // the result-table button

    TextCriterion textCriterion() const;
    ListCriterion listCriterion() const;
    DateCriterion dateCriterion() const;

    // The found-members print of the last list print (tests read it back).
    TPrintSearchPerson *foundMembersPrint() const { return m_print.get(); }
    TFrmBatchTable *resultTable() const { return m_resultTable; }

    // --- controls ---------------------------------------------------------------------------
    QLineEdit *searchTextEdit = nullptr; // Edit5
    QButtonGroup *textCriterionChoice = nullptr;
    QCheckBox *includeRemovedCheck = nullptr; // "미등록/제적포함"
    QButtonGroup *listCriterionChoice = nullptr;
    QComboBox *keywordList = nullptr; // ComboBox7
    QButtonGroup *dateCriterionChoice = nullptr;
    QDateEdit *fromDateEdit = nullptr;
    QDateEdit *toDateEdit = nullptr;
    QLabel *resultLine = nullptr;            // Panel17
    QPushButton *textSearchButton = nullptr; // cxImage7
    QPushButton *dateSearchButton = nullptr; // cxImage1
    QPushButton *printButton = nullptr;
    QPushButton *resultTableButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void runSearch();
    bool loadSearchSource(ClientDataset &found);
    void showResult(ClientDataset &found);
    void fillCandidateLists(ClientDataset &found);
    SearchDescription description() const;

    TMainForm &m_main;
    std::unique_ptr<TPrintSearchPerson> m_print;
    QPointer<TFrmBatchTable> m_resultTable;
};

// The dataset every member search fills; the data module's cdPerson points at it after a search.
ClientDataset &memberSearchResults();

} // namespace orvela::membership
