// The member view: creation, showing, the lists and captions, keyboard navigation.
#include "TFormPersonalView.h"

#include "DataModule.h"
#include "ListText.h"
#include "LoginState.h"
#include "RecordWindowPlacement.h"
#include "TMainForm.h"
#include "TPrint_PersonalData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

namespace orvela::membership
{

// WA_DeleteOnClose destroys the view when it is closed, and the QPointer then reads as null, which
// is how ShowMember knows that it must make a new one.
QPointer<TFormPersonalView> FormPersonalView;

// The order matters: buildLayout makes the controls whose addresses setupEnterChain stores as keys
// and whose lists and captions the codeListReloaded handler refills.
TFormPersonalView::TFormPersonalView(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    setupEnterChain();
    // Lists and captions changed in the church settings reach a member view that stays open.
    if (MainForm)
        connect(MainForm, &TMainForm::codeListReloaded, this, &TFormPersonalView::fillListsAndCaptions);
    isChanged = false;
    cdPersonRecord.setFields({textField(QStringLiteral("recno"), 25), textField(QStringLiteral("personno"), 25),
                              textField(QStringLiteral("recsection"), 25), textField(QStringLiteral("term"), 50),
                              textField(QStringLiteral("termrecord"), 25), textField(QStringLiteral("ext"), 25),
                              textField(QStringLiteral("jikbunday"), 25),
                              textField(QStringLiteral("jikbunchurch"), 25)});
    EditClear();
}

// Defined here rather than in the header because m_card is a unique_ptr to a class the header only
// forward-declares; deleting it needs the full type from TPrint_PersonalData.h.
TFormPersonalView::~TFormPersonalView() = default;

// Reuses the open view if there is one, so a later opener does not become its owner. The number
// and name are shown before the read and stay in their boxes when the read throws or finds no
// member.
TFormPersonalView *TFormPersonalView::ShowMember(const QString &perNum, const QString &name, QWidget *opener)
{
    if (!opener)
        opener = MainForm;
    if (!FormPersonalView) {
        FormPersonalView = new TFormPersonalView(opener);
        if (MainForm)
            MainForm->FormPersonalView = FormPersonalView.data();
    }
    TFormPersonalView *view = FormPersonalView;
    view->EditClear();
    view->memberNumberEdit->setText(perNum);
    view->nameEdit->setText(name);
    // On a hidden view this runs showEvent and so FormShow, which fills the lists before
    // GetAttributes loads the member. A view that is already visible gets no new show event and
    // keeps its lists and scroll position.
    view->show();
    view->raise();
    view->activateWindow();
    try {
        DM->db_mysql_getPersonInfobyID(perNum, view->cdPerson);
    } catch (const std::exception &) {
        return view; // a failed read shows nothing more, as the application's handler would
    }
    if (view->cdPerson.isEmpty())
        return view;
    // The read above takes the number as text, while GetAttributes takes an int; toInt gives 0 for
    // text that is not a number.
    view->GetAttributes(perNum.toInt(), name, view->cdPerson);
    return view;
}

void TFormPersonalView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (event->spontaneous())
        return;
    FormShow();
}

void TFormPersonalView::FormShow()
{
    m_scroll->verticalScrollBar()->setValue(0);
    isChanged = false;
    fillListsAndCaptions();
}

// Runs on each non-spontaneous show and again whenever the code lists are reloaded, so it has to
// work both on a fresh view and on one with a member loaded and edits not yet saved.
void TFormPersonalView::fillListsAndCaptions()
{
    // Maps the CodeID of a code entry to the list it fills; an entry with CodeID 12, for example,
    // goes to districtCombo. IDs missing here yield a null pointer below and are skipped.
    const QHash<int, QComboBox *> lists = {
        {8, officeCombo},    {9, faithGradeCombo}, {10, departmentCombo}, {11, serviceDepartmentCombo},
        {12, districtCombo}, {13, jobCombo},       {23, areaCombo}};
    // Emptying a list must not take the member shown with it.
    QHash<QComboBox *, QString> shown;
    for (QComboBox *list : lists)
        shown.insert(list, list->currentText());
    // stateCombo takes its items from the fixed texts below, not from the code table, so it is
    // saved and cleared apart from the mapped lists.
    shown.insert(stateCombo, stateCombo->currentText());
    for (QComboBox *list : lists)
        list->clear();
    stateCombo->clear();

    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it) {
        if (MainForm)
            it.value()->setText(MainForm->GetItemCode(it.key()));
    }
    for (const TCodeMng &entry : glbCodeList) {
        if (QComboBox *list = lists.value(entry.CodeID))
            list->addItem(entry.CodeSValue);
    }
    stateCombo->addItems({QStringLiteral("타교회출석"), QStringLiteral("사망"), QStringLiteral("이사"),
                          QStringLiteral("이주"), QStringLiteral("장기결석"), QStringLiteral("미등록"),
                          QStringLiteral("헌금기관"), QStringLiteral("교인")});
    // Must follow the refilling: showListText puts back the remembered text even when the new list
    // no longer offers it.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        showListText(it.key(), it.value());

    // The word for item 115 also names its leader: "구역" gives "구역장", while "속회" is the exception
    // and gives "속장". Without a main window the word is "구역".
    const QString areaWord = MainForm ? MainForm->GetItemCode(115) : QStringLiteral("구역");
    m_captions.value(115)->setText(areaWord);
    areaLeaderCheck->setText(areaWord == QLatin1String("속회") ? QStringLiteral("속장")
                                                               : areaWord + QStringLiteral("장"));

    // Opened lists as wide as their widest item.
    for (QComboBox *list :
         {officeCombo, faithGradeCombo, districtCombo, areaCombo, serviceDepartmentCombo, departmentCombo, jobCombo}) {
        const int extra = list == serviceDepartmentCombo ? 38 : 30;
        int width = 0;
        for (int i = 0; i < list->count(); ++i) {
            const int textWidth = list->fontMetrics().horizontalAdvance(list->itemText(i));
            if (textWidth > width)
                width = textWidth + extra;
        }
        list->view()->setMinimumWidth(width);
    }
}

// Looks at the number box, not at cdPerson, so a number that was set but whose read failed still
// counts. Blanks alone do not.
bool TFormPersonalView::IsPersonSearched() const
{
    return !memberNumberEdit->text().trimmed().isEmpty();
}

void TFormPersonalView::setupEnterChain()
{
    // Following the entries from homePhoneEdit leads through the telephones, ZIP code, address,
    // district, area, email and English name to leaderEdit and then leaderPhoneEdit, which has no
    // entry and ends the chain.
    m_enterNext = {
        {nameEdit, sexCombo},
        {englishNameEdit, leaderEdit},
        {birthdayEdit, lunarSolarCombo},
        {homePhoneEdit, officePhoneEdit},
        {officePhoneEdit, cellPhoneEdit},
        {cellPhoneEdit, zipCodeEdit},
        {zipCodeEdit, addressEdit},
        {addressEdit, districtCombo},
        {districtCombo, areaCombo},
        {areaCombo, emailEdit},
        {emailEdit, englishNameEdit},
        {leaderEdit, leaderPhoneEdit},
        {appointDateEdit, serviceDepartmentCombo},
        {ageEdit, englishNameEdit},
    };
    // The keys double as the list of boxes to watch. That is also why nameEdit needs its entry,
    // although eventFilter sends Enter there to searchByName.
    for (QWidget *from : m_enterNext.keys())
        from->installEventFilter(this);
    // These boxes have no next box, since Enter in them reloads the member, so they need the
    // filter installed separately.
    for (QWidget *number : {static_cast<QWidget *>(memberNumberEdit), static_cast<QWidget *>(memberCodeEdit),
                            static_cast<QWidget *>(managedNumberEdit)})
        number->installEventFilter(this);
}

bool TFormPersonalView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter; both count.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    if (watched == memberNumberEdit || watched == memberCodeEdit || watched == managedNumberEdit) {
        reloadByNumber();
        // Returning true consumes the key, so the line edit itself never handles this Enter.
        return true;
    }
    if (watched == nameEdit) {
        searchByName();
        return true;
    }
    return moveFocusOnEnter(qobject_cast<QWidget *>(watched));
}

// Returns false when the box has no successor, which lets the key go on to the widget as usual.
bool TFormPersonalView::moveFocusOnEnter(QWidget *from)
{
    QWidget *next = m_enterNext.value(from);
    if (!next)
        return false;
    next->setFocus();
    return true;
}

} // namespace orvela::membership
