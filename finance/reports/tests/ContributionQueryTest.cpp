// The five contribution query screens against seeded contributions: results, counts and totals to
// the cent, the checks before a search, the member search and the family choice, Enter in the
// date pickers, and their printed lists.
#include "ContributionQueryFixture.h"

#include "FinanceState.h"
#include "Report.h"
#include "TCashSearch.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>

namespace orvela::finance::testing
{
namespace
{

using MakeScreen = std::function<std::unique_ptr<TCashSearch>(ContributionQueryTest &)>;

// One search and what it must show. On the person screens text is the member to pick and field is
// not read; on the others family is not read. The grid rows are written as gridRows joins them,
// and count and total are the exact texts of Edit2 and Edit1.
struct QueryCase {
    const char *label;
    std::function<std::unique_ptr<TCashSearch>(TDM &)> make;
    int field;        // -1 none, 0 이름 (the member to pick on the person screens), 1 헌금종류
    const char *text; // the type or the name
    int sort;         // option of 정렬방식
    int family;       // person screens: 0 가족기록포함, 1 가족기록제외
    bool dollar;
    QStringList grid;
    const char *count;
    const char *total;
};

// Hides the concrete screen behind a function returning the base type, so that the different
// screens fit into one list of cases.
template <typename Screen> std::function<std::unique_ptr<TCashSearch>(TDM &)> make()
{
    return [](TDM &dm) { return std::make_unique<Screen>(dm); };
}

TEST_F(ContributionQueryTest, EachScreenFindsItsRowsWithTheirCountAndExactTotal)
{
    // In won the total is rounded from the exact sum and not added up from the rounded rows: 21 +
    // 11 + 5 + 351 would be 388, while 387.26 gives 387. A half goes up, 10.50 to 11. Names sort
    // in Korean order, 갑, 병, 을, so within 십일조 member 9903 comes before 9902. The family cases
    // leave out 9904, who has no family code, and end at 387.26; 테스트갑 alone has 100.50 + 10.50 +
    // 50.00 = 161.00.
    const QList<QueryCase> cases = {
        {"every type when no field is chosen",
         make<TCashSearch>(),
         -1,
         "",
         0,
         0,
         true,
         {"감사헌금|21.00", "선교헌금|10.50", "선교헌금2|5.00", "십일조|350.76", "지정헌금|1,000.00"},
         "5",
         "1,387.26"},
        {"all offerings leave out the type set aside",
         make<TCashSearch>(),
         1,
         "전체헌금",
         0,
         0,
         true,
         {"감사헌금|21.00", "선교헌금|10.50", "선교헌금2|5.00", "십일조|350.76"},
         "4",
         "387.26"},
        {"a type is matched exactly, not as a prefix",
         make<TCashSearch>(),
         1,
         "선교헌금",
         0,
         0,
         true,
         {"선교헌금|10.50"},
         "1",
         "10.50"},
        {"a type set aside shows when chosen by name",
         make<TCashSearch>(),
         1,
         "지정헌금",
         0,
         0,
         true,
         {"지정헌금|1,000.00"},
         "1",
         "1,000.00"},
        {"type totals by amount",
         make<TCashSearch>(),
         1,
         "전체헌금",
         1,
         0,
         true,
         {"선교헌금2|5.00", "선교헌금|10.50", "감사헌금|21.00", "십일조|350.76"},
         "4",
         "387.26"},
        {"type totals in won",
         make<TCashSearch>(),
         1,
         "전체헌금",
         0,
         0,
         false,
         {"감사헌금|21", "선교헌금|11", "선교헌금2|5", "십일조|351"},
         "4",
         "387"},
        {"one type per person by name",
         make<TCashByName>(),
         1,
         "십일조",
         0,
         0,
         true,
         {"테스트갑|150.50", "테스트병|0.01", "테스트을|200.25"},
         "3",
         "350.76"},
        {"one type per person by amount",
         make<TCashByName>(),
         1,
         "십일조",
         1,
         0,
         true,
         {"테스트병|0.01", "테스트갑|150.50", "테스트을|200.25"},
         "3",
         "350.76"},
        {"records of a type, largest first",
         make<TCashByContriName>(),
         1,
         "십일조",
         3,
         0,
         true,
         {"2003-03-02|테스트을|십일조|200.25", "2003-03-02|테스트갑|십일조|100.50", "2003-03-09|테스트갑|십일조|50.00",
          "2003-03-01|테스트병|십일조|0.01"},
         "4",
         "350.76"},
        {"records of a stored name by day",
         make<TCashByContriName>(),
         0,
         "테스트을",
         0,
         0,
         true,
         {"2003-03-02|테스트을|십일조|200.25", "2003-03-09|테스트을|감사헌금|10.50",
          "2003-03-09|테스트을|감사헌금|10.50"},
         "3",
         "221.25"},
        {"a member's family records by type",
         make<TCashByPersonDay>(),
         0,
         "테스트갑",
         1,
         0,
         true,
         {"9902|2003-03-09|테스트을|감사헌금|10.50", "9902|2003-03-09|테스트을|감사헌금|10.50",
          "9901|2003-03-02|테스트갑|선교헌금|10.50", "9903|2003-03-09|테스트병|선교헌금2|5.00",
          "9901|2003-03-02|테스트갑|십일조|100.50", "9901|2003-03-09|테스트갑|십일조|50.00",
          "9903|2003-03-01|테스트병|십일조|0.01", "9902|2003-03-02|테스트을|십일조|200.25"},
         "8",
         "387.26"},
        {"a member's own records by day",
         make<TCashByPersonDay>(),
         0,
         "테스트갑",
         0,
         1,
         true,
         {"9901|2003-03-02|테스트갑|십일조|100.50", "9901|2003-03-02|테스트갑|선교헌금|10.50",
          "9901|2003-03-09|테스트갑|십일조|50.00"},
         "3",
         "161.00"},
        {"a member's family totals per type",
         make<TCashByPersonContri>(),
         0,
         "테스트갑",
         0,
         0,
         true,
         {"감사헌금|21.00", "선교헌금|10.50", "선교헌금2|5.00", "십일조|350.76"},
         "4",
         "387.26"},
        {"a member's own totals per type",
         make<TCashByPersonContri>(),
         0,
         "테스트갑",
         0,
         1,
         true,
         {"선교헌금|10.50", "십일조|150.50"},
         "2",
         "161.00"},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Set again for each case, before the screen is built, because one case in the middle runs
        // in won.
        glbDollarOption = c.dollar;
        std::unique_ptr<TCashSearch> screen = c.make(*dm);
        // Shown before a field is chosen, since showing loads the type list that chooseField
        // searches.
        screen->show();
        setPeriod(*screen, kFirstDay, kLastDay);
        // The family box is found on the other screens as well but is hidden there. isVisibleTo
        // asks about the box within its screen, whatever the state of the window itself, and so
        // tells the person screens apart.
        if (auto *family = screen->findChild<QWidget *>(QStringLiteral("RadioGroup2"));
            family->isVisibleTo(screen.get())) {
            // These screens search by the picked member and not by the typed name, so the name has
            // to go through the member search first.
            pickMember(*screen, QString::fromUtf8(c.text));
            family->findChildren<QRadioButton *>()[c.family]->setChecked(true);
        } else {
            chooseField(*screen, c.field, QString::fromUtf8(c.text));
        }
        chooseSort(*screen, c.sort);
        // Goes through the button and not through runSearch, so its connection is tested too.
        screen->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        // The recorded messages are printed on a mismatch, because a refused search leaves its
        // reason there.
        EXPECT_EQ(gridRows(*screen), c.grid) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(boxText(*screen, QStringLiteral("Edit2")), QString::fromUtf8(c.count));
        EXPECT_EQ(boxText(*screen, QStringLiteral("Edit1")), QString::fromUtf8(c.total));
        EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("Label5"))->text(),
                  c.dollar ? QStringLiteral("$") : QStringLiteral("원"));
    }
    // The messages are not cleared between cases, so this one check covers the whole list.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

// Calls runSearch directly, which returns false for a refused search. A refusal must give exactly
// one message and leave the grid without rows.
TEST_F(ContributionQueryTest, SearchesRefusedBeforeTheyRunSayWhy)
{
    struct Refusal {
        const char *label;
        std::function<std::unique_ptr<TCashSearch>(TDM &)> make;
        int field;
        QDate first;
        QDate last;
        const char *message;
    };
    // The reversed period is off by a single day, March 9 to March 8, the smallest step that has
    // to be refused. In the last case a name is typed but the member search is not run, so there
    // is still no member to search for.
    const QList<Refusal> cases = {
        {"person totals need a type", make<TCashByName>(), -1, kFirstDay, kLastDay,
         "검색조건을 헌금종류으로 설정하십시요."},
        {"person records need a name", make<TCashByPersonDay>(), 1, kFirstDay, kLastDay,
         "검색조건을 이름으로 설정하십시요."},
        {"a first day after the last", make<TCashSearch>(), -1, kLastDay, kLastDay.addDays(-1),
         "검색기간을 정확하게 입력하십시요"},
        {"no member picked yet", make<TCashByPersonContri>(), 0, kFirstDay, kLastDay,
         "조회할 성도가 없습니다. 성도를 검색하여 선택하십시요."},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, because the comparison below expects this case's message and no
        // other.
        dialogs.clear();
        std::unique_ptr<TCashSearch> screen = c.make(*dm);
        screen->show();
        setPeriod(*screen, c.first, c.last);
        // For field 0 this text lands in the name box, for field 1 it selects the type, and for -1
        // it is ignored.
        chooseField(*screen, c.field, QStringLiteral("전체헌금"));
        EXPECT_FALSE(screen->runSearch());
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(gridRows(*screen).isEmpty());
    }

    // One day is a valid period.
    dialogs.clear();
    auto screen = openScreen<TCashSearch>();
    setPeriod(*screen, QDate(2003, 3, 1), QDate(2003, 3, 1));
    EXPECT_TRUE(screen->runSearch());
    // Both ends of the period count: March 1 to March 1 finds the 0.01 gift of that day.
    EXPECT_EQ(gridRows(*screen), QStringList{QStringLiteral("십일조|0.01")});
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Follows one person screen through a search without a match, an empty search, a pick, and then
// searches with fewer and fewer members ticked.
TEST_F(ContributionQueryTest, MemberSearchPicksTheMemberAndTicksHisFamily)
{
    auto screen = openScreen<TCashByPersonDay>();
    auto *nameBox = screen->findChild<QLineEdit *>(QStringLiteral("Edit5"));

    nameBox->setText(QStringLiteral("없는이름"));
    screen->searchMember();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("검색 리스트가 없습니다.\r\n다시 검색해 주시기 바랍니다.")});

    // Every member matches an empty box, but nobody is picked from it.
    dialogs.clear();
    nameBox->clear();
    screen->searchMember();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(screen->findChild<QListWidget *>(QStringLiteral("RxCB"))->count(), 0);

    // Enter in the name box searches, as the button does.
    nameBox->setText(QStringLiteral("테스트병"));
    // Has to be arranged before the key press, which does not return until the pick dialog is
    // closed.
    acceptNextModalDialog();
    QTest::keyClick(nameBox, Qt::Key_Return);
    EXPECT_EQ(screen->findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(), QStringLiteral("9903"));
    auto *family = screen->findChild<QListWidget *>(QStringLiteral("RxCB"));
    QStringList items;
    // The picked member is 9903, yet the list holds the whole family by number, and everyone
    // starts out ticked.
    for (int i = 0; i < family->count(); ++i) {
        items.append(family->item(i)->text());
        EXPECT_EQ(family->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("9901 테스트갑"), QStringLiteral("9902 테스트을"),
                                  QStringLiteral("9903 테스트병")}));

    // With the family included, only the ticked members count; none ticked is said, not searched.
    screen->findChild<QWidget *>(QStringLiteral("RadioGroup2"))->findChildren<QRadioButton *>()[0]->setChecked(true);
    // Item 1 is 9902. That leaves 100.50 + 10.50 + 50.00 of 9901 and 5.00 + 0.01 of 9903: five
    // records, 166.01 together.
    family->item(1)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(screen->runSearch());
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit2")), QStringLiteral("5"));
    EXPECT_EQ(boxText(*screen, QStringLiteral("Edit1")), QStringLiteral("166.01"));
    // With items 0 and 2 unticked as well nobody is left. The refusal must also empty the grid,
    // which still showed the five records.
    family->item(0)->setCheckState(Qt::Unchecked);
    family->item(2)->setCheckState(Qt::Unchecked);
    dialogs.clear();
    EXPECT_FALSE(screen->runSearch());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("조회할 성도가 없습니다. 성도를 검색하여 선택하십시요.")});
    EXPECT_TRUE(gridRows(*screen).isEmpty());
}

// Covers both Enter keys, Return in the first picker and the keypad's Enter in the second.
TEST_F(ContributionQueryTest, EnterInADatePickerRunsTheScreensOwnSearch)
{
    auto totals = openScreen<TCashSearch>();
    chooseField(*totals, 1, QStringLiteral("선교헌금"));
    QTest::keyClick(totals->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1")), Qt::Key_Return);
    EXPECT_EQ(gridRows(*totals), QStringList{QStringLiteral("선교헌금|10.50")});

    // The person screens have no default button; their pickers still run their own search.
    auto person = openScreen<TCashByPersonContri>();
    // The family choice is left as the screen sets it, and the expected rows are the member's own:
    // 십일조 is 100.50 + 50.00 without the rest of the family.
    pickMember(*person, QStringLiteral("테스트갑"));
    QTest::keyClick(person->findChild<QDateEdit *>(QStringLiteral("DateTimePicker2")), Qt::Key_Enter);
    EXPECT_EQ(gridRows(*person), (QStringList{QStringLiteral("선교헌금|10.50"), QStringLiteral("십일조|150.50")}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

// Reads the text back from the PDF written by the fixture's sink. No search button is pressed
// here, so the reports must fetch their own data. BitBtn5 asks for the preview and BitBtn4 for the
// printer.
TEST_F(ContributionQueryTest, ReportsCarryTheScreensTitleSearchAndExactTotals)
{
    auto totals = openScreen<TCashSearch>();
    chooseField(*totals, 1, QStringLiteral("전체헌금"));
    totals->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(reportOutput(), ReportOutput::Preview);
    EXPECT_TRUE(reportText().contains(QStringLiteral("헌금종류별 기간별 총금액")));
    EXPECT_TRUE(reportText().contains(QStringLiteral("검색어 : 전체헌금")));
    EXPECT_TRUE(reportText().contains(QStringLiteral("350.76")));
    EXPECT_TRUE(reportText().contains(QStringLiteral("387.26")));
    // Whole dollars keep their two cents on paper too.
    EXPECT_TRUE(reportText().contains(QStringLiteral("21.00"))) << reportText().toStdString();
    EXPECT_TRUE(reportText().contains(QStringLiteral("5.00"))) << reportText().toStdString();
    EXPECT_FALSE(reportText().contains(QStringLiteral("테스트갑"))) << "the totals carry no names";
    // The same report again; what matters here is that the sink is told of a different output.
    totals->findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
    EXPECT_EQ(reportOutput(), ReportOutput::Printer);

    // The grouped list, sorted by day: one group per type all the same, amounts to the cent.
    auto records = openScreen<TCashByContriName>();
    chooseField(*records, 1, QStringLiteral("전체헌금"));
    chooseSort(*records, 0);
    for (const char *button : {"BitBtn5", "BitBtn4"}) {
        SCOPED_TRACE(button);
        records->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        const QString text = reportText();
        EXPECT_TRUE(text.contains(QStringLiteral("헌금종류별 금액(입력순)")));
        // One subtotal for each of the four types that count as 전체헌금. Groups broken by day would
        // give more of them.
        EXPECT_EQ(text.count(QStringLiteral("소계")), 4) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(".01"))) << "a cent is not rounded away";
        // One and two columns alike print whole dates and whole dollars with their cents.
        EXPECT_TRUE(text.contains(QStringLiteral("2003-03-09"))) << text.toStdString();
        // An ellipsis would mean that a text was cut to fit its column.
        EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("50.00"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("350.76")));
        EXPECT_TRUE(text.contains(QStringLiteral("387.26")));
    }

    // In won the same list rounds to the whole unit.
    glbDollarOption = false;
    // The open screen is used again without a new search, so the report has to read the currency
    // option when it is made.
    records->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_TRUE(reportText().contains(QStringLiteral("351")));
    EXPECT_FALSE(reportText().contains(QStringLiteral("350.76")));
}

} // namespace

TEST_F(ContributionQueryTest, PrintWithoutPreviewOnAMachineWithoutPrinterSaysSo)
{
    // Tests the branch without a printer, which a machine with one cannot reach.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer; the print dialog would wait for a user";
    // The sink set in SetUp would take the report before a printer is looked for, so it is removed
    // for this test.
    setReportSink(nullptr);
    auto totals = openScreen<TCashSearch>();
    chooseField(*totals, 1, QStringLiteral("전체헌금"));
    totals->findChild<QPushButton *>(QStringLiteral("BitBtn4"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{noPrinterMessage()});
}

} // namespace orvela::finance::testing
