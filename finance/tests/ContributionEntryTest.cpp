// The contribution entry against the demo church: saves, changes, deletes, the day list's totals,
// barcodes, the saved name, offering types and the church boundary.
#include "FinanceState.h"
#include "FinanceTestBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace orvela::finance::testing
{
namespace
{

// A Sunday without demo contributions.
const QDate kDay(2001, 5, 6);

// The fixture signs in as fin1 and sets the entry date to kDay. Tests drive the window through its
// widgets by object name and check the results through the admin connection, so what the window
// shows and what the table holds are verified separately.
class ContributionEntryTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        // A fatal failure or skip inside the base SetUp() only returns from that function, so it
        // has to be checked here before the database and window are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Clears that day for every church, so row counts and totals start from zero even when an
        // earlier run left rows behind.
        adminExec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE ContriDay = ?"), {kDay});
        signedInWindow(QStringLiteral("fin1"));
        child<QDateEdit>(QStringLiteral("DateTimePicker1"))->setDate(kDay);
    }

    // Reads the name from Person rather than hard-coding it, so the expected values follow the
    // demo data.
    QString memberName(int perNum)
    {
        return adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"),
                          {perNum})
            .toString();
    }

    // Looks a member up by number and saves one contribution.
    void save(int perNum, const QString &type, const QString &amount)
    {
        child<QLineEdit>(QStringLiteral("Edit4"))->setText(QString::number(perNum));
        window->lookUpMemberNumber();
        // Set after the look-up, because a look-up can itself fill in the type when barcode entry
        // is on.
        child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(type);
        child<QLineEdit>(QStringLiteral("Edit2"))->setText(amount);
        window->saveContribution();
    }

    // Has no church filter on purpose of the check: churchcode is returned as the last column, so
    // a row saved under a wrong church would show. The cast yields the amount as decimal text,
    // such as "100000.00", and REC_ID puts the rows in the order they were saved.
    QList<QVariantList> savedRows()
    {
        return adminRows(
            QStringLiteral("SELECT name, per_num, contriName, CAST(Cash AS CHAR), churchcode FROM CONTRIBUTION"
                           " WHERE ContriDay = ? ORDER BY REC_ID"),
            {kDay});
    }

    // Returns the first row of that type, so it suits days with one row per type. ADD_FAILURE()
    // does not stop the test; the caller goes on with -1.
    int rowOf(const QString &type)
    {
        for (int r = 0; r < window->dayRows().size(); ++r) {
            if (window->dayRows()[r].contriName == type)
                return r;
        }
        ADD_FAILURE() << type.toStdString();
        return -1;
    }
};

TEST_F(ContributionEntryTest, ThreeSavesOneChangeOneDeleteMatchTheDayList)
{
    save(1, QStringLiteral("십일조"), QStringLiteral("100,000"));
    save(2, QStringLiteral("감사헌금"), QStringLiteral("30000"));
    save(3, QStringLiteral("주정헌금"), QStringLiteral("5,000"));
    ASSERT_EQ(window->dayRows().size(), 3) << dialogs.texts().join(" | ").toStdString();
    // Totals are whole hundredths: 100,000 + 30,000 + 5,000 = 135,000, held as 13,500,000.
    EXPECT_EQ(window->dayTotal(), 13'500'000);

    // The row is found by its type because the list's order depends on the chosen sorting, not on
    // the order of saving.
    window->pickDayListRow(rowOf(QStringLiteral("감사헌금")));
    EXPECT_FALSE(child<QLineEdit>(QStringLiteral("Edit1"))->isEnabled());
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("선교헌금"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("35,000"));
    // The answer is queued before the call, since the confirmation is asked while
    // changeContribution() runs.
    dialogs.answerYes();
    window->changeContribution();
    EXPECT_EQ(dialogs.lastText(), "헌금종류와 금액의 수정이 완료되었습니다.");

    window->pickDayListRow(rowOf(QStringLiteral("주정헌금")));
    dialogs.answerYes();
    window->deleteContribution();
    // After a delete no record stays selected, so a following change or delete has no stale key to
    // act on.
    EXPECT_EQ(glbSelectedRecID, 0);

    const QList<QVariantList> rows = savedRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{memberName(1), 1, QStringLiteral("십일조"), QStringLiteral("100000.00"),
                                     QStringLiteral("demo_7351")}));
    EXPECT_EQ(rows[1], (QVariantList{memberName(2), 2, QStringLiteral("선교헌금"), QStringLiteral("35000.00"),
                                     QStringLiteral("demo_7351")}));
    EXPECT_EQ(window->dayRows().size(), 2);
    // The same figure as before by arithmetic: the change adds 5,000 and the delete removes 5,000,
    // leaving 100,000 + 35,000. The row count above is what shows the delete.
    EXPECT_EQ(window->dayTotal(), 13'500'000);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit3"))->text(), "₩135,000");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit5"))->text(), "2");
}

TEST_F(ContributionEntryTest, AnsweringNoChangesAndDeletesNothing)
{
    save(1, QStringLiteral("십일조"), QStringLiteral("1,000"));
    // Drops the messages of the save, so the comparison below sees just those of the next two
    // calls.
    dialogs.clear();
    // No row is picked yet, so both calls end with their own message and no answer needs to be
    // queued.
    window->changeContribution();
    window->deleteContribution();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("수정 대상 헌금을 선택하시기 바랍니다."),
                                            QStringLiteral("삭제할 헌금을 선택하시기 바랍니다.")}));
    window->pickDayListRow(0);
    // A different amount makes a change that went through despite the "no" visible in the table.
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("9,000"));
    // One answer for each of the two confirmations, in the order of the calls.
    dialogs.answerNo().answerNo();
    window->changeContribution();
    window->deleteContribution();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("수정가 취소되었습니다.")));
    EXPECT_EQ(dialogs.lastText(), "삭제가 취소되었습니다.");
    // Column 3 is the amount. value() gives an empty value when the row is gone, so this line
    // covers the refused delete as well as the refused change.
    EXPECT_EQ(savedRows().value(0).value(3), QStringLiteral("1000.00"));
}

TEST_F(ContributionEntryTest, DollarAmountsKeepTheirCents)
{
    child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(true);
    // The amount is accepted with or without the dollar sign and with thousands separators.
    save(1, QStringLiteral("십일조"), QStringLiteral("$0.10"));
    save(2, QStringLiteral("십일조"), QStringLiteral("0.20"));
    save(3, QStringLiteral("십일조"), QStringLiteral("1,234.56"));
    // In cents: 10 + 20 + 123,456 = 123,486. Whole numbers keep sums such as 0.10 + 0.20 exact.
    EXPECT_EQ(window->dayTotal(), 123486);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit3"))->text(), "$1,234.86");
    EXPECT_EQ(child<QTableWidget>(QStringLiteral("DBGrid1"))->item(2, 2)->text(), "1,234.56");

    // Two clicks on "$1" on an empty amount give 2.00.
    child<QLineEdit>(QStringLiteral("Edit2"))->clear();
    window->AddAmountShortcut(0);
    window->AddAmountShortcut(0);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit2"))->text(), "$2.00");
}

TEST_F(ContributionEntryTest, BarcodeGivesTypeAndMember)
{
    auto *barcode = child<QCheckBox>(QStringLiteral("CheckBox6"));
    ASSERT_TRUE(barcode->isEnabled()); // the demo church has its category 29 row set to "1"
    barcode->setChecked(true);
    // IGNORE lets the test run again when member 123 is already there from an earlier run.
    adminExec(QStringLiteral("INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 123, "
                             "'바코드성도', '교인')"));

    // Layout 1 reads "1123X" as type digit 1, then member 123, and drops the last character.
    // Layout 0 drops the first character of "X123" and carries no type, so the type stays empty.
    struct Case {
        int layout;
        const char *text;
        const char *type;
    } cases[] = {{1, "1123X", "십일조"}, {0, "X123", ""}};
    for (const Case &c : cases) {
        // Emptied for each case, otherwise the type set by the first code would still stand in the
        // second.
        child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QString());
        // click() also emits clicked(), which setChecked() would not.
        child<QRadioButton>(QStringLiteral("RadioGroup2Item%1").arg(c.layout))->click();
        child<QLineEdit>(QStringLiteral("Edit4"))->setText(QString::fromUtf8(c.text));
        window->lookUpMemberNumber();
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit4"))->text(), "123") << c.text;
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit1"))->text(), "바코드성도") << c.text;
        EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboBox1"))->currentText(), QString::fromUtf8(c.type)) << c.text;
    }

    // Without barcode entry a typed number keeps its first digit.
    barcode->setChecked(false);
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("123"));
    window->lookUpMemberNumber();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit1"))->text(), "바코드성도");
}

TEST_F(ContributionEntryTest, SavedNameIsTheLookedUpMembersAndTypesAreTheChurchs)
{
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("1"));
    window->lookUpMemberNumber();
    // Overtypes the name after the look-up; the saved row must still carry the name of member 1.
    child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("다른사람"));
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("없는헌금"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("1,000"));
    dialogs.clear();
    window->saveContribution();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("등록된 헌금종류가 아닙니다.")});
    EXPECT_TRUE(savedRows().isEmpty());

    // Just the type is corrected. Number, name and amount are still in place from the refused
    // save, so the second attempt succeeds without a new look-up.
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("감사헌금"));
    window->saveContribution();
    ASSERT_EQ(savedRows().size(), 1);
    EXPECT_EQ(savedRows()[0][0], memberName(1));

    // Number, type and amount without a name: nothing saved, a new entry starts.
    dialogs.clear();
    // lookUpMemberNumber() is left out here, so nothing fills in the name for number 2.
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("2"));
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("감사헌금"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("1,000"));
    window->saveContribution();
    EXPECT_EQ(dialogs.calls().value(0).title, "추가 취소");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("교인성명을 입력해야 합니다.")});
    EXPECT_EQ(savedRows().size(), 1);
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("Edit4"))->text().isEmpty());
}

TEST_F(ContributionEntryTest, InputOrderFollowsTheRowKey)
{
    // Saved in the order 3, 1, 2, which differs from both the member number order and the order by
    // type.
    save(3, QStringLiteral("주정헌금"), QStringLiteral("1,000"));
    save(1, QStringLiteral("감사헌금"), QStringLiteral("2,000"));
    save(2, QStringLiteral("십일조"), QStringLiteral("3,000"));
    // Reads dayRows() at each call, so it reflects the sorting chosen just before.
    const auto perNums = [this] {
        QList<int> numbers;
        for (const ContributionRow &row : window->dayRows())
            numbers.append(row.perNum);
        return numbers;
    };
    child<QRadioButton>(QStringLiteral("RadioGroup1Item2"))->click();
    EXPECT_EQ(perNums(), (QList<int>{3, 1, 2}));
    child<QRadioButton>(QStringLiteral("RadioGroup1Item1"))->click();
    QStringList types;
    for (const ContributionRow &row : window->dayRows())
        types.append(row.contriName);
    // Sorted by type name in Korean alphabetical order, whatever the order of saving.
    EXPECT_EQ(types, (QStringList{QStringLiteral("감사헌금"), QStringLiteral("십일조"), QStringLiteral("주정헌금")}));
}

TEST_F(ContributionEntryTest, AnotherChurchsContributionsNeverAppearNorChange)
{
    // Uses a day on which the other church does have rows; on an empty day a missing church filter
    // would go unnoticed.
    const QDate sunday =
        adminValue(QStringLiteral("SELECT MAX(ContriDay) FROM CONTRIBUTION WHERE churchcode = 'test_0001'")).toDate();
    ASSERT_TRUE(sunday.isValid());
    const int theirs =
        adminValue(QStringLiteral("SELECT MIN(REC_ID) FROM CONTRIBUTION WHERE churchcode = 'test_0001'")).toInt();
    // Changing the date is enough to reload the day list; no other call is made before it is read.
    child<QDateEdit>(QStringLiteral("DateTimePicker1"))->setDate(sunday);
    const int ours =
        adminValue(QStringLiteral("SELECT COUNT(*) FROM CONTRIBUTION WHERE churchcode = 'demo_7351' AND ContriDay = ?"),
                   {sunday})
            .toInt();
    EXPECT_EQ(window->dayRows().size(), ours);
    QList<int> shown;
    for (const ContributionRow &row : window->dayRows())
        shown.append(row.recId);
    for (const QVariantList &row :
         adminRows(QStringLiteral("SELECT REC_ID FROM CONTRIBUTION WHERE churchcode = 'test_0001'")))
        EXPECT_FALSE(shown.contains(row[0].toInt()));

    // Calls the data module directly with the other church's key, because the window offers no
    // such row to pick. Both calls must report false.
    EXPECT_FALSE(dm->updateContribution(theirs, QStringLiteral("십일조"), 1));
    EXPECT_FALSE(dm->deleteContribution(theirs));
    // The unchanged amount also proves that the row still exists, as a deleted one would give an
    // empty text.
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT CAST(Cash AS CHAR) FROM CONTRIBUTION WHERE REC_ID = ?"), {theirs}).toString(),
        "20.00");
}

TEST_F(ContributionEntryTest, MemberHistoryStartsOnTheFirstOfTheEntryYear)
{
    adminExec(QStringLiteral(
        "INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 901, '내역성도', '교인')"));
    // Each row tests one rule: the first lies a day before the start, the second belongs to
    // another church, the next two share a day and must be added up, and the last gives a second,
    // later day.
    adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash) VALUES"
                             " ('demo_7351', 'x', 901, '2000-12-31', '십일조', 5),"
                             " ('test_0001', 'x', 901, '2001-02-04', '십일조', 7),"
                             " ('demo_7351', 'x', 901, '2001-02-04', '십일조', 10.10),"
                             " ('demo_7351', 'x', 901, '2001-02-04', '십일조', 0.20),"
                             " ('demo_7351', 'x', 901, '2001-03-04', '감사헌금', 3)"));
    const QList<HistoryRow> rows = dm->LoadPersonHistory(901, QDate(2001, 1, 1));
    ASSERT_EQ(rows.size(), 2);
    // Newest day first.
    EXPECT_EQ(rows[0].day, QDate(2001, 3, 4));
    EXPECT_EQ(rows[1].day, QDate(2001, 2, 4));
    // 10.10 + 0.20 = 10.30, held as 1030. Counting the other church's 7 would give 1730.
    EXPECT_EQ(rows[1].total, 1030);
}

} // namespace
} // namespace orvela::finance::testing
