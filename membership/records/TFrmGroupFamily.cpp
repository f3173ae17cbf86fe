/*
 * Groups members by shared home phone, to find people who may belong to one family. FormShow loads
 * the members into m_members and lists each distinct phone once; choosing a phone, by click or
 * through selectPhone, makes showMembersOfChosenPhone scan that same dataset and fill the grid.
 * FormShow therefore has to run first, and the phone text must be trimmed alike when listed and
 * when compared. Double-clicking a grid row opens that member's personal view.
 */
#include "TFrmGroupFamily.h"

#include "DataModule.h"
#include "LoginState.h"
#include "RecordWindowPlacement.h"
#include "Rights.h"
#include "TFormPersonalView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{
// The order matches the header labels set in buildLayout. Columns 0 and 1 feed the double-click
// handler and column 5 is decoded as an address, so a reorder has to touch those places too.
const char *const kShownColumns[] = {"PER_NUM", "NAME", "RELATION", "FAMILY_CODE", "BIRTHDAY", "ADDRESS"};
}

TFrmGroupFamily::TFrmGroupFamily(QWidget *owner) : QWidget(owner, Qt::Window)
{
    placeOverOwnerOnOpen(*this);
    setObjectName(QStringLiteral("FrmGroupFamily"));
    setWindowTitle(QStringLiteral("가족관계 설정"));
    buildLayout();
}

void TFrmGroupFamily::buildLayout()
{
    resize(820, 480);
    phoneList = new QListWidget(this);
    phoneList->setObjectName(QStringLiteral("CheckListBox1"));
    phoneList->setMaximumWidth(200);
    // itemClicked fires on mouse clicks only, so moving through the list with the arrow keys
    // leaves the grid as it was.
    connect(phoneList, &QListWidget::itemClicked, this, &TFrmGroupFamily::showMembersOfChosenPhone);

    memberGrid = new QTableWidget(0, int(std::size(kShownColumns)), this);
    memberGrid->setObjectName(QStringLiteral("FamilyMemberGrid"));
    memberGrid->setHorizontalHeaderLabels({QStringLiteral("교인번호"), QStringLiteral("성명"), QStringLiteral("관계"),
                                           QStringLiteral("가족구분코드"), QStringLiteral("생년월일"),
                                           QStringLiteral("주소")});
    memberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memberGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    memberGrid->verticalHeader()->hide();
    memberGrid->horizontalHeader()->setStretchLastSection(true);
    connect(memberGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        TFormPersonalView::ShowMember(memberGrid->item(row, 0)->text(), memberGrid->item(row, 1)->text());
    });

    auto *lists = new QHBoxLayout;
    lists->addWidget(phoneList);
    lists->addWidget(memberGrid);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("집전화가 같은 교인입니다. 교인을 두 번 누르면 교적 화면에서 가족구분코드를 고칠 수 있습니다."),
        this));
    layout->addLayout(lists);
}

void TFrmGroupFamily::FormShow()
{
    phoneList->clear();
    memberGrid->setRowCount(0);
    // Read apart from the all-members cache, and only the members the user's rights are bound to.
    try {
        // The filter from an earlier showing is dropped before the new read and set again below
        // from the current user's rights.
        m_members.clearFilter();
        DM->db_mysql_getPersonList(1, m_members);
    } catch (const std::exception &) {
        // A failed read leaves no members behind, and with both lists already cleared the form
        // simply shows empty.
        m_members.emptyDataSet();
        return;
    }
    // An empty filter tests false, and then all loaded rows stay visible.
    if (RecordFilter bound = readableMembers(glbUserInfo))
        m_members.setFilter(std::move(bound));
    QStringList phones;
    QSet<QString> seen;
    for (int row = 0; row < m_members.recordCount(); ++row) {
        m_members.moveTo(row);
        const QString phone = m_members.text(QStringLiteral("HOME_TEL")).trimmed();
        // Blank phones are skipped, since they would lump unrelated members into one group. The
        // set keeps a phone shared by three members down to one entry.
        if (!phone.isEmpty() && !seen.contains(phone)) {
            seen.insert(phone);
            phones << phone;
        }
    }
    phones.sort();
    for (const QString &phone : phones) {
        auto *item = new QListWidgetItem(phone, phoneList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Needs the exact trimmed text as listed. When nothing matches it returns false and leaves the
// selection and the grid untouched.
bool TFrmGroupFamily::selectPhone(const QString &homePhone)
{
    for (int i = 0; i < phoneList->count(); ++i) {
        if (phoneList->item(i)->text() == homePhone) {
            phoneList->setCurrentRow(i);
            // Called directly because setCurrentRow does not emit itemClicked.
            showMembersOfChosenPhone();
            return true;
        }
    }
    return false;
}

// Clears the grid first, so with no phone chosen it ends up empty. The scan moves the dataset's
// current row and does not restore it.
void TFrmGroupFamily::showMembersOfChosenPhone()
{
    memberGrid->setRowCount(0);
    const QListWidgetItem *chosen = phoneList->currentItem();
    if (!chosen)
        return;
    for (int row = 0; row < m_members.recordCount(); ++row) {
        m_members.moveTo(row);
        if (m_members.text(QStringLiteral("HOME_TEL")).trimmed() != chosen->text())
            continue;
        const int line = memberGrid->rowCount();
        memberGrid->insertRow(line);
        for (int c = 0; c < int(std::size(kShownColumns)); ++c) {
            QString value = m_members.text(QLatin1String(kShownColumns[c]));
            // Column 5 is ADDRESS, which is URL-decoded before display; the other columns are
            // shown as read.
            if (c == 5)
                value = DM->db_getURLdecoding(value);
            memberGrid->setItem(line, c, new QTableWidgetItem(value));
        }
    }
}

} // namespace orvela::membership
