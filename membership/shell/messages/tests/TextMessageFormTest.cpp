// The text-message form on the real stack: recipients from every source, sends to the messaging
// stand-in charged and logged like the message sender's, and the recipient sheet round trip.
#include "ShellTestBase.h"

#include "ProgramIniSettings.h"
#include "SenderRules.h"
#include "SmsStandin.h"
#include "TfrmSend.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

namespace orvela::membership::testing
{
namespace
{

// Bound into the balance and log queries. The member and group queries spell the same code out as
// a literal, so a change here has to be made there too.
const QString kChurch = QStringLiteral("demo_7351");

class TextMessageFormTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("shell_textmessage")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        ShellTestBase::SetUp();
        // Settings written by the form land in the test's temporary folder instead of the
        // configuration of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", m_temp.filePath(QStringLiteral("config")).toUtf8());
        standin.addAccount(QStringLiteral("ACdemo00000000000000000000000000"),
                           QStringLiteral("demo-token-not-a-real-secret"));
        ASSERT_NE(standin.start(), 0);
        const QString path = m_temp.filePath(QStringLiteral("orvela.ini"));
        QFile file(path);
        // Appending keeps the settings already in the file and only adds the section for texts.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QStringLiteral("[sms]\nurl=%1\n").arg(standin.baseUrl()).toUtf8());
        file.close();
        settings = InstallationSettings::loadFrom(path);
        // The service outlives a single test, so rows logged by an earlier one would be counted by
        // logRows.
        adminExec(QStringLiteral("DELETE FROM smslog"));
        setBalance(500);
    }

    void TearDown() override
    {
        // The picker is static and outlives the form. One test installs a lambda that refers to
        // its own local variables, so it must not be left for a later test to call.
        TfrmSend::setMemberPicker({});
        standin.stop();
        ShellTestBase::TearDown();
        // The variable belongs to the process, so it is cleared rather than left pointing at this
        // test's folder.
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Starts the main form and logs in only if that hasn't happened yet, so a test can call it
    // repeatedly or after its own start. While a form is open, a further call returns that same
    // one.
    TfrmSend &openForm()
    {
        if (!form) {
            makeMainForm();
            startWithLogin(QStringLiteral("demo1"));
        }
        form->runMenuItem(kTextMessageCommand);
        auto *opened = form->findChild<TfrmSend *>();
        EXPECT_NE(opened, nullptr);
        return *opened;
    }

    // Changes the existing CodeList row with CodeID 3 and inserts none, so the church must already
    // have that row.
    void setBalance(int balance)
    {
        adminExec(QStringLiteral("UPDATE CodeList SET CodeLevel = ? WHERE churchcode = ? AND CodeID = 3"),
                  {balance, kChurch});
    }
    // Read from the database, not from the form's label, so the amount charged is checked
    // independently of what is displayed.
    int balance()
    {
        return adminValue(QStringLiteral("SELECT CodeLevel FROM CodeList WHERE churchcode = ? AND CodeID = 3"),
                          {kChurch})
            .toInt();
    }
    int logRows(const QString &status)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM smslog WHERE churchcode = ? AND status = ?"),
                          {kChurch, status})
            .toInt();
    }

    // The grid's filled rows as "name|number", in order or sorted (where the order is the reads' own).
    static QStringList gridRows(const TfrmSend &sendForm, bool sorted = true)
    {
        QStringList rows;
        const QTableWidget *grid = sendForm.AdvStringGrid1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            // A cell that was never filled has no item at all, so it is read as empty text.
            const QString name = grid->item(r, 0) ? grid->item(r, 0)->text() : QString();
            const QString number = grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
            // Only rows with both parts empty are skipped; a name without a number still appears,
            // as "name|", and would make a comparison fail.
            if (!name.isEmpty() || !number.isEmpty())
                rows << name + QLatin1Char('|') + number;
        }
        if (sorted)
            rows.sort();
        return rows;
    }

    // "name|number" of the church's active members with a mobile number, by a condition of the query.
    QStringList membersWithPhones(const QString &condition, const QVariantList &values = {})
    {
        QSqlQuery query(fixture->database().connection());
        query.prepare(QStringLiteral("SELECT p.NAME, p.HAND_PHONE FROM Person p WHERE p.churchcode = 'demo_7351' "
                                     "AND p.STATE = '교인' AND p.HAND_PHONE <> '' ") +
                      condition + QStringLiteral(" ORDER BY p.PER_NUM"));
        // Values are bound by position, so they must come in the order of the question marks in
        // the condition.
        for (const QVariant &value : values)
            query.addBindValue(value);
        EXPECT_TRUE(query.exec());
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
        // Sorted the same way as gridRows, because the database's own collation could order names
        // differently from QString.
        rows.sort();
        return rows;
    }

    // Ticks rows by number, so two rows sharing a number are both ticked, and a number not in the
    // grid is passed over silently.
    void check(TfrmSend &sendForm, const QStringList &numbers)
    {
        QTableWidget *grid = sendForm.AdvStringGrid1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1) && numbers.contains(grid->item(r, 1)->text()))
                grid->item(r, 0)->setCheckState(Qt::Checked);
    }

    // Finds a widget by type and object name, so renaming one in the form fails here with the
    // missing name in the message.
    template <class W> static W *child(TfrmSend &sendForm, const char *name)
    {
        auto *widget = sendForm.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    messaging::SmsStandin standin;
};

TEST_F(TextMessageFormTest, RecipientsComeByOpenerGroupAndName)
{
    // The member list's button hands over the listed members; those without a number stay out.
    makeMainForm();
    startWithLogin(QStringLiteral("demo1"));
    const QString group = QStringLiteral("할렐루야찬양대");
    // A condition for membersWithPhones; its one question mark takes the group name.
    const QString inGroup = QStringLiteral("AND p.PER_NUM IN (SELECT per_num FROM GroupMembers WHERE churchcode = "
                                           "'demo_7351' AND groupname = ?)");
    form->dxDBTreeView1Change(group);
    form->sendTextToListedMembers();
    auto *sendForm = form->findChild<TfrmSend *>();
    ASSERT_NE(sendForm, nullptr);
    const QStringList groupRows = membersWithPhones(inGroup, {group});
    ASSERT_FALSE(groupRows.isEmpty());
    EXPECT_EQ(gridRows(*sendForm), groupRows);
    // Once taken, nothing of the member list is handed to the next opening, which finds the form
    // open and leaves its list as it is.
    EXPECT_EQ(DM->cdSMS->recordCount(), 0);
    EXPECT_EQ(gridRows(openForm()), groupRows);
    EXPECT_EQ(form->findChildren<TfrmSend *>().size(), 1);

    // The group box lists the tree's groups and loads one.
    auto *groups = child<QComboBox>(*sendForm, "ComboBox1");
    EXPECT_GE(groups->findText(group), 0);
    // The group's members are in the grid already, so loading it again must leave the same rows
    // and not double them.
    groups->setCurrentText(group);
    child<QPushButton>(*sendForm, "GroupLoadButton")->click();
    EXPECT_EQ(gridRows(*sendForm), groupRows);

    // A name search adds the picked member below; the picker's choice is the one taken.
    const QString picked = membersWithPhones(QStringLiteral("AND p.PER_NUM NOT IN (SELECT per_num FROM GroupMembers "
                                                            "WHERE churchcode = 'demo_7351' AND groupname = ?)"),
                                             {group})
                               .last();
    const QString wanted = picked.section(QLatin1Char('|'), 0, 0);
    // Stands in for the user's choice: it moves the candidates to the wanted name and reports
    // whether that name was among them.
    TfrmSend::setMemberPicker(
        [&](ClientDataset &candidates) { return candidates.locate(QStringLiteral("name"), wanted); });
    auto *nameBox = child<QLineEdit>(*sendForm, "Edit1");
    // Only the first character is typed, so the search may match several members and the picker
    // has to decide.
    nameBox->setText(wanted.left(1));
    emit nameBox->returnPressed();
    QStringList withPicked = groupRows + QStringList{picked};
    withPicked.sort();
    EXPECT_EQ(gridRows(*sendForm), withPicked);
    EXPECT_TRUE(nameBox->text().isEmpty());

    // Two different refusals: a name no member has, and a member who exists but has no mobile
    // number.
    const struct {
        QString typed;
        QString warning;
    } refusals[] = {{QStringLiteral("없는이름"), QStringLiteral("해당 성도를 찾을 수 없습니다.")},
                    {QStringLiteral("무번호"), QStringLiteral("해당 성도의 휴대폰정보가 없습니다.")}};
    // Turns the lowest-numbered active member into the one without a number. The inner SELECT is
    // wrapped as a derived table because MySQL doesn't let an UPDATE read its own target directly
    // in a subquery.
    adminExec(QStringLiteral("UPDATE Person SET NAME = '무번호', HAND_PHONE = '' WHERE churchcode = 'demo_7351' AND "
                             "PER_NUM = (SELECT MIN(PER_NUM) FROM (SELECT PER_NUM FROM Person WHERE churchcode = "
                             "'demo_7351' AND STATE = '교인') AS a)"));
    DM->QueryAll.emptyDataSet(); // the search reads the database, not the start-up's copy
    TfrmSend::setMemberPicker({});
    for (const auto &refusal : refusals) {
        recorded.clear();
        nameBox->setText(refusal.typed);
        emit nameBox->returnPressed();
        EXPECT_EQ(recorded.lastText(), refusal.warning) << qPrintable(refusal.typed);
    }
    // One more than the group, for the member picked earlier: neither refusal added a row.
    EXPECT_EQ(gridRows(*sendForm).size(), groupRows.size() + 1);
}

TEST_F(TextMessageFormTest, OpenedAgainWhileOpenKeepsTheHandBuiltListAndUnsavedSenderBoxes)
{
    TfrmSend &sendForm = openForm();
    QTableWidget *grid = sendForm.AdvStringGrid1;
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("손입력")));
    grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("213-555-7777")));
    auto *listSenderNumber = child<QLineEdit>(sendForm, "Edit3");
    auto *senderNumber = child<QLineEdit>(sendForm, "req1");
    listSenderNumber->setText(QStringLiteral("213-555-0199"));
    senderNumber->setText(QStringLiteral("213-555-0198"));

    // Another screen hands over one member, then the same member again.
    for (int opening = 0; opening < 2; ++opening)
        form->sendTextToOneMember(QStringLiteral("김생일"), QStringLiteral("213-555-8888"));
    EXPECT_EQ(form->findChildren<TfrmSend *>().size(), 1);
    // Compared unsorted, since order matters here: the hand-typed row stays first and the member
    // handed over twice appears once, below it.
    EXPECT_EQ(gridRows(sendForm, false),
              (QStringList{QStringLiteral("손입력|213-555-7777"), QStringLiteral("김생일|213-555-8888")}));
    EXPECT_EQ(child<QLineEdit>(sendForm, "call1")->text(), QStringLiteral("213-555-8888"));
    EXPECT_EQ(listSenderNumber->text(), QStringLiteral("213-555-0199"));
    EXPECT_EQ(senderNumber->text(), QStringLiteral("213-555-0198"));

    // Closed and opened anew, the form starts from the saved boxes and an empty list again.
    sendForm.close();
    // Runs the pending deletion now; otherwise openForm could still find the closed form among the
    // children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmSend &again = openForm();
    EXPECT_EQ(gridRows(again), QStringList());
    EXPECT_NE(child<QLineEdit>(again, "Edit3")->text(), QStringLiteral("213-555-0199"));
}

TEST_F(TextMessageFormTest, TextsAreChargedAndLoggedAndTheBalanceNeverGoesBelowZero)
{
    TfrmSend &sendForm = openForm();
    auto *groups = child<QComboBox>(sendForm, "ComboBox1");
    groups->setCurrentText(QStringLiteral("할렐루야찬양대"));
    child<QPushButton>(sendForm, "GroupLoadButton")->click();
    const QStringList rows = gridRows(sendForm);
    ASSERT_GE(rows.size(), 3);
    QStringList numbers;
    // Takes the number after the bar from the first three rows.
    for (const QString &row : rows.mid(0, 3))
        numbers << row.section(QLatin1Char('|'), 1);
    check(sendForm, numbers);
    child<QPlainTextEdit>(sendForm, "txtMsg")->setPlainText(QStringLiteral("주일 예배 안내"));
    child<QLineEdit>(sendForm, "Edit2")->setText(QStringLiteral("새빛교회"));
    child<QLineEdit>(sendForm, "Edit3")->setText(QStringLiteral("213-555-0110"));
    auto *sendList = child<QPushButton>(sendForm, "SendListButton");

    // Fewer units than chosen rows: nothing goes out.
    setBalance(2);
    // No answer is queued, because the refusal has to come before the question whether to send.
    recorded.clear();
    sendList->click();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("잔액이 부족합니다. 충전 후 사용하시기 바랍니다. (발송대상: 3 건"));
    EXPECT_TRUE(standin.received().isEmpty());

    // Enough: the three checked rows, each charged once and logged as sent.
    setBalance(5);
    recorded.clear();
    // Queued before the click, since the question is asked while the click is being handled.
    recorded.answerYes();
    sendList->click();
    EXPECT_EQ(recorded.texts(), (QStringList{QStringLiteral("3명의 대상에게 메시지를 발송하시겠습니까?"),
                                             QStringLiteral("문자메세지 전송 성공.")}));
    ASSERT_EQ(standin.accepted().size(), 3);
    EXPECT_EQ(standin.accepted().first().body,
              messaging::messageBody(QStringLiteral("주일 예배 안내"), QStringLiteral("213-555-0110")));
    // 5 units less 3 texts leaves 2.
    EXPECT_EQ(balance(), 2);
    EXPECT_EQ(logRows(QStringLiteral("sent")), 3);
    EXPECT_EQ(child<QLabel>(sendForm, "SendableCount")->text(), QStringLiteral("2 건"));
    // The sender boxes are kept for the next run, in the user's configuration folder.
    EXPECT_TRUE(exeIniPath().startsWith(m_temp.filePath(QStringLiteral("config"))));
    EXPECT_EQ(ReadExeIniValue(QStringLiteral("SENDER"), QStringLiteral("NUM3"), QString()),
              QStringLiteral("213-555-0110"));

    // A text the provider refuses is logged as failed and its unit given back.
    auto *single = child<QPushButton>(sendForm, "SendButton");
    child<QLineEdit>(sendForm, "req1")->setText(QStringLiteral("213-555-0110"));
    child<QLineEdit>(sendForm, "call1")->setText(QStringLiteral("213-555-0199"));
    // The fault must be waiting before the click, so that it meets this text.
    standin.pushFault({400, 0, false, 1});
    recorded.clear();
    single->click();
    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("문자메세지 전송 실패.")))
        << qPrintable(recorded.lastText());
    // Still 2: the unit for the refused text was returned.
    EXPECT_EQ(balance(), 2);
    EXPECT_EQ(logRows(QStringLiteral("failed")), 1);

    // At 0 nothing is sent or charged.
    setBalance(0);
    const int requests = standin.received().size();
    recorded.clear();
    single->click();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("충전 후 사용해주시기 바랍니다."));
    EXPECT_EQ(standin.received().size(), requests);
    EXPECT_EQ(balance(), 0);
}

TEST_F(TextMessageFormTest, ASavedRecipientSheetLoadsBackToTheSameRows)
{
    TfrmSend &sendForm = openForm();
    auto *groups = child<QComboBox>(sendForm, "ComboBox1");
    groups->setCurrentText(QStringLiteral("할렐루야찬양대"));
    child<QPushButton>(sendForm, "GroupLoadButton")->click();
    // Unsorted, so the round trip must also preserve the order of the rows.
    const QStringList rows = gridRows(sendForm, false);
    ASSERT_FALSE(rows.isEmpty());

    for (const QString name : {QStringLiteral("recipients.xlsx"), QStringLiteral("recipients.csv")}) {
        const QString path = m_temp.filePath(name);
        // A file already at the path makes the export prove that it replaces old content.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file");
        earlier.close();
        recorded.clear();
        recorded.answerFileName(path);
        child<QPushButton>(sendForm, "ExportButton")->click();
        EXPECT_EQ(recorded.texts().first(),
                  QStringLiteral("발송 대상자를 저장하신 후 다시 불러오기 하신 후 발송하시면 됩니다."));

        // With the grid emptied, the rows compared below can only come from the file.
        sendForm.AdvStringGrid1->setRowCount(0);
        recorded.answerYes().answerFileName(path);
        child<QPushButton>(sendForm, "ImportButton")->click();
        EXPECT_EQ(gridRows(sendForm, false), rows) << qPrintable(name);
        // Nothing left over means the import asked both its question and for a file name.
        EXPECT_EQ(recorded.unusedAnswers(), 0);
    }
}

// The result is -1 when the text is shorter than the count (3 against 5), but a text of exactly
// that length gives the count. An odd number of characters with bit 7 set before the cut means a
// pair would be split: three among the first four moves the cut from 4 to 3, while two leave it at
// 4.
TEST(ProgramIniSettings, CutLengthKeepsTwoByteCharactersWhole)
{
    const struct {
        QString text;
        int count;
        int expected;
    } cases[] = {
        {QStringLiteral("abc"), 5, -1},
        {QStringLiteral("abcdef"), 4, 4},
        // Three characters with bit 7 set among the first four: cut one earlier.
        {QString::fromUtf16(u"\u00e9\u00e9\u00e9ab"), 4, 3},
        {QString::fromUtf16(u"\u00e9\u00e9ab"), 4, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CutLengthDBCS(c.text, c.count), c.expected) << qPrintable(c.text) << ' ' << c.count;
}

// Reading also writes: a missing key, or one holding "Error", is stored in the file with the
// default that was returned. The raw file is therefore checked as well as the returned values.
TEST(ProgramIniSettings, AMissingOrErrorValueIsReplacedByTheDefault)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    EXPECT_EQ(ReadExeIniValue(QStringLiteral("SENDER"), QStringLiteral("NAME"), QString()), QString());
    WriteExeIniValue(QStringLiteral("SENDER"), QStringLiteral("NUM1"), QStringLiteral("Error"));
    EXPECT_EQ(ReadExeIniValue(QStringLiteral("SENDER"), QStringLiteral("NUM1"), QStringLiteral("213")),
              QStringLiteral("213"));
    QFile file(exeIniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Either line ending is accepted after the empty value, and the line break proves that nothing
    // follows the equals sign.
    EXPECT_TRUE(text.contains(QStringLiteral("NAME=\n")) || text.contains(QStringLiteral("NAME=\r\n")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("NUM1=213")));
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace orvela::membership::testing
