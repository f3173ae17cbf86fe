// The text-message form: its layout, each showing, and the recipient grid.
#include "TfrmSend.h"

#include "DataModule.h"
#include "DesktopOpener.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "KeptForms.h"
#include "LoginState.h"
#include "MessageRun.h"
#include "MessagingClient.h"
#include "ProgramIniSettings.h"
#include "RecipientSheetFile.h"
#include "Rights.h"
#include "ScreenHost.h"
#include "SenderRules.h"
#include "SmsDataModule.h"
#include "TextCipher.h"
#include "WorkbookError.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orvela::membership
{

namespace
{

// One picker for the whole program, held outside the form because each form is deleted on closing.
// It starts empty, and searchMember then takes the first member found.
TfrmSend::MemberPicker &memberPicker()
{
    static TfrmSend::MemberPicker picker;
    return picker;
}

// Used in three places that must agree: the grid's header, the first row of an exported sheet, and
// the comparison by which importSheet drops that row. After a change of wording, sheets saved
// earlier would bring their heading in as a recipient.
const QStringList kGridTitles = {QStringLiteral("성명"), QStringLiteral("핸드폰번호")};
const QString kSection = QStringLiteral("SENDER");

// Hands back the widget with its own type, so that creating, naming and assigning fit into one
// expression.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit *senderBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setMaximumWidth(220);
    return box;
}

} // namespace

TfrmSend::TfrmSend(const InstallationSettings &settings, ScreenHost &main) : QDialog(&main.mainWindow()), m_main(main)
{
    // Closing deletes the form, and the list built in it goes too; the next open builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // Faulty settings do not keep the form from opening. The exception comes before the
    // assignment, so m_sender keeps its initial state and the reason is kept in m_settingsProblem.
    try {
        m_sender = messaging::SenderSettings::from(settings);
    } catch (const SettingsError &e) {
        m_settingsProblem = e.text();
    }
    buildLayout();
}

TfrmSend::~TfrmSend() = default;

void TfrmSend::setMemberPicker(MemberPicker picker)
{
    memberPicker() = std::move(picker);
}

TfrmSend &TfrmSend::open(ScreenHost &main, QWidget *opener)
{
    TfrmSend &form =
        keptForm<TfrmSend>(&main.mainWindow(), [&main] { return new TfrmSend(main.installationSettings(), main); });
    // Only a modal opener borrows the form. With no opener, or one that is not modal, the form's
    // parent stays as it is.
    if (QWidget *screen = opener ? opener->window() : nullptr; screen && screen->isModal())
        form.lendTo(*screen);
    // Open already: the list built by hand and sender numbers not yet saved stay.
    if (form.isVisible())
        form.takeHandedRecipients();
    else
        form.FormShow();
    form.show();
    form.raise();
    form.activateWindow();
    return form;
}

// A modal screen blocks every window but its own: the form becomes one of its windows for a while.
void TfrmSend::lendTo(QWidget &modalScreen)
{
    // Opened again from the screen that already has it: changing the parent would only hide and
    // show the form for nothing.
    if (m_lentTo == &modalScreen)
        return;
    // setParent hides the widget, so its state is noted first and restored below. open asks
    // isVisible right after the loan: a form left hidden would go through FormShow and lose the
    // recipients collected so far.
    const bool wasVisible = isVisible();
    if (m_lentTo)
        m_lentTo->removeEventFilter(this);
    // The flags are passed along because setParent without them resets the window flags, and the
    // form would become a part inside the screen rather than a window of its own.
    setParent(&modalScreen, windowFlags());
    m_lentTo = &modalScreen;
    modalScreen.installEventFilter(this);
    if (wasVisible)
        show();
}

// Back to the main window before the screen goes, which would otherwise take the form with it.
void TfrmSend::returnToMainWindow()
{
    if (!m_lentTo)
        return;
    m_lentTo->removeEventFilter(this);
    // The loan is ended before the parent changes, so a further call finds nothing to return and
    // leaves at the top.
    m_lentTo = nullptr;
    const bool wasVisible = isVisible();
    setParent(&m_main.mainWindow(), windowFlags());
    if (wasVisible)
        show();
}

bool TfrmSend::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lentTo && event->type() == QEvent::Hide)
        returnToMainWindow();
    // The Hide is only observed, not consumed; it goes on to the base class like other events.
    return QDialog::eventFilter(watched, event);
}

void TfrmSend::buildLayout()
{
    setObjectName(QStringLiteral("frmSend"));
    setWindowTitle(QStringLiteral("문자메세지 전송"));
    resize(900, 620);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("발송 가능 건 수:"), this));
    m_countLabel = named(new QLabel(QStringLiteral("0 건"), this), "SendableCount");
    top->addWidget(m_countLabel);
    auto *charge = named(new QPushButton(QStringLiteral("충전하기"), this), "ChargeLink");
    charge->setFlat(true);
    charge->setCursor(Qt::PointingHandCursor);
    // Without a valid credit page in the settings the click does nothing.
    connect(charge, &QPushButton::clicked, this, [this] {
        if (m_sender.creditPage.isValid())
            desktopOpener().openUrl(m_sender.creditPage);
    });
    top->addWidget(charge);
    top->addStretch();
    auto *closeButton = named(new QPushButton(QStringLiteral("닫기"), this), "CloseButton");
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(closeButton);

    auto *panels = new QHBoxLayout;
    panels->addWidget(buildListPanel(), 3);
    panels->addWidget(buildSinglePanel(), 2);

    m_status = named(new QLabel(QStringLiteral("문자메시지 발송"), this), "StatusBar");
    m_status->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panels, 1);
    layout->addWidget(m_status);
}

QWidget *TfrmSend::buildListPanel()
{
    auto *box = new QGroupBox(QStringLiteral("발송 대상자"), this);
    m_groupBox = named(new QComboBox(box), "ComboBox1");
    m_groupBox->setMinimumWidth(180);
    auto *loadButton = named(new QPushButton(QStringLiteral("그룹 불러오기"), box), "GroupLoadButton");
    m_nameBox = named(new QLineEdit(box), "Edit1");
    m_nameBox->setPlaceholderText(QStringLiteral("성명"));
    m_nameBox->setMinimumWidth(120);
    auto *searchButton = named(new QPushButton(QStringLiteral("검색"), box), "SearchButton");
    auto *importButton = named(new QPushButton(QStringLiteral("불러오기"), box), "ImportButton");
    auto *exportButton = named(new QPushButton(QStringLiteral("저장하기"), box), "ExportButton");
    connect(loadButton, &QPushButton::clicked, this, &TfrmSend::loadGroup);
    connect(searchButton, &QPushButton::clicked, this, &TfrmSend::searchMember);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &TfrmSend::searchMember);
    connect(importButton, &QPushButton::clicked, this, &TfrmSend::importSheet);
    connect(exportButton, &QPushButton::clicked, this, &TfrmSend::exportSheet);

    AdvStringGrid1 = named(new QTableWidget(0, 2, box), "AdvStringGrid1");
    AdvStringGrid1->setHorizontalHeaderLabels(kGridTitles);
    AdvStringGrid1->horizontalHeader()->setStretchLastSection(true);
    AdvStringGrid1->setColumnWidth(0, 180);
    // Rows stay in the order they came until the user sorts by a header click.
    AdvStringGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(AdvStringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const QHeaderView *header = AdvStringGrid1->horizontalHeader();
        const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
        const Qt::SortOrder order =
            again && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        AdvStringGrid1->horizontalHeader()->setSortIndicatorShown(true);
        AdvStringGrid1->sortItems(column, order);
    });
    connect(AdvStringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { copyNumberOfRow(row); });

    m_listSenderName = senderBox(box, "Edit2");
    m_listSenderNumber = senderBox(box, "Edit3");
    m_sendList = named(new QPushButton(QStringLiteral("목록 발송"), box), "SendListButton");
    connect(m_sendList, &QPushButton::clicked, this, &TfrmSend::sendToList);

    auto *find = new QHBoxLayout;
    find->addWidget(m_groupBox);
    find->addWidget(loadButton);
    find->addSpacing(12);
    find->addWidget(m_nameBox);
    find->addWidget(searchButton);
    find->addStretch();
    find->addWidget(importButton);
    find->addWidget(exportButton);
    auto *sender = new QHBoxLayout;
    sender->addWidget(new QLabel(QStringLiteral("발신자명"), box));
    sender->addWidget(m_listSenderName);
    sender->addWidget(new QLabel(QStringLiteral("발신번호"), box));
    sender->addWidget(m_listSenderNumber);
    sender->addStretch();
    sender->addWidget(m_sendList);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(find);
    layout->addWidget(AdvStringGrid1, 1);
    layout->addLayout(sender);
    return box;
}

QWidget *TfrmSend::buildSinglePanel()
{
    auto *box = new QGroupBox(QStringLiteral("메시지"), this);
    m_message = named(new QPlainTextEdit(box), "txtMsg");
    m_senderName = senderBox(box, "callName");
    m_senderNumber = senderBox(box, "req1");
    m_recipientNumber = senderBox(box, "call1");
    m_sendOne = named(new QPushButton(QStringLiteral("전송"), box), "SendButton");
    connect(m_sendOne, &QPushButton::clicked, this, &TfrmSend::sendToOne);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("발신자명"), m_senderName);
    fields->addRow(QStringLiteral("발신번호"), m_senderNumber);
    fields->addRow(QStringLiteral("수신번호"), m_recipientNumber);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(QStringLiteral("메시지 내용 (두 발송 공통)"), box));
    layout->addWidget(m_message, 1);
    layout->addLayout(fields);
    layout->addWidget(m_sendOne, 0, Qt::AlignRight);
    return box;
}

void TfrmSend::FormShow()
{
    // Set to 0 before the refresh, so that a count from an earlier showing cannot pass for the
    // current one if refreshCount sets none.
    m_sendable = 0;
    refreshCount();
    if (m_sendable <= 0)
        showStatus(QStringLiteral("문자메시지 발송은 충전 후 사용 가능합니다."));

    m_groupBox->clear();
    ClientDataset &tree = m_main.groupTreeRows();
    // Noted before the rows are read, so that the shared tree can be put back on the same record
    // afterwards; a negative value means there is none to go back to.
    const int remembered = tree.currentRow();
    {
        // Must stay paired with enableControls below: a return added between the two would leave
        // the main window's tree with its controls disabled.
        tree.disableControls();
        for (int row = 0; row < tree.recordCount(); ++row)
            m_groupBox->addItem(tree.valueAt(row, tree.findField(QStringLiteral("CodeFValue"))).toString());
        tree.enableControls();
    }
    // The tree goes on from where it was: its view follows its current record.
    if (remembered >= 0)
        tree.moveTo(remembered);

    readSenderBoxes();

    // The order matters: takeHandedRecipients empties the handed set once it has read it, so
    // clearing the grid afterwards would lose those recipients for good.
    clearRecipients();
    takeHandedRecipients();
}

// Moves the members another screen handed over into the grid, adding to what is there. FormShow
// calls it on a cleared grid, open on a form already visible, whose rows then stay.
void TfrmSend::takeHandedRecipients()
{
    if (ClientDataset *handed = DM ? DM->cdSMS : nullptr) {
        // Holds the numbers in the grid before the hand-over, trimmed as the handed ones are
        // below, so a trailing space does not hide a match.
        QSet<QString> listed;
        for (int row = 0; row < AdvStringGrid1->rowCount(); ++row)
            if (const QTableWidgetItem *number = AdvStringGrid1->item(row, 1))
                listed.insert(number->text().trimmed());
        const int nameField = handed->findField(QStringLiteral("name"));
        const int numberField = handed->findField(QStringLiteral("hand_phone"));
        // The field test stands in the loop condition: a handed set without hand_phone adds no
        // row, yet is still reset below.
        for (int row = 0; numberField >= 0 && row < handed->recordCount(); ++row) {
            const QString number = handed->valueAt(row, numberField).toString();
            // A number the open form lists already (handed over before) would be sent the text twice.
            if (number.trimmed().isEmpty() || listed.contains(number.trimmed()))
                continue;
            addRecipient(nameField < 0 ? QString() : handed->valueAt(row, nameField).toString(), number);
        }
        // One member handed over (a birthday row, a service-department row): ready to send to him alone.
        if (numberField >= 0 && handed->recordCount() == 1)
            m_recipientNumber->setText(handed->valueAt(0, numberField).toString());
        // Done even when the numbers were all skipped, so that the next opening does not take the
        // same members again.
        DM->resetSmsRecipients();
    }
    ensureOneRow();
}

void TfrmSend::readSenderBoxes()
{
    // The keys do not say what they hold: NAME and NUM1 belong to the single message, while NUM2
    // is the sender name of the list and NUM3 its number. saveSenderBoxes needs the same pairs, or
    // values would come back in the wrong box.
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"NAME", m_senderName}, {"NUM1", m_senderNumber}, {"NUM2", m_listSenderName}, {"NUM3", m_listSenderNumber}};
    // An error ends the loop with a warning: boxes already read keep their new text, the rest
    // their old one, and the form still opens.
    try {
        for (const auto &[key, box] : boxes)
            box->setText(ReadExeIniValue(kSection, QString::fromLatin1(key), box->text()));
    } catch (const IniError &e) {
        dialogs().warning(QString::fromStdString(e.what()));
    }
}

void TfrmSend::saveSenderBoxes()
{
    // Same keys and boxes as in readSenderBoxes; a change to one table has to be made in the
    // other.
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"NAME", m_senderName}, {"NUM1", m_senderNumber}, {"NUM2", m_listSenderName}, {"NUM3", m_listSenderNumber}};
    // A failure part way leaves the keys before it written and skips those after it; the user gets
    // a warning and the boxes keep their texts.
    try {
        for (const auto &[key, box] : boxes)
            WriteExeIniValue(kSection, QString::fromLatin1(key), box->text());
    } catch (const IniError &e) {
        dialogs().warning(QString::fromStdString(e.what()));
    }
}

void TfrmSend::showStatus(const QString &text)
{
    m_status->setText(text);
}

// --- recipients ---------------------------------------------------------------------------------

void TfrmSend::clearRecipients()
{
    AdvStringGrid1->setRowCount(0);
    // The flag belongs to the rows just removed. Left set, it would make a group loaded next count
    // as chosen without a single tick.
    m_sheetLoaded = false;
}

// The added row has no items at all, so code reading the grid has to expect null cells.
// addRecipient fills this row first and chosenRecipients passes over it.
void TfrmSend::ensureOneRow()
{
    if (AdvStringGrid1->rowCount() == 0)
        AdvStringGrid1->setRowCount(1);
}

void TfrmSend::addRecipient(const QString &name, const QString &number)
{
    // Only the last row is examined. If both its cells are missing or empty it is filled,
    // otherwise a row is added: on a grid with one blank row the first recipient goes into row 0,
    // the second into row 1.
    int row = AdvStringGrid1->rowCount() - 1;
    const QTableWidgetItem *lastNumber = row < 0 ? nullptr : AdvStringGrid1->item(row, 1);
    if (row < 0 || (lastNumber && !lastNumber->text().isEmpty()) ||
        (AdvStringGrid1->item(row, 0) && !AdvStringGrid1->item(row, 0)->text().isEmpty())) {
        row = AdvStringGrid1->rowCount();
        AdvStringGrid1->insertRow(row);
    }
    auto *nameItem = new QTableWidgetItem(name);
    nameItem->setFlags(nameItem->flags() | Qt::ItemIsUserCheckable);
    // Starts unticked: unless the list came from a sheet, chosenRecipients takes a row only after
    // the user has ticked its name.
    nameItem->setCheckState(Qt::Unchecked);
    AdvStringGrid1->setItem(row, 0, nameItem);
    AdvStringGrid1->setItem(row, 1, new QTableWidgetItem(number));
}

void TfrmSend::copyNumberOfRow(int row)
{
    // The blank row has no number item; a click on it leaves the recipient field as it was.
    if (const QTableWidgetItem *number = AdvStringGrid1->item(row, 1))
        m_recipientNumber->setText(number->text());
}

QList<messaging::Recipient> TfrmSend::chosenRecipients() const
{
    QList<messaging::Recipient> chosen;
    for (int row = 0; row < AdvStringGrid1->rowCount(); ++row) {
        const QTableWidgetItem *name = AdvStringGrid1->item(row, 0);
        const QTableWidgetItem *number = AdvStringGrid1->item(row, 1);
        // A row without a number is left out even if it is ticked or came from a sheet.
        if (!number || number->text().trimmed().isEmpty())
            continue;
        // After an import, rows with a number count without a tick. This also covers members added
        // by a search afterwards, because m_sheetLoaded stays set until the list is cleared.
        if (m_sheetLoaded || (name && name->checkState() == Qt::Checked))
            chosen.append({name ? name->text() : QString(), number->text().trimmed(), QString()});
    }
    return chosen;
}

void TfrmSend::searchMember()
{
    const QString typed = m_nameBox->text().trimmed();
    // The same dataset serves loadGroup, so a search and a group load each replace the other's
    // result; the grid keeps its own copies of the texts.
    ClientDataset &found = m_foundMembers;
    try {
        DM->db_mysql_getPersonInfobyName(typed, 1, found);
    } catch (const std::exception &) {
        return;
    }
    // Only members the user may read are offered; a read from the all-members cache clears the
    // filter, so it is set after the read.
    found.setFilter(readableMembers(glbUserInfo));
    // Counted after the filter, so a member this user may not read gets the same answer as a name
    // that does not exist.
    if (found.recordCount() == 0) {
        dialogs().warning(QStringLiteral("해당 성도를 찾을 수 없습니다."));
        return;
    }
    found.first();
    // The picker receives the set on its first record and has to leave it on the chosen one, since
    // the lines below read the current record. A false result adds nothing; without a picker the
    // first match is taken.
    if (memberPicker() && !memberPicker()(found))
        return;
    const QString number = found.text(QStringLiteral("hand_phone"));
    if (number.trimmed().isEmpty()) {
        dialogs().warning(QStringLiteral("해당 성도의 휴대폰정보가 없습니다."));
        return;
    }
    addRecipient(found.text(QStringLiteral("name")), number);
    // Cleared only after a member was added; after a warning the typed name stays for correction.
    m_nameBox->clear();
}

void TfrmSend::loadGroup()
{
    const QString group = m_groupBox->currentText();
    ClientDataset &members = m_foundMembers;
    try {
        DM->db_mysql_getPersonbyGroup(group, members);
    } catch (const std::exception &) {
        return;
    }
    members.setFilter(readableMembers(glbUserInfo));
    // Cleared only once the read has succeeded, so a failed one leaves the present recipients in
    // place. Unlike a search, which adds one member, a group replaces the list.
    clearRecipients();
    // The group's names and numbers are decrypted with the church code as the key on their way
    // into the grid, while the search adds its values as read. The test for a missing number looks
    // at the stored text, before decryption.
    for (members.first(); !members.eof(); members.next()) {
        const QString number = members.text(QStringLiteral("hand_phone"));
        if (!number.trimmed().isEmpty())
            addRecipient(DecryptWithKey(glbChurchCode, members.text(QStringLiteral("name"))),
                         DecryptWithKey(glbChurchCode, number));
    }
    ensureOneRow();
}

void TfrmSend::importSheet()
{
    if (!dialogs().askYesNo(QStringLiteral("발송 대상자에 대해서 성명,핸드폰번호 순서로 2열로 작성하시기 바랍니다.")))
        return;
    const QString file = dialogs().openFileName(QStringLiteral("발송 대상자 불러오기"),
                                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                                messaging::sheetOpenFilter());
    if (file.isEmpty())
        return;
    QList<QStringList> rows;
    try {
        // The file is read completely before the list is touched, so one that cannot be read
        // leaves the present recipients standing.
        rows = messaging::loadSheetFile(file);
    } catch (const WorkbookError &e) {
        dialogs().error(e.message());
        return;
    }
    // A sheet this form saved starts with the grid's own titles.
    if (!rows.isEmpty() && rows.first().mid(0, 2) == kGridTitles)
        rows.removeFirst();
    clearRecipients();
    // value() gives an empty string past the end of a short row. A row with a name alone is
    // therefore taken in, though chosenRecipients will pass over it, and a row empty in both
    // columns is dropped.
    for (const QStringList &row : rows)
        if (!row.value(0).isEmpty() || !row.value(1).isEmpty())
            addRecipient(row.value(0), row.value(1));
    ensureOneRow();
    // Has to come after clearRecipients, which resets it. From here on the list is sent as a
    // whole, without ticks.
    m_sheetLoaded = true;
}

void TfrmSend::exportSheet()
{
    dialogs().warning(QStringLiteral("발송 대상자를 저장하신 후 다시 불러오기 하신 후 발송하시면 됩니다."));
    const QString file =
        dialogs().saveFileName(QStringLiteral("발송 대상자 저장"),
                               QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                   .filePath(QStringLiteral("발송대상자.xlsx")),
                               messaging::sheetSaveFilter());
    if (file.isEmpty())
        return;
    // Ticks are not written, so ticked and unticked rows go out alike. Saving does not set
    // m_sheetLoaded either: until the sheet is imported again, the ticks still decide who is
    // chosen.
    QList<QStringList> rows{kGridTitles};
    for (int row = 0; row < AdvStringGrid1->rowCount(); ++row) {
        const QTableWidgetItem *name = AdvStringGrid1->item(row, 0);
        const QTableWidgetItem *number = AdvStringGrid1->item(row, 1);
        // A row with only one of its two texts is kept. The blank row is left out, so an empty
        // list gives a sheet with the titles alone.
        if ((name && !name->text().isEmpty()) || (number && !number->text().isEmpty()))
            rows.append({name ? name->text() : QString(), number ? number->text() : QString()});
    }
    try {
        // The sheet is written beside the chosen file and replaces it only once complete.
        messaging::saveSheetFile(file, rows);
    } catch (const WorkbookError &e) {
        dialogs().error(e.message());
    }
}

} // namespace orvela::membership
