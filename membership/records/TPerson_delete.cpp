// The removed members: removal, the list by category, re-registration and the export.
#include "TPerson_delete.h"

#include "DBGridToExcel.h"
#include "DataModule.h"
#include "DatasetModel.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MemberSaveRules.h"
#include "RecordWindowPlacement.h"
#include "Rights.h"
#include "TMainForm.h"
#include "TextCipher.h"
#include "WorkbookError.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// The state text of a member who has not been removed. registerRemoval goes on when the member's
// state is this text or empty, and reRegister sends it and stores it again, so both depend on the
// same spelling.
const QString kActive = QStringLiteral("교인");

// Starts at today and shows dates in the pattern registerRemoval uses for its request text, so the
// user sees the date as it is sent.
QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

// The position in this list doubles as the radio button's id: buildLayout gives button i the id i,
// and chosenCategory turns the id back into text. The texts themselves go out as the member's
// state and are compared elsewhere in this class, so rewording one means changing those
// comparisons too.
const QStringList &TPerson_delete::categories()
{
    // The first entry is a list filter, not a state: reloadList turns it into an empty category
    // and registerRemoval refuses it. The list is built on the first call and kept, so the
    // returned reference stays valid.
    static const QStringList list = {QStringLiteral("전체"),   QStringLiteral("타교회출석"), QStringLiteral("사망"),
                                     QStringLiteral("이사"),   QStringLiteral("이주"),       QStringLiteral("장기결석"),
                                     QStringLiteral("미등록"), QStringLiteral("헌금기관")};
    return list;
}

// Qt::Window makes this a window of its own although it has an owner. Closing it deletes it, so a
// caller must not use a plain pointer to it after the close. DM must exist by now, because
// buildLayout hands its dataset to the grid's model.
TPerson_delete::TPerson_delete(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
}

void TPerson_delete::buildLayout()
{
    setObjectName(QStringLiteral("Person_delete"));
    setWindowTitle(QStringLiteral("제적 성도 관리"));
    resize(1100, 700);
    // The caption for the area comes from the main form's item code 115, with a fixed word when
    // there is no main form.
    const QString areaWord = MainForm ? MainForm->GetItemCode(115) : QStringLiteral("구역");

    // Builds a titled box of read-only edits and files them in the given hash under their column
    // names. setMember and showRemovedMember find the edits by these keys, and the keys are
    // case-sensitive: "per_num" in one box and "Per_num" in the other are different.
    auto readOnlyFields = [this, &areaWord](const QString &title, const QList<std::pair<QString, QString>> &fields,
                                            QHash<QString, QLineEdit *> &into) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        for (const auto &[column, caption] : fields) {
            auto *edit = new QLineEdit(box);
            edit->setReadOnly(true);
            // Both boxes have columns such as kyogu, so the prefix keeps the object names apart:
            // Member_kyogu and Detail_kyogu. The test compares the title, so it must match the
            // title passed for the member box below.
            edit->setObjectName(title == QStringLiteral("제적대상 성도") ? QStringLiteral("Member_") + column
                                                                         : QStringLiteral("Detail_") + column);
            // Just the caption is replaced; the hash key stays guyuk.
            form->addRow(caption == QStringLiteral("구역") ? areaWord : caption, edit);
            into.insert(column, edit);
        }
        return box;
    };
    auto *memberBox = readOnlyFields(QStringLiteral("제적대상 성도"),
                                     {{"per_num", "교인번호"},
                                      {"name", "성명"},
                                      {"registday", "등록일자"},
                                      {"birthday", "생년월일"},
                                      {"singub", "신급"},
                                      {"jikbun", "직분"},
                                      {"kyogu", "교구"},
                                      {"guyuk", "구역"}},
                                     memberFields);

    auto *entryBox = new QGroupBox(QStringLiteral("제적 입력"), this);
    auto *entryForm = new QFormLayout(entryBox);
    reasonEdit = new QLineEdit(entryBox);
    reasonEdit->setObjectName(QStringLiteral("ReasonEdit"));
    removalDatePicker = datePicker(entryBox, "DateTimePicker1");
    deathDatePicker = datePicker(entryBox, "DateTimePicker2");
    deathDateLabel = new QLabel(QStringLiteral("사망일자"), entryBox);
    entryForm->addRow(QStringLiteral("제적사유"), reasonEdit);
    entryForm->addRow(QStringLiteral("제적일자"), removalDatePicker);
    entryForm->addRow(deathDateLabel, deathDatePicker);
    // No category is chosen yet, so the date of death starts hidden; chooseCategory shows it for a
    // death.
    deathDateLabel->hide();
    deathDatePicker->hide();

    auto *categoryBox = new QGroupBox(QStringLiteral("제적구분"), this);
    auto *categoryLayout = new QVBoxLayout(categoryBox);
    categoryChoice = new QButtonGroup(this);
    for (int i = 0; i < categories().size(); ++i) {
        auto *radio = new QRadioButton(categories()[i], categoryBox);
        radio->setObjectName(QStringLiteral("Category%1").arg(i));
        // With explicit ids, button 2 stands for categories()[2], the death category. No button is
        // checked at first, and checkedId then gives -1.
        categoryChoice->addButton(radio, i);
        categoryLayout->addWidget(radio);
    }
    // idClicked answers the user's click and not a setChecked from code. A click on the button
    // already chosen reads the list again.
    connect(categoryChoice, &QButtonGroup::idClicked, this, &TPerson_delete::chooseCategory);

    countLabel = new QLabel(QStringLiteral(": 제적"), this);
    countLabel->setObjectName(QStringLiteral("CountLabel"));
    removedGrid = new QTableView(this);
    removedGrid->setObjectName(QStringLiteral("RemovedGrid"));
    removedGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    removedGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    removedGrid->verticalHeader()->hide();
    // The model works on the same dataset that reloadList fills and showRemovedMember reads, with
    // no sorting proxy in between, so a grid row can be passed straight to moveTo. It must be set
    // before showListColumns, which asks it for the column count.
    m_model = new DatasetModel(&DM->cdTmpDel, this);
    removedGrid->setModel(m_model);
    showListColumns();
    connect(removedGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { showRemovedMember(index.row()); });

    // These keys are also the field names looked up in the dataset when a row is clicked, so they
    // have to follow the names the service returns.
    auto *detailBox = readOnlyFields(QStringLiteral("제적성도 정보"),
                                     {{"Per_num", "교인번호"},
                                      {"Name", "성명"},
                                      {"RegistDay", "등록일자"},
                                      {"BirthDay", "생년월일"},
                                      {"Singub", "신급"},
                                      {"Jikbun", "직분"},
                                      {"Home_Tel", "집전화"},
                                      {"Hand_Phone", "휴대폰"},
                                      {"kyogu", "교구"},
                                      {"guyuk", "구역"},
                                      {"state", "상태"},
                                      {"Out_date", "제적일자"},
                                      {"Out_Reason", "제적사유"},
                                      {"Death_date", "사망일자"}},
                                     detailFields);

    removeButton = new QPushButton(QStringLiteral("제적"), this);
    removeButton->setObjectName(QStringLiteral("RemoveButton"));
    reRegisterButton = new QPushButton(QStringLiteral("교인 재등록"), this);
    reRegisterButton->setObjectName(QStringLiteral("ReRegisterButton"));
    exportButton = new QPushButton(QStringLiteral("엑셀 저장"), this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    connect(removeButton, &QPushButton::clicked, this, &TPerson_delete::registerRemoval);
    connect(reRegisterButton, &QPushButton::clicked, this, &TPerson_delete::reRegister);
    connect(exportButton, &QPushButton::clicked, this, &TPerson_delete::exportList);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("<b>제적성도관리</b>"), this));
    title->addStretch();
    title->addWidget(closeButton);
    auto *left = new QVBoxLayout;
    left->addWidget(memberBox);
    left->addWidget(entryBox);
    left->addWidget(removeButton);
    left->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addWidget(countLabel);
    middle->addWidget(removedGrid);
    auto *right = new QVBoxLayout;
    right->addWidget(detailBox);
    right->addWidget(reRegisterButton);
    right->addWidget(exportButton);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(categoryBox);
    columns->addLayout(middle, 1);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addLayout(columns);
}

// Keeps a copy of the member, and registerRemoval checks and sends that copy, not the text in the
// boxes. showEvent leaves the copy and these boxes alone, so this may be called before the window
// is shown. A member without a number leaves the removal button disabled.
void TPerson_delete::setMember(const Member &member)
{
    m_member = member;
    const QList<std::pair<const char *, QString>> values = {
        {"per_num", member.perNum},    {"name", member.name},     {"registday", member.registDay},
        {"birthday", member.birthday}, {"singub", member.singub}, {"jikbun", member.jikbun},
        {"kyogu", member.kyogu},       {"guyuk", member.guyuk}};
    // value() gives a null pointer for an unknown key, so each column listed here must also be in
    // the member box of buildLayout.
    for (const auto &[column, value] : values)
        memberFields.value(QLatin1String(column))->setText(value);
    removalDatePicker->setDate(QDate::currentDate());
    deathDatePicker->setDate(QDate::currentDate());
    removeButton->setEnabled(!member.perNum.isEmpty());
}

// Resets the entry and the details when the program shows the window. The chosen category and the
// member set by setMember are kept.
void TPerson_delete::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (event->spontaneous())
        return;
    // reRegister takes its member from the detail boxes, which are emptied here, so its button
    // waits for a click on a row.
    reRegisterButton->setEnabled(false);
    removeButton->setEnabled(!m_member.perNum.isEmpty());
    for (QLineEdit *detail : detailFields)
        detail->clear();
    reasonEdit->clear();
    removalDatePicker->setDate(QDate::currentDate());
    deathDatePicker->setDate(QDate::currentDate());
}

// An empty result means that no button is checked, which differs from the entry for the whole
// list: reloadList treats the two alike, and registerRemoval refuses both.
QString TPerson_delete::chosenCategory() const
{
    const int id = categoryChoice->checkedId();
    return id < 0 ? QString() : categories().value(id);
}

// Asks for the right to change records within one kyogu and guyuk, through the main form if there
// is one, otherwise directly from the logged-in user's data. Callers pass the area of the member
// concerned: registerRemoval from m_member, reRegister from the detail boxes.
bool TPerson_delete::mayUpdate(const QString &kyogu, const QString &guyuk) const
{
    return MainForm ? MainForm->IsRightRole(QStringLiteral("교적-수정"), kyogu, guyuk)
                    : isRightRole(glbUserInfo, QStringLiteral("교적-수정"), kyogu, guyuk);
}

void TPerson_delete::chooseCategory(int index)
{
    const bool death = categories().value(index) == QStringLiteral("사망");
    deathDateLabel->setVisible(death);
    deathDatePicker->setVisible(death);
    // The category's text is offered as the reason and replaces what was typed, so a reason in the
    // user's own words has to be entered after the category is chosen.
    reasonEdit->setText(categories().value(index));
    reloadList();
}

// Reads the removed members of the chosen category into the shared dataset, then sets the count,
// the columns and the cursor. The detail boxes are not touched and go on showing the row last
// clicked.
void TPerson_delete::reloadList()
{
    const QString category = chosenCategory();
    int count = 0;
    try {
        // An empty category asks for the list without a filter: both no choice and the first entry
        // end up here as empty text, while the death category is passed on as it is.
        count = DM->db_getPersonDelete(category == QStringLiteral("전체") ? QString() : category, DM->cdTmpDel);
    } catch (const std::exception &) {
        // A read that throws is shown as a count of 0, with no message.
        count = 0;
    }
    countLabel->setText(QString::number(count) + QStringLiteral("명 제적"));
    showListColumns();
    DM->cdTmpDel.first();
}

// Hides the columns, then reveals the wanted ones by field name, so the order in which the service
// sends its fields does not matter. A field that is not in the dataset, as may happen before a
// first read, is skipped.
void TPerson_delete::showListColumns()
{
    // The list shows name, category and date under Korean captions; a read gives the dataset the
    // service's field names again, so the captions are set after every read.
    const QList<std::pair<QString, QString>> shown = {{QStringLiteral("Name"), QStringLiteral("성명")},
                                                      {QStringLiteral("state"), QStringLiteral("제적구분")},
                                                      {QStringLiteral("Out_date"), QStringLiteral("제적일자")}};
    // Paired with the list above by position, giving 114, 130 and 174 pixels for name, category
    // and date. A column added to one list needs an entry in the other.
    const QList<int> widths = {57 * 2, 65 * 2, 87 * 2};
    for (int column = 0; column < m_model->columnCount(); ++column)
        removedGrid->setColumnHidden(column, true);
    for (int i = 0; i < shown.size(); ++i) {
        const int column = DM->cdTmpDel.findField(shown[i].first);
        if (column < 0)
            continue;
        DM->cdTmpDel.setDisplayLabel(shown[i].first, shown[i].second);
        removedGrid->setColumnHidden(column, false);
        removedGrid->setColumnWidth(column, widths[i]);
    }
}

// Copies the clicked row into the detail boxes, from which reRegister later takes number, name and
// area. It also empties the reason, so a removal after this needs its reason entered again.
void TPerson_delete::showRemovedMember(int row)
{
    reRegisterButton->setEnabled(true);
    reasonEdit->clear();
    // text() reads the dataset's current row, so the move has to come before the loop.
    DM->cdTmpDel.moveTo(row);
    for (auto it = detailFields.cbegin(); it != detailFields.cend(); ++it) {
        const int field = DM->cdTmpDel.findField(it.key());
        it.value()->setText(field < 0 ? QString() : DM->cdTmpDel.text(field));
    }
    // The date of death stays visible, even if empty, while the death category is chosen. Under
    // another choice, such as the whole list, it appears just for a row that has such a date.
    const bool death = chosenCategory() == QStringLiteral("사망");
    detailFields.value(QStringLiteral("Death_date"))
        ->setVisible(death || !detailFields.value("Death_date")->text().isEmpty());
}

// Checks right, category, reason and present state before asking for confirmation, so a refusal
// sends nothing. The answer to the first request decides: the state changes, the log entry and the
// new local state follow once it is accepted.
void TPerson_delete::registerRemoval()
{
    if (!mayUpdate(m_member.kyogu, m_member.guyuk)) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    const QString category = chosenCategory();
    // The category is what the member's state becomes: without one there is nothing to record.
    if (category.isEmpty() || category == QStringLiteral("전체")) {
        dialogs().warning(QStringLiteral("제적구분을 선택하세요."));
        return;
    }
    if (reasonEdit->text().trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("제적사유를 입력하세요."));
        reasonEdit->setFocus();
        return;
    }
    // An empty state counts as not removed. After a successful removal the copy holds the
    // category, so a second press stops here without a request.
    if (!m_member.state.isEmpty() && m_member.state != kActive) {
        dialogs().warning(QStringLiteral("이미 제적된 성도입니다."));
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("상기 성도를 제적성도로 관리합니다.\r\n\r\n진행하시겠습니까?"))) {
        reloadList();
        return;
    }
    const QString removalDate = removalDatePicker->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Only a death has a date of death; the hidden picker's date means nothing for the others.
    const QString deathDate =
        category == QStringLiteral("사망") ? deathDatePicker->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // An exception becomes an empty answer, so a failed call and a refusal by the service are
    // judged at the same test below.
    QString answer;
    try {
        answer = DM->db_ExecuteTable(QStringLiteral("PersonDelInsert.php"),
                                     {{QStringLiteral("per_num"), m_member.perNum},
                                      {QStringLiteral("name"), m_member.name},
                                      {QStringLiteral("out_reason"), reasonEdit->text()},
                                      {QStringLiteral("out_date"), removalDate},
                                      {QStringLiteral("state"), category},
                                      {QStringLiteral("death_date"), deathDate},
                                      {QStringLiteral("churchcode"), glbChurchCode}});
    } catch (const std::exception &) {
        answer.clear();
    }
    if (!isAcceptedAnswer(answer)) {
        // The service can report a duplicate although the check above passed, since m_member may
        // be older than the stored data. The user then gets the same message as from that check.
        dialogs().warning(answer.trimmed() == QLatin1String("ERROR DUP") ? QStringLiteral("이미 제적된 성도입니다.")
                                                                         : refusedWriteMessage(answer));
        reloadList();
        return;
    }
    try {
        DM->db_ExecuteTable(QStringLiteral("PersonInfoUpdateState.php"),
                            {{QStringLiteral("per_num"), m_member.perNum},
                             {QStringLiteral("state"), category},
                             {QStringLiteral("churchcode"), glbChurchCode}});
    } catch (const std::exception &) {
    }
    if (MainForm) {
        // For number 12 and name A the log text is "12_A;" followed by the action. Without a main
        // form nothing is logged or announced.
        MainForm->SetLog(QStringLiteral("제적추가"), m_member.perNum + QLatin1Char('_') + m_member.name +
                                                         QLatin1Char(';') + QStringLiteral("제적추가"));
        MainForm->membersChanged();
    }
    try {
        DM->db_ExecuteTable(QStringLiteral("PersonDelUpdate.php"), {{QStringLiteral("churchcode"), glbChurchCode},
                                                                    {QStringLiteral("personcode"), m_member.perNum},
                                                                    {QStringLiteral("gbcode"), category}});
    } catch (const std::exception &) {
    }
    // The copy is not read from the service again, so it is updated by hand; the check for an
    // earlier removal relies on it.
    m_member.state = category;
    reloadList();
}

// Works on the removed member shown in the detail boxes, who need not be the one given to
// setMember. The state is changed first and the removal entry deleted after that is accepted, so a
// refused change leaves the entry in place.
void TPerson_delete::reRegister()
{
    const QString perNum = detailFields.value(QStringLiteral("Per_num"))->text();
    if (!mayUpdate(detailFields.value(QStringLiteral("kyogu"))->text(),
                   detailFields.value(QStringLiteral("guyuk"))->text())) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    if (!dialogs().askYesNo(QStringLiteral("성도의 상태를 교인으로 변경합니다.\r\n\r\n변경하시겠습니까?")))
        return;
    QString answer;
    try {
        answer =
            DM->db_ExecuteTable(QStringLiteral("PersonDelUpdate.php"), {{QStringLiteral("churchcode"), glbChurchCode},
                                                                        {QStringLiteral("personcode"), perNum},
                                                                        {QStringLiteral("gbcode"), kActive}});
    } catch (const std::exception &) {
        answer.clear();
    }
    if (MainForm) {
        MainForm->SetLog(QStringLiteral("제적수정"), perNum + QLatin1Char('_') +
                                                         detailFields.value(QStringLiteral("Name"))->text() +
                                                         QLatin1Char(';') + QStringLiteral("재등록"));
        MainForm->membersChanged();
    }
    if (!isAcceptedAnswer(answer)) {
        dialogs().warning(refusedWriteMessage(answer));
        reloadList();
        return;
    }
    try {
        DM->db_ExecuteTable(QStringLiteral("PersonDelDelete.php"),
                            {{QStringLiteral("churchcode"), glbChurchCode}, {QStringLiteral("personcode"), perNum}});
    } catch (const std::exception &) {
    }
    // If the same person is also loaded as the member to remove, the copy must become active
    // again, or registerRemoval would still refuse him as removed.
    if (perNum == m_member.perNum)
        m_member.state = kActive;
    // The details still show the person just re-registered; disabling the button prevents a repeat
    // until another row is clicked.
    reRegisterButton->setEnabled(false);
    reloadList();
}

// The export right is asked with an empty kyogu and guyuk, because the list is not tied to one
// member's area. A WorkbookError is shown to the user with its text read as UTF-8; other
// exceptions pass on to the caller.
void TPerson_delete::exportList()
{
    const bool allowed = MainForm ? MainForm->IsRightRole(QStringLiteral("내보내기"), QString(), QString())
                                  : isRightRole(glbUserInfo, QStringLiteral("내보내기"), QString(), QString());
    if (!allowed) {
        dialogs().warning(kRefusalNoSettingRight);
        return;
    }
    try {
        // The list as it is shown: name, category and removal date.
        DBGridToExcel(removedGrid, QStringLiteral("제적성도리스트"));
    } catch (const WorkbookError &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

} // namespace orvela::membership
