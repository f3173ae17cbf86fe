// The finance settings against the demo church: the fiscal period, offering types, budgets and
// the expense account groups and items with the shared ones beside them.
#include "FinanceSetupData.h"
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "TFrmInoutAccountEdit.h"
#include "TfrmSetEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>

namespace orvela::finance::testing
{
namespace
{

// Drives the settings dialog and its data class against the demo church and checks the result
// through message texts, the dialog's own lists and rows read back with admin queries. SetUp()
// signs in and fills a fresh dialog, and the tests then type into widgets found by object name and
// call the methods behind the buttons. Where a method asks a question, the answer is set with
// answerYes() before the call. Some tests work on the church's single stored period or its
// offering types, and the budget test puts the old values back at its end.
class FinanceSettingsTest : public FinanceTestBase
{
protected:
    void SetUp() override
    {
        FinanceTestBase::SetUp();
        // A fatal failure or a skip returns from the base SetUp() alone, so without this check the
        // lines below would go on with a fixture that is half set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        signedInWindow(QStringLiteral("fin1"));
        screen = std::make_unique<TfrmSetEnv>(*dm);
        // No test here calls show(), so the lists are filled by calling FormShow() directly.
        screen->FormShow();
    }
    void TearDown() override
    {
        // The dialog holds a reference to the data module, so it goes before the base class tears
        // down. Tear-down also runs after a failed SetUp(), when the pointer is still null and
        // reset() does nothing.
        screen.reset();
        FinanceTestBase::TearDown();
    }
    QLineEdit *edit(const QString &name) { return screen->findChild<QLineEdit *>(name); }

    std::unique_ptr<TfrmSetEnv> screen;
};

TEST_F(FinanceSettingsTest, PeriodIsStoredOnlyWhenWhole)
{
    // With the stored period gone, the first good save has to create the row and the second has to
    // change it, which is why their two messages differ.
    adminExec(QStringLiteral("DELETE FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 20"));
    // One case for each rule: a month 13, an end that lies before its start, and an end without
    // its month.
    for (const char *bad : {"2024-13 ~ 2025-02", "2025-01 ~ 2024-12", "2024-01 ~ 2024"}) {
        // An input mask would fit the text to its own pattern; with the mask off, savePeriod()
        // gets the bad text exactly as written.
        edit(QStringLiteral("Edit5"))->setInputMask(QString());
        edit(QStringLiteral("Edit5"))->setText(QString::fromLatin1(bad));
        screen->savePeriod();
        EXPECT_EQ(dialogs.lastText(), "회기년도를 \"YYYY-MM ~ YYYY-MM\" 형식으로 입력하십시요.") << bad;
    }
    edit(QStringLiteral("Edit5"))->setText(QStringLiteral("2024-01 ~ 2024-12"));
    screen->savePeriod();
    EXPECT_EQ(dialogs.lastText(), "저장이 완료되었습니다.");
    edit(QStringLiteral("Edit5"))->setText(QStringLiteral("2025-01 ~ 2025-12"));
    screen->savePeriod();
    EXPECT_EQ(dialogs.lastText(), "변경이 완료되었습니다.");
    // The comparison is with the whole result, so it also shows that the second save replaced the
    // row and did not add another.
    EXPECT_EQ(
        adminRows(QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = 20")),
        (QList<QVariantList>{{QStringLiteral("2025-01 ~ 2025-12")}}));
}

TEST_F(FinanceSettingsTest, OfferingTypesAreNamedOnceAndKeepTheirSetAsideMark)
{
    screen->showPage(TfrmSetEnv::OfferingTypePage);
    // Counts are compared with this start value, so the test does not depend on how many types the
    // demo church has.
    const qsizetype before = screen->offeringTypes().size();
    edit(QStringLiteral("Edit1"))->setText(QStringLiteral("부활절헌금"));
    screen->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->setChecked(true);
    screen->addOfferingType();
    ASSERT_EQ(screen->offeringTypes().size(), before + 1);
    // A ticked set-aside box is stored as -1 in CodeCharged.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT CodeCharged FROM CodeList WHERE churchcode = 'demo_7351'"
                                        " AND CodeID = 14 AND CodeSValue = '부활절헌금'"))
                  .toString(),
              "-1");
    // Two blanks count as no name, and " 십일조 " clashes with the registered "십일조", so names are
    // compared without their outer blanks.
    for (const auto &[typed, message] :
         {std::pair{"  ", "헌금명을 입력하십시요."}, std::pair{" 십일조 ", "이미 등록된 헌금명입니다."}}) {
        edit(QStringLiteral("Edit1"))->setText(QString::fromUtf8(typed));
        screen->addOfferingType();
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(message));
    }
    EXPECT_EQ(screen->offeringTypes().size(), before + 1);
    // The entry knows the new type as soon as the settings close.
    window->LoadOfferingTypes();
    EXPECT_NE(window->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->findText(QStringLiteral("부활절헌금")), -1);
}

TEST_F(FinanceSettingsTest, SharedAndUsedGroupsAndAccountsStay)
{
    screen->showPage(TfrmSetEnv::GroupPage);
    // Rows are found by code because their positions depend on the data; -1 means no such group
    // and, passed to selectRow(), no choice.
    const auto rowOfGroup = [&](const QString &code) {
        for (int r = 0; r < screen->groups().size(); ++r)
            if (screen->groups()[r].code == code)
                return r;
        return -1;
    };
    screen->selectRow(TfrmSetEnv::GroupPage, rowOfGroup(QStringLiteral("10")));
    screen->deleteGroup();
    EXPECT_EQ(dialogs.lastText(), "공통코드는 삭제할 수 없습니다.");
    // Works on the row chosen for the delete above: a refused delete leaves the choice in place.
    screen->modifyGroup();
    EXPECT_EQ(dialogs.lastText(), "공통코드는 수정할 수 없습니다.");
    // "행사비" holds the church's 700x items.
    screen->selectRow(TfrmSetEnv::GroupPage, rowOfGroup(QStringLiteral("70")));
    screen->deleteGroup();
    EXPECT_EQ(dialogs.lastText(), "지출계정[목]이 등록된 그룹은 삭제할 수 없습니다.");

    // A group code and an item code are unique over the church's and the shared rows.
    FinanceSetupData data(*dm);
    EXPECT_TRUE(data.groupCodeTaken(QStringLiteral("60")));
    // Added before the item dialog is filled, so that its group box can offer "80 선교 여행비". The
    // blank inside the name matters for the Groupname check below.
    data.addGroup(QStringLiteral("80"), QStringLiteral("선교 여행비"), QString());
    TFrmInoutAccountEdit item(*dm);
    item.setAddMode();
    item.FormShow();
    auto *groupChoice = item.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    // Types one item and returns the message it led to. chooseGroup() is called by hand, so
    // nothing here depends on a signal of the combo box. The item's code is the group code
    // followed by its own part: "80" and "01" give 8001.
    const auto addItem = [&](const QString &group, const QString &own, const QString &name) {
        groupChoice->setCurrentIndex(groupChoice->findText(group));
        item.chooseGroup(groupChoice->currentIndex());
        item.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(own);
        item.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(name);
        item.addAccount();
        return dialogs.lastText();
    };
    // "60" and "01" give 6001, which exists as a shared item. The name is a new one, so the clash
    // comes from the code.
    EXPECT_EQ(addItem(QStringLiteral("60 관리비"), QStringLiteral("01"), QStringLiteral("임대료2")),
              "해당 코드가 중복됩니다. 확인 바랍니다.");
    EXPECT_EQ(addItem(QStringLiteral("80 선교 여행비"), QStringLiteral("01"), QStringLiteral("항공권")),
              "정상적으로 추가되었습니다.");
    // The group's whole name, blanks included.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT Groupname FROM InOutAccount WHERE churchcode = 'demo_7351'"
                                        " AND Alias = '8001'"))
                  .toString(),
              "선교 여행비");

    screen->showPage(TfrmSetEnv::AccountPage);
    const auto rowOfAccount = [&](const QString &alias) {
        for (int r = 0; r < screen->accounts().size(); ++r)
            if (screen->accounts()[r].alias == alias)
                return r;
        return -1;
    };
    screen->selectRow(TfrmSetEnv::AccountPage, rowOfAccount(QStringLiteral("6001")));
    screen->deleteAccount();
    EXPECT_EQ(dialogs.lastText(), "공통코드는 삭제할 수 없습니다.");
    // 7002 has a voucher.
    screen->selectRow(TfrmSetEnv::AccountPage, rowOfAccount(QStringLiteral("7002")));
    screen->deleteAccount();
    EXPECT_EQ(dialogs.lastText(), "지출내역이 있는 계정은 삭제할 수 없습니다.");
    screen->selectRow(TfrmSetEnv::AccountPage, rowOfAccount(QStringLiteral("8001")));
    // 8001 was added above and has no voucher, so neither refusal applies and the delete needs a
    // Yes.
    dialogs.answerYes();
    screen->deleteAccount();
    // The lookup reads accounts() again, so deleteAccount() must also have refreshed the list.
    EXPECT_EQ(rowOfAccount(QStringLiteral("8001")), -1);
    EXPECT_NE(rowOfAccount(QStringLiteral("7002")), -1);
}

TEST_F(FinanceSettingsTest, EscOffersTypedBudgetsAndABudgetBeyondTheIntRangeIsSaved)
{
    const QString period = QStringLiteral("2031-01 ~ 2031-12");
    // Kept for the last statement, which puts the church's period back.
    const QString previousPeriod = FinanceSetupData(*dm).GetSettingValue(20);
    adminExec(QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE churchcode = 'demo_7351' AND CodeID = 20"),
              {period});
    screen->showPage(TfrmSetEnv::BudgetPage);
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("BudgetGrid"));
    // The lines below use the items of rows 0 and 1 without a null check, so the test has to stop
    // here if there are fewer.
    ASSERT_GE(grid->rowCount(), 2);
    const QString first = grid->item(0, 0)->text();
    const QString second = grid->item(1, 0)->text();
    // The save also writes to the offering types themselves, so both amount columns are kept for
    // the clean-up.
    const QList<QVariantList> before =
        adminRows(QStringLiteral("SELECT CodeSValue, CodeAmount, CodeLevel FROM CodeList WHERE churchcode = 'demo_7351'"
                                 " AND CodeID = 14 AND CodeSValue IN (?, ?)"),
                  {first, second});
    // 2,147,483,648 is one more than a signed 32-bit INT can hold. Setting the item's text raises
    // the same change signal as typing, which marks the budgets as edited.
    grid->item(0, 1)->setText(QStringLiteral("2,147,483,648"));
    grid->item(1, 1)->setText(QStringLiteral("1,000"));
    dialogs.clear();
    dialogs.answerYes();
    // QDialog turns Esc into reject(), which the settings dialog overrides to offer the save
    // first.
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("수정된 정보가 적용되지 않았습니다. 데이터베이스에 적용하겠습니까?"),
                           QStringLiteral("정상적으로 수입예산이 저장되었습니다.")}));
    // Success is told in an information box, not a warning.
    EXPECT_EQ(dialogs.calls().last().kind, DialogCallKind::Information);
    // Every line of the church is saved, the one beyond the INT column too.
    EXPECT_EQ(adminRows(QStringLiteral("SELECT BudgetName, CAST(AmountMoney AS CHAR) FROM BudgetTable"
                                       " WHERE churchcode = 'demo_7351' AND CodeID = 0 AND BudgetTerm = ?"
                                       " AND BudgetName IN (?, ?) ORDER BY id"),
                        {period, first, second}),
              (QList<QVariantList>{{first, QStringLiteral("2147483648.00")}, {second, QStringLiteral("1000.00")}}));
    // CodeAmount keeps the full amount, while CodeLevel stops at the INT maximum, 2147483647, and
    // does not overflow.
    EXPECT_EQ(adminRows(QStringLiteral("SELECT CAST(CodeAmount AS CHAR), CodeLevel FROM CodeList"
                                       " WHERE churchcode = 'demo_7351' AND CodeID = 14 AND CodeSValue = ?"),
                        {first}),
              (QList<QVariantList>{{QStringLiteral("2147483648.00"), 2147483647}}));
    adminExec(QStringLiteral("DELETE FROM BudgetTable WHERE churchcode = 'demo_7351' AND BudgetTerm = ?"), {period});
    // The saved rows hold name, amount, level, but the statement binds amount, level, name; hence
    // the order 1, 2, 0.
    for (const QVariantList &type : before)
        adminExec(QStringLiteral("UPDATE CodeList SET CodeAmount = ?, CodeLevel = ? WHERE churchcode = 'demo_7351'"
                                 " AND CodeID = 14 AND CodeSValue = ?"),
                  {type[1], type[2], type[0]});
    adminExec(QStringLiteral("UPDATE CodeList SET CodeSValue = ? WHERE churchcode = 'demo_7351' AND CodeID = 20"),
              {previousPeriod});
}

TEST_F(FinanceSettingsTest, PastBudgetsReplaceTheCurrentOnesWhole)
{
    // The 1000.25 shows that cents survive the copy.
    adminExec(QStringLiteral("INSERT INTO BudgetTable (churchcode, CodeID, BudgetName, AmountMoney, BudgetTerm)"
                             " VALUES ('demo_7351', 0, '십일조', 1000.25, '2019-01 ~ 2019-12'),"
                             " ('demo_7351', 0, '감사헌금', 300, '2019-01 ~ 2019-12')"));
    const QString current = FinanceSetupData(*dm).GetSettingValue(20);
    edit(QStringLiteral("MaskEdit1"))->setText(QStringLiteral("2019-01 ~ 2019-12"));
    dialogs.answerYes();
    screen->copyPastBudgets(0);
    EXPECT_EQ(dialogs.lastText(), "수입예산 불러오기가 완료되었습니다.");
    // The current period must hold exactly the two copied lines, in their order of insertion; a
    // budget line left from before would make the lists differ.
    EXPECT_EQ(adminRows(QStringLiteral("SELECT BudgetName, CAST(AmountMoney AS CHAR) FROM BudgetTable"
                                       " WHERE churchcode = 'demo_7351' AND CodeID = 0 AND BudgetTerm = ? ORDER BY id"),
                        {current}),
              (QList<QVariantList>{{QStringLiteral("십일조"), QStringLiteral("1000.25")},
                                   {QStringLiteral("감사헌금"), QStringLiteral("300.00")}}));
    // A past period without lines changes nothing and asks nothing.
    dialogs.clear();
    edit(QStringLiteral("MaskEdit1"))->setText(QStringLiteral("2010-01 ~ 2010-12"));
    screen->copyPastBudgets(1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
} // namespace orvela::finance::testing
