// Who sees which members in the member search (its results, found-members print and attendance
// candidates), the district list, the service-department list, the birthday list with its print and
// the family grouping: for each kind of user, exactly the members the member view would show him,
// on the real service and database. The main window's own lists are the shell's table beside this.
#include "RecordsTestBase.h"

#include "ListRightsUsers.h"
#include "Report.h"
#include "TFormPersonSearch.h"
#include "TFrmAttendance.h"
#include "TFrmBirthdayList.h"
#include "TFrmGroupFamily.h"
#include "TFrmPersonView.h"
#include "TFrmSupporterMng.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QSqlQuery>
#include <QTableWidget>

namespace orvela::membership::testing
{
namespace
{

// One instance of each test runs for every entry of kListUsers. A test asks the database directly
// which names the user's readable condition allows, drives a form as that user, and compares the
// two sets, so the expectation never passes through the code being tested. Prints arrive as text
// in printed and message boxes in recorded, and both have to be cleared between two actions of one
// test.
class MemberListRightsTest : public RecordsTestBase, public ::testing::WithParamInterface<ListUser>
{
protected:
    // Runs once for the suite, so the added users and the changed birthdays are shared by all
    // users' instances. Without a ready fixture it returns before touching the database.
    static void SetUpTestSuite()
    {
        startService(QStringLiteral("records_listrights"));
        if (!fixture || !fixture->ready())
            return;
        addListUsers(fixture->database());
        makeEveryBirthdayToday(fixture->database());
    }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        RecordsTestBase::SetUp();
        // A skip or a fatal failure in the base SetUp only ends that function, so it has to be
        // asked for here before form is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Catches each report as its text in place of a preview, which lets a print be searched
        // for names.
        form->reportPreview = [this](Report &report) { printed = pdfText(report); };
        signIn(QString::fromLatin1(GetParam().id));
        // Drops whatever the sign-in recorded, so that lastText() later speaks of the tested
        // action.
        recorded.clear();
    }

    // Names of the church's members meeting the condition (registered ones unless told).
    QSet<QString> names(const QString &condition, const QVariantList &values = {}, bool registeredOnly = true)
    {
        QSqlQuery query(fixture->database().connection());
        // The condition stands in brackets, so an OR inside it cannot widen the search past the
        // church and state filters.
        query.prepare(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = ?") +
                      (registeredOnly ? QStringLiteral(" AND STATE = '교인'") : QString()) + QStringLiteral(" AND (") +
                      condition + QLatin1Char(')'));
        // Placeholders are bound by position: the church code comes first in the text, the
        // condition's own values after it.
        query.addBindValue(kListChurch);
        for (const QVariant &value : values)
            query.addBindValue(value);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. A
        // failed query marks the test as failed and yields an empty set.
        EXPECT_TRUE(query.exec());
        // As a set, the result ignores order, and two members of the same name count once.
        QSet<QString> found;
        while (query.next())
            found << query.value(0).toString();
        return found;
    }
    QSet<QString> readable(bool registeredOnly = true)
    {
        // An empty condition marks a user who may read nobody. It has to give the empty set here,
        // since names() would otherwise build the invalid SQL "AND ()".
        const QString condition = QString::fromUtf8(GetParam().readable);
        return condition.isEmpty() ? QSet<QString>{} : names(condition, {}, registeredOnly);
    }

    static QSet<QString> column(const QTableWidget *grid, int column)
    {
        // A cell without an item becomes an empty text, so a row left blank shows up as an
        // unexpected "" in the comparison instead of a null access.
        QSet<QString> texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
        return texts;
    }
    static QSet<QString> namesOf(const ClientDataset &members)
    {
        QSet<QString> found;
        for (int row = 0; row < members.recordCount(); ++row)
            found << members.valueAt(row, members.fieldPosition(QStringLiteral("name"))).toString();
        return found;
    }

    // A print of these members, by a user who may print: every one of them and nobody else. A user
    // without the export right is refused the print.
    void expectPrintedExactly(const QSet<QString> &expected, const std::string &what)
    {
        // Both halves matter: the refusal must be told, and no report may have reached the
        // preview. The caller clears recorded before printing, so the message is known to come
        // from that print.
        if (!GetParam().mayExport) {
            EXPECT_EQ(recorded.lastText(),
                      QStringLiteral("[내보내기]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."))
                << what;
            EXPECT_TRUE(printed.isEmpty()) << what;
            return;
        }
        expectInPrint(expected, what);
    }
    void expectInPrint(const QSet<QString> &expected, const std::string &what)
    {
        // Guards the loop below: with no text at all, the names that must be absent would pass for
        // the wrong reason.
        ASSERT_FALSE(printed.isEmpty()) << what;
        // Goes through the church's members of every state and checks both directions: an expected
        // name must be in the text, any other name must not.
        for (const QString &name : names(QStringLiteral("1 = 1"), {}, false))
            EXPECT_EQ(printed.contains(name), expected.contains(name)) << what << " " << name.toStdString();
        // Emptied so that a later print in the same test cannot pass on this one's text.
        printed.clear();
    }

    // Text of the last print not yet checked; empty means that nothing was printed.
    QString printed;
};

TEST_P(MemberListRightsTest, MemberSearchItsPrintAndAttendanceCandidatesKeepToReadableMembers)
{
    const QSet<QString> mine = readable();
    // Makes sure the church has members for the name search, so an empty result for a user comes
    // from his rights and not from missing data.
    ASSERT_FALSE(names(QStringLiteral("NAME LIKE '김%'")).isEmpty());
    // The attendance form is opened before the search and stays open, since its candidate grid is
    // read after each search.
    form->runMenuItem(QStringLiteral("Attendance"));
    auto *attendance = form->findChild<TFrmAttendance *>();
    ASSERT_TRUE(attendance && attendance->isVisible());
    form->runMenuItem(QStringLiteral("PersonSearch"));
    auto *search = qobject_cast<TFormPersonSearch *>(form->FormPersonSearch.data());
    ASSERT_NE(search, nullptr);

    // A name search reads the members as stored, a birthday search through the service: both keep
    // to the members the user may read, and so do the print and the attendance candidates.
    const QDate birthday(1972, QDate::currentDate().month(), QDate::currentDate().day());
    // Each entry carries the steps of one search and the names it must find. For the name search
    // that is the intersection of the matching names and the readable ones; for a user who reads
    // nobody both entries expect the empty set.
    const struct {
        const char *what;
        std::function<void()> run;
        QSet<QString> expected;
    } searches[] = {
        {"name",
         [&] {
             search->chooseTextCriterion(TextCriterion::Name);
             search->searchTextEdit->setText(QStringLiteral("김"));
             search->searchByText();
         },
         names(QStringLiteral("NAME LIKE '김%'")) & mine},
        {"birthday",
         [&] {
             // The form still holds the name criterion of the search before. Criteria in force
             // combine, so it is dropped first, or only members named 김 would be found.
             search->chooseTextCriterion(TextCriterion::None);
             search->chooseDateCriterion(DateCriterion::Birthday);
             search->fromDateEdit->setDate(birthday);
             search->toDateEdit->setDate(birthday);
             search->searchByDate();
         },
         mine},
    };
    for (const auto &s : searches) {
        s.run();
        EXPECT_EQ(namesOf(memberSearchResults()), s.expected) << s.what;
        EXPECT_EQ(search->resultLine->text(), QStringLiteral("검 색 결 과 : %1 명 검색").arg(s.expected.size()))
            << s.what;
        EXPECT_EQ(column(attendance->candidateGrid, 1), s.expected) << s.what;
        // expectPrintedExactly demands a text from a user who may export, which an empty result
        // cannot be held to.
        if (s.expected.isEmpty())
            continue;
        recorded.clear();
        search->printFoundMembers();
        expectPrintedExactly(s.expected, s.what);
    }
}

TEST_P(MemberListRightsTest, DistrictAndServiceDepartmentListsKeepToReadableMembers)
{
    // These lists read members of every state.
    const QSet<QString> mine = readable(false);
    form->runMenuItem(QStringLiteral("PersonView"));
    auto *districts = form->findChild<TFrmPersonView *>(QStringLiteral("FrmPersonView"));
    ASSERT_NE(districts, nullptr);
    const QString district = QStringLiteral("1교구"), area = QStringLiteral("한인타운1구역");
    // Holds for all users, also those who may read nobody: the district is offered, and only its
    // members are withheld.
    ASSERT_FALSE(districts->districtList->findItems(district, Qt::MatchExactly).isEmpty());
    districts->chooseDistrict(district);
    const QSet<QString> inDistrict = names(QStringLiteral("KYOGU = ?"), {district}, false);
    // The district has members in the database, so an empty grid for some user is due to his
    // rights.
    ASSERT_FALSE(inDistrict.isEmpty());
    EXPECT_EQ(column(districts->memberGrid, 1), inDistrict & mine);
    districts->chooseAreas({area});
    const QSet<QString> inArea = names(QStringLiteral("KYOGU = ? AND GUYUK = ?"), {district, area}, false);
    EXPECT_EQ(column(districts->memberGrid, 1), inArea & mine);
    // A user with no readable member in the area has nothing to compare in a print.
    if (!(inArea & mine).isEmpty()) {
        recorded.clear();
        districts->printList();
        expectPrintedExactly(inArea & mine, "district list");
    }
    districts->close();

    form->runMenuItem(QStringLiteral("SupporterMng"));
    auto *supporters = form->findChild<TFrmSupporterMng *>(QStringLiteral("FrmSupporterMng"));
    ASSERT_NE(supporters, nullptr);
    for (const QString &department : {QStringLiteral("교사"), QStringLiteral("찬양대")}) {
        supporters->chooseDepartment(department);
        // The department is matched at the start of the stored text: "찬양대;교사;" belongs to 찬양대
        // here, but not to 교사.
        const QSet<QString> serving = names(QStringLiteral("SUPPORT_PART LIKE CONCAT(?, '%')"), {department}, false);
        ASSERT_FALSE(serving.isEmpty()) << department.toStdString();
        EXPECT_EQ(column(supporters->memberGrid, 1), serving & mine) << department.toStdString();
        if ((serving & mine).isEmpty())
            continue;
        recorded.clear();
        supporters->printList();
        expectPrintedExactly(serving & mine, department.toStdString());
    }
}

TEST_P(MemberListRightsTest, BirthdayListAndItsPrintKeepToReadableMembers)
{
    const QSet<QString> mine = readable();
    // Another screen's narrowing of the shared member list (an area chosen in the district list)
    // hides nobody here.
    form->runMenuItem(QStringLiteral("PersonView"));
    auto *districts = form->findChild<TFrmPersonView *>(QStringLiteral("FrmPersonView"));
    ASSERT_NE(districts, nullptr);
    districts->chooseDistrict(QStringLiteral("1교구"));
    districts->chooseAreas({QStringLiteral("한인타운1구역")});
    districts->close();

    form->runMenuItem(QStringLiteral("BirthdayList"));
    auto *birthdays = form->findChild<TFrmBirthdayList *>();
    ASSERT_TRUE(birthdays && birthdays->isVisible());
    birthdays->chooseNextMonth();
    // Only these rows can be texted: the text form takes the clicked row's number.
    EXPECT_EQ(column(birthdays->birthdayGrid, 1), mine);
    // The dataset behind the grid is compared as well, so a member hidden in the grid but still
    // held in the data would be noticed.
    EXPECT_EQ(namesOf(birthdays->birthdays), mine);
    birthdays->print();
    // Uses expectInPrint directly: this print is expected from users without the export right too.
    // For a user who reads nobody it must still hold some text, just none of the names.
    expectInPrint(mine, "birthday list");
    birthdays->close();
}

TEST_P(MemberListRightsTest, FamilyGroupingListsOnlyTheHomePhonesOfReadableMembers)
{
    QSet<QString> expected;
    // With an empty condition the expected set stays empty, and the form must then list no phone
    // at all.
    const QString condition = QString::fromUtf8(GetParam().readable);
    if (!condition.isEmpty()) {
        QSqlQuery query(fixture->database().connection());
        // Blank numbers are left out and trimmed duplicates merged, so a family sharing one number
        // counts once.
        query.prepare(QStringLiteral("SELECT DISTINCT TRIM(HOME_TEL) FROM Person WHERE churchcode = ? AND STATE = "
                                     "'교인' AND TRIM(HOME_TEL) <> '' AND (") +
                      condition + QLatin1Char(')'));
        query.addBindValue(kListChurch);
        ASSERT_TRUE(query.exec());
        while (query.next())
            expected << query.value(0).toString();
        // A user who may read members must have at least one number to find, otherwise an empty
        // list would pass.
        ASSERT_FALSE(expected.isEmpty());
    }
    // Lives on the stack with the main form as parent. It is destroyed at the end of the test,
    // before the parent, and so is not deleted twice.
    TFrmGroupFamily grouping(form.get());
    grouping.FormShow();
    QSet<QString> listed;
    for (int i = 0; i < grouping.phoneList->count(); ++i)
        listed << grouping.phoneList->item(i)->text();
    EXPECT_EQ(listed, expected);
}

// Names each instance by the user's id instead of an index. googletest requires these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Users, MemberListRightsTest, ::testing::ValuesIn(kListUsers),
                         [](const ::testing::TestParamInfo<ListUser> &info) { return std::string(info.param.id); });

} // namespace
} // namespace orvela::membership::testing
