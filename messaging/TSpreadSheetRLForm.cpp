/*
 * Builds the message sender's main window in code and takes it from the database connection
 * through the login to a working session. FormShow runs the steps in order: openConnection, the
 * modal TPasswordDlg, then startSession, which stores the church code that the later balance,
 * recipient and history queries use. The page builders must have run before the lists are filled,
 * because the widget pointers are null until then. Database and settings errors are mostly caught
 * in the slot or step that meets them and shown as a message, so the window stays usable. The
 * sender boxes of the four panels are read at the end of startSession and written back when the
 * window closes, but not on File > Exit.
 */
#include "TSpreadSheetRLForm.h"

#include "DesktopOpener.h"
#include "Dialogs.h"
#include "GridColumns.h"
#include "IniSettings.h"
#include "TPasswordDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::messaging
{

namespace
{

// The object name is not shown to the user; it is what findChild looks a box up by, so renaming
// one breaks such lookups without a compile error.
QLineEdit *lineEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit *memo(QWidget *parent, const QString &name)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    // Without this, Tab would insert a tab character into the message instead of moving on to the
    // send button.
    edit->setTabChangesFocus(true);
    return edit;
}

// The boxes of one send panel (sender name, sender number, the number to send to where the panel
// has one, the message) under their control names, and its send button.
struct SendPanelNames {
    const char *senderName;
    const char *senderNumber;
    const char *recipientNumber; // null on the whole-list panels
    const char *message;
};

// Fills the panel's pointers as it creates the widgets and returns the send button unconnected, so
// the caller must connect its slot. The form must already be set on a widget: parentWidget()
// supplies the parent for the boxes, and a form without one would give null.
QPushButton *addSendPanel(QFormLayout *form, SendPanelBoxes &panel, const SendPanelNames &names,
                          const QString &buttonCaption, const QString &buttonName)
{
    // Made in the order of the rows, which is the order Tab moves in.
    QWidget *box = form->parentWidget();
    panel.senderName = lineEdit(box, QString::fromLatin1(names.senderName));
    form->addRow(QStringLiteral("발신자명"), panel.senderName);
    // A null name means no row and leaves panel.recipientNumber null, so code that works on any
    // panel must test that pointer before using it.
    if (names.recipientNumber) {
        panel.recipientNumber = lineEdit(box, QString::fromLatin1(names.recipientNumber));
        form->addRow(QStringLiteral("수신번호"), panel.recipientNumber);
    }
    panel.senderNumber = lineEdit(box, QString::fromLatin1(names.senderNumber));
    form->addRow(QStringLiteral("회신번호"), panel.senderNumber);
    panel.message = memo(box, QString::fromLatin1(names.message));
    form->addRow(QStringLiteral("메시지"), panel.message);
    // A row with a single widget spans both the label and the field column.
    auto *send = new QPushButton(buttonCaption, box);
    send->setObjectName(buttonName);
    form->addRow(send);
    return send;
}

// What the history shows for the status the log keeps.
QString sendStatusCaption(const QString &status)
{
    if (status == QLatin1String("sent"))
        return QStringLiteral("발송");
    if (status == QLatin1String("failed"))
        return QStringLiteral("실패");
    if (status == QLatin1String("pending"))
        return QStringLiteral("발송 중");
    // A status without a caption is shown as it is stored: a row with "queued" would read "queued"
    // rather than an empty cell.
    return status;
}

// The view does not take ownership of the model. Both callers create the model with the page as
// its parent, so the page deletes it.
QTableView *readOnlyGrid(QWidget *parent, const QString &name, QStandardItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(true); // the row indicator
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

// Reads the boxes at the moment of the call, so later typing does not change the returned values.
// The order must follow SendPanelValues: all three are strings, and a swap of number and name
// would still compile. The recipient number is left out because the whole-list panels have none.
SendPanelValues SendPanelBoxes::values() const
{
    return {message->toPlainText(), senderNumber->text(), senderName->text()};
}

// The default program end leaves the application's event loop with code 0; setProgramEnd can
// replace it after construction.
TSpreadSheetRLForm::TSpreadSheetRLForm(SenderSettings settings, QWidget *parent)
    : QMainWindow(parent), m_settings(std::move(settings)), m_printer(std::make_unique<QPrinter>()),
      m_endProgram([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("SpreadSheetRLForm"));
    setWindowTitle(QStringLiteral("Tamrisk클라우드 Global - 문자메시지 발송"));
    m_printer->setPageSize(QPageSize(QPageSize::Letter));
    buildLayout();
    buildMenus();
    statusBar()->hide();
}

// Defined here and not in the header because unique_ptr needs the complete QPrinter to delete it,
// and the header only declares that class. Members are destroyed in reverse order of declaration,
// so m_run goes before the m_client and m_dm it was built on.
TSpreadSheetRLForm::~TSpreadSheetRLForm() = default;

void TSpreadSheetRLForm::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("문자메시지 발송 가능 건 수:"), central));
    m_balance = new QLabel(central);
    m_balance->setObjectName(QStringLiteral("lblBalance"));
    QFont bold = m_balance->font();
    bold.setBold(true);
    m_balance->setFont(bold);
    top->addWidget(m_balance);
    m_stop = new QPushButton(QStringLiteral("발송 중지"), central);
    m_stop->setObjectName(QStringLiteral("btnStop"));
    // No run is going when the window is built, so there is nothing to stop yet.
    m_stop->setEnabled(false);
    connect(m_stop, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnStopClick);
    top->addWidget(m_stop);
    top->addStretch(1);
    // The href only makes the text clickable. linkActivated passes it on, but CreditClick takes no
    // argument and opens the page from the settings.
    auto *credit = new QLabel(QStringLiteral("<a href=\"credit\">* 문자메시지 충전 클릭</a>"), central);
    credit->setObjectName(QStringLiteral("lblCredit"));
    connect(credit, &QLabel::linkActivated, this, &TSpreadSheetRLForm::CreditClick);
    top->addWidget(credit);
    auto *number = new QPushButton(QStringLiteral("전화번호 생성/유지 가입"), central);
    number->setObjectName(QStringLiteral("btnNumber"));
    connect(number, &QPushButton::clicked, this, &TSpreadSheetRLForm::NumberClick);
    top->addWidget(number);
    auto *close = new QPushButton(QStringLiteral("닫기"), central);
    close->setObjectName(QStringLiteral("btnClose"));
    // This goes through closeEvent, so it is refused during a run and saves the sender boxes,
    // unlike File > Exit.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(close);
    layout->addLayout(top);

    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_pages->setDocumentMode(true);
    // The order of the tabs is part of the logic: PagesChange loads the history for index 2, and
    // the start-up selects index 0. A tab inserted before the history needs a change there too.
    m_pages->addTab(buildDatabasePage(), QStringLiteral("교인 명단에서"));
    m_pages->addTab(buildSheetPage(), QStringLiteral("엑셀 파일에서"));
    m_pages->addTab(buildHistoryPage(), QStringLiteral("발송 기록"));
    connect(m_pages, &QTabWidget::currentChanged, this, &TSpreadSheetRLForm::PagesChange);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
}

QWidget *TSpreadSheetRLForm::buildDatabasePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageDatabase"));
    auto *layout = new QHBoxLayout(page);
    // The column order must match the items showRecipients appends; grdRecipientsCellClick reads
    // the number from column 1.
    m_recipientModel = new QStandardItemModel(0, 3, page);
    m_recipientModel->setHorizontalHeaderLabels(
        {QStringLiteral("이름"), QStringLiteral("휴대폰"), QStringLiteral("그룹")});
    m_recipientGrid = readOnlyGrid(page, QStringLiteral("grdRecipients"), m_recipientModel);
    connect(m_recipientGrid, &QTableView::clicked, this, &TSpreadSheetRLForm::grdRecipientsCellClick);
    layout->addWidget(m_recipientGrid, 3);

    auto *panels = new QVBoxLayout;
    auto *whole = new QGroupBox(QStringLiteral("전체 발송"), page);
    auto *wholeForm = new QFormLayout(whole);
    m_groups = new QComboBox(whole);
    m_groups->setObjectName(QStringLiteral("ComboBox1"));
    // The user may type a group name as well as pick one, which is why btnLoadClick reads the
    // current text and not the index.
    m_groups->setEditable(true);
    m_unregistered = new QCheckBox(QStringLiteral("미등록 포함"), whole);
    m_unregistered->setObjectName(QStringLiteral("chkUnregistered"));
    auto *load = new QPushButton(QStringLiteral("불러오기"), whole);
    load->setObjectName(QStringLiteral("btnLoad"));
    connect(load, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnLoadClick);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(m_groups, 1);
    groupRow->addWidget(m_unregistered);
    groupRow->addWidget(load);
    wholeForm->addRow(QStringLiteral("그룹"), groupRow);
    // The empty third name becomes a null pointer, so this panel gets no recipient row.
    QPushButton *sendList = addSendPanel(wholeForm, m_listPanel, {"Edit0", "Edit1", {}, "Memo1"},
                                         QStringLiteral("목록 전체 발송"), QStringLiteral("btnSendList"));
    connect(sendList, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnSendListClick);
    panels->addWidget(whole);

    auto *single = new QGroupBox(QStringLiteral("개별 발송"), page);
    // The names come in the order of SendPanelNames, not of the rows on screen: here Edit7 is the
    // reply number and Edit6 the number to send to, although Edit6 stands above Edit7.
    QPushButton *sendOne = addSendPanel(new QFormLayout(single), m_singlePanel, {"Edit5", "Edit7", "Edit6", "Memo2"},
                                        QStringLiteral("발송"), QStringLiteral("btnSendOne"));
    connect(sendOne, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnSendOneClick);
    panels->addWidget(single);
    layout->addLayout(panels, 2);
    // m_sendButtons gathers the send buttons of this page and of the sheet page, so a new send
    // button belongs in the list as well.
    m_sendButtons << sendList << sendOne;
    return page;
}

QWidget *TSpreadSheetRLForm::buildSheetPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageSheet"));
    auto *layout = new QVBoxLayout(page);
    auto *rule = new QLabel(QStringLiteral("문자메시지 발송을 위해서는 1열에 이름, 2열에 전화번호가 있어야 합니다. "
                                           "* 전화번호가 다른 열에 있는 경우 해당 열을 선택하여 ctrl + c 하신 후 "
                                           "B열(2열)을 선택하여 ctrl+v"),
                            page);
    rule->setWordWrap(true);
    layout->addWidget(rule);
    auto *cellLine = new QHBoxLayout;
    cellLine->addWidget(new QLabel(QStringLiteral("셀 내용 = "), page));
    m_cellText = lineEdit(page, QStringLiteral("CellText"));
    // textEdited fires for the user's typing but not for setText, so filling this box from the
    // program does not come back as an edit of the cell.
    connect(m_cellText, &QLineEdit::textEdited, this, &TSpreadSheetRLForm::CellTextEdited);
    cellLine->addWidget(m_cellText, 1);
    auto *open = new QPushButton(QStringLiteral("열기"), page);
    open->setObjectName(QStringLiteral("btnOpen"));
    connect(open, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnOpenClick);
    auto *save = new QPushButton(QStringLiteral("저장"), page);
    save->setObjectName(QStringLiteral("btnSave"));
    connect(save, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnSaveClick);
    cellLine->addWidget(open);
    cellLine->addWidget(save);
    layout->addLayout(cellLine);

    auto *body = new QHBoxLayout;
    // The 26 columns match the letters A to Z set below; a wider sheet would need further header
    // labels.
    m_sheet = new QTableWidget(200, 26, page);
    m_sheet->setObjectName(QStringLiteral("Sheet"));
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QChar(c));
    m_sheet->setHorizontalHeaderLabels(letters);
    // The lambda drops the previous cell. Row and column arrive as -1 when the sheet has no
    // current cell, for example after its contents are removed.
    connect(m_sheet, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { SheetActiveCellChanged(row, column); });
    body->addWidget(m_sheet, 3);

    auto *panels = new QVBoxLayout;
    auto *whole = new QGroupBox(QStringLiteral("엑셀 전체 발송"), page);
    QPushButton *sendSheet = addSendPanel(new QFormLayout(whole), m_sheetPanel, {"Edit2", "Edit3", {}, "Memo3"},
                                          QStringLiteral("엑셀 전체 발송"), QStringLiteral("btnSendSheet"));
    connect(sendSheet, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnSendSheetClick);
    panels->addWidget(whole);
    auto *single = new QGroupBox(QStringLiteral("개별 발송"), page);
    QPushButton *sendCall =
        addSendPanel(new QFormLayout(single), m_sheetSinglePanel, {"callName", "req1", "call1", "txtMsg"},
                     QStringLiteral("발송"), QStringLiteral("btnSendCall"));
    connect(sendCall, &QPushButton::clicked, this, &TSpreadSheetRLForm::btnSendCallClick);
    panels->addWidget(single);
    body->addLayout(panels, 2);
    layout->addLayout(body, 1);
    m_sendButtons << sendSheet << sendCall;
    return page;
}

QWidget *TSpreadSheetRLForm::buildHistoryPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageHistory"));
    auto *layout = new QVBoxLayout(page);
    m_historyModel = new QStandardItemModel(0, 8, page);
    // status and reason show what the service made of each attempt; only "sent" rows were charged.
    m_historyModel->setHorizontalHeaderLabels(
        {QStringLiteral("이름"), QStringLiteral("휴대폰"), QStringLiteral("메시지"), QStringLiteral("발신자명"),
         QStringLiteral("회신번호"), QStringLiteral("발송일시"), QStringLiteral("상태"), QStringLiteral("사유")});
    // Rows are added in loadHistory, in the same column order as the labels above.
    m_historyGrid = readOnlyGrid(page, QStringLiteral("grdHistory"), m_historyModel);
    layout->addWidget(m_historyGrid);
    return page;
}

void TSpreadSheetRLForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("파일(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(QStringLiteral("페이지 설정..."), this, &TSpreadSheetRLForm::PageSetupClick);
    file->addAction(QStringLiteral("인쇄 미리보기..."), this, &TSpreadSheetRLForm::PrintPreviewClick);
    file->addAction(QStringLiteral("인쇄..."), this, &TSpreadSheetRLForm::PrintClick);
    file->addSeparator();
    // Open and save share their slots with the buttons on the sheet page, so a change to either
    // slot affects both ways in.
    file->addAction(QStringLiteral("열기..."), this, &TSpreadSheetRLForm::btnOpenClick);
    file->addAction(QStringLiteral("저장..."), QKeySequence(QStringLiteral("Ctrl+S")), this,
                    &TSpreadSheetRLForm::btnSaveClick);
    QMenu *area = file->addMenu(QStringLiteral("인쇄 영역"));
    area->addAction(QStringLiteral("인쇄 영역 설정"), this, &TSpreadSheetRLForm::SetPrintAreaClick);
    area->addAction(QStringLiteral("인쇄 영역 해제"), this, &TSpreadSheetRLForm::ClearPrintAreaClick);
    file->addSeparator();
    // Ends the program through ExitClick and not through close(), so the sender boxes are not
    // written on this way out.
    QAction *exit = file->addAction(QStringLiteral("끝내기"), QKeySequence(QStringLiteral("Alt+X")), this,
                                    &TSpreadSheetRLForm::ExitClick);
    exit->setObjectName(QStringLiteral("actExit"));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("편집(&E)"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // A text box with the focus claims the standard cut, copy and paste keys for itself, so these
    // shortcuts reach the slots when the focus is elsewhere, such as on the sheet.
    edit->addAction(QStringLiteral("잘라내기"), QKeySequence::Cut, this, &TSpreadSheetRLForm::CutClick);
    edit->addAction(QStringLiteral("복사"), QKeySequence::Copy, this, &TSpreadSheetRLForm::CopyClick);
    edit->addAction(QStringLiteral("붙여넣기"), QKeySequence::Paste, this, &TSpreadSheetRLForm::PasteClick);
    QMenu *cells = edit->addMenu(QStringLiteral("셀"));
    QAction *format = cells->addAction(QStringLiteral("셀 서식..."), this, &TSpreadSheetRLForm::FormatCellsClick);
    format->setObjectName(QStringLiteral("actFormatCells"));
    cells->addAction(QStringLiteral("삭제..."), this, &TSpreadSheetRLForm::DeleteCellsClick);
    cells->addAction(QStringLiteral("삽입..."), this, &TSpreadSheetRLForm::InsertCellsClick);

    buildOptionsMenu();
}

bool TSpreadSheetRLForm::FormShow()
{
    m_pages->setCurrentIndex(0);
    // The login dialog works on m_dm, so the connection must be open before it is created.
    if (!openConnection())
        return false;
    TPasswordDlg login(m_dm, this);
    login.setWebSite(m_settings.webSite);
    // Any result other than Accepted ends the start-up, whether the user cancelled or ran out of
    // attempts.
    if (login.exec() != QDialog::Accepted)
        return false;
    // Both getters return references into the dialog, so this must run while login is still in
    // scope; startSession keeps its own copies.
    startSession(login.churchCode(), login.messageAccount());
    return true;
}

bool TSpreadSheetRLForm::openConnection()
{
    // Repeated from FormShow because this step can also be called on its own.
    m_pages->setCurrentIndex(0);
    try {
        m_dm.open(m_settings.database);
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
        return false;
    }
    return true;
}

void TSpreadSheetRLForm::startSession(const QString &church, const MessageAccount &account)
{
    // Set before the queries below, which all take m_church.
    m_church = church;
    m_account = account;
    // The first failing query skips the rest of this block, but the session goes on: the client
    // and the run are still built and the sender boxes loaded, so the user can retry with the load
    // button.
    try {
        // Texts of a sender that stopped before the provider answered are given back first.
        m_dm.settleAbandonedCharges(m_church);
        showRecipients(m_dm.allMembers(m_church, false), false);
        m_groups->clear();
        m_groups->addItems(m_dm.groupNames(m_church));
        // Comes after the settling above, so the label already counts the texts given back.
        RefreshBalance();
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
    }
    // One warning at most: the provider address is examined only when the account has a sid.
    // Neither warning stops the session.
    if (m_account.sid.isEmpty())
        dialogs().warning(QStringLiteral("문자 발송을 위한 번호 생성에 가입해주세요."));
    else if (const QString problem = providerAddressProblem(m_settings.endpoint.baseUrl); !problem.isEmpty())
        dialogs().warning(problem);
    // The client must exist before the run, which is given a reference to it.
    m_client = std::make_unique<MessagingClient>(m_settings.endpoint, m_account.sid, m_account.token, m_account.number);
    m_run = std::make_unique<MessageRun>(m_dm, *m_client, m_church);
    loadSenderBoxes();
}

// Reads the balance from the database at each call instead of counting down locally. It has no
// catch of its own, so a DatabaseError reaches the caller, which must handle it as startSession
// does.
int TSpreadSheetRLForm::RefreshBalance()
{
    const int balance = m_dm.balance(m_church);
    m_balance->setText(QString::number(balance) + QStringLiteral(" 건"));
    return balance;
}

void TSpreadSheetRLForm::showRecipients(const QList<Recipient> &recipients, bool withGroup)
{
    // Keeps the list in the same order as the grid's rows, so row 0 of the grid is
    // m_recipients[0]. Change the two together.
    m_recipients = recipients;
    m_recipientGrid->setUpdatesEnabled(false);
    // removeRows keeps the column headings, which clear() would remove as well.
    m_recipientModel->removeRows(0, m_recipientModel->rowCount());
    for (const Recipient &r : recipients)
        m_recipientModel->appendRow({new QStandardItem(r.name), new QStandardItem(r.number),
                                     new QStandardItem(withGroup ? r.groupname : QString())});
    fitColumnsToContents(*m_recipientGrid);
    m_recipientGrid->setUpdatesEnabled(true);
}

void TSpreadSheetRLForm::btnLoadClick()
{
    const QString group = m_groups->currentText();
    try {
        // An empty box, or any text containing 전체성도, loads the whole membership; other text is
        // taken as a group name. The check box is passed reversed: ticked gives false, unticked
        // gives true. It has no effect on a group.
        if (group.isEmpty() || group.contains(QStringLiteral("전체성도")))
            showRecipients(m_dm.allMembers(m_church, !m_unregistered->isChecked()), false);
        else
            showRecipients(m_dm.groupMembers(m_church, group), true);
    } catch (const DatabaseError &e) {
        // The query runs before showRecipients is entered, so after a failure the earlier list is
        // still on screen and in m_recipients.
        dialogs().error(e.text());
    }
}

void TSpreadSheetRLForm::grdRecipientsCellClick()
{
    const QModelIndex current = m_recipientGrid->currentIndex();
    if (!current.isValid())
        return;
    // Replaces whatever was typed in the single panel's recipient box. The item exists because
    // showRecipients appends three items for every row.
    m_singlePanel.recipientNumber->setText(m_recipientModel->item(current.row(), 1)->text());
}

void TSpreadSheetRLForm::PagesChange(int index)
{
    // Index 2 is the history tab. It is read anew each time the tab becomes current, so messages
    // logged in the meantime appear.
    if (index == 2)
        loadHistory();
}

void TSpreadSheetRLForm::loadHistory()
{
    QList<SmsLogRow> rows;
    try {
        // Fetched before the old rows are removed, so a failed query leaves the previous history
        // in place.
        rows = m_dm.history(m_church);
    } catch (const DatabaseError &e) {
        dialogs().error(e.text());
        return;
    }
    m_historyModel->removeRows(0, m_historyModel->rowCount());
    // The eight items must stay in the order of the headings set in buildHistoryPage. The time is
    // on the 24-hour clock, so three in the afternoon reads 15:00:00.
    for (const SmsLogRow &row : rows)
        m_historyModel->appendRow({new QStandardItem(row.name), new QStandardItem(row.handPhone),
                                   new QStandardItem(row.message), new QStandardItem(row.sender),
                                   new QStandardItem(row.senderPhone),
                                   new QStandardItem(row.createAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                                   new QStandardItem(sendStatusCaption(row.status)), new QStandardItem(row.reason)});
    fitColumnsToContents(*m_historyGrid);
}

// Loading and saving both walk this list, which keeps their keys in step: the second panel's
// number is stored under Number with ID2. Changing a key loses touch with the values users have
// already saved. The pointers refer to members of this window and must not outlive it.
QList<std::pair<const char *, const SendPanelBoxes *>> TSpreadSheetRLForm::rememberedPanels() const
{
    return {{"ID1", &m_listPanel}, {"ID2", &m_singlePanel}, {"ID3", &m_sheetPanel}, {"ID4", &m_sheetSinglePanel}};
}

void TSpreadSheetRLForm::loadSenderBoxes()
{
    try {
        // A settings error ends the loop: panels already read keep their new text, and the others
        // stay as they were.
        for (const auto &[key, panel] : rememberedPanels()) {
            panel->senderName->setText(ReadIniValue(QStringLiteral("Name"), key, {}));
            panel->senderNumber->setText(ReadIniValue(QStringLiteral("Number"), key, {}));
        }
    } catch (const IniError &e) {
        dialogs().error(QString::fromStdString(e.what()));
    }
}

// Values are written one after another, so an error midway skips the remaining ones without
// undoing those before it. The error is shown and not passed on, so closeEvent still lets the
// window close.
void TSpreadSheetRLForm::saveSenderBoxes()
{
    try {
        for (const auto &[key, panel] : rememberedPanels()) {
            WriteIniValue(QStringLiteral("Name"), key, panel->senderName->text());
            WriteIniValue(QStringLiteral("Number"), key, panel->senderNumber->text());
        }
    } catch (const IniError &e) {
        dialogs().error(QString::fromStdString(e.what()));
    }
}

void TSpreadSheetRLForm::closeEvent(QCloseEvent *event)
{
    // A run half-way would leave the user not knowing what went: stop it first.
    if (m_sending) {
        event->ignore();
        return;
    }
    // Skipped when ExitClick has set the flag, since a close event may still arrive while the
    // program ends.
    if (!m_exiting)
        saveSenderBoxes();
    event->accept();
}

void TSpreadSheetRLForm::ExitClick()
{
    // The same rule as in closeEvent, but without any message: during a run the menu item does
    // nothing.
    if (m_sending)
        return;
    // Exit ends the program at once: the sender boxes are not saved.
    m_exiting = true;
    // The flag must be set before this call, because the end function may itself close the window
    // and so reach closeEvent.
    m_endProgram();
}

void TSpreadSheetRLForm::CreditClick()
{
    desktopOpener().openUrl(m_settings.creditPage);
}

void TSpreadSheetRLForm::NumberClick()
{
    desktopOpener().openUrl(m_settings.numberPage);
}

} // namespace orvela::messaging
