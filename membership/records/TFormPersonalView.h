#pragma once

#include "ClientDataset.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace orvela::membership
{

class TPrint_PersonalData;

// The member view: one member's record read and edited, with the photo, the family (with photos),
// and on request the history and the family's visits. Saving writes the record back through the
// service. Openers call ShowMember (or EditClear, the number and name, then SearchName).
class TFormPersonalView : public QWidget
{
    Q_OBJECT
public:
    explicit TFormPersonalView(QWidget *owner = nullptr);
    ~TFormPersonalView() override;

    // The entry point of the member list, tree and group screens: brings the view (made on first
    // use, owned by the opener) to the front and loads the member with this number.
    static TFormPersonalView *ShowMember(const QString &perNum, const QString &name = {}, QWidget *opener = nullptr);

    // --- public operations ------------------------------------------------------------------
    void EditClear();
    void SearchName();
    void GetAttributes(int PerID, const QString &PerName, ClientDataset &CDC);
    void UpdateFamily(const QString &FamilyCode);
    bool IsPersonSearched() const;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow();
    void saveMember();              // the save button
    void searchByName();            // Enter in the name box, or the search picture
    void reloadByNumber();          // Enter in the number box, or the reload picture
    void openFamilyMember(int row); // a click on a family row
    void loadHistory();             // "이력 불러오기"
    // A history form or the visit card wrote for this member or family: when it is the one shown,
    // its history is read again, so the new entry shows without another "이력 불러오기".
    void historyWrittenFor(const QString &perNum);
    void visitsWrittenFor(const QString &familyCode);
    void toggleHistoryPlace(); // "세부기록 클릭"
    void openFamilyAdd();      // "가족추가": checks the entry right and that a member is shown
    void FillFamilyAdd();      // the family-add form for this member's household
    void openRemoval();        // "제적": the removed-members form for this member
    bool historyOnTop() const { return m_historyOnTop; }
    // photo, notes, captions and the related screens
    void changePhoto();               // the picture under the photo box
    void openPhotoFolder();           // the picture beside it
    void reloadNotes();               // after every load and every note action
    void chooseNote(int row);         // a click on a note row
    void addNote();                   // "내용추가", or Enter in the note box
    void changeNote();                // "내용수정"
    void deleteNote();                // "내용삭제"
    void renameCaption(int itemCode); // "항목명변경" on a caption's context menu
    void printCard();                 // the member card
    void openZipLookup();             // the picture beside the ZIP code
    void openFamilyGrouping();        // the picture beside the home telephone
    void openVisitCard();             // "심방관리": the visits of the member's family
    // The history buttons: the history form of this kind for the member shown.
    template <class Form> void openHistoryForm();
    // Asks for a caption's new name; empty when cancelled. Tests answer it.
    std::function<QString(const QString &title, const QString &prompt)> captionPrompt;
    // The member card, refilled on every load; also read by tests.
    TPrint_PersonalData *memberCard() const { return m_card.get(); }

    // The caption label of a customizable field (item codes 101 to 116).
    QLabel *captionLabel(int itemCode) const { return m_captions.value(itemCode); }

    // --- fields of the form -----------------------------------------------------------------
    bool isChanged = false;
    QString ImageExt;
    QString m_ImageFileName;
    ClientDataset cdPersonRecord;
    ClientDataset cdPerson;
    // The photo file the photo box shows.
    QString shownPhotoFile() const { return m_shownPhoto; }

    // --- controls ---------------------------------------------------------------------------
    // Each keeps its old control name as objectName, so screens and tests can still find it by it.
    QLineEdit *memberNumberEdit = nullptr;  // per_num
    QLineEdit *memberCodeEdit = nullptr;    // per_code, hidden
    QLineEdit *managedNumberEdit = nullptr; // per_nummng, hidden, digits only
    QLineEdit *nameEdit = nullptr;
    QLineEdit *englishNameEdit = nullptr;
    QComboBox *districtCombo = nullptr; // kyogu
    QComboBox *areaCombo = nullptr;     // guyuk
    QLineEdit *emailEdit = nullptr;
    QLineEdit *registrationDateEdit = nullptr;
    QComboBox *sexCombo = nullptr;
    QLineEdit *birthdayEdit = nullptr;
    QLineEdit *ageEdit = nullptr;
    QComboBox *lunarSolarCombo = nullptr; // whether the birthday is a lunar or a solar date
    QComboBox *marriageCombo = nullptr;
    QComboBox *faithGradeCombo = nullptr; // singub
    QComboBox *officeCombo = nullptr;     // jikbun, the church office
    QLineEdit *homePhoneEdit = nullptr;
    QLineEdit *officePhoneEdit = nullptr;
    QLineEdit *cellPhoneEdit = nullptr;
    QLineEdit *zipCodeEdit = nullptr;
    QLineEdit *addressEdit = nullptr;
    QComboBox *stateCombo = nullptr;    // registration state
    QComboBox *relationCombo = nullptr; // relation within the family
    QLineEdit *leaderEdit = nullptr;    // who led the member to the church
    QLineEdit *leaderPhoneEdit = nullptr;
    QLineEdit *appointDateEdit = nullptr; // appointment to the current office
    QLineEdit *baptismDateEdit = nullptr;
    QLineEdit *schoolEdit = nullptr; // hidden
    QLineEdit *baptizingPastorEdit = nullptr;
    QLineEdit *lastSchoolEdit = nullptr; // hidden
    QComboBox *departmentCombo = nullptr;
    QComboBox *serviceDepartmentCombo = nullptr;
    QLineEdit *servedChurchEdit = nullptr;
    QLineEdit *majorEdit = nullptr; // hidden
    QComboBox *jobCombo = nullptr;
    QLineEdit *carNumberEdit = nullptr;
    QLineEdit *previousChurchEdit = nullptr;
    QLineEdit *workplaceEdit = nullptr;
    QPlainTextEdit *memoEdit = nullptr;
    QLineEdit *familyCodeEdit = nullptr;       // the family code as the user reads it
    QLineEdit *storedFamilyCodeEdit = nullptr; // hidden: the family code as stored
    QCheckBox *districtLeaderCheck = nullptr;
    QCheckBox *areaLeaderCheck = nullptr;
    QPlainTextEdit *anniversariesEdit = nullptr; // read-only
    QLabel *photoLabel = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *printCardButton = nullptr;
    QPushButton *addFamilyButton = nullptr;
    QPushButton *visitsButton = nullptr;
    QPushButton *removeMemberButton = nullptr;
    QPushButton *mapButton = nullptr;
    QPushButton *closeButton = nullptr;
    QPushButton *searchNameButton = nullptr;
    QPushButton *reloadButton = nullptr;
    QTableWidget *familyGrid = nullptr;
    QGroupBox *historyBox = nullptr;
    QPushButton *loadHistoryButton = nullptr;
    QPushButton *detailButton = nullptr; // moves the history area up or back
    QTableWidget *officeHistoryGrid = nullptr;
    QTableWidget *departmentHistoryGrid = nullptr;
    QTableWidget *visitHistoryGrid = nullptr;
    QTableWidget *serviceHistoryGrid = nullptr;
    QTableWidget *trainingHistoryGrid = nullptr;
    QPushButton *changePhotoButton = nullptr;
    QPushButton *photoFolderButton = nullptr;
    QPushButton *zipLookupButton = nullptr;
    QPushButton *familyGroupButton = nullptr;
    QTableWidget *notesGrid = nullptr;
    QLineEdit *noteEdit = nullptr;
    QComboBox *noteStateCombo = nullptr;
    QLabel *noteIdLabel = nullptr; // hidden: the recid of the note chosen, "xxx" for none
    QPushButton *addNoteButton = nullptr;
    QPushButton *changeNoteButton = nullptr;
    QPushButton *deleteNoteButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // layout
    void buildLayout();
    QWidget *buildMemberFields();
    QWidget *buildHistoryArea();
    QWidget *buildNotesPanel(QWidget *parent);
    void offerCaptionRename(QLabel *label, int itemCode);
    bool noteWriteAccepted(const QString &answer);
    void restorePhoto(const QString &shownBefore, const QString &failure);
    void updateMainGridPhoto(const QString &storedAddress);
    QLabel *caption(const QString &text, int itemCode = 0);
    void setupEnterChain();
    // show and load
    void fillListsAndCaptions();
    void showMemberPhoto(const QString &perNum, const QString &storedAddress);
    void showPhotoFile(const QString &file);
    void fillFamilyGrid();
    bool moveFocusOnEnter(QWidget *from);
    // saving
    QString controlText(QWidget *control) const;
    void keepLoadedValue(QWidget *control);
    bool writeMember();
    void updateMainGridRow(const QString &registDay, const QString &birthday);
    void applyToFamily();

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_memberFields = nullptr;
    QMap<int, QLabel *> m_captions;
    QHash<QWidget *, QString> m_loaded;
    QString m_loadedKyogu;
    QString m_loadedGuyuk;
    QString m_loadedFamilyCode;
    // Whether the member read carried per_code and per_nummng (the direct read does not).
    bool m_memberCodesLoaded = false;
    QString m_shownPhoto;
    bool m_historyOnTop = false;
    QHash<QWidget *, QWidget *> m_enterNext;
    std::unique_ptr<TPrint_PersonalData> m_card;
};

// The view of the running client; empty after it was closed.
extern QPointer<TFormPersonalView> FormPersonalView;

} // namespace orvela::membership
