/*
 * Manages the accounts of the current church and the numbered rights of each. FormShow loads the
 * users into QueryUserList and the grid, and clicking a row copies that user into the boxes.
 * Adding or changing writes the account row first and the rights second, one call per right,
 * because rights make sense only for an account the service has accepted. After a write, the code
 * list held by the main screen and the user list are read again, since the rights shown come from
 * the former. m_selectedRow ties the grid to QueryUserList and is -1 when no user is chosen.
 */
#include "TFrmSetUser.h"

#include "DataModule.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "MenuRights.h"
#include "Rights.h"
#include "ScreenHost.h"
#include "ShellSettings.h"
#include "TextCipher.h"
#include "TextHelpers.h"
#include "WriteAnswers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orvela::membership
{

namespace
{

// These two entries are shown to the user but not stored: districtBinding and areaBinding turn
// them into an empty string, and showUserAtRow turns an empty string back into them.
const QString kAllDistricts = QStringLiteral("전체성도");
const QString kAllAreas = QStringLiteral("전체구역");
// Named because changeUser keeps the signed-in user from removing this right from himself.
constexpr int kSystemRight = 243;

// A group owns four consecutive right numbers starting at firstNumber, one for each entry of
// kRightActions.
struct RightGroup {
    const char *title;
    int firstNumber;
};
const RightGroup kRightGroups[] = {{"성도정보", 201}, {"심방정보", 211}, {"출석정보", 221}, {"일정관리", 231}};
// The position is part of the right's number: 심방정보 starts at 211, so 조회 at index 1 is 212.
// Reordering these words would give stored rights another meaning.
const char *const kRightActions[] = {"생성", "조회", "수정", "삭제"};
const std::pair<int, const char *> kSingleRights[] = {{241, "문자메시지 발송 가능"},
                                                      {242, "데이터 Export 가능"},
                                                      {kSystemRight, "시스템기능-환경설정/사용자관리/사용이력조회"}};

// The right as the editor's boxes name it: "심방정보 수정", "문자메시지 발송 가능".
QString rightCaption(int number)
{
    // For 213 the group starting at 211 matches, and index 213 - 211 = 2 picks 수정, giving "심방정보
    // 수정". Numbers between the groups, such as 205, match none and fall through.
    for (const RightGroup &group : kRightGroups)
        if (number >= group.firstNumber && number < group.firstNumber + 4)
            return QString::fromUtf8(group.title) + QLatin1Char(' ') +
                   QString::fromUtf8(kRightActions[number - group.firstNumber]);
    for (const auto &[single, caption] : kSingleRights)
        if (number == single)
            return QString::fromUtf8(caption);
    // A number without a caption is still named, so a failure message does not lose it.
    return QString::number(number);
}

// Auto-default is off so that Enter in one of the boxes does not press a button such as 삭제.
QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *box(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TFrmSetUser::TFrmSetUser(ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    setObjectName(QStringLiteral("FrmSetUser"));
    setWindowTitle(QStringLiteral("사용자 권한 관리"));
    // The field names are how the rest of the class reads a user, so they must be set before the
    // first loadUsers. CodeFValue holds the user ID, CodeUserName the displayed name, and
    // CodeCharged and CodeCharged2 the district and area.
    QueryUserList.setFields({textField(QStringLiteral("REC_ID"), 25), textField(QStringLiteral("CodeParent"), 25),
                             textField(QStringLiteral("CodeFValue"), 25), textField(QStringLiteral("CodeSValue"), 25),
                             textField(QStringLiteral("CodeLevel"), 25), textField(QStringLiteral("CodeCharged"), 25),
                             textField(QStringLiteral("CodeCharged2"), 25),
                             textField(QStringLiteral("CodeUserName"), 25)});
    buildLayout();
}

void TFrmSetUser::buildLayout()
{
    userGrid = new QTableWidget(0, 2);
    userGrid->setObjectName(QStringLiteral("DBAGUserList"));
    userGrid->setHorizontalHeaderLabels({QStringLiteral("아이디"), QStringLiteral("사용자")});
    userGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    userGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, to match the single index in m_selectedRow.
    userGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    userGrid->verticalHeader()->hide();
    userGrid->horizontalHeader()->setStretchLastSection(true);
    userGrid->setFixedWidth(260);

    userIdEdit = box("Edit1");
    passwordEdit = box("Edit2");
    passwordEdit->setEchoMode(QLineEdit::Password);
    userNameEdit = box("Edit3");
    districtCombo = new QComboBox;
    districtCombo->setObjectName(QStringLiteral("ComboBox1"));
    // Editable so that setCurrentText can show a stored district that is no longer in the list, or
    // nothing at all. A fixed combo box would ignore text it has no entry for.
    districtCombo->setEditable(true);
    areaCombo = new QComboBox;
    areaCombo->setObjectName(QStringLiteral("ComboBox2"));
    areaCombo->setEditable(true);
    auto *account = new QFormLayout;
    account->addRow(QStringLiteral("사용자아이디"), userIdEdit);
    account->addRow(QStringLiteral("비밀번호"), passwordEdit);
    account->addRow(QStringLiteral("사용자"), userNameEdit);
    account->addRow(QStringLiteral("담당교구"), districtCombo);
    account->addRow(QStringLiteral("담당구역"), areaCombo);

    auto *notes = new QLabel(
        QStringLiteral("* 시스템 관리자는 담당교구를 '전체성도'로 하고 모든 권한을 체크해 주십시오.\n"
                       "* 사용자 아이디는 영문과 숫자를 조합하여 만들어 주십시오.\n"
                       "* '전체성도'/'전체구역'은 모든 교구/구역을 관리합니다.\n"
                       "* 비밀번호는 새로 정할 때만 입력합니다. 비워 두고 수정하면 기존 비밀번호가 유지됩니다."));
    notes->setObjectName(QStringLiteral("notes"));
    notes->setWordWrap(true);

    auto *newButton = button("dxButton5", QStringLiteral("신규"));
    auto *addButton = button("dxButton3", QStringLiteral("추가"));
    auto *changeButton = button("dxButton4", QStringLiteral("수정"));
    auto *deleteButton = button("dxButton2", QStringLiteral("삭제"));
    auto *closeButton = button("dxButton1", QStringLiteral("닫기"));
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {newButton, addButton, changeButton, deleteButton})
        actions->addWidget(b);
    actions->addStretch();
    actions->addWidget(closeButton);

    auto *right = new QVBoxLayout;
    right->addLayout(account);
    // This call also fills rightBoxes, which the other methods read without checking for a missing
    // box.
    right->addWidget(buildRightsPanel());
    right->addWidget(notes);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(userGrid);
    columns->addLayout(right, 1);
    auto *page = new QVBoxLayout(this);
    page->addLayout(columns);
    page->addLayout(actions);
    resize(900, 640);

    connect(userGrid, &QTableWidget::cellClicked, this, [this](int row, int) { showUserAtRow(row); });
    connect(newButton, &QPushButton::clicked, this, &TFrmSetUser::clearForNewUser);
    connect(addButton, &QPushButton::clicked, this, &TFrmSetUser::addUser);
    connect(changeButton, &QPushButton::clicked, this, &TFrmSetUser::changeUser);
    connect(deleteButton, &QPushButton::clicked, this, &TFrmSetUser::deleteUser);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

// Creates the boxes from the same tables that rightCaption reads, so a box and its name in a
// failure message agree. Each box is kept in rightBoxes under its right number, which is what the
// loading and storing code goes by.
QWidget *TFrmSetUser::buildRightsPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("권한"));
    auto *grid = new QGridLayout(panel);
    int row = 0;
    for (const RightGroup &group : kRightGroups) {
        grid->addWidget(new QLabel(QString::fromUtf8(group.title)), row, 0);
        for (int action = 0; action < 4; ++action) {
            const int number = group.firstNumber + action;
            auto *check = new QCheckBox(QString::fromUtf8(kRightActions[action]));
            check->setObjectName(QStringLiteral("right%1").arg(number));
            rightBoxes.insert(number, check);
            grid->addWidget(check, row, action + 1);
        }
        ++row;
    }
    // The four groups took rows 0 to 3, so the single rights get rows 4 to 6, spanning the label
    // column and the four action columns. The two buttons land in row 7.
    for (const auto &[number, caption] : kSingleRights) {
        auto *check = new QCheckBox(QString::fromUtf8(caption));
        check->setObjectName(QStringLiteral("right%1").arg(number));
        rightBoxes.insert(number, check);
        grid->addWidget(check, row++, 0, 1, 5);
    }
    auto *tickAll = button("BitBtn1", QStringLiteral("전체선택"));
    auto *untickAll = button("BitBtn4", QStringLiteral("전체해제"));
    grid->addWidget(tickAll, row, 3);
    grid->addWidget(untickAll, row, 4);
    connect(tickAll, &QPushButton::clicked, this, [this] { setAllRights(true); });
    connect(untickAll, &QPushButton::clicked, this, [this] { setAllRights(false); });
    return panel;
}

void TFrmSetUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

// Rebuilds everything on the form, so a user half entered before the dialog was closed is gone
// when it is shown again.
void TFrmSetUser::FormShow()
{
    loadUsers();
    // Emptied first, or showing the dialog a second time would list the districts and areas twice.
    districtCombo->clear();
    areaCombo->clear();
    districtCombo->addItem(kAllDistricts);
    areaCombo->addItem(kAllAreas);
    for (const TCodeMng &entry : std::as_const(glbCodeList)) {
        // The shared code list mixes several kinds of entry; CodeID 12 feeds the districts and 23
        // the areas, and the rest is skipped.
        if (entry.CodeID == 12)
            districtCombo->addItem(entry.CodeSValue);
        else if (entry.CodeID == 23)
            areaCombo->addItem(entry.CodeSValue);
    }
    // Has to come after filling the combo boxes, because Qt selects the first item added to an
    // empty one and would leave "전체성도" preselected.
    clearForNewUser();
}

void TFrmSetUser::loadUsers()
{
    try {
        DM->db_getCodeList2(0, QueryUserList);
    } catch (const std::exception &) {
        // An unreadable answer leaves the list empty, as after a failed read anywhere else.
    }
    // Grid row n shows record n of QueryUserList. The click handler and deleteUser use the grid's
    // row as a record index, so sorting or filtering the grid alone would pick the wrong user.
    userGrid->setRowCount(QueryUserList.recordCount());
    for (int row = 0; row < QueryUserList.recordCount(); ++row) {
        QueryUserList.moveTo(row);
        userGrid->setItem(row, 0, new QTableWidgetItem(QueryUserList.text(QStringLiteral("CodeFValue"))));
        userGrid->setItem(row, 1, new QTableWidgetItem(QueryUserList.text(QStringLiteral("CodeUserName"))));
    }
    // The old index may point at another user, or past the end, in the new list.
    m_selectedRow = -1;
}

void TFrmSetUser::showUserAtRow(int row)
{
    // Guards the record access below against a row outside the loaded list.
    if (row < 0 || row >= QueryUserList.recordCount())
        return;
    m_selectedRow = row;
    QueryUserList.moveTo(row);
    const QString userId = QueryUserList.text(QStringLiteral("CodeFValue"));
    userIdEdit->setText(userId);
    // changeUser takes the account to update from this box, so it is locked while a listed user is
    // shown.
    userIdEdit->setEnabled(false);
    // Only a hash is stored: the box stays empty and is filled only to set a new password.
    passwordEdit->clear();
    userNameEdit->setText(QueryUserList.text(QStringLiteral("CodeUserName")));
    const QString district = QueryUserList.text(QStringLiteral("CodeCharged"));
    const QString area = QueryUserList.text(QStringLiteral("CodeCharged2"));
    // An empty value stands for no restriction and is shown as the matching entry; districtBinding
    // does the reverse when saving.
    districtCombo->setCurrentText(district.isEmpty() ? kAllDistricts : district);
    areaCombo->setCurrentText(area.isEmpty() ? kAllAreas : area);
    // The user record does not carry the rights; they are looked up one by one through the main
    // screen by user ID and number.
    for (auto it = rightBoxes.cbegin(); it != rightBoxes.cend(); ++it)
        it.value()->setChecked(m_main.GetRoleCode(userId, it.key()));
}

// Puts the form in its state for adding: no row chosen, ID box open, no right ticked. With
// m_selectedRow at -1, 수정 and 삭제 refuse until a user is clicked.
void TFrmSetUser::clearForNewUser()
{
    m_selectedRow = -1;
    userGrid->clearSelection();
    userIdEdit->setEnabled(true);
    userIdEdit->clear();
    passwordEdit->clear();
    userNameEdit->clear();
    districtCombo->setCurrentText(QString());
    areaCombo->setCurrentText(QString());
    setAllRights(false);
}

void TFrmSetUser::setAllRights(bool granted)
{
    for (QCheckBox *check : std::as_const(rightBoxes))
        check->setChecked(granted);
}

// Returns true once the warning has been shown, so callers simply leave. An empty demo setting
// blocks nobody, even if glbChurchCode is empty too.
bool TFrmSetUser::refusedForDemoChurch()
{
    const QString demo = demoChurchCode(m_main.installationSettings());
    if (demo.isEmpty() || glbChurchCode != demo)
        return false;
    dialogs().warning(kDemoPasswordRefusal);
    return true;
}

// Case is ignored, so "Admin1" and "admin1" count as the same person when guarding against changes
// to one's own account.
bool TFrmSetUser::isSignedInUser(const QString &userId) const
{
    return userId.compare(glbUserInfo.sUser, Qt::CaseInsensitive) == 0;
}

// A box left blank gives the same empty string as "전체성도", and comes back as "전체성도" when the user
// is shown again.
QString TFrmSetUser::districtBinding() const
{
    const QString text = districtCombo->currentText();
    return text == kAllDistricts ? QString() : text;
}

QString TFrmSetUser::areaBinding() const
{
    const QString text = areaCombo->currentText();
    return text == kAllAreas ? QString() : text;
}

QString TFrmSetUser::sentPassword() const
{
    // Returned as it is instead of encrypted, because UserUpdate.php is told to keep the password
    // by an empty value. addUser refuses an empty box beforehand, so a new account does not reach
    // this case.
    if (passwordEdit->text().isEmpty())
        return {};
    return EncryptWithKey(accountKey(m_main.installationSettings()), passwordEdit->text());
}

// True means that the refusal has been shown and the caller must stop. The caller's failure text
// is used unless the ID is taken, with the service's own words on a second line if there are any.
bool TFrmSetUser::refusedByService(const QString &answer, const QString &failure)
{
    if (isAcceptedAnswer(answer))
        return false;
    if (answer == QLatin1String("ERROR DUP"))
        dialogs().warning(kSetUserIdTaken);
    else
        dialogs().warning(answer.isEmpty() ? failure : failure + QLatin1Char('\n') + answer);
    return true;
}

QStringList TFrmSetUser::storeRights(const QString &userId, bool (ScreenHost::*store)(const QString &, int, int))
{
    // In right-number order, so the failures are named as the boxes are laid out.
    QList<int> numbers = rightBoxes.keys();
    // Sorted here so the order does not depend on how rightBoxes keeps its keys.
    std::sort(numbers.begin(), numbers.end());
    QStringList failed;
    // An unticked box is stored as 0 rather than skipped, so a right that was taken away is
    // written too. A failed call does not end the loop; the remaining rights are still tried, and
    // the captions of those that failed are returned.
    for (int number : std::as_const(numbers))
        if (!(m_main.*store)(userId, number, rightBoxes.value(number)->isChecked() ? 1 : 0))
            failed << rightCaption(number);
    return failed;
}

// Checks the input, creates the account, then writes its rights. The form is cleared at the end
// even if some rights failed, since the account is then in the list and can be changed from there.
void TFrmSetUser::addUser()
{
    if (refusedForDemoChurch())
        return;
    const QString userId = userIdEdit->text().trimmed();
    // A password is required here, unlike in changeUser, because a new account has no stored one
    // to keep.
    if (userId.isEmpty() || passwordEdit->text().isEmpty()) {
        dialogs().information(kSetUserIncomplete);
        return;
    }
    bool listed = false;
    // Reads by row with valueAt, so the current record is left alone. This covers the list as last
    // loaded; an ID added elsewhere since then is caught by the service's "ERROR DUP".
    for (int row = 0; row < QueryUserList.recordCount() && !listed; ++row)
        listed =
            QueryUserList.valueAt(row, QueryUserList.fieldPosition(QStringLiteral("CodeFValue"))).toString() == userId;
    // Besides a listed ID, one without a digit is refused: "kim" fails and "kim1" passes.
    if (listed || CountDigits(userId) == 0) {
        dialogs().warning(kSetUserBadId);
        return;
    }
    const QString answer = DM->db_ExecuteTable(QStringLiteral("UserInsert.php"), {{"userid", userId},
                                                                                  {"password", sentPassword()},
                                                                                  {"username", userNameEdit->text()},
                                                                                  {"charged", districtBinding()},
                                                                                  {"charged2", areaBinding()},
                                                                                  {"churchcode", glbChurchCode}});
    // Rights of an account that was not made would grant them to whoever takes the ID later.
    if (refusedByService(answer, kSetUserAddFailed))
        return;
    // Inserted rather than updated, because a new account has no right rows yet.
    const QStringList failed = storeRights(userId, &ScreenHost::InsertRoleCode);
    // The new right rows must be known before the account is changed or shown again.
    m_main.GetCodeListFromServer();
    loadUsers();
    // The account exists either way; missing rights are stored by changing it.
    if (!failed.isEmpty())
        dialogs().warning(rightsNotStoredMessage(kSetUserAddedWithoutRights, failed));
    clearForNewUser();
}

// Updates the chosen account in two steps. If the service refuses the account row, the rights are
// not touched; if a right fails afterwards, the account change stands and the message names the
// missing rights.
void TFrmSetUser::changeUser()
{
    if (refusedForDemoChurch())
        return;
    const QString userId = userIdEdit->text().trimmed();
    // The ID alone is not enough: without a chosen row the boxes may describe somebody who is not
    // in the list.
    if (userId.isEmpty() || m_selectedRow < 0) {
        dialogs().warning(kSetUserNoneChosen);
        return;
    }
    // This right covers user management, so the signed-in user could otherwise shut himself out of
    // it. Checked before the request, so nothing has been written yet.
    if (isSignedInUser(userId) && !rightBoxes.value(kSystemRight)->isChecked()) {
        dialogs().warning(kSetUserKeepOwnSystemRight);
        return;
    }
    // An empty password box keeps the stored password.
    const QString answer = DM->db_ExecuteTable(QStringLiteral("UserUpdate.php"), {{"userid", userId},
                                                                                  {"password", sentPassword()},
                                                                                  {"username", userNameEdit->text()},
                                                                                  {"charged", districtBinding()},
                                                                                  {"charged2", areaBinding()},
                                                                                  {"churchcode", glbChurchCode}});
    if (refusedByService(answer, kSetUserChangeFailed))
        return;
    // Each right updates the row that exists now, so none is written twice.
    m_main.GetCodeListFromServer();
    const QStringList failed = storeRights(userId, &ScreenHost::UpdateRoleCode);
    if (failed.isEmpty())
        dialogs().information(kSetUserChanged);
    else
        dialogs().warning(rightsNotStoredMessage(kSetUserChangedWithoutRights, failed));
    // Read a second time because the rights were written after the first read; the boxes would
    // otherwise show the old ones at the next click.
    m_main.GetCodeListFromServer();
    loadUsers();
    // loadUsers has reset m_selectedRow, so although the boxes still show the user, another change
    // needs a new click on the row.
    userIdEdit->setEnabled(true);
}

void TFrmSetUser::deleteUser()
{
    if (refusedForDemoChurch())
        return;
    if (m_selectedRow < 0) {
        dialogs().warning(kSetUserNoneChosen);
        return;
    }
    // The ID comes from the chosen record, not from the box, so the account removed is the one
    // picked in the list.
    QueryUserList.moveTo(m_selectedRow);
    const QString userId = QueryUserList.text(QStringLiteral("CodeFValue"));
    // Comes before the question, so the user is not asked to confirm something that would then be
    // refused.
    if (isSignedInUser(userId)) {
        dialogs().warning(kSetUserNotSelf);
        return;
    }
    if (!dialogs().askYesNo(kSetUserDeleteQuestion))
        return;
    // The service removes the account row and its right rows (201-243) of this church together.
    const QString answer =
        DM->db_ExecuteTable(QStringLiteral("UserDelete.php"), {{"userid", userId}, {"churchcode", glbChurchCode}});
    if (refusedByService(answer, kSetUserDeleteFailed))
        return;
    dialogs().information(kSetUserDeleted);
    // Drops the removed right rows from the main screen's list, so a later account with the same
    // ID does not show them.
    m_main.GetCodeListFromServer();
    loadUsers();
    clearForNewUser();
}

} // namespace orvela::membership
