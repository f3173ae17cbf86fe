// The contribution entry against the demo church: saves, changes, deletes, the day list's totals,
// barcodes, the saved name, offering types and the church boundary.
#include "FinanceState.h"
#include "FinanceTestBase.h"

#include "DesktopOpener.h"
#include "XlsxReader.h"
#include "ZipEntryReader.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest/QTest>

namespace orvela::finance::testing
{
namespace
{

// A Sunday without demo contributions.
const QDate kDay(2001, 5, 6);

// Starts each case with an emptied day, a signed-in window and won as the currency. The helpers
// drive the window's own boxes and then read the database through the admin connection, so the
// result of a save is checked apart from what the window shows.
class ContributionEntryTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so this one
        // has to stop by itself before it uses the database or the window.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Clears the day for all churches, because savedRows() reads the day without a church
        // filter and the cases compare exact row counts.
        adminExec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE ContriDay = ?"), {kDay});
        signedInWindow(QStringLiteral("fin1"));
        // The demo church keeps dollars; these cases count in won unless they say otherwise.
        child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(false);
        // The saves land on the day chosen here, which has to be the one that was cleared and that
        // savedRows() reads.
        child<QDateEdit>(QStringLiteral("DateTimePicker1"))->setDate(kDay);
    }

    // Types into a box key by key, as the user or a barcode scanner does, and ends with Enter.
    void typeAndEnter(const QString &objectName, const QString &keys)
    {
        // Real key events pass through the box's input filter and its Enter handling; setText
        // would go round both.
        auto *box = child<QLineEdit>(objectName);
        box->clear();
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Takes the expected name from the database, so the cases hold no names of demo members that
    // could change with the data.
    QString memberName(int perNum)
    {
        return adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"),
                          {perNum})
            .toString();
    }

    // Looks a member up by number and saves one contribution.
    void save(int perNum, const QString &type, const QString &amount)
    {
        // The look-up has to come before the save, since it fills in the name and an entry without
        // a name is refused.
        child<QLineEdit>(QStringLiteral("Edit4"))->setText(QString::number(perNum));
        window->lookUpMemberNumber();
        child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(type);
        child<QLineEdit>(QStringLiteral("Edit2"))->setText(amount);
        window->saveContribution();
    }

    // Returns name, number, type, amount and church, in that order, with the oldest row first. The
    // amount is cast to text so that it compares exactly, as in "100000.00". Without a church
    // filter, a row saved under a wrong church would show up here too.
    QList<QVariantList> savedRows()
    {
        return adminRows(
            QStringLiteral("SELECT name, per_num, contriName, CAST(Cash AS CHAR), churchcode FROM CONTRIBUTION"
                           " WHERE ContriDay = ? ORDER BY REC_ID"),
            {kDay});
    }

    // Finds a row by its type, so the cases do not depend on how the day list is sorted.
    int rowOf(const QString &type)
    {
        for (int r = 0; r < window->dayRows().size(); ++r) {
            if (window->dayRows()[r].contriName == type)
                return r;
        }
        // ADD_FAILURE marks the case as failed but does not stop it, so the caller goes on with
        // -1.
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
    // Totals are counted in hundredths, also in won: 100,000 + 30,000 + 5,000 = 135,000, held as
    // 13,500,000.
    EXPECT_EQ(window->dayTotal(), 13'500'000);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit3"))->text(), "₩135,000");

    // Every step moves the total, so a total left from before a step shows.
    window->pickDayListRow(rowOf(QStringLiteral("감사헌금")));
    // While a saved row is picked, the name is locked; only its type and amount can be changed.
    EXPECT_FALSE(child<QLineEdit>(QStringLiteral("Edit1"))->isEnabled());
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("선교헌금"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("47,000"));
    // The answer is set up first, because the question is asked inside the call that follows.
    dialogs.answerYes();
    window->changeContribution();
    EXPECT_EQ(dialogs.lastText(), "헌금종류와 금액의 수정이 완료되었습니다.");
    // The gift of 30,000 became 47,000, which moves the total from 135,000 to 152,000.
    EXPECT_EQ(window->dayTotal(), 15'200'000);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit3"))->text(), "₩152,000");

    window->pickDayListRow(rowOf(QStringLiteral("주정헌금")));
    dialogs.answerYes();
    window->deleteContribution();
    // Zero stands for no selection, so a later change or delete cannot reach the row that has just
    // gone.
    EXPECT_EQ(glbSelectedRecID, 0);

    const QList<QVariantList> rows = savedRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{memberName(1), 1, QStringLiteral("십일조"), QStringLiteral("100000.00"),
                                     QStringLiteral("demo_7351")}));
    // The changed gift is still second in REC_ID order and keeps its member, so the change updated
    // the row in place.
    EXPECT_EQ(rows[1], (QVariantList{memberName(2), 2, QStringLiteral("선교헌금"), QStringLiteral("47000.00"),
                                     QStringLiteral("demo_7351")}));
    EXPECT_EQ(window->dayRows().size(), 2);
    // Without the deleted 5,000 the total is 152,000 - 5,000 = 147,000.
    EXPECT_EQ(window->dayTotal(), 14'700'000);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit3"))->text(), "₩147,000");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit5"))->text(), "2");
}

TEST_F(ContributionEntryTest, AnsweringNoChangesAndDeletesNothing)
{
    save(1, QStringLiteral("십일조"), QStringLiteral("1,000"));
    dialogs.clear();
    // No row is picked yet, so both calls have to stop at their own hint without asking for a
    // confirmation.
    window->changeContribution();
    window->deleteContribution();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("수정 대상 헌금을 선택하시기 바랍니다."),
                                            QStringLiteral("삭제할 헌금을 선택하시기 바랍니다.")}));
    window->pickDayListRow(0);
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("9,000"));
    // One "no" for each of the two calls below. The second question can only come up if the
    // cancelled change left the row selected.
    dialogs.answerNo().answerNo();
    window->changeContribution();
    window->deleteContribution();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("수정가 취소되었습니다.")));
    EXPECT_EQ(dialogs.lastText(), "삭제가 취소되었습니다.");
    // The box says 9,000 by now, but the stored amount has to be the one first saved. value()
    // gives an empty result instead of a crash if the row is gone.
    EXPECT_EQ(savedRows().value(0).value(3), QStringLiteral("1000.00"));
}

TEST_F(ContributionEntryTest, DollarAmountsKeepTheirCents)
{
    child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(true);
    // The three saves cover an amount with a dollar sign, one without, and one with a thousands
    // separator.
    save(1, QStringLiteral("십일조"), QStringLiteral("$0.10"));
    save(2, QStringLiteral("십일조"), QStringLiteral("0.20"));
    save(3, QStringLiteral("십일조"), QStringLiteral("1,234.56"));
    // In cents: 10 + 20 + 123,456 = 123,486. Whole cents avoid the rounding that 0.10 + 0.20 has
    // in binary fractions.
    EXPECT_EQ(window->dayTotal(), 123486);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit3"))->text(), "$1,234.86");
    EXPECT_EQ(child<QTableWidget>(QStringLiteral("DBGrid1"))->item(2, 2)->text(), "1,234.56");

    // Two clicks on "$1" on an empty amount give 2.00.
    child<QLineEdit>(QStringLiteral("Edit2"))->clear();
    // Index 0 is the first shortcut; the second call has to add to the amount already in the box,
    // not replace it.
    window->AddAmountShortcut(0);
    window->AddAmountShortcut(0);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit2"))->text(), "$2.00");
}

TEST_F(ContributionEntryTest, BarcodeGivesTypeAndMember)
{
    auto *barcode = child<QCheckBox>(QStringLiteral("CheckBox6"));
    ASSERT_TRUE(barcode->isEnabled()); // the demo church has its category 29 row set to "1"
    barcode->setChecked(true);
    // IGNORE keeps the insert from failing when the member is already there from an earlier run.
    adminExec(QStringLiteral("INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 123, "
                             "'바코드성도', '교인')"));

    // Scanned (a letter as check character) and typed (a digit in its place) forms of both layouts;
    // "1123X" read as digits only would be type 1 and member 12.
    struct Case {
        // Layout 1 is type digit, member number, check character: "31237" gives type 3 (주정헌금),
        // member 123, and the 7 is dropped. Layout 0 is check character, then number: "X123" gives
        // member 123 and no type.
        int layout;
        const char *keys;
        const char *type;
    } cases[] = {{1, "1123X", "십일조"}, {1, "31237", "주정헌금"}, {0, "X123", ""}, {0, "9123", ""}};
    for (const Case &c : cases) {
        dialogs.clear();
        // Emptied each time, so a type left from the case before cannot pass for a scanned one;
        // the layout 0 cases expect it to stay empty.
        child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QString());
        child<QRadioButton>(QStringLiteral("RadioGroup2Item%1").arg(c.layout))->click();
        typeAndEnter(QStringLiteral("Edit4"), QString::fromLatin1(c.keys));
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit4"))->text(), "123") << c.keys;
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit1"))->text(), "바코드성도") << c.keys;
        EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboBox1"))->currentText(), QString::fromUtf8(c.type)) << c.keys;
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    }

    // The scanned gift is saved for the scanned member.
    child<QRadioButton>(QStringLiteral("RadioGroup2Item1"))->click();
    typeAndEnter(QStringLiteral("Edit4"), QStringLiteral("1123X"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("1,000"));
    window->saveContribution();
    ASSERT_EQ(savedRows().size(), 1);
    EXPECT_EQ(savedRows()[0][1], 123);
    EXPECT_EQ(savedRows()[0][2], "십일조");

    // Without barcode entry a typed number keeps its first digit and takes digits only.
    barcode->setChecked(false);
    // The X has to be typed as a key, since the box drops it on input; what remains is 123.
    typeAndEnter(QStringLiteral("Edit4"), QStringLiteral("12X3"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit4"))->text(), "123");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit1"))->text(), "바코드성도");
}

TEST_F(ContributionEntryTest, SavedNameIsTheLookedUpMembersAndTypesAreTheChurchs)
{
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("1"));
    window->lookUpMemberNumber();
    // Overwrites the name on screen after the look-up. The row saved further down still has to
    // carry the name of member 1.
    child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("다른사람"));
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("없는헌금"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("1,000"));
    dialogs.clear();
    window->saveContribution();
    // The text list is compared as a whole, so a second message after the refusal would fail the
    // case as well.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("등록된 헌금종류가 아닙니다.")});
    EXPECT_TRUE(savedRows().isEmpty());

    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("감사헌금"));
    // Saves again without a new look-up or amount, which works only if the refused save left the
    // entry as it was.
    window->saveContribution();
    ASSERT_EQ(savedRows().size(), 1);
    EXPECT_EQ(savedRows()[0][0], memberName(1));

    // Number, type and amount without a name: nothing saved, a new entry starts.
    dialogs.clear();
    // The number is set without calling lookUpMemberNumber(), so the name box stays empty and the
    // save has no name to use.
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("2"));
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("감사헌금"));
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("1,000"));
    window->saveContribution();
    EXPECT_EQ(dialogs.calls().value(0).title, "추가 취소");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("교인성명을 입력해야 합니다.")});
    EXPECT_EQ(savedRows().size(), 1);
    // An emptied number box is the sign that the entry was dropped, unlike the refusal above,
    // which kept it.
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("Edit4"))->text().isEmpty());
}

TEST_F(ContributionEntryTest, InputOrderFollowsTheRowKey)
{
    // The members are saved as 3, 1, 2, an order that matches neither the member numbers nor the
    // types, so each sort gives a result of its own.
    save(3, QStringLiteral("주정헌금"), QStringLiteral("1,000"));
    save(1, QStringLiteral("감사헌금"), QStringLiteral("2,000"));
    save(2, QStringLiteral("십일조"), QStringLiteral("3,000"));
    // Reads the list anew on each call, so it can be used after a click has sorted the rows again.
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
    // By type the order is 감사헌금, 십일조, 주정헌금, while the saves began with 주정헌금.
    EXPECT_EQ(types, (QStringList{QStringLiteral("감사헌금"), QStringLiteral("십일조"), QStringLiteral("주정헌금")}));
}

TEST_F(ContributionEntryTest, AnotherChurchsContributionsNeverAppearNorChange)
{
    // Takes a day on which the other church surely has rows; on an empty day the case would prove
    // nothing.
    const QDate sunday =
        adminValue(QStringLiteral("SELECT MAX(ContriDay) FROM CONTRIBUTION WHERE churchcode = 'test_0001'")).toDate();
    // MAX over no rows is NULL and gives an invalid date, so this stops the case when the other
    // church has no contributions.
    ASSERT_TRUE(sunday.isValid());
    const int theirs =
        adminValue(QStringLiteral("SELECT MIN(REC_ID) FROM CONTRIBUTION WHERE churchcode = 'test_0001'")).toInt();
    child<QDateEdit>(QStringLiteral("DateTimePicker1"))->setDate(sunday);
    // The expected count comes straight from the database and may be zero; what matters is that
    // the window shows the same number.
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

    // Calls the data module directly with the other church's row number, since the window never
    // lists such a row to pick. False means that no row was changed.
    EXPECT_FALSE(dm->updateContribution(theirs, QStringLiteral("십일조"), 1));
    EXPECT_FALSE(dm->deleteContribution(theirs));
    // Reads the amount back as well, so a change that took place in spite of the false result
    // would be noticed.
    EXPECT_EQ(
        adminValue(QStringLiteral("SELECT CAST(Cash AS CHAR) FROM CONTRIBUTION WHERE REC_ID = ?"), {theirs}).toString(),
        "20.00");
}

TEST_F(ContributionEntryTest, MemberHistoryStartsOnTheFirstOfTheEntryYear)
{
    adminExec(QStringLiteral(
        "INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 901, '내역성도', '교인')"));
    // Each row rules out one mistake: the first lies a day before the start, the second belongs to
    // another church under the same member number, the next two have to be added up, and the last
    // makes a second day.
    adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash) VALUES"
                             " ('demo_7351', 'x', 901, '2000-12-31', '십일조', 5),"
                             " ('test_0001', 'x', 901, '2001-02-04', '십일조', 7),"
                             " ('demo_7351', 'x', 901, '2001-02-04', '십일조', 10.10),"
                             " ('demo_7351', 'x', 901, '2001-02-04', '십일조', 0.20),"
                             " ('demo_7351', 'x', 901, '2001-03-04', '감사헌금', 3)"));
    const QList<HistoryRow> rows = dm->LoadPersonHistory(901, QDate(2001, 1, 1));
    ASSERT_EQ(rows.size(), 2);
    // The newest day comes first.
    EXPECT_EQ(rows[0].day, QDate(2001, 3, 4));
    EXPECT_EQ(rows[1].day, QDate(2001, 2, 4));
    // 10.10 + 0.20 = 10.30, or 1030 in hundredths; the 7 of the other church on the same day is
    // not in it.
    EXPECT_EQ(rows[1].total, 1030);
}

TEST_F(ContributionEntryTest, ChangeOfARowGoneMeanwhileSaysNothingWasChanged)
{
    save(1, QStringLiteral("십일조"), QStringLiteral("1,000"));
    window->pickDayListRow(0);
    // Deletes the row behind the window's back, so the list still shows it and the selection
    // points at nothing.
    adminExec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE ContriDay = ?"), {kDay});
    child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("2,000"));
    dialogs.clear();
    dialogs.answerYes();
    window->changeContribution();
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("헌금종류와 금액의 수정이 완료되었습니다.")));
    EXPECT_EQ(dialogs.lastText(), "수정된 헌금이 없습니다.");
    // The list was loaded again after the change that met no row, so the stale line is gone from
    // the screen.
    EXPECT_TRUE(window->dayRows().isEmpty());
    EXPECT_TRUE(savedRows().isEmpty());
}

TEST_F(ContributionEntryTest, AmountBoxTakesAmountsOnlyAndAGiftOfNothingIsRefused)
{
    auto *amountBox = child<QLineEdit>(QStringLiteral("Edit2"));
    // Whole won: letters and the decimal point do not get in.
    QTest::keyClicks(amountBox, QStringLiteral("12ab,3.4"));
    EXPECT_EQ(amountBox->text(), "12,34");

    // Text that got in some other way is refused at save in Korean, and nothing is saved.
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("1"));
    window->lookUpMemberNumber();
    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("십일조"));
    // setText is not held back by the key filter, so the save has to check the amount by itself.
    amountBox->setText(QStringLiteral("abc"));
    dialogs.clear();
    window->saveContribution();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("금액을 정확히 입력하시기 바랍니다.")});
    EXPECT_TRUE(savedRows().isEmpty());

    // Nothing given is no contribution: refused in Korean in won and in dollars, nothing saved.
    for (const char *zero : {"0", "$0.00"}) {
        // The currency follows the case: the dollar box is checked only for the text that begins
        // with a dollar sign.
        child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(zero[0] == '$');
        dialogs.clear();
        save(1, QStringLiteral("십일조"), QString::fromUtf8(zero));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("헌금 금액이 0입니다. 금액을 입력하시기 바랍니다.")})
            << zero;
    }
    EXPECT_TRUE(savedRows().isEmpty());
    EXPECT_TRUE(window->dayRows().isEmpty());

    // Enter in an empty number box, or a barcode whose remainder is no number, is told in Korean.
    child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(false);
    auto *numberBox = child<QLineEdit>(QStringLiteral("Edit4"));
    numberBox->clear();
    dialogs.clear();
    // Enter in the empty box has to give this one message and must not search for a member.
    QTest::keyClick(numberBox, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("교인번호를 입력하시기 바랍니다.")});
    // Set as text, because the X would not get into the box by typing. The message quotes the
    // input as it stands.
    numberBox->setText(QStringLiteral("12X"));
    dialogs.clear();
    QTest::keyClick(numberBox, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("'12X'은(는) 올바른 교인번호가 아닙니다.")});
}

TEST_F(ContributionEntryTest, CtrlOneToFiveAddTheShortcutAmounts)
{
    struct Case {
        bool dollar;
        const char *total;
    } cases[] = {{false, "₩21,000"}, {true, "$21.00"}};
    // The five shortcuts add up to 21 units in both currencies: 21,000 won or 21 dollars.
    for (const Case &c : cases) {
        child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(c.dollar);
        auto *amountBox = child<QLineEdit>(QStringLiteral("Edit2"));
        // Without this the dollar pass would start from the 21,000 left by the won pass.
        amountBox->clear();
        for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5})
            QTest::keyClick(amountBox, key, Qt::ControlModifier);
        EXPECT_EQ(amountBox->text(), QString::fromUtf8(c.total));
    }
}

TEST_F(ContributionEntryTest, EnterFindsTheMemberAndCtrlEnterAddsAFamilyMember)
{
    auto *nameBox = child<QLineEdit>(QStringLiteral("Edit1"));
    nameBox->setText(QStringLiteral("김성호"));
    // Has to be set up before the key press, because that press opens a modal dialog and returns
    // only when the dialog has closed.
    acceptNextModalDialog();
    QTest::keyClick(nameBox, Qt::Key_Return);
    // Stops the case here if the search found someone else, since the family below is the one of
    // member 4.
    ASSERT_EQ(child<QLineEdit>(QStringLiteral("Edit4"))->text(), "4") << dialogs.texts().join(" | ").toStdString();

    // The member with the lowest number in family '4' is the one expected when the family dialog
    // is accepted with its first row.
    const QString firstOfFamily =
        adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND FAMILY_CODE = '4'"
                                  " ORDER BY PER_NUM LIMIT 1"))
            .toString();
    acceptNextModalDialog();
    QTest::keyClick(nameBox, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(nameBox->text(), QStringLiteral("김성호,") + firstOfFamily);
    // The number saved stays the first member's.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Edit4"))->text(), "4");

    // A member alone in the family is told so.
    adminExec(QStringLiteral("INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, FAMILY_CODE, STATE)"
                             " VALUES ('demo_7351', 902, '홀로성도', '902', '교인')"));
    // This member is the only one with family code 902, so Ctrl+Enter has nobody to offer and
    // gives the message instead.
    nameBox->setText(QStringLiteral("홀로성도"));
    acceptNextModalDialog();
    QTest::keyClick(nameBox, Qt::Key_Return);
    dialogs.clear();
    QTest::keyClick(nameBox, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("더 이상의 가족이 없습니다.")});

    // Found by number after that name search: the family is the one of the member on screen.
    child<QLineEdit>(QStringLiteral("Edit4"))->setText(QStringLiteral("4"));
    window->lookUpMemberNumber();
    acceptNextModalDialog();
    dialogs.clear();
    QTest::keyClick(nameBox, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(nameBox->text(), memberName(4) + QLatin1Char(',') + firstOfFamily)
        << dialogs.texts().join(" | ").toStdString();
}

TEST_F(ContributionEntryTest, DayListExportsToAWorkbookWithFittedColumns)
{
    save(1, QStringLiteral("십일조"), QStringLiteral("100,000"));
    // The leading zeros show that the export writes the amount as a number: "007" comes out as
    // "7".
    save(2, QStringLiteral("감사헌금"), QStringLiteral("007"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("day.xlsx"));
    // The file name is the answer to the save dialog that the button opens; the folder and the
    // workbook are removed at the end of the case.
    dialogs.answerFileName(path);
    RecordingDesktopOpener opener;
    // Puts the recorder in place of the desktop opener, so the finished workbook is noted but not
    // opened. Declared after the recorder, the scope ends before it.
    ScopedDesktopOpener openerScope(opener);
    child<QPushButton>(QStringLiteral("BitBtn4"))->click();

    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1) << dialogs.texts().join(" | ").toStdString();
    const SheetGrid &sheet = sheets[0];
    // Row 0 holds the title, in its second cell; the headings are in row 1 and the gifts begin in
    // row 2.
    EXPECT_TRUE(sheet.cell(0, 1).startsWith(QStringLiteral("금일 헌금 목록 | ")));
    EXPECT_EQ(sheet.rows.value(1),
              (QStringList{QStringLiteral("성  명"), QStringLiteral("헌금종류"), QStringLiteral("헌금액")}));
    EXPECT_EQ(sheet.rows.value(2), (QStringList{memberName(1), QStringLiteral("십일조"), QStringLiteral("100,000")}));
    EXPECT_EQ(sheet.rows.value(3), (QStringList{memberName(2), QStringLiteral("감사헌금"), QStringLiteral("7")}));
    // Column widths are looked up in the sheet's raw XML. If the entry cannot be read, the empty
    // default makes the check fail.
    const QString sheetXml =
        QString::fromUtf8(ZipEntryReader(path).read("xl/worksheets/sheet1.xml").value_or(QByteArray()));
    EXPECT_TRUE(sheetXml.contains(QStringLiteral("<cols>"))) << "the day list's columns are fitted";
    EXPECT_EQ(opener.openedUrls().size(), 1);
}

TEST_F(ContributionEntryTest, HistoryChartGroupsByDayAndType)
{
    adminExec(QStringLiteral(
        "INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, STATE) VALUES ('demo_7351', 903, '차트성도', '교인')"));
    // Gifts left from an earlier run would be added into the bars and change the expected heights.
    adminExec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE per_num = 903"));
    adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash) VALUES"
                             " ('demo_7351', 'x', 903, '2001-02-04', '십일조', 100),"
                             " ('demo_7351', 'x', 903, '2001-02-04', '감사헌금', 30),"
                             " ('demo_7351', 'x', 903, '2001-03-04', '십일조', 50.50)"));
    // Both boxes are set before the number is entered, so they already apply when Enter looks the
    // member up; dollars let 50.50 keep its cents.
    child<QCheckBox>(QStringLiteral("CheckBox4"))->setChecked(true);
    child<QCheckBox>(QStringLiteral("CheckBox3"))->setChecked(true);
    typeAndEnter(QStringLiteral("Edit4"), QStringLiteral("903"));

    QChart *chart = child<QChartView>(QStringLiteral("HistoryChart"))->chart();
    // Has to hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(chart->series().size(), 1);
    auto *series = qobject_cast<QBarSeries *>(chart->series().first());
    ASSERT_NE(series, nullptr);
    // Types along the axis (감사헌금, 십일조), one set of bars per day.
    QStringList sets;
    // Writes each set as its day and its values in axis order, so one string compares days, types
    // and amounts together.
    for (QBarSet *set : series->barSets()) {
        QStringList values;
        for (int i = 0; i < set->count(); ++i)
            values << QString::number(set->at(i));
        sets << set->label() + QLatin1Char('=') + values.join(QLatin1Char(','));
    }
    // The March day has no 감사헌금, so its first value has to be 0; leaving it out would move 50.5
    // under the wrong type.
    EXPECT_EQ(sets.join(QLatin1String(" | ")).toStdString(), "2001-02-04=30,100 | 2001-03-04=0,50.5");
}

} // namespace
} // namespace orvela::finance::testing
