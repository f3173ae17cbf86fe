// The main window's layout: caption bar, menus and toolbar, left panel, the five pages and the
// bottom panel.
#include "TMainForm.h"

#include "DatasetModel.h"
#include "MemberGridModel.h"
#include "MemberListViews.h"
#include "StatisticsCharts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// Returns the pointer with its own type, so a widget can be made, named and assigned in one
// expression. The names are more than labels: findChild and eventFilter look widgets up by them,
// so renaming one means changing those lookups too.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton *captionPicture(const char *name, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

// Builds a tile with a caption over a large number and returns only the number's label, which the
// caller keeps to update. The tile goes into the row with stretch 1, so the tiles share the spare
// width equally.
QLabel *counter(const char *name, const QString &caption, QHBoxLayout *into)
{
    auto *box = new QWidget;
    box->setStyleSheet(QStringLiteral("background-color: #3b6ea5; color: white;"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 4, 8, 4);
    auto *title = new QLabel(caption);
    title->setAlignment(Qt::AlignCenter);
    auto *value = named(new QLabel(QStringLiteral("0")), name);
    value->setStyleSheet(QStringLiteral("font-size: 26pt; font-weight: bold; color: white;"));
    value->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(value);
    into->addWidget(box, 1);
    return value;
}

} // namespace

// The order matters in places: the pages must exist before the tabs are connected, and the member
// list buttons are looked up only once the pages hang under this window.
void TMainForm::buildLayout()
{
    // The caption bar sits above the main menu, as a window's own title would.
    auto *top = new QWidget(this);
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    topColumn->addWidget(buildCaptionBar());
    m_mainMenu = new QMenuBar(top);
    topColumn->addWidget(m_mainMenu);
    // The whole block takes the menu bar's place, so menus belong in m_mainMenu. Calling
    // QMainWindow::menuBar() would find no menu bar there and put a new one in place of this
    // block.
    setMenuWidget(top);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildLeftPanel());
    pageTabs = named(new QTabWidget, "cxPageControl1");
    // The order of these tabs is relied on by number: preparePage tests 1, 3 and 4, and the map
    // and internet pages are opened as 3 and 4. A tab inserted before them shifts those indexes.
    pageTabs->addTab(buildDashboardPage(), QStringLiteral("주요작업관리"));
    pageTabs->addTab(buildStatisticsPage(), QStringLiteral("금주 양육 현황"));
    pageTabs->addTab(buildMemberListPage(), QStringLiteral("성도리스트조회"));
    pageTabs->addTab(buildMapPage(), QStringLiteral("Where? 어디인가요"));
    pageTabs->addTab(buildInternetPage(), QStringLiteral("인터넷과 성경"));
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged, and preparePage should not run while the window is being built.
    connect(pageTabs, &QTabWidget::currentChanged, this, &TMainForm::preparePage);
    middle->addWidget(pageTabs, 1);
    column->addLayout(middle, 1);
    column->addWidget(buildBottomPanel());
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Finds its buttons through the window's children, so it must follow the lines that attach the
    // tab widget to the central widget.
    placeMemberListButtons();
    buildMenus();
}

QWidget *TMainForm::buildCaptionBar()
{
    auto *bar = named(new QWidget, "Panel9");
    bar->setAutoFillBackground(true);
    // eventFilter recognises the bar by its object name Panel9. A press on one of the buttons is
    // taken by that button and does not start a window move.
    bar->installEventFilter(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 2, 2);
    captionTitleLabel = named(new QLabel(QStringLiteral("Tamrisk클라우드 Global (교적관리)")), "Label2");
    captionTitleLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(captionTitleLabel);
    row->addStretch();
    auto *minimise = captionPicture("cxImage42", QStyle::SP_TitleBarMinButton, bar);
    auto *maximise = captionPicture("cxImage43", QStyle::SP_TitleBarMaxButton, bar);
    auto *restore = captionPicture("cxImage45", QStyle::SP_TitleBarNormalButton, bar);
    auto *close = captionPicture("cxImage44", QStyle::SP_TitleBarCloseButton, bar);
    for (QToolButton *picture : {minimise, maximise, restore, close})
        row->addWidget(picture);
    // Maximise and restore are separate buttons for the two window states; the bar starts with
    // restore hidden.
    restore->hide();
    connect(minimise, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(maximise, &QToolButton::clicked, this, &TMainForm::placeMaximised);
    connect(restore, &QToolButton::clicked, this, &QWidget::showNormal);
    // Closing goes through ExitConfirm and not straight to close().
    connect(close, &QToolButton::clicked, this, &TMainForm::ExitConfirm);
    return bar;
}

QWidget *TMainForm::buildLeftPanel()
{
    auto *panel = named(new QWidget, "Panel5");
    panel->setFixedWidth(330);
    auto *column = new QVBoxLayout(panel);
    auto *searchRow = new QHBoxLayout;
    quickSearchEdit = named(new QLineEdit, "cxTextEdit1");
    quickSearchEdit->setPlaceholderText(QStringLiteral("성명"));
    auto *search = named(new QToolButton, "cxImage46");
    search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    listCountEdit = named(new QLineEdit(QStringLiteral("0건")), "Edit7");
    listCountEdit->setReadOnly(true);
    listCountEdit->setFixedWidth(80);
    searchRow->addWidget(quickSearchEdit, 1);
    searchRow->addWidget(search);
    searchRow->addWidget(listCountEdit);
    column->addLayout(searchRow);
    connect(quickSearchEdit, &QLineEdit::returnPressed, this, &TMainForm::quickSearch);
    // textEdited fires for the user's typing only, so text set by the program does not start a
    // search. Return and the button both run quickSearch instead.
    connect(quickSearchEdit, &QLineEdit::textEdited, this, &TMainForm::searchAsTyped);
    photosAfterTyping = new QTimer(this);
    // Single shot with 300 ms: starting it again while it runs begins the wait anew, so a restart
    // at each keystroke holds UpdateImageGrid back until typing pauses.
    photosAfterTyping->setSingleShot(true);
    photosAfterTyping->setInterval(300);
    connect(photosAfterTyping, &QTimer::timeout, this, &TMainForm::UpdateImageGrid);
    connect(search, &QToolButton::clicked, this, &TMainForm::quickSearch);

    groupTree = named(new QTreeWidget, "dxDBTreeView1");
    groupTree->setHeaderHidden(true);
    groupTree->setToolTip(QStringLiteral("더블클릭 : 모든 리스트 보기"));
    // Editing is off so that a double click is free to call expandGroupTree.
    groupTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first click of a double click arrives here too, so showGroupMembers runs before
    // expandGroupTree does. A null node is passed on as an empty name.
    connect(groupTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { showGroupMembers(node ? node->text(0) : QString()); });
    connect(groupTree, &QTreeWidget::itemDoubleClicked, this, &TMainForm::expandGroupTree);
    column->addWidget(groupTree, 1);
    return panel;
}

QWidget *TMainForm::buildDashboardPage()
{
    // The counters and the picture across the top; today's birthdays at the left and the
    // registration charts, which need the room, at the right.
    auto *page = named(new QWidget, "dashboardPage");
    auto *pageColumn = new QVBoxLayout(page);
    auto *counters = new QHBoxLayout;
    pageColumn->addLayout(counters);
    auto *row = new QHBoxLayout;
    pageColumn->addLayout(row, 1);

    auto *birthdays = new QVBoxLayout;
    auto *choice = new QHBoxLayout;
    // A button group is exclusive by default, so one calendar is chosen at a time.
    birthdayCalendarChoice = new QButtonGroup(page);
    birthdayCalendarChoice->setObjectName(QStringLiteral("RadioGroup1"));
    const QStringList items{QStringLiteral("모두"), QStringLiteral("양"), QStringLiteral("음")};
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i]);
        radio->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        // The id given here is the index into kBirthdayQueries, so the order of the captions must
        // match that table.
        birthdayCalendarChoice->addButton(radio, i);
        choice->addWidget(radio);
    }
    // Checking by code emits no click, so building the page starts no read.
    birthdayCalendarChoice->button(0)->setChecked(true);
    auto *unregistered = named(new QCheckBox(QStringLiteral("미등록 포함")), "CheckBox1");
    choice->addWidget(unregistered);
    choice->addStretch();
    // The slot ignores the id it is offered and asks the group for the checked one when it builds
    // the read.
    connect(birthdayCalendarChoice, &QButtonGroup::idClicked, this, &TMainForm::showTodaysBirthdays);
    connect(unregistered, &QCheckBox::clicked, this, &TMainForm::showTodaysBirthdays);
    todaysBirthdaysLabel = named(new QLabel(QStringLiteral("금일 생일자 성도 : ")), "cxLabel1");
    birthdayGrid = named(new QTableView, "DBGrid3");
    birthdayGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    birthdayGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the grid's own actions form its context menu, so adding the action below is
    // enough to show it.
    birthdayGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *sendMessage = new QAction(QStringLiteral("문자메시지보내기"), birthdayGrid);
    sendMessage->setObjectName(QStringLiteral("N1"));
    connect(sendMessage, &QAction::triggered, this, &TMainForm::sendTextToBirthdayMember);
    birthdayGrid->addAction(sendMessage);
    connect(birthdayGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { openBirthdayMemberAtRow(index.row()); });
    birthdays->addLayout(choice);
    birthdays->addWidget(todaysBirthdaysLabel);
    birthdays->addWidget(birthdayGrid, 1);
    // Stretch 1 here against 2 for the charts gives the birthdays about a third of the width.
    row->addLayout(birthdays, 1);

    familyCountLabel = counter("cxLabel2", QStringLiteral("세대수"), counters);
    memberCountLabel = counter("cxLabel3", QStringLiteral("성도수"), counters);
    groupCountLabel = counter("cxLabel4", QStringLiteral("그룹수"), counters);
    auto *picture = named(new QPushButton, "umDBImage1");
    picture->setToolTip(QStringLiteral("클릭해서 원하는 사진으로 설정하세요"));
    picture->setFlat(true);
    picture->setFixedSize(160, 96);
    // The icon size equals the button's fixed size, so a chosen picture can fill the button.
    picture->setIconSize(QSize(160, 96));
    connect(picture, &QPushButton::clicked, this, &TMainForm::chooseDashboardPicture);
    counters->addWidget(picture);

    m_dashboardCharts = named(new StatisticsCharts, "dashboardCharts");
    row->addWidget(m_dashboardCharts, 2);
    return page;
}

QWidget *TMainForm::buildStatisticsPage()
{
    // The chart widget is the page itself, with no container around it.
    m_statisticsCharts = named(new StatisticsCharts, "statisticsPage");
    statisticsDelay = new QTimer(this);
    statisticsDelay->setObjectName(QStringLiteral("Timer2"));
    // A short delay started by preparePage, enough for the event loop to turn once more. As the
    // timer is not single shot it would fire every 10 ms; loadStatistics stops it as its first
    // step.
    statisticsDelay->setInterval(10);
    statisticsDelay->setSingleShot(false);
    connect(statisticsDelay, &QTimer::timeout, this, &TMainForm::loadStatistics);
    return m_statisticsCharts;
}

QWidget *TMainForm::buildMemberListPage()
{
    auto *page = named(new QWidget, "memberListPage");
    auto *column = new QVBoxLayout(page);
    // This strip has no layout: the buttons are placed by hand. At y 2 and 30 high they end at 32,
    // inside the fixed 34.
    auto *buttons = new QWidget;
    buttons->setFixedHeight(34);
    const std::pair<const char *, const char *> captions[] = {
        {"cxButton3", "문자메시지발송"}, {"cxButton2", "선택저장/출력"}, {"cxButton1", "미리보기"}};
    for (const auto &[name, caption] : captions) {
        auto *button = named(new QPushButton(QString::fromUtf8(caption), buttons), name);
        // Only the size is set here; the buttons share the top left corner until
        // placeMemberListButtons moves them.
        button->resize(110, 30);
    }
    connect(buttons->findChild<QPushButton *>(QStringLiteral("cxButton3")), &QPushButton::clicked, this,
            &TMainForm::sendTextToListedMembers);
    connect(buttons->findChild<QPushButton *>(QStringLiteral("cxButton2")), &QPushButton::clicked, this,
            &TMainForm::exportMemberList);
    connect(buttons->findChild<QPushButton *>(QStringLiteral("cxButton1")), &QPushButton::clicked, this,
            &TMainForm::previewMemberList);
    column->addWidget(buttons);

    // One model serves the view widget, so the list and the cards draw on the same members and row
    // numbers.
    m_memberGrid = new MemberGridModel(this);
    memberListGrid = new MemberListViews(m_memberGrid);
    memberListGrid->setToolTip(QStringLiteral("결과를 클릭하시면 세부 정보를 조회할 수 있습니다."));
    connect(memberListGrid, &MemberListViews::memberClicked, this, &TMainForm::openMemberAtRow);
    // The banded list is the level shown; the cards show the same members.
    const std::pair<const char *, const char *> levels[] = {{"bandedLevelButton", "목록 보기"},
                                                            {"cardLevelButton", "카드 보기"}};
    auto *levelChoice = new QButtonGroup(buttons);
    // The last push button ends at 243 + 110 = 353, so the level buttons begin at 370. A step of
    // 88 with a width of 84 leaves 4 between them, which puts the second at 458.
    int left = 370;
    for (const auto &[name, caption] : levels) {
        auto *button = named(new QToolButton(buttons), name);
        button->setText(QString::fromUtf8(caption));
        button->setCheckable(true);
        button->setGeometry(left, 2, 84, 30);
        // The size is taken before the button is added, so the ids become 0 for the list and 1 for
        // the cards, the value the handler below compares with.
        levelChoice->addButton(button, levelChoice->buttons().size());
        left += 88;
    }
    levelChoice->button(0)->setChecked(true);
    // memberListGrid is the context object, so the connection ends when the view is destroyed.
    connect(levelChoice, &QButtonGroup::idClicked, memberListGrid,
            [this](int level) { memberListGrid->showCards(level == 1); });
    column->addWidget(memberListGrid, 1);
    return page;
}

// The left edges assume buttons 110 wide: 8 + 110 = 118 lies before 131, and 131 + 110 = 241
// before 243. A wider button or a longer row needs these numbers and the start of the level
// buttons changed together. A name that is not found is skipped.
void TMainForm::placeMemberListButtons()
{
    const std::pair<const char *, int> lefts[] = {{"cxButton3", 8}, {"cxButton2", 131}, {"cxButton1", 243}};
    for (const auto &[name, left] : lefts)
        if (auto *button = findChild<QPushButton *>(QString::fromLatin1(name)))
            button->move(left, 2);
}

QWidget *TMainForm::buildMapPage()
{
    m_mapPage = named(new QWidget, "mapPage");
    // Constructed with the page as parent, the layout installs itself and is owned by the page. It
    // stays empty until ensureBrowsers adds the browser through layout(), which would be null
    // without this line.
    new QVBoxLayout(m_mapPage);
    return m_mapPage;
}

QWidget *TMainForm::buildInternetPage()
{
    m_internetPage = named(new QWidget, "internetPage");
    // ensureBrowsers later adds the browser to this same column, which places it under the address
    // row.
    auto *column = new QVBoxLayout(m_internetPage);
    auto *row = new QHBoxLayout;
    webAddressEdit = named(new QLineEdit, "Edit1");
    auto *bible = named(new QPushButton(QStringLiteral("성경")), "BibleButton");
    auto *go = named(new QPushButton(QStringLiteral("이동")), "GoButton");
    row->addWidget(webAddressEdit, 1);
    row->addWidget(bible);
    row->addWidget(go);
    column->addLayout(row);
    // URLs is set before FindAddress because that method reads it and takes no argument. Return
    // and the button share this one handler, so both treat the typed text alike.
    const auto navigateToTypedAddress = [this] {
        URLs = webAddressEdit->text();
        FindAddress();
    };
    connect(webAddressEdit, &QLineEdit::returnPressed, this, navigateToTypedAddress);
    connect(go, &QPushButton::clicked, this, navigateToTypedAddress);
    connect(bible, &QPushButton::clicked, this, &TMainForm::BibleButtonClick);
    return m_internetPage;
}

QWidget *TMainForm::buildBottomPanel()
{
    auto *panel = named(new QWidget, "Panel4");
    auto *row = new QHBoxLayout(panel);
    // Stays empty until showTodaySummary writes the date and the birthday count into it.
    todaySummaryLabel = named(new QLabel, "Label7");
    row->addWidget(todaySummaryLabel);
    // The stretch takes the spare width, which keeps the summary at the left and the notice at the
    // right.
    row->addStretch();
    row->addWidget(new QLabel(
        QStringLiteral("Tamrisk클라우드시스템은 데이터 암호화 및 SSL 통신 기반의 철저한 보안서비스를 제공합니다.")));
    return panel;
}

} // namespace orvela::membership
