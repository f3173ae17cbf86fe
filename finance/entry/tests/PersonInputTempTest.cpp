// The temporary member and organisation entry, and finding the new body from the entry.
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "TPersonInputTemp.h"
#include "TSearchedList.h"

#include <QLineEdit>
#include <QPushButton>

namespace orvela::finance::testing
{
namespace
{

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class PersonInputTempTest : public FinanceTestBase
{
};

// Follows one organisation from the proposed number through a refused and a successful save to
// finding it again in the entry window.
TEST_F(PersonInputTempTest, NewBodyGetsTheNextNumberAndIsFoundByIt)
{
    signedInWindow(QStringLiteral("fin1"));
    // Read with the test's own SQL and not through the data module, so the expected number is
    // independent of the code under test. If the highest is 41, the screen must propose 42.
    const int highest =
        adminValue(QStringLiteral("SELECT MAX(PER_NUM) FROM Person WHERE churchcode = 'demo_7351'")).toInt();

    TPersonInputTemp screen(*dm, window.get());
    // The screen is never shown here, so showEvent doesn't run and FormShow has to be called
    // directly.
    screen.FormShow();
    auto *number = screen.findChild<QLineEdit *>(QStringLiteral("Edit4"));
    EXPECT_EQ(number->text().toInt(), highest + 1);
    // The spaces around the name are deliberate: the stored row is expected without them.
    screen.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral(" 한빛장학회 "));
    screen.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("기관"));

    // Every box is needed.
    dialogs.clear();
    // The third box, Edit3, is still empty at this point, so the save must stop at the warning.
    screen.saveTemporaryMember();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("누락된 항목이 있습니다.")});
    EXPECT_EQ(dialogs.calls().value(0).title, "추가 취소");
    // 0 is QDialog::Rejected and also the result before any accept, so this shows that the dialog
    // was not accepted.
    EXPECT_EQ(screen.result(), 0);

    screen.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("1구역"));
    screen.saveTemporaryMember();
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // The comparison of the two dates comes back as 1 when they are equal, so the last column
    // checks that the registration day was also stored as the birthday.
    const QList<QVariantList> rows =
        adminRows(QStringLiteral("SELECT NAME, FAMILY_CODE, STATE, KYOGU, GUYUK, REGISTDAY = BIRTHDAY FROM Person"
                                 " WHERE churchcode = 'demo_7351' AND PER_NUM = ?"),
                  {highest + 1});
    ASSERT_EQ(rows.size(), 1);
    // The name is expected twice, because it also serves as the family code.
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("한빛장학회"), QStringLiteral("한빛장학회"),
                                     QStringLiteral("헌금기관"), QStringLiteral("기관"), QStringLiteral("1구역"), 1}));

    // The entry finds it by number and by name.
    window->findChild<QLineEdit *>(QStringLiteral("Edit4"))->setText(QString::number(highest + 1));
    window->lookUpMemberNumber();
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), "한빛장학회");
    // A piece from the middle of the name, so the search has to match parts and not just
    // beginnings.
    window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("빛장학"));
    // Has to be arranged before the search, because a modal dialog blocks the test until it is
    // closed.
    acceptNextModalDialog();
    EXPECT_TRUE(window->SearchMemberByName());
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("Edit4"))->text().toInt(), highest + 1);
}

TEST_F(PersonInputTempTest, NumberTakenMeanwhileIsSavedUnderTheNextAndTheUserIsTold)
{
    signedInWindow(QStringLiteral("fin1"));
    TPersonInputTemp screen(*dm, window.get());
    screen.FormShow();
    // Taken after FormShow and before the insert below. Were the other member inserted first,
    // FormShow would simply propose the following number and no clash would arise.
    const int proposed = screen.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text().toInt();
    // The membership client gives the proposed number to a member while the screen is open.
    adminExec(
        QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', ?, '먼저온성도',"
                       " '교인')"),
        {proposed});
    screen.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("늦은장학회"));
    screen.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("기관"));
    screen.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("1구역"));
    // Drops earlier messages, so that the comparison below sees only what the save reports.
    dialogs.clear();
    screen.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();

    EXPECT_EQ(screen.result(), QDialog::Accepted) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("기관(교인)번호 %1은(는) 이미 사용 중이어서 %2번으로 저장했습니다.")
                              .arg(proposed)
                              .arg(proposed + 1)});
    // The row that took the number first must keep its name, and the late one must sit under the
    // next number.
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"), {proposed})
            .toString(),
        "먼저온성도");
    EXPECT_EQ(adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"),
                         {proposed + 1})
                  .toString(),
              "늦은장학회");
}

TEST_F(PersonInputTempTest, DatabaseErrorIsShownAndTheScreenStaysOpen)
{
    signedInWindow(QStringLiteral("fin1"));
    TPersonInputTemp screen(*dm, window.get());
    screen.FormShow();
    // Counts the rows of all churches, so a row stored under a wrong church code would be noticed
    // too.
    const int before = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt();
    // A name longer than its column: the server refuses the row.
    screen.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QString(300, QLatin1Char('n')));
    screen.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("기관"));
    screen.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("1구역"));
    dialogs.clear();
    // Goes through the button because the error is turned into a message in its click handler; a
    // direct call to saveTemporaryMember would throw into the test.
    screen.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    // Exactly one message: a row refused for its content is reported once and not tried again
    // under other numbers.
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls().value(0).kind, DialogCallKind::Error);
    EXPECT_EQ(screen.result(), 0);
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), before);
}

TEST_F(PersonInputTempTest, ChurchWithoutMembersProposesOne)
{
    // No member has this church code, so there is no highest number to add one to, and numbering
    // must start at 1. Setting the global is enough here, without a window.
    glbFinChurchCode = QStringLiteral("empty_church");
    EXPECT_EQ(dm->nextMemberNumber(), 1);
}

TEST_F(PersonInputTempTest, NameSearchTakesWildcardsLiterally)
{
    glbFinChurchCode = QStringLiteral("demo_7351");
    // In SQL LIKE, % matches any text and _ any single character. Passed on unescaped, either
    // would return members whose names don't contain the sign.
    EXPECT_TRUE(dm->membersByName(QStringLiteral("%")).isEmpty());
    EXPECT_TRUE(dm->membersByName(QStringLiteral("_")).isEmpty());
    // Shows that an ordinary search does find members, so the two empty results above don't come
    // from a search that never finds anything.
    EXPECT_FALSE(dm->membersByName(QStringLiteral("김")).isEmpty());
}

} // namespace
} // namespace orvela::finance::testing
