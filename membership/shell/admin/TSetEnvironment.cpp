// The church settings: layout, showing, the church information page and closing.
#include "TSetEnvironment.h"

#include "ChurchInfo.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "IniBoolean.h"
#include "IniSettings.h"
#include "ScreenHost.h"
#include "SettingsLabels.h"
#include "SideTabWidget.h"

#include <QCheckBox>
#include <QDateEdit>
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
#include <QUrl>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// readOptions and closeAndSave share this INI section, so both must use the same name, or the
// options written on closing would not be found at the next showing.
const QString kPersonSection = QStringLiteral("Person");
// Both numbers are tab positions and must agree with the order in which buildLayout adds the
// pages: information takes 0, the first list 1, training 2 and the remaining eight lists 3 to 10.
// Adding or moving a tab shifts them, and the small-group captions or the hidden tab would then
// land on the wrong page.
constexpr int kSmallGroupPage = 6;
constexpr int kOfferingPage = 10;

// The box has no parent yet. The caller must put it into a layout that belongs to a widget, which
// then owns and deletes it.
QLineEdit *box(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton *button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return in a text box
    // would then also click one of them. Several boxes here use Return to add an entry or move the
    // focus, so the buttons must stay out of it.
    b->setAutoDefault(false);
    return b;
}

QTableWidget *grid(const QString &name, const QStringList &headers)
{
    auto *table = new QTableWidget(0, int(headers.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    // Cells are read-only: an entry is changed through the text boxes and the change button, so
    // the grid shows stored rows and not half-typed ones.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection handlers copy the current row into the boxes and treat it as the chosen one,
    // which works because at most one whole row can be selected.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// What sets one coded list page apart from the others. The captions may hold Korean and are
// decoded as UTF-8, while parent and the box names are decoded as Latin-1 and must stay plain
// ASCII. A null leaderBox means the list has no leader column and no leader box.
struct ListDefinition {
    int page;
    const char *tab;
    const char *gridTitle;
    int codeId;
    const char *parent;
    const char *textBox;
    const char *leaderBox;
    const char *leaderText;
};

// Entries stand in tab order, and page must equal the tab index the entry ends up with. Number 2
// is left out because the training page takes it. The small-group entry, for example, is the
// fifth: four lists, the information page and the training page come before it, which gives index
// 6.
const ListDefinition kListDefinitions[] = {
    {1, "예배 설정", "예배 목록", 19, "16705", "Edit14", nullptr, ""},
    {3, "직분 설정", "직분목록", 8, "16696", "Edit7", nullptr, ""},
    {4, "신급 설정", "신급 목록", 9, "16697", "Edit8", nullptr, ""},
    {5, "교구 설정", "교구 목록", 12, "16700", "Edit11", "Edit17", "교구장입력"},
    {6, "소그룹설정", "구역목록", 23, "16706", "Edit15", "Edit16", "구역장입력"},
    {7, "소속부서", "소속부서 목록", 10, "16698", "Edit9", nullptr, ""},
    {8, "봉사부서", "봉사부서 목록", 11, "16699", "Edit10", nullptr, ""},
    {9, "직업 설정", "직업 목록", 13, "16701", "Edit12", nullptr, ""},
    {10, "헌금 목록 설정", "헌금 목록", 14, "16702", "Edit13", nullptr, ""},
};

} // namespace

// Builds the widgets but loads no stored values; these come with each showing, through showEvent
// and FormShow. The host is kept by reference and is still used when the dialog finishes, so it
// must outlive the dialog.
TSetEnvironment::TSetEnvironment(ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    setObjectName(QStringLiteral("SetEnvironment"));
    setWindowTitle(QStringLiteral("환경설정"));
    cdCodeList.setFields({textField(QStringLiteral("REC_ID"), 20), textField(QStringLiteral("CodeFValue"), 25),
                          textField(QStringLiteral("CodeSValue"), 25), textField(QStringLiteral("CodeCharged"), 25),
                          textField(QStringLiteral("CodeUserName"), 25)});
    buildLayout();
    // However the form is left, the Bible button opens the site the box holds.
    connect(this, &QDialog::finished, this, [this] { m_main.useBibleSite(bibleSiteEdit->text()); });
}

void TSetEnvironment::buildLayout()
{
    resize(760, 575);
    auto *title = new QLabel(QStringLiteral("환경설정"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    auto *closeButton = button(QStringLiteral("AdvToolButton2"), QStringLiteral("저장 후 닫기"));
    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch();
    header->addWidget(closeButton);

    pages = new SideTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    m_lists.reserve(std::size(kListDefinitions));
    // The list is filled completely before the first page is built, because buildListPage takes a
    // reference to an element and a later append could move the elements. Entry i here and in
    // kListDefinitions describe the same page, which the loop below relies on.
    for (const ListDefinition &d : kListDefinitions)
        m_lists.append({d.page, d.codeId, QString::fromLatin1(d.parent)});
    pages->addTab(buildInformationPage(), QStringLiteral("기본 정보 입력"));
    for (int i = 0; i < m_lists.size(); ++i) {
        const ListDefinition &d = kListDefinitions[i];
        // Adding the training page just before the list with page 3 puts it at index 2, after the
        // information page and the first list. Without it the later lists would sit one tab below
        // their page number.
        if (d.page == 3)
            pages->addTab(buildTrainingPage(), QStringLiteral("교육/훈련 설정"));
        pages->addTab(buildListPage(m_lists[i], QString::fromUtf8(d.gridTitle), d.textBox, d.leaderBox,
                                    QString::fromUtf8(d.leaderText)),
                      QString::fromUtf8(d.tab));
    }

    auto *page = new QVBoxLayout(this);
    page->addLayout(header);
    page->addWidget(pages);

    connect(closeButton, &QPushButton::clicked, this, &TSetEnvironment::closeAndSave);
    // Connected after the tabs are in place: adding the first tab already emits currentChanged,
    // and the handler should not run on a half-built dialog.
    connect(pages, &QTabWidget::currentChanged, this, &TSetEnvironment::PageControl1Change);
}

// Creates the boxes empty; fillInformation, readOptions and refillMinisters are called later by
// FormShow. The church boxes and the message account share one save button, the ministers have
// their own three, and the two check boxes are written by closeAndSave.
QWidget *TSetEnvironment::buildInformationPage()
{
    categoryEdit = box("Edit6");
    churchNameEdit = box("Edit1");
    telephoneEdit = box("Edit3");
    addressEdit = box("Edit4");
    bibleSiteEdit = box("SMTPserver");
    smallGroupWordEdit = box("Edit19");
    auto *saveButton = button(QStringLiteral("btnSaveInfo"), QStringLiteral("저장"));
    auto *church = new QGroupBox(QStringLiteral("교회 정보"));
    auto *churchForm = new QFormLayout(church);
    churchForm->addRow(QStringLiteral("교단 (eg. 대한예수교 OOO)"), categoryEdit);
    churchForm->addRow(QStringLiteral("교회명 (eg. OOOOOO교회)"), churchNameEdit);
    churchForm->addRow(QStringLiteral("전화번호"), telephoneEdit);
    churchForm->addRow(QStringLiteral("주소"), addressEdit);
    churchForm->addRow(QStringLiteral("성경검색 사이트"), bibleSiteEdit);
    churchForm->addRow(QStringLiteral("소그룹명칭"), smallGroupWordEdit);
    churchForm->addRow(QString(), saveButton);

    applyFamilyCheck = new QCheckBox(QStringLiteral("가족 일괄 수정 적용(교인정보수정 시/각자 사용자PC 적용)"));
    applyFamilyCheck->setObjectName(QStringLiteral("CheckBox1"));
    applyPerNumberCheck = new QCheckBox(QStringLiteral("교인번호 최종번으로 자동 적용(비어있는 번호 채우기 => 해제)"));
    applyPerNumberCheck->setObjectName(QStringLiteral("CheckBox2"));

    messageUserEdit = box("EditUser");
    messagePasswordEdit = box("EditPass");
    // Hides the characters on screen only. text() still returns what was typed, and that is what
    // saveChurchInformation sends.
    messagePasswordEdit->setEchoMode(QLineEdit::Password);
    auto *topUpButton = button(QStringLiteral("btnTopUp"), QStringLiteral("문자 충전"));
    auto *message = new QGroupBox(QStringLiteral("문자메시지 계정"));
    auto *messageForm = new QFormLayout(message);
    messageForm->addRow(QStringLiteral("사용자"), messageUserEdit);
    messageForm->addRow(QStringLiteral("비밀번호"), messagePasswordEdit);
    messageForm->addRow(QString(), topUpButton);

    ministerTitleEdit = box("Edit5");
    ministerNameEdit = box("Edit2");
    ministerGrid = grid(QStringLiteral("DBGrid1"), {QStringLiteral("목사님 구분"), QStringLiteral("목사님 성명")});
    auto *ministerAdd = button(QStringLiteral("btnMinisterAdd"), QStringLiteral("추가"));
    ministerChangeButton = button(QStringLiteral("btnMinisterChange"), QStringLiteral("수정"));
    ministerDeleteButton = button(QStringLiteral("btnMinisterDelete"), QStringLiteral("삭제"));
    auto *ministers = new QGroupBox(QStringLiteral("교역자"));
    auto *ministerLayout = new QGridLayout(ministers);
    ministerLayout->addWidget(new QLabel(QStringLiteral("구분")), 0, 0);
    ministerLayout->addWidget(ministerTitleEdit, 0, 1);
    ministerLayout->addWidget(new QLabel(QStringLiteral("성명")), 0, 2);
    ministerLayout->addWidget(ministerNameEdit, 0, 3);
    auto *ministerButtons = new QHBoxLayout;
    ministerButtons->addWidget(ministerAdd);
    ministerButtons->addWidget(ministerChangeButton);
    ministerButtons->addWidget(ministerDeleteButton);
    ministerLayout->addLayout(ministerButtons, 1, 0, 1, 4);
    ministerLayout->addWidget(ministerGrid, 2, 0, 1, 4);
    ministerLayout->addWidget(
        new QLabel(QStringLiteral("* 등록된 교역자 성명은 심방 입력의 심방자 목록에 나타납니다.")), 3, 0, 1, 4);

    auto *left = new QVBoxLayout;
    left->addWidget(church);
    left->addWidget(applyFamilyCheck);
    left->addWidget(applyPerNumberCheck);
    left->addWidget(message);
    left->addStretch();
    auto *widget = new QWidget;
    auto *columns = new QHBoxLayout(widget);
    columns->addLayout(left, 1);
    columns->addWidget(ministers, 1);

    connect(saveButton, &QPushButton::clicked, this, &TSetEnvironment::saveChurchInformation);
    connect(topUpButton, &QPushButton::clicked, this, &TSetEnvironment::openTopUpPage);
    connect(ministerAdd, &QPushButton::clicked, this, &TSetEnvironment::addMinister);
    connect(ministerChangeButton, &QPushButton::clicked, this, &TSetEnvironment::changeMinister);
    connect(ministerDeleteButton, &QPushButton::clicked, this, &TSetEnvironment::deleteMinister);
    // Together with the next connection this allows entry by keyboard alone: Return in the title
    // box moves to the name, Return in the name box adds the minister and goes back to the title
    // for the next one.
    connect(ministerNameEdit, &QLineEdit::returnPressed, this, [this] {
        addMinister();
        ministerTitleEdit->setFocus();
    });
    connect(ministerTitleEdit, &QLineEdit::returnPressed, ministerNameEdit, [this] { ministerNameEdit->setFocus(); });
    // Change and delete act on a chosen row, so they are enabled only while there is one. When the
    // selection is lost the boxes keep their text, which can then still be added as a new entry.
    connect(ministerGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = ministerGrid->currentRow();
        const bool chosen = !ministerGrid->selectedItems().isEmpty();
        ministerChangeButton->setEnabled(chosen);
        ministerDeleteButton->setEnabled(chosen);
        if (chosen) {
            // Both cells of a row must hold an item, even for empty text, since item() returns
            // null for a cell that was never set.
            ministerTitleEdit->setText(ministerGrid->item(row, 0)->text());
            ministerNameEdit->setText(ministerGrid->item(row, 1)->text());
        }
    });
    return widget;
}

// Builds one coded list page and stores its widgets in the given ListPage, where the refill and
// entry methods find them. Without a leader box the grid has one column and list.leader stays
// null, so code that handles all lists must test it first. The small-group page also gets its own
// labels and the base year row.
QWidget *TSetEnvironment::buildListPage(ListPage &list, const QString &gridTitle, const char *textBox,
                                        const char *leaderBox, const QString &leaderText)
{
    const QString id = QString::number(list.codeId);
    QStringList headers{gridTitle};
    if (leaderBox)
        headers << QStringLiteral("담당자");
    // The code id keeps object names distinct between pages: the district grid, with code id 12,
    // becomes listGrid12.
    list.grid = grid(QStringLiteral("listGrid") + id, headers);
    list.title = new QLabel(gridTitle);
    list.title->setObjectName(QStringLiteral("listTitle") + id);
    list.text = box(textBox);
    auto *add = button(QStringLiteral("listAdd") + id, QStringLiteral("추가"));
    list.change = button(QStringLiteral("listChange") + id, QStringLiteral("수정"));
    list.remove = button(QStringLiteral("listDelete") + id, QStringLiteral("삭제"));
    auto *entry = new QHBoxLayout;
    entry->addWidget(list.text, 2);
    if (leaderBox) {
        list.leader = box(leaderBox);
        // A prompt, not a value: an untouched box stores no leader.
        list.leader->setPlaceholderText(leaderText);
        if (list.page == kSmallGroupPage) {
            // Left empty here, like the two labels below; applySmallGroupLabels fills them with
            // the church's own word for small groups.
            smallGroupLeaderLabel = new QLabel;
            smallGroupLeaderLabel->setObjectName(QStringLiteral("leaderLabel23"));
            entry->addWidget(smallGroupLeaderLabel);
        }
        entry->addWidget(list.leader, 1);
    }
    entry->addWidget(add);
    entry->addWidget(list.change);
    entry->addWidget(list.remove);

    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    if (list.page == kSmallGroupPage) {
        smallGroupNameLabel = new QLabel;
        smallGroupNameLabel->setObjectName(QStringLiteral("nameLabel23"));
        smallGroupListLabel = new QLabel;
        smallGroupListLabel->setObjectName(QStringLiteral("listLabel23"));
        layout->addWidget(smallGroupNameLabel);
        layout->addWidget(smallGroupListLabel);
    }
    layout->addWidget(list.title);
    layout->addLayout(entry);
    layout->addWidget(list.grid);
    if (list.page == kSmallGroupPage) {
        baseYearEdit = box("Edit18");
        // A starting value that stays in the box until fillInformation finds a stored base year.
        baseYearEdit->setText(QStringLiteral("2014"));
        auto *apply = button(QStringLiteral("btnBaseYear"), QStringLiteral("적용"));
        auto *year = new QHBoxLayout;
        year->addWidget(new QLabel(QStringLiteral("기준년도")));
        year->addWidget(baseYearEdit);
        year->addWidget(apply);
        year->addStretch();
        layout->addLayout(year);
        connect(apply, &QPushButton::clicked, this, &TSetEnvironment::applyBaseYear);
    }

    // The handlers keep the code id and look the page up on each signal, instead of holding a
    // reference to an element of m_lists, whose storage may move. The result of listPage is used
    // unchecked, so the id must belong to a page in m_lists.
    const int codeId = list.codeId;
    connect(add, &QPushButton::clicked, this, [this, codeId] { addListEntry(*listPage(codeId)); });
    connect(list.text, &QLineEdit::returnPressed, this, [this, codeId] { addListEntry(*listPage(codeId)); });
    connect(list.change, &QPushButton::clicked, this, [this, codeId] { changeListEntry(*listPage(codeId)); });
    connect(list.remove, &QPushButton::clicked, this, [this, codeId] { deleteListEntry(*listPage(codeId)); });
    // Buttons follow the selection as on the ministers' grid. The second column is read only where
    // a leader box exists, because the other grids have no such column.
    connect(list.grid, &QTableWidget::itemSelectionChanged, this, [this, codeId] {
        ListPage &page = *listPage(codeId);
        const bool chosen = !page.grid->selectedItems().isEmpty();
        page.change->setEnabled(chosen);
        page.remove->setEnabled(chosen);
        if (!chosen)
            return;
        const int row = page.grid->currentRow();
        page.text->setText(page.grid->item(row, 0)->text());
        if (page.leader)
            page.leader->setText(page.grid->item(row, 1)->text());
    });
    return widget;
}

QWidget *TSetEnvironment::buildTrainingPage()
{
    trainingGrid = grid(QStringLiteral("tvTrainning"),
                        {QStringLiteral("교육기간"), QStringLiteral("교육명"), QStringLiteral("교육기관/장소"),
                         QStringLiteral("비고"), QStringLiteral("REC_ID")});
    // The row's REC_ID travels in the last column, out of the user's sight. Columns added before
    // it must move this index too.
    trainingGrid->setColumnHidden(4, true);
    trainingStart = new QDateEdit(QDate::currentDate());
    trainingStart->setObjectName(QStringLiteral("dtTrainingStart"));
    trainingEnd = new QDateEdit(QDate::currentDate());
    trainingEnd->setObjectName(QStringLiteral("dtTrainingEnd"));
    for (QDateEdit *picker : {trainingStart, trainingEnd}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
    }
    trainingNameEdit = box("EditTrainingName");
    trainingPlaceEdit = box("EditTrainingPlace");
    trainingMemoEdit = box("EditTrainingMemo");
    auto *add = button(QStringLiteral("btnTrainingAdd"), QStringLiteral("추가"));
    trainingChangeButton = button(QStringLiteral("btnTrainingChange"), QStringLiteral("수정"));
    trainingDeleteButton = button(QStringLiteral("btnTrainingDelete"), QStringLiteral("삭제"));

    auto *form = new QFormLayout;
    auto *period = new QHBoxLayout;
    period->addWidget(trainingStart);
    period->addWidget(new QLabel(QStringLiteral("~")));
    period->addWidget(trainingEnd);
    period->addStretch();
    form->addRow(QStringLiteral("교육기간"), period);
    form->addRow(QStringLiteral("교육명"), trainingNameEdit);
    form->addRow(QStringLiteral("교육기관/장소"), trainingPlaceEdit);
    form->addRow(QStringLiteral("비고"), trainingMemoEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(trainingChangeButton);
    buttons->addWidget(trainingDeleteButton);
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(trainingGrid);

    connect(add, &QPushButton::clicked, this, &TSetEnvironment::addTraining);
    connect(trainingChangeButton, &QPushButton::clicked, this, &TSetEnvironment::changeTraining);
    connect(trainingDeleteButton, &QPushButton::clicked, this, &TSetEnvironment::deleteTraining);
    // Choosing a course copies it into the fields above, so that a change starts from the values
    // shown in the row.
    connect(trainingGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = !trainingGrid->selectedItems().isEmpty();
        trainingChangeButton->setEnabled(chosen);
        trainingDeleteButton->setEnabled(chosen);
        if (chosen)
            showTrainingAtRow(trainingGrid->currentRow());
    });
    return widget;
}

// Runs for showings by the program and by the window system alike; only the former reload the
// page, and that would overwrite unsaved typing.
void TSetEnvironment::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar keeps what was typed.
    if (!event->spontaneous())
        FormShow();
}

// Brings the whole dialog back to the stored state, discarding text left from an earlier showing,
// and ends on the information page.
void TSetEnvironment::FormShow()
{
    refillMinisters();
    // Hiding a tab keeps its index, so the other page numbers stay valid. The hidden page's list
    // is still refilled below with the others.
    pages->setTabVisible(kOfferingPage, false);
    fillInformation();
    applySmallGroupLabels();
    readOptions();
    for (ListPage &list : m_lists)
        refillList(list);
    refillTraining();
    pages->setCurrentIndex(0);
}

void TSetEnvironment::fillInformation()
{
    categoryEdit->setText(m_main.GetChurchInfo(kItemDenomination));
    churchNameEdit->setText(m_main.GetChurchInfo(kItemChurchName));
    telephoneEdit->setText(m_main.GetChurchInfo(kItemTelephone));
    addressEdit->setText(m_main.GetChurchInfo(kItemAddress));
    bibleSiteEdit->setText(m_main.GetChurchInfo(kItemBibleSite));
    messageUserEdit->setText(m_main.GetChurchInfo(kItemMessageUser));
    messagePasswordEdit->setText(m_main.GetChurchInfo(kItemMessagePassword));
    const QString baseYear = m_main.GetChurchInfo(kItemBaseYear);
    // With no base year stored, the box keeps what it shows, which is 2014 at the first showing.
    if (!baseYear.isEmpty())
        baseYearEdit->setText(baseYear);
    // Hands the two values just read back to the host, so that what the client shows of them
    // matches these boxes.
    m_main.keepChurchInfo(kItemDenomination, categoryEdit->text());
    m_main.keepChurchInfo(kItemChurchName, churchNameEdit->text());
    // The small-group word is read by its item code, unlike the boxes above, though
    // saveChurchInformation stores it through the same SetChurchInfo call.
    smallGroupWordEdit->setText(m_main.GetItemCode(kSmallGroupWordCode));
}

// Renames the small-group page after the church's own word. The word comes from the host and not
// from the edit box, so text that is typed but not saved changes no label. The page must already
// be built.
void TSetEnvironment::applySmallGroupLabels()
{
    const QString word = m_main.GetItemCode(kSmallGroupWordCode);
    const SmallGroupLabels labels = smallGroupLabels(word);
    // 23 is the code id of the small-group list in kListDefinitions, not its tab index, which is
    // 6.
    ListPage *groups = listPage(23);
    smallGroupLeaderLabel->setText(labels.leaderLabel);
    groups->leader->setPlaceholderText(labels.leaderBox);
    smallGroupNameLabel->setText(labels.nameLabel);
    smallGroupListLabel->setText(labels.listLabel);
    pages->setTabText(kSmallGroupPage, labels.tab);
    groups->title->setText(labels.gridTitle);
    // The table takes ownership of the new header item and deletes the one it replaces. Only the
    // first column is renamed; the leader column keeps its caption.
    groups->grid->setHorizontalHeaderItem(0, new QTableWidgetItem(labels.gridTitle));
}

void TSetEnvironment::readOptions()
{
    // An absent option is written empty and ticks its box.
    const auto ticked = [](const QString &key) {
        try {
            const QString value = ReadIniValue(kPersonSection, key, QString());
            // An empty value ticks the box, a readable boolean decides for itself, and text that
            // cannot be read as one leaves the box unticked.
            return value.isEmpty() || iniBooleanText(value).value_or(false);
        } catch (const std::exception &) {
            // If reading fails, the option counts as absent and is ticked, so a problem with the
            // settings file does not keep the dialog from opening.
            return true;
        }
    };
    applyFamilyCheck->setChecked(ticked(QStringLiteral("ApplyFamily")));
    applyPerNumberCheck->setChecked(ticked(QStringLiteral("ApplyPerNumber")));
}

// Stores the eight items one by one. A refused item does not stop the rest; its name is collected
// for the message at the end, so the user learns which ones to save again. Texts are sent as
// typed, and an empty box sends empty text.
void TSetEnvironment::saveChurchInformation()
{
    struct Item {
        int id;
        QLineEdit *box;
        QString name; // as the office knows the box
    };
    const Item items[] = {{kItemDenomination, categoryEdit, QStringLiteral("교단")},
                          {kItemChurchName, churchNameEdit, QStringLiteral("교회명")},
                          {kItemTelephone, telephoneEdit, QStringLiteral("전화번호")},
                          {kItemAddress, addressEdit, QStringLiteral("주소")},
                          {kItemBibleSite, bibleSiteEdit, QStringLiteral("성경검색 사이트")},
                          {kItemMessageUser, messageUserEdit, QStringLiteral("문자 계정 사용자")},
                          {kItemMessagePassword, messagePasswordEdit, QStringLiteral("문자 계정 비밀번호")},
                          {kSmallGroupWordCode, smallGroupWordEdit, QStringLiteral("소그룹명칭")}};
    QStringList failed;
    for (const Item &item : items) {
        if (!m_main.SetChurchInfo(item.id, item.box->text())) {
            failed << item.name;
            continue;
        }
        // What the rest of the client shows follows only what was stored.
        m_main.keepChurchInfo(item.id, item.box->text());
    }
    // Items stored for the first time get their row numbers, so a second save changes them.
    reloadCodeList();
    // Must follow the loop and the reload, because the labels are built from the word the host
    // holds by then. This also runs when some items failed, since the others were stored.
    applySmallGroupLabels();
    if (failed.isEmpty())
        dialogs().information(kSettingsSaved);
    else
        dialogs().warning(settingsNotSavedMessage(failed));
}

// Stores the base year alone, as the information page's save button does not include it. The text
// is not checked to be a number, success is shown by no message, and the code list is reloaded
// after a failure too.
void TSetEnvironment::applyBaseYear()
{
    if (!m_main.SetChurchInfo(kItemBaseYear, baseYearEdit->text()))
        dialogs().warning(settingsNotSavedMessage({QStringLiteral("기준년도")}));
    reloadCodeList();
}

// Writes the two check boxes to this computer's settings and sends nothing typed on the pages;
// those texts go to the service through their own buttons. Leaving by Escape or the title bar does
// not pass through here.
void TSetEnvironment::closeAndSave()
{
    try {
        // An unticked box must be written as FALSE and not left empty, because readOptions takes
        // an empty value as ticked. If this write throws, the second option is skipped as well.
        WriteIniValue(kPersonSection, QStringLiteral("ApplyFamily"),
                      applyFamilyCheck->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        WriteIniValue(kPersonSection, QStringLiteral("ApplyPerNumber"),
                      applyPerNumberCheck->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    } catch (const std::exception &) {
        // Options of this computer only; the church's own settings are already stored.
    }
    reloadCodeList();
    // Closing a visible dialog rejects it and emits finished, which triggers the constructor's
    // handler that passes on the Bible site.
    close();
}

void TSetEnvironment::openTopUpPage()
{
    const QString page =
        m_main.installationSettings().value(QStringLiteral("membership"), QStringLiteral("message_topup_page"));
    // Without a configured page the button does nothing and shows no message.
    if (!page.isEmpty())
        desktopOpener().openUrl(QUrl(page));
}

} // namespace orvela::membership
