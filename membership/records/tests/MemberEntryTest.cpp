// Member entry, family entry and removed members against the real service and database.
#include "RecordsTestBase.h"

#include "MemberGridModel.h"
#include "MemberRegistration.h"
#include "RecordScreens.h"
#include "ScreenRegistry.h"
#include "ShellPaths.h"
#include "TFormFamilyAdd.h"
#include "TFormPersonInput.h"
#include "TFrmAttendance.h"
#include "TPerson_delete.h"
#include "XlsxReader.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace orvela::membership::testing
{
namespace
{

// Plays a user who registers a head of household, adds family in the form that opens next, and
// later removes, moves or deletes members. Results are read back from the tables, the photo
// folders and the operation log, not just from the screens. Answers to questions and file dialogs
// have to be queued in the recorder before the call that asks for them. Member numbers are the
// thread through all of it: the number settled at registration names the household, the photo
// files and the history rows, so tests keep the returned number and never assume a fixed one.
class MemberEntryTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_entry")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        RecordsTestBase::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it has
        // to be checked here before the form is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A dialog that no answer was queued for fails the test. This also proves the negative:
        // where a step must be refused early, no answer is queued, and a question would be
        // reported.
        recorded.onUnscripted([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        registerRecordScreens();
        signIn(QStringLiteral("demo1"));
        // Registration stores this name in the member's church column, where the first test looks
        // for it.
        form->glbChurchName = QStringLiteral("데모교회");
    }

    void TearDown() override
    {
        // The form hangs on a global pointer that outlives a single test, so it is deleted before
        // the base class takes down the rest. Deleting null does nothing when no family form was
        // opened.
        delete FormFamilyAdd.data();
        RecordsTestBase::TearDown();
    }

    // Records a failure and returns null if the menu command made no entry form, so the caller
    // decides whether to stop.
    TFormPersonInput *openEntry()
    {
        form->runMenuItem(QStringLiteral("PersonInput"));
        auto *entryForm = form->findChild<TFormPersonInput *>();
        EXPECT_NE(entryForm, nullptr);
        return entryForm;
    }

    // Registers a household head; `withFamily` runs in the family-add form that opens afterwards.
    int registerHead(TFormPersonInput *entryForm, const QString &name, std::function<void(TFormFamilyAdd &)> withFamily,
                     const QString &photo = {})
    {
        // Clears what an earlier registration left in the form, so that one form can register
        // several heads.
        entryForm->startNewEntry();
        entryForm->nameEdit->setText(name);
        // The file name is queued first because choosePhoto asks for it at once.
        if (!photo.isEmpty()) {
            recorded.answerFileName(photo);
            entryForm->choosePhoto();
        }
        return registerShown(entryForm, name, withFamily);
    }

    // Registers the head the entry form shows, as typed so far.
    int registerShown(TFormPersonInput *entryForm, const QString &name,
                      std::function<void(TFormFamilyAdd &)> withFamily)
    {
        entryForm->districtCombo->setCurrentText(QStringLiteral("1교구"));
        entryForm->areaCombo->setCurrentText(QStringLiteral("한인타운1구역"));
        entryForm->addressEdit->setText(QStringLiteral("3500 W 6th St #305, Los Angeles"));
        entryForm->homePhoneEdit->setText(QStringLiteral("213-555-0101"));
        // The department also becomes a history entry: the first test finds it in PersonRecord
        // under section 2.
        entryForm->serviceDepartmentCombo->setCurrentText(QStringLiteral("찬양대"));
        // The family-add form opens modally once the head is registered: act when it shows (the
        // registration's own requests run event loops of their own first).
        auto *poll = new QTimer(entryForm);
        // Fires every 5 ms and does nothing until the family form is visible. It has to be running
        // before registerMember, which does not return while that modal form is open.
        QObject::connect(poll, &QTimer::timeout, [poll, withFamily] {
            if (!FormFamilyAdd || !FormFamilyAdd->isVisible())
                return;
            // Stopped before the callback, since saving a family member may run an event loop of
            // its own, in which the timer would fire again and start the callback a second time.
            poll->stop();
            // Callers that want no family pass an empty function, and calling that would throw.
            if (withFamily)
                withFamily(*FormFamilyAdd);
            // Hiding the form ends its modal loop and lets registerMember return.
            FormFamilyAdd->hide();
        });
        poll->start(5);
        recorded.answerYes();
        entryForm->registerMember();
        // Deleted here even if the form never showed, so that a leftover timer cannot act on the
        // family form of a later registration.
        delete poll;
        // The highest number is the newest member of that name. With no such member MAX gives
        // NULL, which becomes 0, so callers can test for a number above 0.
        return adminValue(QStringLiteral("SELECT MAX(PER_NUM) FROM Person WHERE churchcode = 'demo_7351' AND NAME = ?"),
                          {name})
            .toInt();
    }

    // At 300 pixels the picture is twice as wide as the 150 the tests expect after storing, so a
    // copy that was not scaled down is noticed.
    QString pngPicture()
    {
        const QString file = m_temp.filePath(QStringLiteral("face.png"));
        QImage picture(300, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(file);
        return file;
    }

    // This is the service's own store. The client's local copies lie in photoFolder() under the
    // bare number, and the tests check the two separately.
    QString photoStoreFile(int number)
    {
        return fixture->server().settings().photoRoot + QStringLiteral("/demo_7351/demo_7351_face%1.jpg").arg(number);
    }

    int rowsOf(int number)
    {
        // Adds up the member's rows in six tables, so 0 means that none of them knows him. The
        // number is put into the text because the same value is needed six times. It is an int and
        // needs no quoting.
        return adminValue(QStringLiteral(
                              "SELECT (SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = :n)"
                              " + (SELECT COUNT(*) FROM PersonRecord WHERE churchcode = 'demo_7351' AND PersonNo = :n)"
                              " + (SELECT COUNT(*) FROM PersonMemo WHERE churchcode = 'demo_7351' AND per_num = :n)"
                              " + (SELECT COUNT(*) FROM GroupMembers WHERE churchcode = 'demo_7351' AND per_num = :n)"
                              " + (SELECT COUNT(*) FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = :n)"
                              " + (SELECT COUNT(*) FROM attendance WHERE churchcode = 'demo_7351' AND Per_num = :n)")
                              .replace(QStringLiteral(":n"), QString::number(number)))
            .toInt();
    }
};

TEST_F(MemberEntryTest, RegistersAHeadWithPhotoAndHistoryThenTwoFamilyMembersWithConsecutiveNumbers)
{
    TFormPersonInput *entryForm = openEntry();
    ASSERT_NE(entryForm, nullptr);
    EXPECT_EQ(entryForm->faithGradeCombo->currentText(), QStringLiteral("신급선택"));
    // Read before registering, so that the head can be shown to get exactly the next free number.
    const int shown = nextMemberNumber(1);

    QList<int> family;
    const int head = registerHead(
        entryForm, QStringLiteral("새세대주"),
        [&](TFormFamilyAdd &add) {
            for (const QString &name : {QStringLiteral("새가족일"), QStringLiteral("새가족이")}) {
                add.nameEdit->setText(name);
                // Only the first is given an English name: the second must not inherit it.
                if (family.isEmpty())
                    add.englishNameEdit->setText(QStringLiteral("Grace Kim"));
                add.relationCombo->setCurrentText(QStringLiteral("자"));
                add.saveFamilyMember();
                // After a save this holds the number the new member was given, so it is collected
                // before the next one is typed.
                family << add.Per_Count;
            }
        },
        pngPicture());
    ASSERT_EQ(head, shown);
    EXPECT_EQ(person(QStringLiteral("relation"), head), QStringLiteral("세대주"));
    // A household is known by its head's number: the head carries his own as family code, and the
    // family members below carry his too.
    EXPECT_EQ(person(QStringLiteral("FAMILY_CODE"), head), QString::number(head));
    EXPECT_EQ(person(QStringLiteral("SINGUB"), head), QString()); // the list's prompt is not stored
    EXPECT_EQ(person(QStringLiteral("JIKBUN"), head), QString());
    EXPECT_EQ(person(QStringLiteral("church"), head), QStringLiteral("데모교회"));
    EXPECT_TRUE(person(QStringLiteral("faceimagepath"), head)
                    .endsWith(QStringLiteral("person/demo_7351/demo_7351_face%1.jpg").arg(head)));
    EXPECT_TRUE(QFile::exists(photoStoreFile(head)));
    // The 300 pixel PNG has become a JPG 150 pixels wide.
    EXPECT_EQ(QImage(photoStoreFile(head)).width(), 150);
    EXPECT_TRUE(QFile::exists(m_temp.filePath(QStringLiteral("face.png")))); // the user's own picture stays
    EXPECT_EQ(adminValue(QStringLiteral("SELECT TermRecord FROM PersonRecord WHERE churchcode = 'demo_7351' AND "
                                        "PersonNo = ? AND RecSection = 2"),
                         {head})
                  .toString(),
              QStringLiteral("찬양대"));
    EXPECT_EQ(logRowsExactly(QStringLiteral("새신자등록"), QString::number(head)), 1);

    // Numbers run on from the head: if he were 60, the two would be 61 and 62.
    ASSERT_EQ(family, (QList<int>{head + 1, head + 2}));
    EXPECT_EQ(person(QStringLiteral("NAME2"), family[0]), QStringLiteral("Grace Kim"));
    // An empty name here shows that the form cleared the field after the first save, while the
    // district, area and address were kept.
    EXPECT_EQ(person(QStringLiteral("NAME2"), family[1]), QString());
    for (int member : family) {
        EXPECT_EQ(person(QStringLiteral("FAMILY_CODE"), member), QString::number(head)) << member;
        // District and area stay for the second member too.
        EXPECT_EQ(person(QStringLiteral("KYOGU"), member), QStringLiteral("1교구")) << member;
        EXPECT_EQ(person(QStringLiteral("GUYUK"), member), QStringLiteral("한인타운1구역")) << member;
        EXPECT_EQ(person(QStringLiteral("ADDRESS"), member), person(QStringLiteral("ADDRESS"), head)) << member;
        EXPECT_EQ(person(QStringLiteral("JIKBUN"), member), QString()) << member;
        // A new member has one row in PersonDel with the state 교인 and no date of death. The text
        // streamed after the check prints the rows found and the messages shown if the count is
        // wrong.
        EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonDel WHERE churchcode = 'demo_7351' AND "
                                            "per_num = ? AND state = '교인' AND death_date IS NULL"),
                             {member})
                      .toInt(),
                  1)
            << member << " "
            << adminValue(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(',', state, out_date, IFNULL(death_date, "
                                         "'null'))) FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = ?"),
                          {member})
                   .toString()
                   .toStdString()
            << recorded.texts().join('|').toStdString();
    }
    EXPECT_TRUE(recorded.texts().contains(QStringLiteral("가족이 추가되었습니다.")));
}

// Both entry forms are given the same number on their first request. The second one then finds it
// taken, has to ask again and must tell its user about the new number.
TEST_F(MemberEntryTest, TwoClientsRegisteringAtOnceBothSucceedWithDifferentNumbers)
{
    TFormPersonInput *first = openEntry();
    auto *second = new TFormPersonInput(form.get());
    // Both fetched the same next number before either sent its registration.
    const int same = nextMemberNumber(1);
    for (TFormPersonInput *client : {first, second}) {
        // A std::function may be copied, so the flag is shared by pointer. A plain captured bool
        // would be separate in each copy.
        auto once = std::make_shared<bool>(true);
        client->numberSource = [same, once] {
            // exchange returns the old value and sets the flag to false, so just the first call
            // gets the stale number and later ones ask for the real next one.
            if (std::exchange(*once, false))
                return same;
            return nextMemberNumber(1);
        };
    }
    const int a = registerHead(first, QStringLiteral("동시가"), {});
    // Cleared so that the message about the changed number can only come from the second
    // registration.
    recorded.clear();
    const int b = registerHead(second, QStringLiteral("동시나"), {});
    EXPECT_EQ(a, same);
    EXPECT_EQ(b, same + 1);
    EXPECT_EQ(person(QStringLiteral("NAME"), same), QStringLiteral("동시가"));
    // The family code must follow the number finally given, not the one fetched first, or the head
    // would land in the other client's household.
    EXPECT_EQ(person(QStringLiteral("FAMILY_CODE"), b), QString::number(b));
    EXPECT_TRUE(recorded.texts().join('\n').contains(numberChangedMessage(same, same + 1)))
        << recorded.texts().join('\n').toStdString();
    delete second;
}

// The chosen photo reaches the photo folder under the number the registration settled on, never
// under the number shown while typing: here that number was taken meanwhile by another client,
// whose local photo copy must stay his.
TEST_F(MemberEntryTest, ThePhotoIsCopiedLocallyUnderTheNumberRegisteredOnly)
{
    TFormPersonInput *entryForm = openEntry();
    const int taken = nextMemberNumber(1);
    // Takes the number directly in the database, as another client would between the fetch and the
    // registration.
    adminExec(QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', ?, "
                             "'먼저온', '교인')"),
              {taken});
    QDir().mkpath(photoFolder());
    const QString otherCopy = photoFolder() + QStringLiteral("/%1.jpg").arg(taken);
    // A small red square, unlike the picture chosen below in both size and colour, so the two
    // files cannot be equal by chance.
    QImage other(20, 20, QImage::Format_RGB32);
    other.fill(Qt::red);
    ASSERT_TRUE(other.save(otherCopy));
    // Compares the file's raw content and not its pixels, so even writing the same picture again
    // in another encoding would be noticed.
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray otherBytes = bytesOf(otherCopy);

    auto once = std::make_shared<bool>(true);
    // The first request gives the number that is already taken, later ones the real next number.
    entryForm->numberSource = [taken, once] { return std::exchange(*once, false) ? taken : nextMemberNumber(1); };
    entryForm->startNewEntry();
    entryForm->nameEdit->setText(QStringLiteral("사진주인"));
    entryForm->memberNumberEdit->setText(QString::number(taken)); // what the fetch had shown
    // Listed before the photo is chosen, to show that choosing alone puts no file in the folder.
    const QStringList before = QDir(photoFolder()).entryList(QDir::Files);
    recorded.answerFileName(pngPicture());
    entryForm->choosePhoto();
    EXPECT_EQ(QDir(photoFolder()).entryList(QDir::Files), before) << "copied before the number was settled";

    // registerHead would start a new entry and lose the name, number and photo set above, so the
    // form is registered as it stands.
    const int registered = registerShown(entryForm, QStringLiteral("사진주인"), {});
    ASSERT_EQ(registered, taken + 1);
    EXPECT_EQ(bytesOf(otherCopy), otherBytes) << "another member's photo was overwritten";
    EXPECT_EQ(QImage(photoFolder() + QStringLiteral("/%1.jpg").arg(registered)).width(), 150);
    EXPECT_TRUE(QFile::exists(photoStoreFile(registered)));
    // The store, too, must hold nothing under the number that went to the other member.
    EXPECT_FALSE(QFile::exists(photoStoreFile(taken)));
}

TEST_F(MemberEntryTest, BackInTheMainWindowTheNewMemberIsCountedAndFound)
{
    // The main window as the start-up fills it.
    form->membersChanged();
    form->reloadMembersIfChanged();
    const int membersBefore = form->memberCountLabel->text().toInt();
    // An unfilled label would convert to 0, so this shows that the counts were really read before
    // they are compared.
    ASSERT_GT(membersBefore, 0);
    const int head = registerHead(openEntry(), QStringLiteral("새얼굴"), {});
    ASSERT_GT(head, 0);
    // The user comes back and searches: the counts and the list are read again first.
    form->quickSearchEdit->setText(QStringLiteral("새얼굴"));
    // The test asks for no reload after the registration, so the search itself has to bring the
    // new member into the list and the count.
    form->quickSearch();
    EXPECT_EQ(form->memberGrid()->rowCount(), 1);
    EXPECT_EQ(form->memberCountLabel->text().toInt(), membersBefore + 1);
}

TEST_F(MemberEntryTest, RemovalIsListedUnderItsCategoryOnceAndReRegistrationAndExportWork)
{
    TFormPersonInput *entryForm = openEntry();
    int member = 0;
    // The family member and not the head is the one removed, and his number is taken from the
    // family form.
    registerHead(entryForm, QStringLiteral("제적세대주"), [&](TFormFamilyAdd &add) {
        add.nameEdit->setText(QStringLiteral("이사간가족"));
        add.saveFamilyMember();
        member = add.Per_Count;
    });
    ASSERT_GT(member, 0);

    TFormPersonalView *view = open(QString::number(member));
    view->removeMemberButton->click();
    auto *removal = view->findChild<TPerson_delete *>();
    ASSERT_NE(removal, nullptr);
    // Opened from the member's view, the removal form already has its member, so the button is
    // enabled without a search.
    EXPECT_TRUE(removal->removeButton->isEnabled());

    // No category: nothing is sent.
    removal->reasonEdit->setText(QStringLiteral("이사"));
    removal->registerRemoval();
    // A reason alone is not enough, the category is what decides the member's new state.
    EXPECT_EQ(recorded.lastText(), QStringLiteral("제적구분을 선택하세요."));

    removal->categoryChoice->button(3)->click(); // 이사
    EXPECT_EQ(removal->reasonEdit->text(), QStringLiteral("이사"));
    EXPECT_FALSE(removal->deathDatePicker->isVisibleTo(removal));
    recorded.answerYes();
    removal->registerRemoval();
    EXPECT_EQ(person(QStringLiteral("STATE"), member), QStringLiteral("이사"));
    // Matches the hidden date field above: moving away stores no date of death.
    EXPECT_TRUE(adminValue(QStringLiteral("SELECT death_date IS NULL FROM PersonDel WHERE churchcode = 'demo_7351' "
                                          "AND per_num = ? AND state = '이사'"),
                           {member})
                    .toBool());
    // Others may have moved away before, so the list's length is kept and the later checks are
    // relative to it.
    const int movedAway = DM->cdTmpDel.recordCount();
    EXPECT_EQ(removal->countLabel->text(), QString::number(movedAway) + QStringLiteral("명 제적"));
    ASSERT_TRUE(DM->cdTmpDel.locate(QStringLiteral("per_num"), QString::number(member)));
    EXPECT_EQ(DM->cdTmpDel.text(QStringLiteral("Name")), QStringLiteral("이사간가족"));
    EXPECT_EQ(DM->cdTmpDel.text(QStringLiteral("state")), QStringLiteral("이사"));

    // Removed twice: refused before anything is sent.
    removal->registerRemoval();
    // No answer was queued for this second attempt, so a question to the user would have failed
    // the test.
    EXPECT_EQ(recorded.lastText(), QStringLiteral("이미 제적된 성도입니다."));
    // The row every new member gets with the state 교인 is left out, so 1 means that the refused
    // attempt added nothing.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonDel WHERE churchcode = 'demo_7351' AND per_num = ? "
                                        "AND state <> '교인'"),
                         {member})
                  .toInt(),
              1);

    // The whole list, exported and read back.
    removal->categoryChoice->button(0)->click();
    const QString path = m_temp.filePath(QStringLiteral("removed.xlsx"));
    recorded.answerFileName(path);
    removal->exportList();
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1);
    // The sheet has its title in row 0, the column names in row 1 and the members from row 2 on,
    // which is where the loop below starts.
    EXPECT_EQ(sheets.first().cell(0, 1), QStringLiteral("제적성도리스트"));
    bool listed = false;
    for (int row = 2; row < sheets.first().rowCount(); ++row)
        listed = listed || sheets.first().rows.value(row).contains(QStringLiteral("이사간가족"));
    EXPECT_TRUE(listed) << sheets.first().rowCount() << " "
                        << sheets.first().rows.value(1).join(QLatin1Char('|')).toStdString() << " "
                        << sheets.first().rows.value(2).join(QLatin1Char('|')).toStdString();
    // Only the list's three columns, not every field the removed members' read brings.
    EXPECT_EQ(sheets.first().rows.value(1),
              (QStringList{QStringLiteral("NAME"), QStringLiteral("STATE"), QStringLiteral("Out_date")}));
    EXPECT_EQ(sheets.first().columnCount(), 3);

    // Re-registration.
    removal->categoryChoice->button(3)->click();
    ASSERT_TRUE(DM->cdTmpDel.locate(QStringLiteral("per_num"), QString::number(member)));
    // locate has just moved the dataset to the member, so the current row is his.
    removal->showRemovedMember(DM->cdTmpDel.currentRow());
    recorded.answerYes();
    removal->reRegister();
    EXPECT_EQ(person(QStringLiteral("STATE"), member), QStringLiteral("교인"));
    // The list was read again and is one shorter, as he has left this category.
    EXPECT_EQ(DM->cdTmpDel.recordCount(), movedAway - 1);
    EXPECT_FALSE(DM->cdTmpDel.locate(QStringLiteral("per_num"), QString::number(member)));
    EXPECT_EQ(logRows(QStringLiteral("제적수정"), QString::number(member) + QStringLiteral("_")), 1);
}

TEST_F(MemberEntryTest, ANewHouseholdIsInItsDistrictAndAreaGroupsAndFollowsMovesAndRemoval)
{
    TFormPersonInput *entryForm = openEntry();
    int child = 0;
    const int head = registerHead(entryForm, QStringLiteral("구역새가족"), [&](TFormFamilyAdd &add) {
        add.nameEdit->setText(QStringLiteral("구역새자녀"));
        add.saveFamilyMember();
        child = add.Per_Count;
    });
    ASSERT_GT(head, 0);
    ASSERT_GT(child, 0);
    const QString headNumber = QString::number(head);
    const QString childNumber = QString::number(child);

    // Attendance by area: the household is among the candidates of its area's and district's nodes.
    form->updateGroupList();
    form->runMenuItem(QStringLiteral("Attendance"));
    auto *attendance = form->findChild<TFrmAttendance *>();
    ASSERT_TRUE(attendance && attendance->isVisible());
    // Clicks a group in the attendance tree and returns the member numbers offered. The click is
    // sent as a signal, as no mouse is involved. A name that is missing or occurs twice is a
    // failure, because the wrong node might be read.
    const auto candidatesOf = [attendance](const QString &group) {
        const auto nodes = attendance->groupTree->findItems(group, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(nodes.size(), 1) << group.toStdString();
        QStringList numbers;
        if (nodes.isEmpty())
            return numbers;
        emit attendance->groupTree->itemClicked(nodes.first(), 0);
        for (int row = 0; row < attendance->candidateGrid->rowCount(); ++row)
            numbers << attendance->candidateGrid->item(row, 0)->text();
        return numbers;
    };
    for (const QString &group : {QStringLiteral("한인타운1구역"), QStringLiteral("1교구")}) {
        const QStringList numbers = candidatesOf(group);
        EXPECT_TRUE(numbers.contains(headNumber)) << group.toStdString();
        EXPECT_TRUE(numbers.contains(childNumber)) << group.toStdString();
    }
    EXPECT_FALSE(candidatesOf(QStringLiteral("한인타운2구역")).contains(headNumber));

    // The head's later moves, removal and return, as the screens send them; the tree's groups follow.
    const auto inGroup = [&](const QString &group) {
        // Reads the group through the data module and not the attendance form, so every step asks
        // the service anew.
        ClientDataset members;
        DM->db_mysql_getPersonbyGroup(group, members);
        return members.locate(QStringLiteral("per_num"), headNumber);
    };
    // All seven are checked after each step, so a move that adds the new groups but leaves the
    // head in an old one is noticed too.
    const QStringList groups = {QStringLiteral("1교구"),         QStringLiteral("한인타운1구역"),
                                QStringLiteral("한인타운2구역"), QStringLiteral("2교구"),
                                QStringLiteral("글렌데일구역"),  QStringLiteral("3교구"),
                                QStringLiteral("풀러튼구역")};
    // Each step names the script, its parameters and the groups the head must be in afterwards. He
    // must be in none of the others.
    const struct {
        const char *what;
        QString script;
        common::ServiceQuery query;
        QStringList in;
    } steps[] = {
        {"batch move",
         QStringLiteral("PersonInfoUpdateParish.php"),
         {{"per_num", headNumber},
          {"kyogu", QStringLiteral("2교구")},
          {"guyuk", QStringLiteral("글렌데일구역")},
          {"churchcode", glbChurchCode}},
         {QStringLiteral("2교구"), QStringLiteral("글렌데일구역")}},
        {"removal",
         QStringLiteral("PersonInfoUpdateState.php"),
         {{"per_num", headNumber}, {"state", QStringLiteral("이사")}, {"churchcode", glbChurchCode}},
         {}},
        {"re-registration",
         QStringLiteral("PersonDelUpdate.php"),
         {{"churchcode", glbChurchCode}, {"personcode", headNumber}, {"gbcode", QStringLiteral("교인")}},
         {QStringLiteral("2교구"), QStringLiteral("글렌데일구역")}},
        {"saved in the member view",
         QStringLiteral("PersonInfoUpdate.php"),
         {{"per_num", headNumber},
          {"kyogu", QStringLiteral("3교구")},
          {"guyuk", QStringLiteral("풀러튼구역")},
          {"churchcode", glbChurchCode}},
         {QStringLiteral("3교구"), QStringLiteral("풀러튼구역")}},
        {"moved to no area",
         QStringLiteral("PersonInfoUpdateParish.php"),
         {{"per_num", headNumber},
          {"kyogu", QStringLiteral("3교구")},
          {"guyuk", QStringLiteral("선택")},
          {"churchcode", glbChurchCode}},
         {QStringLiteral("3교구")}},
        {"family moved with its head",
         QStringLiteral("PersonFamilyUpdate.php"),
         {{"family_code", person(QStringLiteral("FAMILY_CODE"), head)},
          {"home_tel", QStringLiteral("213-555-0101")},
          {"post_num", QString()},
          {"address", QStringLiteral("LA")},
          {"kyogu", QStringLiteral("1교구")},
          {"guyuk", QStringLiteral("한인타운2구역")},
          {"churchcode", glbChurchCode}},
         {QStringLiteral("1교구"), QStringLiteral("한인타운2구역")}},
        {"whole district moved",
         QStringLiteral("PersonInfoUpdateKyogu.php"),
         {{"kyogu", QStringLiteral("2교구")}, {"Oldkyogu", QStringLiteral("1교구")}, {"churchcode", glbChurchCode}},
         {QStringLiteral("2교구"), QStringLiteral("한인타운2구역")}},
    };
    // The steps build on each other and their order matters. Removal empties the groups, and
    // re-registration must bring back 2교구 and 글렌데일구역 from the batch move without being told them.
    // Moving the whole of 1교구 to 2교구 reaches the head only because the family move before it put
    // him there.
    for (const auto &step : steps) {
        EXPECT_TRUE(DM->db_ExecuteTable(step.script, step.query).startsWith(QLatin1String("OK"))) << step.what;
        for (const QString &group : groups)
            EXPECT_EQ(inGroup(group), step.in.contains(group)) << step.what << " " << group.toStdString();
    }
    // The child went along with the family and the district, and no longer is where he was registered.
    EXPECT_TRUE(candidatesOf(QStringLiteral("한인타운2구역")).contains(childNumber));
    // The child has the same path as the head in the last two steps: the family move took him to
    // 1교구 and 한인타운2구역, the district move on to 2교구 with the area unchanged.
    EXPECT_TRUE(candidatesOf(QStringLiteral("2교구")).contains(childNumber));
    EXPECT_FALSE(candidatesOf(QStringLiteral("한인타운1구역")).contains(childNumber));
    EXPECT_FALSE(candidatesOf(QStringLiteral("1교구")).contains(childNumber));
}

TEST_F(MemberEntryTest, DeletingAMemberLeavesNothingOfHimInAnyTableOrThePhotoStore)
{
    TFormPersonInput *entryForm = openEntry();
    const int member = registerHead(entryForm, QStringLiteral("지울사람"), {}, pngPicture());
    ASSERT_GT(member, 0);
    ASSERT_TRUE(QFile::exists(photoStoreFile(member)));
    // Registration does not fill these tables, so a row is put in each to give the deletion
    // something to clear there.
    adminExec(QStringLiteral("INSERT INTO PersonMemo (churchcode, per_num, etc) VALUES ('demo_7351', ?, '메모')"),
              {member});
    adminExec(QStringLiteral("INSERT INTO GroupMembers (churchcode, groupname, per_num) VALUES ('demo_7351', "
                             "'지울그룹', ?)"),
              {member});
    adminExec(QStringLiteral("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) VALUES "
                             "('demo_7351', ?, '지울사람', '주일예배', '2026-01-04')"),
              {member});
    // At least five: the Person row, the history entry for the department, and the memo, group and
    // attendance rows added above.
    ASSERT_GE(rowsOf(member), 5);

    // The name is registered once: switch to him, then delete.
    entryForm->nameEdit->setText(QStringLiteral("지울사람"));
    // The name is already registered, so the check asks whether to switch to that member, and the
    // answer has to be waiting.
    recorded.answerYes();
    entryForm->checkName();
    // A locked name field shows that the form now holds an existing member, which is what deleting
    // needs.
    ASSERT_FALSE(entryForm->nameEdit->isEnabled());
    ASSERT_TRUE(entryForm->deleteButton->isEnabled());
    // The first answer was used up by the name check, and the deletion asks for one of its own.
    recorded.answerYes();
    entryForm->deleteMember();
    EXPECT_EQ(rowsOf(member), 0);
    EXPECT_FALSE(QFile::exists(photoStoreFile(member)));
    // The local copy has to go as well as the one in the service's store, or a later member given
    // this number could show the wrong face.
    EXPECT_FALSE(QFile::exists(photoFolder() + QStringLiteral("/%1.jpg").arg(member)));
    // The log entry is not among the rows counted above and stays, with his number and name, as
    // the trace of the deletion.
    EXPECT_EQ(logRows(QStringLiteral("성도삭제"), QString::number(member) + QStringLiteral("_지울사람")), 1);
    EXPECT_TRUE(entryForm->nameEdit->isEnabled()); // back to a new entry
}

} // namespace
} // namespace orvela::membership::testing
