/*
 * Lists the finance accounts and lets the user add, change, rename and delete them, with two
 * rights boxes that are turned into one numeric level. Showing the dialog loads the accounts into
 * m_users, and grid row r stands for m_users[r], so clicks and cell edits find their account by
 * row. A click copies the account into the entry panel and sets m_pickedRecId, which changing and
 * deleting require; zero means nobody is picked. Text typed into a grid cell bypasses the panel
 * and is written at once. While the list is refilled, m_loading keeps the new cells from being
 * taken for edits.
 */
#include "TFrmSetUser.h"

#include "Dialogs.h"
#include "FinanceState.h"
#include "PasswordHash.h"
#include "ProgramErrorMessage.h"
#include "TextHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvela::finance
{

namespace
{

// Serves both refusals, an ID without a digit and one already in use, so the message does not tell
// which of the two applied.
const QString kWeakOrTakenId =
    QStringLiteral("사용자ID가 중복되거나 쉽게 노출될 수 있는 ID입니다.\r\n사용자ID를 다시 설정해주시기 바랍니다.");

// The values have to follow the header labels in buildLayout(), which are given by position;
// applyGridEdit() decides by them which field was edited.
enum Column { RecIdColumn = 0, UserIdColumn = 1, UserNameColumn = 2 };

} // namespace

// Builds the widgets only; the accounts are first read when the dialog is shown, through
// showEvent() and FormShow().
TFrmSetUser::TFrmSetUser(TDM &dm, QWidget *parent) : QDialog(parent), m_data(dm)
{
    buildLayout();
}

// Every widget gets a parent or goes into a layout of the dialog, so Qt deletes them all with it
// and the member pointers need no cleanup.
void TFrmSetUser::buildLayout()
{
    setObjectName(QStringLiteral("FrmSetUser"));
    setWindowTitle(QStringLiteral("사용자 권한 관리"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("사용자 관리 및 권한 관리"), this);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));

    auto *entry = new QGroupBox(this);
    auto *form = new QFormLayout(entry);
    m_userIdEdit = new QLineEdit(entry);
    m_userIdEdit->setObjectName(QStringLiteral("Edit1"));
    m_passwordEdit = new QLineEdit(entry);
    m_passwordEdit->setObjectName(QStringLiteral("Edit2"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_userNameEdit = new QLineEdit(entry);
    m_userNameEdit->setObjectName(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("사용자아이디:"), m_userIdEdit);
    form->addRow(QString(),
                 new QLabel(QStringLiteral("영문과숫자의 조합으로 일관성을 가지고 부여하시기 바랍니다."), entry));
    form->addRow(QStringLiteral("비밀번호:"), m_passwordEdit);
    form->addRow(QStringLiteral("담당자이름:"), m_userNameEdit);
    form->addRow(QString(),
                 new QLabel(QStringLiteral("실사용자 이름을 입력하십시요 사용로그를 확인할 수 있습니다."), entry));

    m_userGrid = new QTableWidget(0, 3, this);
    m_userGrid->setObjectName(QStringLiteral("DBAGUserList"));
    m_userGrid->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("사용자 아이디"), QStringLiteral("아이디 담당자")});
    m_userGrid->verticalHeader()->hide();
    m_userGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_userGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_userGrid->setColumnWidth(RecIdColumn, 50);
    m_userGrid->horizontalHeader()->setSectionResizeMode(UserNameColumn, QHeaderView::Stretch);
    m_userGrid->setColumnWidth(UserIdColumn, 160);

    auto *rights = new QGroupBox(QStringLiteral("재정정보"), this);
    auto *rightsLayout = new QHBoxLayout(rights);
    m_writeRightCheck = new QCheckBox(QStringLiteral("생성(Create)|수정(Update)|삭제(Delete)"), rights);
    m_writeRightCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_readRightCheck = new QCheckBox(QStringLiteral("조회(Read)"), rights);
    m_readRightCheck->setObjectName(QStringLiteral("CheckBox2"));
    rightsLayout->addWidget(m_writeRightCheck);
    rightsLayout->addWidget(m_readRightCheck);
    rightsLayout->addStretch();

    auto *buttons = new QHBoxLayout;
    // The buttons stand from left to right in the order of these calls. The lambda refers to the
    // local row layout, so it must not outlive this method.
    const auto button = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // In a QDialog an auto-default button is pressed by Enter; with this off, Enter in an
        // entry box does not set off one of the actions.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto *selectAll = button(QStringLiteral("모두선택"), QStringLiteral("SelectAllButton"));
    auto *clearAll = button(QStringLiteral("모두해제"), QStringLiteral("ClearAllButton"));
    buttons->addStretch();
    auto *reset = button(QStringLiteral("초기화"), QStringLiteral("ResetButton"));
    auto *add = button(QStringLiteral("추가"), QStringLiteral("AddButton"));
    auto *change = button(QStringLiteral("수정"), QStringLiteral("ChangeButton"));
    auto *remove = button(QStringLiteral("삭제"), QStringLiteral("DeleteButton"));
    auto *close = button(QStringLiteral("닫기"), QStringLiteral("CloseButton"));

    layout->addWidget(title);
    layout->addWidget(entry);
    layout->addWidget(m_userGrid, 1);
    auto *note = new QLabel(QStringLiteral("재정입력아이디는 반드시 아래 체크리스트를 모두선택하셔야 합니다."), this);
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(note);
    layout->addWidget(rights);
    layout->addLayout(buttons);
    resize(560, 620);

    // Turns a member function into a slot that runs inside withProgramErrorMessage(). The inner
    // lambda copies the handler, because the slot is called long after this method has returned.
    const auto guarded = [this](void (TFrmSetUser::*handler)()) {
        return [this, handler] { withProgramErrorMessage([this, handler] { (this->*handler)(); }); };
    };
    // The signal also comes when code calls setChecked() with a new state, so pickUser() and
    // setAllRights() get the same coupling of the two boxes as a click.
    connect(m_writeRightCheck, &QCheckBox::toggled, this, [this](bool ticked) {
        // Who may change data may also read it.
        if (ticked)
            m_readRightCheck->setChecked(true);
        // Locked while writing is ticked, so the read right cannot be taken away on its own;
        // unticking the write box frees it again.
        m_readRightCheck->setEnabled(!ticked);
    });
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllRights(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { setAllRights(false); });
    connect(reset, &QPushButton::clicked, this, &TFrmSetUser::ClearUserEntry);
    connect(add, &QPushButton::clicked, this, guarded(&TFrmSetUser::addUser));
    connect(change, &QPushButton::clicked, this, guarded(&TFrmSetUser::changeUser));
    connect(remove, &QPushButton::clicked, this, guarded(&TFrmSetUser::deleteUser));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_userGrid, &QTableWidget::cellClicked, this, [this](int row, int) { pickUser(row); });
    // Qt emits itemChanged for cells set by code as well as for typed ones; applyGridEdit() tells
    // them apart by m_loading.
    connect(m_userGrid, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { withProgramErrorMessage([this, item] { applyGridEdit(item); }); });
}

void TFrmSetUser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        withProgramErrorMessage([this] { FormShow(); });
}

void TFrmSetUser::FormShow()
{
    reloadUsers();
}

// Replaces m_users and the grid rows together, which keeps row and index equal; sorting the grid
// would break that. The entry panel and m_pickedRecId are left as they are, so callers that finish
// an action also call ClearUserEntry().
void TFrmSetUser::reloadUsers()
{
    m_users = m_data.users();
    // Raised after the query has returned: if the query throws, the flag is still down and later
    // edits are not ignored.
    m_loading = true;
    m_userGrid->setRowCount(int(m_users.size()));
    for (int r = 0; r < m_users.size(); ++r) {
        auto *recId = new QTableWidgetItem(QString::number(m_users[r].recId));
        // The record ID is the key that changes and deletions go by, so its cell cannot be edited.
        recId->setFlags(recId->flags() & ~Qt::ItemIsEditable);
        m_userGrid->setItem(r, RecIdColumn, recId);
        m_userGrid->setItem(r, UserIdColumn, new QTableWidgetItem(m_users[r].userId));
        m_userGrid->setItem(r, UserNameColumn, new QTableWidgetItem(m_users[r].userName));
    }
    m_loading = false;
}

// Both sides are trimmed, so surrounding blanks do not hide a match either.
bool TFrmSetUser::isSignedInUser(const QString &userId)
{
    // The sign-in matches IDs without regard to letter case, so "Fin1" is the account of "fin1".
    return userId.trimmed().compare(glbFinUserID.trimmed(), Qt::CaseInsensitive) == 0;
}

// Switches the panel from adding to changing: from here on changeUser() and deleteUser() act on
// the record ID kept here. A row outside m_users leaves the panel untouched.
void TFrmSetUser::pickUser(int row)
{
    if (row < 0 || row >= m_users.size())
        return;
    const FinanceUserRow &user = m_users[row];
    m_pickedRecId = user.recId;
    m_userIdEdit->setText(user.userId);
    // changeUser() does not pass on the ID, so an edit here would be lost; an ID is renamed in the
    // grid instead.
    m_userIdEdit->setEnabled(false);
    // The stored password is a hash: the box stays empty and a change keeps it unless one is typed.
    m_passwordEdit->clear();
    m_passwordEdit->setPlaceholderText(QStringLiteral("변경할 때만 입력"));
    m_userNameEdit->setText(user.userName);
    // Levels up to 1 count as write access: level 1 ticks both boxes, level 4 only the read box.
    // This has to agree with levelFromRights(), which does the way back.
    m_writeRightCheck->setChecked(user.level <= 1);
    m_readRightCheck->setChecked(true);
}

// Brings the panel back to adding: nobody is picked, the ID box is open again and both rights are
// off. It touches no stored data, so the reset button calls it directly.
void TFrmSetUser::ClearUserEntry()
{
    m_pickedRecId = 0;
    m_userIdEdit->setEnabled(true);
    m_userIdEdit->clear();
    m_passwordEdit->clear();
    m_passwordEdit->setPlaceholderText(QString());
    m_userNameEdit->clear();
    setAllRights(false);
}

void TFrmSetUser::setAllRights(bool ticked)
{
    m_writeRightCheck->setChecked(ticked);
    m_readRightCheck->setChecked(ticked);
}

// Gives 1 only when both boxes are ticked and 4 for every other combination, including none at
// all.
int TFrmSetUser::levelFromRights() const
{
    return m_writeRightCheck->isChecked() && m_readRightCheck->isChecked() ? 1 : 4;
}

// The digit test comes first, so an ID such as "finance" is refused without a query while "fin1"
// goes on to userIdTaken(). An empty ID has no digit and is refused too, which covers a grid cell
// that was emptied.
bool TFrmSetUser::userIdAcceptable(const QString &userId)
{
    if (CountDigits(userId) == 0 || m_data.userIdTaken(userId)) {
        dialogs().warning(kWeakOrTakenId);
        return false;
    }
    return true;
}

void TFrmSetUser::addUser()
{
    // The ID is trimmed once here, so the check and the stored value are the same text.
    const QString userId = m_userIdEdit->text().trimmed();
    // The password is not trimmed, as blanks may belong to it; ID and name must hold more than
    // blanks.
    if (userId.isEmpty() || m_passwordEdit->text().isEmpty() || m_userNameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("모두 채워야 등록이 가능합니다."));
        return;
    }
    if (!userIdAcceptable(userId))
        return;
    // The data layer can still refuse the ID after the check above. The entry then stays as typed,
    // so that only the ID has to be corrected.
    if (!m_data.addUser(userId, hashPassword(m_passwordEdit->text()), m_userNameEdit->text().trimmed(),
                        levelFromRights())) {
        dialogs().warning(kWeakOrTakenId);
        return;
    }
    reloadUsers();
    ClearUserEntry();
}

// Writes name, rights and, if one was typed, a new password for the picked account. The panel is
// emptied only after success.
void TFrmSetUser::changeUser()
{
    if (m_pickedRecId == 0) {
        dialogs().warning(QStringLiteral("수정할 사용자를 목록에서 선택하십시요."));
        return;
    }
    if (m_userNameEdit->text().trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("모두 채워야 등록이 가능합니다."));
        return;
    }
    // An empty string stands for "keep the stored password" here; hashing the empty box would
    // replace it.
    const QString hash = m_passwordEdit->text().isEmpty() ? QString() : hashPassword(m_passwordEdit->text());
    // On failure the list is read again, so the user chooses from the accounts as they are stored
    // now.
    if (!m_data.changeUser(m_pickedRecId, hash, m_userNameEdit->text().trimmed(), levelFromRights())) {
        dialogs().warning(QStringLiteral("수정할 사용자를 목록에서 선택하십시요."));
        reloadUsers();
        return;
    }
    dialogs().information(QStringLiteral("사용자 수정이 정상적으로 완료되었습니다."));
    reloadUsers();
    ClearUserEntry();
}

void TFrmSetUser::deleteUser()
{
    if (m_pickedRecId == 0) {
        dialogs().warning(QStringLiteral("삭제할 사용자를 목록에서 선택하십시요."));
        return;
    }
    // Without the signed-in account nobody might be left to add users again.
    if (isSignedInUser(m_userIdEdit->text())) {
        dialogs().warning(QStringLiteral("현재 로그인한 사용자는 삭제할 수 없습니다."));
        return;
    }
    // Asked last, after the checks for a picked account and for the signed-in one, so the question
    // appears only for a deletion that may go ahead.
    if (!dialogs().askYesNo(QStringLiteral("사용자ID를 삭제합니다. 정말 삭제하시겠습니까?")))
        return;
    m_data.deleteUser(m_pickedRecId);
    dialogs().information(QStringLiteral("사용자 삭제가 정상적으로 완료되었습니다."));
    reloadUsers();
    ClearUserEntry();
}

// Handles one changed cell: an ID goes through userIdAcceptable() and renameUserId(), a name
// through changeUser(). Changes made by reloadUsers() itself are dropped through m_loading.
void TFrmSetUser::applyGridEdit(QTableWidgetItem *item)
{
    if (m_loading || item->row() >= m_users.size())
        return;
    // Held by value, so a reload that replaces m_users cannot leave it dangling.
    const FinanceUserRow user = m_users[item->row()];
    const QString typed = item->text().trimmed();
    if (item->column() == UserIdColumn && typed != user.userId) {
        if (userIdAcceptable(typed)) {
            if (!m_data.renameUserId(user.recId, typed))
                dialogs().warning(kWeakOrTakenId);
            else if (isSignedInUser(user.userId))
                glbFinUserID = typed; // the session goes on under the new ID (the log names him so)
        }
    } else if (item->column() == UserNameColumn && typed != user.userName) {
        // Passing an empty hash and the stored level changes the name alone; password and rights
        // stay.
        if (typed.isEmpty())
            dialogs().information(QStringLiteral("모두 채워야 등록이 가능합니다."));
        else
            m_data.changeUser(user.recId, QString(), typed, user.level);
    } else {
        // Nothing to write: the text equals the stored value or the column is not one of the two
        // that can be edited.
        return;
    }
    // The grid shows what is stored (a refused edit goes back); rebuilt once this signal is over.
    QTimer::singleShot(0, this, [this] { withProgramErrorMessage([this] { reloadUsers(); }); });
}

} // namespace orvela::finance
