// The birthday list against the real service: solar and lunar ranges around the year end, the
// office filter and the empty choice, in the small second church with members of known birthdays.
#include "ShellTestBase.h"

#include "BirthdayRanges.h"
#include "LoginState.h"
#include "Report.h"
#include "TFrmBirthdayList.h"
#include "TfrmSend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace orvela::membership::testing
{
namespace
{

// The members are stored once for the whole suite and shared by its tests, so a test that changed
// them would alter what the others find.
class BirthdayListTest : public ShellTestBase
{
protected:
    static void SetUpTestSuite()
    {
        startService(QStringLiteral("shell_birthdays"));
        if (!fixture || !fixture->ready())
            return;
        auto &db = fixture->database();
        // Rows left from an earlier run would show up in the exact name lists and in the office
        // count of 2 that the tests expect.
        db.exec(QStringLiteral("DELETE FROM Person WHERE churchcode = 'test_0001'"));
        db.exec(QStringLiteral("DELETE FROM CodeList WHERE churchcode = 'test_0001' AND CodeID = 8"));
        db.exec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue, "
                               "CodeLevel) VALUES ('test_0001', 8, '0', '', '집사', 0), "
                               "('test_0001', 8, '0', '', '권사', 0)"));
        // The birthdays sit on both sides of the ranges searched below. Solar 03-03 and lunar
        // 02-01 lie outside all of them, so a search that ignores its range would show extra
        // names.
        const struct {
            int number;
            const char *name, *birthday, *calendar, *office;
        } members[] = {
            {1, "양력성탄", "1970-12-25", "양", "집사"}, {2, "양력정월", "1980-01-10", "양", "권사"},
            {3, "양력삼월", "1975-03-03", "양", "집사"}, {4, "음력동짓달", "1960-11-25", "음", "권사"},
            {5, "음력섣달", "1965-12-15", "음", "집사"}, {6, "음력정월", "1972-01-02", "음", "권사"},
            {7, "음력이월", "1968-02-01", "음", "집사"},
        };
        // The mobile number ends in the member number, so member 2 has 20655502 and a test can
        // tell whose number it got. Member 1 has none, for the case of a text that cannot be sent.
        for (const auto &m : members)
            db.exec(QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, BIRTHDAY, lunar_sun, JIKBUN, "
                                   "HAND_PHONE, STATE) VALUES ('test_0001', ?, ?, ?, ?, ?, ?, '교인')"),
                    {m.number, QString::fromUtf8(m.name), QString::fromLatin1(m.birthday),
                     QString::fromUtf8(m.calendar), QString::fromUtf8(m.office),
                     m.number == 1 ? QString() : QStringLiteral("2065550%1").arg(m.number)});
    }
    static void TearDownTestSuite() { stopService(); }

    // Starts the program, logs in and opens the list through its menu item, with the given date as
    // today. Callers check the result for null before using it.
    TFrmBirthdayList *open(const QDate &today)
    {
        makeMainForm();
        // Answers each photo request with a failure, so the tests need no photo store.
        form->photoFetch = [](const QUrl &, const QString &) { return false; };
        startWithLogin(QStringLiteral("test1"));
        EXPECT_FALSE(form->startupRefused());
        form->runMenuItem(QStringLiteral("BirthdayList"));
        auto *screen = form->findChild<TFrmBirthdayList *>();
        EXPECT_TRUE(screen && screen->isVisible());
        // Set in time although the screen is already open, because no search runs until a mode is
        // chosen.
        if (screen)
            screen->today = [today] { return today; };
        // Forgets what was recorded during startup, so a later check of the last text sees only
        // what the test itself caused.
        recorded.clear();
        return screen;
    }

    // Column 1 holds the name. The names keep the order of the rows, so comparing them checks the
    // sorting as well as the matches.
    static QStringList names(TFrmBirthdayList *screen)
    {
        QStringList shown;
        for (int row = 0; row < screen->birthdayGrid->rowCount(); ++row)
            shown << screen->birthdayGrid->item(row, 1)->text();
        return shown;
    }
};

TEST_F(BirthdayListTest, NextMonthAcrossTheYearEndFindsDecemberAndJanuarySolarThenLunar)
{
    TFrmBirthdayList *screen = open(QDate(2024, 12, 20));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->birthdayGrid->rowCount(), 0); // nothing runs before a mode is chosen
    screen->nextMonthRadio->click();
    // The range ends the day before the same date of the next month: 12-20 to 01-19.
    EXPECT_EQ(screen->solarRangeLabel->text(), QStringLiteral("양력 : 12-20 부터 01-19"));
    // Solar 2024-12-20 is lunar 11-20, and 2025-01-19 is lunar 12-20.
    EXPECT_EQ(screen->lunarRangeLabel->text(), QStringLiteral("음력 : 11-20 부터 12-20"));
    // Solar birthdays come before lunar ones, and within each the order follows the range: 12-25
    // stands before 01-10 although January is the lower month. Lunar 11-25 and 12-15 lie within
    // 11-20 to 12-20; lunar 01-02 does not.
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("양력성탄"), QStringLiteral("양력정월"),
                                          QStringLiteral("음력동짓달"), QStringLiteral("음력섣달")}));
    EXPECT_EQ(screen->resultLabel->text(), QStringLiteral("결과:4 명"));
    EXPECT_EQ(screen->searchDescription(),
              QStringLiteral("검색어 : 생일자 = 금일(2024-12-20) 기준 1개월 이내 생일자 | 양력/음력 생일자"));
    // Row 2 is the first lunar member, right after the two solar ones.
    EXPECT_EQ(screen->birthdayGrid->item(2, 9)->text(), QStringLiteral("음"));

    // One calendar at a time, then neither: the list empties rather than keeping the last result.
    screen->lunarCheck->click();
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("양력성탄"), QStringLiteral("양력정월")}));
    // The lunar box is already off, so this click leaves no calendar chosen.
    screen->solarCheck->click();
    EXPECT_EQ(screen->birthdayGrid->rowCount(), 0);
    EXPECT_EQ(screen->resultLabel->text(), QStringLiteral("결과:0 명"));
    screen->lunarCheck->click();
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("음력동짓달"), QStringLiteral("음력섣달")}));
    EXPECT_TRUE(screen->searchDescription().endsWith(QStringLiteral("| 음력 생일자")));
}

TEST_F(BirthdayListTest, ChosenMonthWhoseLunarRangeCrossesTheLunarYearEndFindsBothLunarMonths)
{
    // January 2025 runs from lunar 2024-12-02 to lunar 2025-01-03.
    TFrmBirthdayList *screen = open(QDate(2025, 1, 5));
    ASSERT_NE(screen, nullptr);
    // Choosing the mode is enough to search the month of today; no button is pressed here.
    screen->chosenMonthRadio->click();
    EXPECT_EQ(screen->monthCombo->currentText(), QStringLiteral("01"));
    EXPECT_EQ(screen->lunarRangeLabel->text(), QStringLiteral("음력 : 12-02 부터 01-03 까지 "));
    // Lunar 12-15 and 01-02 fall on either side of the lunar new year, and both lie within 12-02
    // to 01-03. Lunar 11-25 comes before the start and stays out.
    EXPECT_EQ(names(screen),
              (QStringList{QStringLiteral("양력정월"), QStringLiteral("음력섣달"), QStringLiteral("음력정월")}));
    EXPECT_EQ(screen->searchDescription(), QStringLiteral("검색어 : 생일자 = 01월 생일자 | 양력/음력 생일자"));
}

TEST_F(BirthdayListTest, AMonthAlreadyPastThisYearIsSearchedInTheComingYear)
{
    // On 2026-12-18 January means January 2027: lunar 2026-11-24 to 12-24. January 2026 would
    // have been lunar 2025-11-13 to 12-13, which misses the birthday of lunar 12-15.
    TFrmBirthdayList *screen = open(QDate(2026, 12, 18));
    ASSERT_NE(screen, nullptr);
    screen->chosenMonthRadio->click();
    // Index 0 is January.
    screen->monthCombo->setCurrentIndex(0);
    screen->monthSearchButton->click();
    EXPECT_EQ(screen->solarRangeLabel->text(), QStringLiteral("양력 : 01-01 부터 01-31 까지 "));
    EXPECT_EQ(screen->lunarRangeLabel->text(), QStringLiteral("음력 : 11-24 부터 12-24 까지 "));
    // Lunar 11-25 is found only one day after the start of the range, 11-24, so a start that is
    // two days late would lose it.
    EXPECT_EQ(names(screen),
              (QStringList{QStringLiteral("양력정월"), QStringLiteral("음력동짓달"), QStringLiteral("음력섣달")}));
}

TEST_F(BirthdayListTest, TheTextFormOpenedFromTheListCanBeUsedWhileTheListIsOpenAndStaysAfterIt)
{
    TFrmBirthdayList *screen = open(QDate(2024, 12, 20));
    ASSERT_NE(screen, nullptr);
    screen->nextMonthRadio->click();
    // Row 1 must be member 2, as the number expected below is that member's.
    ASSERT_EQ(names(screen).value(1), QStringLiteral("양력정월"));
    // sendTextMessage works with the number remembered here, so the row has to be remembered
    // first.
    screen->rememberMobileOfRow(1);
    screen->birthdayGrid->setCurrentCell(1, 1);
    screen->sendTextMessage();
    // A QPointer turns null when the form is deleted, which lets the test ask after the list has
    // gone whether the form survived.
    QPointer<TfrmSend> sendForm = form->findChild<TfrmSend *>();
    ASSERT_TRUE(sendForm && sendForm->isVisible());
    auto *recipient = sendForm->findChild<QLineEdit *>(QStringLiteral("call1"));
    // One member handed over also fills the single recipient box, without a click.
    EXPECT_EQ(recipient->text(), QStringLiteral("20655502"));
    ASSERT_TRUE(screen->isVisible() && screen->isModal());

    // A click into the form's list reaches it although the list is modal: the row's number is taken.
    recipient->clear();
    // The box was emptied just before, so the number can only come back through the click.
    QTableWidget *grid = sendForm->AdvStringGrid1;
    // The click needs a window that is on screen, with its rows laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sendForm));
    // Sent to the viewport because visualItemRect gives its position in viewport coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
    EXPECT_EQ(recipient->text(), QStringLiteral("20655502"));

    // The list closes and is freed; the form goes on.
    screen->close();
    // Deferred deletions wait for an event loop, which the test does not return to, so they are
    // carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->findChild<TFrmBirthdayList *>(), nullptr);
    ASSERT_FALSE(sendForm.isNull());
    EXPECT_TRUE(sendForm->isVisible());
}

TEST_F(BirthdayListTest, OfficeFilterKeepsTheTickedOfficesAndTheMobileOfTheRowIsMessaged)
{
    TFrmBirthdayList *screen = open(QDate(2024, 12, 20));
    ASSERT_NE(screen, nullptr);
    screen->nextMonthRadio->click();
    ASSERT_EQ(screen->officeList->count(), 2);
    EXPECT_FALSE(screen->officeList->isEnabled());
    screen->officeFilterCheck->click();
    EXPECT_TRUE(screen->officeList->isEnabled());
    // The offices start ticked, so switching the filter on removes nobody yet.
    EXPECT_EQ(screen->birthdayGrid->rowCount(), 4);
    // Unticking takes effect at once: members 2 and 4 hold this office and leave, members 1 and 5
    // remain.
    screen->officeList->findItems(QStringLiteral("권사"), Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    EXPECT_EQ(names(screen), (QStringList{QStringLiteral("양력성탄"), QStringLiteral("음력섣달")}));

    // The first row has no mobile number; the second has.
    screen->rememberMobileOfRow(0);
    screen->sendTextMessage();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("성도의 핸드폰번호가 없거나 형식에 맞지 않습니다."));
    // Row 1 now holds member 5. Reading the row from the unfiltered list would give member 2's
    // number, 20655502.
    screen->rememberMobileOfRow(1);
    EXPECT_EQ(screen->strHPNum, QStringLiteral("20655505"));
}

TEST(BirthdayRangesTest, AChosenMonthIsTheComingOne)
{
    // The running month still counts as coming, so December asked for on 2026-12-18 starts on
    // 12-01, before today. February asked for in March moves to 2027 and has 28 days; in 2028 it
    // is still ahead and has 29.
    const struct {
        QDate today;
        int month;
        QDate first, last;
    } cases[] = {
        {QDate(2026, 12, 18), 1, QDate(2027, 1, 1), QDate(2027, 1, 31)},
        {QDate(2026, 12, 18), 12, QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {QDate(2026, 3, 5), 2, QDate(2027, 2, 1), QDate(2027, 2, 28)},
        {QDate(2028, 1, 10), 2, QDate(2028, 2, 1), QDate(2028, 2, 29)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chosenMonthBounds(c.today, c.month), std::pair(c.first, c.last))
            << c.today.toString(Qt::ISODate).toStdString() << " " << c.month;
}

TEST(BirthdayRangesTest, LunarRangesAcrossTheYearEndAreReadInTwoPieces)
{
    // A range is split only when its start lies after its end in month and day. Lunar months have
    // at most 30 days, so 12-31 as the end of the first piece takes in the whole last month.
    const struct {
        MonthDayRange range;
        QList<MonthDayRange> reads;
    } cases[] = {
        {{11, 20, 12, 20}, {{11, 20, 12, 20}}},
        {{12, 2, 1, 3}, {{12, 2, 12, 31}, {1, 1, 1, 3}}},
        {{1, 1, 1, 1}, {{1, 1, 1, 1}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lunarReadRanges(c.range), c.reads);
    // The years are dropped, which is how a range from December to January comes to start after
    // its end.
    EXPECT_EQ(rangeBetween(QStringLiteral("2024-12-20"), QStringLiteral("2025-01-19")), (MonthDayRange{12, 20, 1, 19}));
}

} // namespace
} // namespace orvela::membership::testing
