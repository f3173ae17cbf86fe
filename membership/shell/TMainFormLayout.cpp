// The main window's layout: caption bar, menus and toolbar, left panel, the five pages and the
// bottom panel.
#include "TMainForm.h"

#include "DatasetModel.h"
#include "MemberGridModel.h"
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

// Returns the widget with its own type, so that creating and naming fit in one expression. The
// names matter beyond display: the member list buttons are found by them.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The parent must not be null, because its style supplies the icon.
QToolButton *captionPicture(const char *name, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

// Adds a caption with a large number below it and returns only the number label, which is the part
// that changes later. It shows 0 until a count is set.
QLabel *counter(const char *name, const QString &caption, QVBoxLayout *into)
{
    auto *box = new QLabel(caption);
    auto *value = named(new QLabel(QStringLiteral("0")), name);
    value->setStyleSheet(QStringLiteral("font-size: 32pt; font-weight: bold; color: white;"
                                        "background-color: #3b6ea5; padding: 6px;"));
    value->setAlignment(Qt::AlignCenter);
    into->addWidget(box);
    into->addWidget(value);
    return value;
}

} // namespace

// Builds the window from the top down: caption bar and menu, then the left panel beside the pages,
// then the bottom panel. The build functions return widgets without a parent; the layouts and the
// tab widget they are added to take ownership of them.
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
    // The menu bar sits inside this widget, so QMainWindow's menuBar() does not find it and would
    // put a new bar in place of the whole top area. Menus have to go through m_mainMenu.
    setMenuWidget(top);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildLeftPanel());
    cxPageControl1 = named(new QTabWidget, "cxPageControl1");
    cxPageControl1->addTab(buildDashboardPage(), QStringLiteral("주요작업관리"));
    cxPageControl1->addTab(buildStatisticsPage(), QStringLiteral("금주 양육 현황"));
    cxPageControl1->addTab(buildMemberListPage(), QStringLiteral("성도리스트조회"));
    cxPageControl1->addTab(buildMapPage(), QStringLiteral("Where? 어디인가요"));
    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    cxPageControl1->addTab(buildInternetPage(), QStringLiteral("Internet && Bible"));
    // Connected after the pages are added, because adding the first tab makes it current and would
    // already call the slot while the window is half built.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, &TMainForm::cxPageControl1Change);
    // The pages take all the spare width, since the left panel has a fixed one.
    middle->addWidget(cxPageControl1, 1);
    column->addLayout(middle, 1);
    column->addWidget(buildBottomPanel());
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The buttons are looked up by name from the window downwards, so the member list page must
    // already belong to the window.
    placeMemberListButtons();
    buildMenus();
}

QWidget *TMainForm::buildCaptionBar()
{
    auto *bar = named(new QWidget, "Panel9");
    bar->setAutoFillBackground(true);
    // The window's eventFilter sees the events of the bar before the bar does. The four buttons on
    // it are widgets of their own and are not covered by this filter.
    bar->installEventFilter(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 2, 2);
    Label2 = named(new QLabel(QStringLiteral("Tamrisk클라우드 Global (교적관리)")), "Label2");
    Label2->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(Label2);
    row->addStretch();
    auto *minimise = captionPicture("cxImage42", QStyle::SP_TitleBarMinButton, bar);
    auto *maximise = captionPicture("cxImage43", QStyle::SP_TitleBarMaxButton, bar);
    auto *restore = captionPicture("cxImage45", QStyle::SP_TitleBarNormalButton, bar);
    auto *close = captionPicture("cxImage44", QStyle::SP_TitleBarCloseButton, bar);
    for (QToolButton *picture : {minimise, maximise, restore, close})
        row->addWidget(picture);
    // The window starts with maximise on offer; the hidden restore button takes no room in the
    // row.
    restore->hide();
    connect(minimise, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(maximise, &QToolButton::clicked, this, &TMainForm::placeMaximised);
    connect(restore, &QToolButton::clicked, this, &QWidget::showNormal);
    // Goes through ExitConfirm and does not close the window directly.
    connect(close, &QToolButton::clicked, this, &TMainForm::ExitConfirm);
    return bar;
}

QWidget *TMainForm::buildLeftPanel()
{
    auto *panel = named(new QWidget, "Panel5");
    panel->setFixedWidth(330);
    auto *column = new QVBoxLayout(panel);
    auto *searchRow = new QHBoxLayout;
    cxTextEdit1 = named(new QLineEdit, "cxTextEdit1");
    cxTextEdit1->setPlaceholderText(QStringLiteral("성명"));
    auto *search = named(new QToolButton, "cxImage46");
    search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Edit7 = named(new QLineEdit(QStringLiteral("0건")), "Edit7");
    Edit7->setReadOnly(true);
    Edit7->setFixedWidth(80);
    searchRow->addWidget(cxTextEdit1, 1);
    searchRow->addWidget(search);
    searchRow->addWidget(Edit7);
    column->addLayout(searchRow);
    // Enter in the name box and a click on the picture run the same search.
    connect(cxTextEdit1, &QLineEdit::returnPressed, this, &TMainForm::cxImage46Click);
    connect(search, &QToolButton::clicked, this, &TMainForm::cxImage46Click);

    dxDBTreeView1 = named(new QTreeWidget, "dxDBTreeView1");
    dxDBTreeView1->setHeaderHidden(true);
    dxDBTreeView1->setToolTip(QStringLiteral("더블클릭 : 모든 리스트 보기"));
    dxDBTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the text of the first column is passed on, or an empty text for no node. A double click
    // delivers a single click first, so this handler runs before dxDBTreeView1DblClick.
    connect(dxDBTreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { dxDBTreeView1Change(node ? node->text(0) : QString()); });
    connect(dxDBTreeView1, &QTreeWidget::itemDoubleClicked, this, &TMainForm::dxDBTreeView1DblClick);
    column->addWidget(dxDBTreeView1, 1);
    return panel;
}

QWidget *TMainForm::buildDashboardPage()
{
    auto *page = named(new QWidget, "dashboardPage");
    auto *row = new QHBoxLayout(page);

    auto *birthdays = new QVBoxLayout;
    auto *choice = new QHBoxLayout;
    // The group is not a widget and no layout will own it, so it gets the page as its parent.
    RadioGroup1 = new QButtonGroup(page);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    const QStringList items{QStringLiteral("모두"), QStringLiteral("양"), QStringLiteral("음")};
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i]);
        radio->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        // The position in the list becomes the button's id: 0 for "모두", 1 for "양", 2 for "음".
        RadioGroup1->addButton(radio, i);
        choice->addWidget(radio);
    }
    // Checking a button from code does not count as a click, so RadioGroup1Click is not run by
    // this.
    RadioGroup1->button(0)->setChecked(true);
    auto *unregistered = named(new QCheckBox(QStringLiteral("미등록 포함")), "CheckBox1");
    choice->addWidget(unregistered);
    choice->addStretch();
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TMainForm::RadioGroup1Click);
    // The check box shares the slot of the radio buttons, so a change to either is handled in one
    // place.
    connect(unregistered, &QCheckBox::clicked, this, &TMainForm::RadioGroup1Click);
    cxLabel1 = named(new QLabel(QStringLiteral("금일 생일자 성도 : ")), "cxLabel1");
    DBGrid3 = named(new QTableView, "DBGrid3");
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the view's own actions form its right-click menu, so adding the action
    // below is enough.
    DBGrid3->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *sendMessage = new QAction(QStringLiteral("문자메시지보내기"), DBGrid3);
    sendMessage->setObjectName(QStringLiteral("N1"));
    connect(sendMessage, &QAction::triggered, this, &TMainForm::N1Click);
    DBGrid3->addAction(sendMessage);
    // Only the row counts; a click on any column of it means the same person.
    connect(DBGrid3, &QTableView::clicked, this, [this](const QModelIndex &index) { DBGrid3CellClick(index.row()); });
    birthdays->addLayout(choice);
    birthdays->addWidget(cxLabel1);
    birthdays->addWidget(DBGrid3, 1);
    row->addLayout(birthdays, 2);

    auto *counters = new QVBoxLayout;
    cxLabel2 = counter("cxLabel2", QStringLiteral("세대수"), counters);
    cxLabel3 = counter("cxLabel3", QStringLiteral("성도수"), counters);
    cxLabel4 = counter("cxLabel4", QStringLiteral("그룹수"), counters);
    auto *picture = named(new QPushButton, "umDBImage1");
    picture->setToolTip(QStringLiteral("클릭해서 원하는 사진으로 설정하세요"));
    picture->setFlat(true);
    picture->setMinimumSize(200, 150);
    // The photo is drawn as the button's icon, so the icon is made as large as the button's
    // minimum size.
    picture->setIconSize(QSize(200, 150));
    connect(picture, &QPushButton::clicked, this, &TMainForm::umDBImage1Click);
    counters->addWidget(picture);
    counters->addStretch();
    // The labels and the picture get the page as their parent when this column joins the row.
    row->addLayout(counters, 1);

    m_dashboardCharts = named(new StatisticsCharts, "dashboardCharts");
    // The stretch factors 2, 1 and 3 divide the width: 600 pixels give about 200, 100 and 300, as
    // far as the minimum sizes allow.
    row->addWidget(m_dashboardCharts, 3);
    return page;
}

// The chart widget itself is the page. The timer is only prepared here: once started it fires
// every 10 ms until it is stopped, because it is not single-shot.
QWidget *TMainForm::buildStatisticsPage()
{
    m_statisticsCharts = named(new StatisticsCharts, "statisticsPage");
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    Timer2->setSingleShot(false);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    return m_statisticsCharts;
}

QWidget *TMainForm::buildMemberListPage()
{
    auto *page = named(new QWidget, "memberListPage");
    auto *column = new QVBoxLayout(page);
    auto *buttons = new QWidget;
    // The buttons are placed by hand and not by a layout, so the strip needs a height of its own:
    // 30 for a button plus 2 above and 2 below.
    buttons->setFixedHeight(34);
    const std::pair<const char *, const char *> captions[] = {
        {"cxButton3", "문자메시지발송"}, {"cxButton2", "선택저장/출력"}, {"cxButton1", "미리보기"}};
    for (const auto &[name, caption] : captions) {
        auto *button = named(new QPushButton(QString::fromUtf8(caption), buttons), name);
        button->resize(110, 30);
    }
    // The lookups rely on the names given in the loop above; a name changed there must be changed
    // here too, and in placeMemberListButtons.
    connect(buttons->findChild<QPushButton *>(QStringLiteral("cxButton3")), &QPushButton::clicked, this,
            &TMainForm::cxButton3Click);
    connect(buttons->findChild<QPushButton *>(QStringLiteral("cxButton2")), &QPushButton::clicked, this,
            &TMainForm::cxButton2Click);
    connect(buttons->findChild<QPushButton *>(QStringLiteral("cxButton1")), &QPushButton::clicked, this,
            &TMainForm::cxButton1Click);
    column->addWidget(buttons);

    m_memberGrid = new MemberGridModel(this);
    cxGrid1 = named(new QTableView, "cxGrid1");
    cxGrid1->setModel(m_memberGrid);
    cxGrid1->setToolTip(QStringLiteral("결과를 클릭하시면 세부 정보를 조회할 수 있습니다."));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setShowGrid(false);
    // Has to follow setModel, since a width set for a column that does not exist yet is ignored.
    cxGrid1->setColumnWidth(MemberGridModel::PhotoColumn, 140);
    cxGrid1->verticalHeader()->setDefaultSectionSize(76);
    // The cells are drawn on the viewport, so the cursor is set there and the headers keep theirs.
    cxGrid1->viewport()->setCursor(Qt::PointingHandCursor);
    connect(cxGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) { cxGrid1CellClick(index.row()); });
    column->addWidget(cxGrid1, 1);
    return page;
}

void TMainForm::placeMemberListButtons()
{
    // The buttons are 110 wide, so they cover 8 to 118, 131 to 241 and 243 to 353 without
    // overlapping. A wider button or a longer row needs new positions here.
    const std::pair<const char *, int> lefts[] = {{"cxButton3", 8}, {"cxButton2", 131}, {"cxButton1", 243}};
    for (const auto &[name, left] : lefts)
        if (auto *button = findChild<QPushButton *>(QString::fromLatin1(name)))
            button->move(left, 2);
}

QWidget *TMainForm::buildMapPage()
{
    m_mapPage = named(new QWidget, "mapPage");
    // The layout installs itself on the page and stays empty here; later content can be added
    // through the page's layout().
    new QVBoxLayout(m_mapPage);
    return m_mapPage;
}

QWidget *TMainForm::buildInternetPage()
{
    m_internetPage = named(new QWidget, "internetPage");
    auto *column = new QVBoxLayout(m_internetPage);
    auto *row = new QHBoxLayout;
    Edit1 = named(new QLineEdit, "Edit1");
    auto *bible = named(new QPushButton(QStringLiteral("Bible")), "BibleButton");
    auto *go = named(new QPushButton(QStringLiteral("GO")), "GoButton");
    row->addWidget(Edit1, 1);
    row->addWidget(bible);
    row->addWidget(go);
    column->addLayout(row);
    // FindAddress takes no argument, so the typed address is first stored in URLs. This overwrites
    // the home page address that HomePageRequest put there. Enter and the GO button share this
    // step.
    const auto navigateToTypedAddress = [this] {
        URLs = Edit1->text();
        FindAddress();
    };
    connect(Edit1, &QLineEdit::returnPressed, this, navigateToTypedAddress);
    connect(go, &QPushButton::clicked, this, navigateToTypedAddress);
    connect(bible, &QPushButton::clicked, this, &TMainForm::BibleButtonClick);
    return m_internetPage;
}

QWidget *TMainForm::buildBottomPanel()
{
    auto *panel = named(new QWidget, "Panel4");
    auto *row = new QHBoxLayout(panel);
    // Starts empty; the stretch after it keeps it at the left edge and the notice at the right.
    Label7 = named(new QLabel, "Label7");
    row->addWidget(Label7);
    row->addStretch();
    row->addWidget(new QLabel(
        QStringLiteral("Tamrisk클라우드시스템은 데이터 암호화 및 SSL 통신 기반의 철저한 보안서비스를 제공합니다.")));
    return panel;
}

} // namespace orvela::membership
