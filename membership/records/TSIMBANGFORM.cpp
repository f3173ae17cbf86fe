/*
 * Shows the visit records of one family in a window and lets the user add, change and delete them.
 * `familyCode` selects the family; it is set by `showForMember()` or by a search, and
 * `getSimbangData()` then loads the visits into `cdSimbang` and the grid. The current row of
 * `cdSimbang` is the visit that a change or delete acts on. Each write is logged, followed by a
 * reload and announced through `visitsWritten`. The rights checks for writing use `CheckingKyogu`
 * and `CheckingGuyuk`, which are set together with the family.
 */
#include "TSIMBANGFORM.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "MemberSaveRules.h"
#include "RecordFormSupport.h"
#include "RecordWindowPlacement.h"
#include "Rights.h"
#include "ScreenRegistry.h"
#include "ShellFormats.h"
#include "TSearchedList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

// The window deletes itself on closing, and the `QPointer` then turns null instead of dangling.
QPointer<TSIMBANGFORM> SIMBANGFORM;

namespace
{

// `addVisit()` treats this text in the pastor list as no choice made.
const QString kPastorPrompt = QStringLiteral("심방목사선택");
const QString kRequiredFields = QStringLiteral("심방대상자,심방목사,구역,주제,심방내용을 입력하십시요.");

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The user may type a value that isn't in the list. `NoInsert` keeps such a text out of the list
// while `currentText()` still returns it.
QComboBox *typedList(QWidget *parent, const char *name)
{
    auto *list = named(new QComboBox(parent), name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

} // namespace

TSIMBANGFORM::TSIMBANGFORM(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    // Closing destroys the card together with its typed text and loaded visits, so pointers to it
    // must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    cdSimbang.setFields({textField(QStringLiteral("sb_date"), 25), textField(QStringLiteral("sb_pastor"), 25),
                         textField(QStringLiteral("sb_name"), 25), textField(QStringLiteral("sb_subject"), 50),
                         textField(QStringLiteral("sb_gyogu"), 25), textField(QStringLiteral("sb_guyuk"), 25),
                         textField(QStringLiteral("sb_memo"), 200), textField(QStringLiteral("id"), 25)});
    buildLayout();
    // `cdSimbang` has no rows yet, so change and delete start out disabled.
    updateButtons();
}

void TSIMBANGFORM::buildLayout()
{
    setObjectName(QStringLiteral("SIMBANGFORM"));
    setWindowTitle(QStringLiteral("심방기록카드"));
    resize(1100, 640);

    visitDateEdit = named(new QDateEdit(QDate::currentDate(), this), "VisitDate");
    visitDateEdit->setCalendarPopup(true);
    visitDateEdit->setDisplayFormat(kDateFormat);
    pastorCombo = typedList(this, "PastorCombo");
    districtCombo = typedList(this, "DistrictCombo");
    areaLabel = new QLabel(QStringLiteral("구역"), this);
    areaEdit = named(new QLineEdit(this), "AreaEdit");
    visitedNameEdit = named(new QLineEdit(this), "VisitedNameEdit");
    searchButton = named(new QPushButton(QStringLiteral("검색"), this), "SearchButton");
    subjectEdit = named(new QLineEdit(this), "SubjectEdit");
    contentEdit = named(new QPlainTextEdit(this), "ContentMemo");

    auto *nameCell = new QHBoxLayout;
    nameCell->addWidget(visitedNameEdit, 1);
    nameCell->addWidget(searchButton);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("심방대상자"), nameCell);
    fields->addRow(QStringLiteral("심방일자"), visitDateEdit);
    fields->addRow(QStringLiteral("심방목사"), pastorCombo);
    fields->addRow(QStringLiteral("교구"), districtCombo);
    fields->addRow(areaLabel, areaEdit);
    fields->addRow(QStringLiteral("심방주제"), subjectEdit);
    fields->addRow(QStringLiteral("심방내용"), contentEdit);

    visitGrid = named(new QTableWidget(0, 4, this), "SimbangGrid");
    // The order of these captions must match the field order in `fillGrid()`.
    visitGrid->setHorizontalHeaderLabels({QStringLiteral("심방일자"), QStringLiteral("심방목사"),
                                          QStringLiteral("심방대상자"), QStringLiteral("심방주제")});
    visitGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    visitGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    visitGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    visitGrid->verticalHeader()->hide();
    visitGrid->horizontalHeader()->setStretchLastSection(true);

    addButton = named(new QPushButton(QStringLiteral("입력"), this), "AddButton");
    changeButton = named(new QPushButton(QStringLiteral("수정"), this), "ChangeButton");
    deleteButton = named(new QPushButton(QStringLiteral("삭제"), this), "DeleteButton");
    closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "CloseButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {addButton, changeButton, deleteButton, closeButton})
        buttons->addWidget(button);

    auto *title = new QLabel(QStringLiteral("심방기록카드"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);

    auto *body = new QHBoxLayout;
    body->addLayout(fields, 2);
    body->addWidget(visitGrid, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(searchButton, &QPushButton::clicked, this, &TSIMBANGFORM::searchFamily);
    connect(visitedNameEdit, &QLineEdit::returnPressed, this, &TSIMBANGFORM::searchFamily);
    connect(addButton, &QPushButton::clicked, this, &TSIMBANGFORM::addVisit);
    connect(changeButton, &QPushButton::clicked, this, &TSIMBANGFORM::changeVisit);
    connect(deleteButton, &QPushButton::clicked, this, &TSIMBANGFORM::deleteVisit);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // `cellClicked` comes from a mouse click and not from `selectRow()`, so when `fillGrid()`
    // selects the first row after a reload, the text in the input fields isn't overwritten.
    connect(visitGrid, &QTableWidget::cellClicked, this, [this](int row, int) { showVisit(row); });
}

TSIMBANGFORM &TSIMBANGFORM::showCard(QWidget *opener)
{
    // One card for every opener: the first one owns it until it is closed.
    TSIMBANGFORM &card = keptForm<TSIMBANGFORM>(nullptr, [opener] { return new TSIMBANGFORM(opener); });
    SIMBANGFORM = &card;
    // A window already visible gets no show event from `show()`, so its fields are reset here. A
    // hidden one gets the same reset through `showEvent()`.
    if (card.isVisible())
        card.FormShow();
    card.show();
    card.raise();
    card.activateWindow();
    return card;
}

// Fills the card for a known member before showing it. The carriers have to be set before
// `showCard()`, because `FormShow()` copies them into the input fields.
void TSIMBANGFORM::showForMember(QWidget *opener, const QString &perNum, const QString &name, const QString &kyogu,
                                 const QString &guyuk, const QString &familyCode)
{
    TSIMBANGFORM &card = keptForm<TSIMBANGFORM>(nullptr, [opener] { return new TSIMBANGFORM(opener); });
    SIMBANGFORM = &card;
    card.CheckingKyogu = kyogu;
    card.CheckingGuyuk = guyuk;
    // "NoValue" is shown as an empty district, while `CheckingKyogu` keeps the text as received
    // for the rights checks.
    card.districtCarrier = kyogu == QLatin1String("NoValue") ? QString() : kyogu;
    card.areaCarrier = guyuk;
    card.nameCarrier = name;
    card.familyCode = familyCode;
    card.getSimbangData(familyCode);
    writeLog(QStringLiteral("심방조회"), perNum);
    showCard(opener);
}

void TSIMBANGFORM::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

// Puts the form into its starting state: name, district and area from the carriers, today's date,
// an empty subject and content. The loaded visits and `familyCode` aren't touched.
void TSIMBANGFORM::FormShow()
{
    visitedNameEdit->setText(nameCarrier);
    visitedNameEdit->setFocus();
    districtCombo->setCurrentText(districtCarrier);
    areaEdit->setText(areaCarrier);
    subjectEdit->clear();
    contentEdit->clear();
    visitDateEdit->setDate(QDate::currentDate());

    refillList(pastorCombo, codes::kMinisters);
    // The user who is logged in is the default pastor. The list is editable, so the name is shown
    // even when the refilled list doesn't contain it.
    pastorCombo->setCurrentText(glbUserInfo.sUserName);
    // The district is read before its list is refilled and put back afterwards, so the refill
    // can't change what is shown.
    const QString district = districtCombo->currentText();
    refillList(districtCombo, codes::kDistricts);
    districtCombo->setCurrentText(district);
    areaLabel->setText(MainForm ? MainForm->GetItemCode(115) : QStringLiteral("구역"));
}

// The callers pass `familyCode` as `pernum`. A failed read is treated as a family without visits:
// the grid is emptied, change and delete are disabled, and no message appears.
void TSIMBANGFORM::getSimbangData(const QString &pernum)
{
    try {
        DM->db_mysql_getSimbanglistbyID(pernum, cdSimbang);
    } catch (const std::exception &) {
        cdSimbang.emptyDataSet();
    }
    fillGrid();
}

// Rebuilds the grid so that grid row n is dataset row n; `showVisit()` relies on this when it
// passes the clicked row to `moveTo()`. Sorting the grid by itself would break that link.
void TSIMBANGFORM::fillGrid()
{
    visitGrid->setRowCount(0);
    for (int row = 0; row < cdSimbang.recordCount(); ++row) {
        // `text()` reads the current row, so the dataset has to be moved along with the loop. The
        // position is set back to the first row after it.
        cdSimbang.moveTo(row);
        visitGrid->insertRow(row);
        int column = 0;
        for (const char *field : {"sb_date", "sb_pastor", "sb_name", "sb_subject"})
            visitGrid->setItem(row, column++, new QTableWidgetItem(cdSimbang.text(QLatin1String(field))));
    }
    // The newest visit is the one a change or delete acts on until another row is clicked.
    if (cdSimbang.recordCount() > 0) {
        cdSimbang.moveTo(0);
        visitGrid->selectRow(0);
    }
    updateButtons();
}

void TSIMBANGFORM::updateButtons()
{
    const bool hasVisits = cdSimbang.recordCount() > 0;
    changeButton->setEnabled(hasVisits);
    deleteButton->setEnabled(hasVisits);
}

// Looks up the typed name, lets the user choose among the matches and switches the card to that
// person's family. A failed read, a cancelled choice or a missing right leaves the card on the
// family it had.
void TSIMBANGFORM::searchFamily()
{
    try {
        DM->db_mysql_getPersonInfobyName(visitedNameEdit->text(), 1, DM->cdTmpPerson);
    } catch (const std::exception &) {
        return;
    }
    // This dataset belongs to the data module and isn't the card's own, so the values needed later
    // are copied out of it here.
    ClientDataset &found = DM->cdTmpPerson;
    if (found.recordCount() == 0) {
        dialogs().warning(QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
        visitedNameEdit->setFocus();
        return;
    }
    if (!showSearchedList(found))
        return;
    // A user bound to a district sees the visits of that district's families only.
    const QString kyogu = found.text(QStringLiteral("kyogu"));
    const QString guyuk = found.text(QStringLiteral("guyuk"));
    // Checked before any field or `familyCode` is changed, so a refusal can't leave a mix of two
    // families.
    if (!userMay(QStringLiteral("심방-조회"), kyogu, guyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    const QString name = found.text(QStringLiteral("Name"));
    visitedNameEdit->setText(name);
    subjectEdit->setFocus();
    CheckingKyogu = kyogu;
    districtCombo->setCurrentText(kyogu);
    CheckingGuyuk = guyuk;
    areaEdit->setText(guyuk);
    // Plus signs are dropped before the code is used as a key: "12+34" becomes "1234".
    familyCode = found.text(QStringLiteral("family_code")).remove(QLatin1Char('+'));

    writeLog(QStringLiteral("심방조회"),
             name + QLatin1Char('_') + name + QStringLiteral(";세대주") + familyCode + QStringLiteral(";조회"));
    getSimbangData(familyCode);
}

// Builds the log text shared by add, change and delete. Family code 77, visited name A and the
// action "추가" give "가족77;심방대상A;추가".
QString TSIMBANGFORM::logDetail(const QString &action) const
{
    return QStringLiteral("가족") + familyCode + QStringLiteral(";심방대상") + visitedNameEdit->text() +
           QLatin1Char(';') + action;
}

// An empty result means there is no current visit, and `changeVisit()` and `deleteVisit()` then
// stop before any question is asked.
QString TSIMBANGFORM::currentVisitId() const
{
    return cdSimbang.currentRow() >= 0 ? cdSimbang.text(QStringLiteral("id")) : QString();
}

// Saves the input fields as a new visit of the current family. The right is checked against the
// district and area set with the family, not against the editable fields, so typing another
// district doesn't change the outcome.
void TSIMBANGFORM::addVisit()
{
    if (!userMay(QStringLiteral("심방-입력"), CheckingKyogu, CheckingGuyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("입력하신 심방 정보를 저장합니다.\r\n\r\n진행하시겠습니까?"))) {
        // Declining closes the whole card, and the typed text is lost with it.
        close();
        return;
    }
    const QString pastor = pastorCombo->currentText().trimmed();
    for (const QString &required :
         {visitedNameEdit->text(), areaEdit->text(), subjectEdit->text(), contentEdit->toPlainText(), pastor}) {
        // Blanks alone count as empty. The pastor is also refused while the prompt text is still
        // selected. The district isn't among the checked values and may be empty.
        if (required.trimmed().isEmpty() || pastor == kPastorPrompt) {
            dialogs().warning(kRequiredFields, QStringLiteral("추가 취소"));
            return;
        }
    }
    // Visits are listed by family: one saved without a family would show on no card.
    if (familyCode.isEmpty()) {
        dialogs().warning(QStringLiteral("교인 검색을 하시기 바랍니다."), QStringLiteral("추가 취소"));
        return;
    }
    const QString answer = DM->db_insertSimbang(visitDateEdit->date().toString(kDateFormat), pastorCombo->currentText(),
                                                familyCode, visitedNameEdit->text(), districtCombo->currentText(),
                                                areaEdit->text(), subjectEdit->text(), contentEdit->toPlainText());
    writeLog(QStringLiteral("심방추가"), logDetail(QStringLiteral("추가")));
    // The list is reloaded and the signal sent before the answer is examined, so the grid shows
    // what is stored even after a refusal. An accepted visit gets no message.
    getSimbangData(familyCode);
    emit visitsWritten(familyCode);
    if (!isAcceptedAnswer(answer))
        dialogs().warning(refusedWriteMessage(answer));
}

// Writes the input fields over the current visit, found by its id. The visited name, district and
// area aren't passed on, so edits to those three don't reach the record.
void TSIMBANGFORM::changeVisit()
{
    if (currentVisitId().isEmpty())
        return;
    if (!userMay(QStringLiteral("심방-수정"), CheckingKyogu, CheckingGuyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("수정하신 심방 정보를 저장합니다.\r\n\r\n진행하시겠습니까?"))) {
        close();
        return;
    }
    // The id is read before the reload below, which makes the first row current again.
    const QString answer =
        DM->db_updateSimbang(currentVisitId(), visitDateEdit->date().toString(kDateFormat), pastorCombo->currentText(),
                             subjectEdit->text(), contentEdit->toPlainText());
    writeLog(QStringLiteral("심방수정"), logDetail(QStringLiteral("수정")));
    getSimbangData(familyCode);
    emit visitsWritten(familyCode);
    if (isAcceptedAnswer(answer))
        dialogs().information(QStringLiteral("심방 내용이 수정되었습니다."));
    else
        dialogs().warning(refusedWriteMessage(answer));
}

void TSIMBANGFORM::deleteVisit()
{
    // Taken once at the start, so the visit the user confirms is the one deleted.
    const QString id = currentVisitId();
    if (id.isEmpty())
        return;
    if (!userMay(QStringLiteral("심방-삭제"), CheckingKyogu, CheckingGuyuk)) {
        dialogs().warning(kRefusalNoRight);
        return;
    }
    // Declining here keeps the card open, unlike in `addVisit()` and `changeVisit()`.
    if (!dialogs().askYesNo(QStringLiteral("심방기록이 지워집니다.지우시겠습니까?"))) {
        dialogs().information(QStringLiteral("삭제가 취소되었습니다."), QStringLiteral("삭제 취소"));
        return;
    }
    const QString answer = DM->db_deleteSimbang(id);
    writeLog(QStringLiteral("심방삭제"), logDetail(QStringLiteral("삭제")));
    getSimbangData(familyCode);
    emit visitsWritten(familyCode);
    // Success needs a count above zero: an answer with a count of 1 is reported as deleted, while
    // a count of 0 or an answer without a count is reported as a failure.
    if (acceptedCount(answer).value_or(0) > 0)
        dialogs().information(QStringLiteral("심방기록이 삭제되었습니다."), QStringLiteral("삭제성공"));
    else
        dialogs().warning(QStringLiteral("심방기록을 삭제하지 못했습니다."), QStringLiteral("삭제 실패"));
}

// Copies a clicked visit into the input fields and makes it the current one, which is how change
// and delete learn their target. Rows outside the dataset are ignored. The family and the values
// used for the rights checks stay as they are.
void TSIMBANGFORM::showVisit(int row)
{
    if (row < 0 || row >= cdSimbang.recordCount())
        return;
    cdSimbang.moveTo(row);
    const QDate day = readDateText(cdSimbang.text(QStringLiteral("sb_date")));
    // A date text that can't be read leaves the date field at its previous value.
    if (day.isValid())
        visitDateEdit->setDate(day);
    visitedNameEdit->setText(cdSimbang.text(QStringLiteral("sb_name")));
    pastorCombo->setCurrentText(cdSimbang.text(QStringLiteral("sb_pastor")));
    districtCombo->setCurrentText(cdSimbang.text(QStringLiteral("sb_gyogu")));
    areaEdit->setText(cdSimbang.text(QStringLiteral("sb_guyuk")));
    subjectEdit->setText(cdSimbang.text(QStringLiteral("sb_subject")));
    contentEdit->setPlainText(cdSimbang.text(QStringLiteral("sb_memo")));
}

} // namespace orvela::membership
