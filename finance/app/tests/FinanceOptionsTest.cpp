// The entry's option boxes and their keys, the church's defaults, the account list and the
// offering types' budgets.
#include "FinanceSettings.h"
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "IniSettings.h"
#include "ProgramErrorMessage.h"
#include "TPasswordDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvela::finance::testing
{
namespace
{

class FinanceOptionsTest : public FinanceTestBase
{
protected:
    // The fallback "?" matches none of the expected values, so a key that was never written fails
    // the comparison instead of passing for a default.
    QString iniValue(const char *section, const char *key)
    {
        return ReadIniValue(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("?"));
    }

    // Takes a demo church's code-list row away for one test.
    void withoutCodeRow(int codeId)
    {
        // The rows are read before the delete because TearDown can restore only what is held in
        // memory. A CodeID can cover several rows of a church, so all that match are kept. Call
        // this once per test: a second call would replace the rows saved by the first.
        m_removed = adminRows(QStringLiteral("SELECT CodeParent, CodeFValue, CodeSValue, CodeLevel FROM CodeList"
                                             " WHERE churchcode = 'demo_7351' AND CodeID = ?"),
                              {codeId});
        m_removedId = codeId;
        adminExec(QStringLiteral("DELETE FROM CodeList WHERE churchcode = 'demo_7351' AND CodeID = ?"), {codeId});
    }

    void TearDown() override
    {
        // The database serves the whole suite, so a row left out here would be missing for the
        // tests that follow. When nothing was removed the list is empty and nothing is inserted.
        for (const QVariantList &row : std::as_const(m_removed))
            adminExec(QStringLiteral("INSERT INTO CodeList (churchcode, CodeID, CodeParent, CodeFValue, CodeSValue,"
                                     " CodeLevel) VALUES ('demo_7351', ?, ?, ?, ?, ?)"),
                      {m_removedId, row[0], row[1], row[2], row[3]});
        FinanceTestBase::TearDown();
    }

private:
    // Each entry holds CodeParent, CodeFValue, CodeSValue and CodeLevel in that order, and
    // TearDown picks them by index, so the select and the insert must change together.
    QList<QVariantList> m_removed;
    int m_removedId = 0;
};

TEST_F(FinanceOptionsTest, FreshProfileKeepsTheDefaultsAsCreated)
{
    // A church without a currency row keeps won; the Boolean keys stay as their defaults wrote them.
    withoutCodeRow(kChurchCurrencyCategory);
    signedInWindow(QStringLiteral("fin1"));
    // The word FALSE matters here: a click stores -1 or 0, so finding the word shows that loading
    // the boxes did not rewrite the key.
    EXPECT_EQ(iniValue("SetLocale", "ISUS"), "FALSE");
    EXPECT_EQ(iniValue("SetHistory", "ISHISTORY"), "FALSE");
    EXPECT_EQ(iniValue("SetSearch", "ISDefault"), "FALSE");
    EXPECT_EQ(iniValue("SetBarcode", "ISBarcode"), "FALSE");
    EXPECT_EQ(iniValue("SetBarcode", "ISPERNUM"), "0");
    EXPECT_EQ(iniValue("OutCode", "ISCommon"), "TRUE");
    EXPECT_FALSE(glbDollarOption);
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("Edit3"))->text().startsWith(QStringLiteral("₩")));
}

// The church's currency row stays in place here, so the same empty settings folder gives the
// opposite result to the test above. The flag, the tick, the amount's prefix and the button's
// caption must all agree.
TEST_F(FinanceOptionsTest, UsChurchShowsDollarsOnAFreshProfile)
{
    signedInWindow(QStringLiteral("fin1"));
    EXPECT_TRUE(glbDollarOption);
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckBox3"))->isChecked());
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("Edit3"))->text().startsWith(QLatin1Char('$')));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("Panel12"))->text(), "$1");
}

TEST_F(FinanceOptionsTest, RememberedUserIdIsNeverThePlaceholder)
{
    // The settings claim that an ID is remembered although this test stores none, the one state in
    // which the hint text could be mistaken for an ID.
    WriteIniValue(QStringLiteral("SYSTEMLOGIN"), QStringLiteral("ISSave"), QStringLiteral("-1"));
    window = std::make_unique<TCash_Input>(*dm, installation());
    TPasswordDlg &login = window->loginDialog();
    login.FormActivate();
    auto *userId = login.findChild<QLineEdit *>(QStringLiteral("UserID"));
    EXPECT_EQ(userId->text(), "");
    EXPECT_EQ(userId->placeholderText(), "아이디");
    EXPECT_EQ(iniValue("SYSTEMLOGIN", "USERID"), "");
}

TEST_F(FinanceOptionsTest, EveryOptionWritesItsKeyAndTheNextStartReadsItBack)
{
    struct Case {
        const char *box;
        const char *section;
        const char *key;
    } cases[] = {{"CheckBox4", "SetHistory", "ISHISTORY"},
                 {"CheckBox5", "SetSearch", "ISDefault"},
                 {"CheckBox6", "SetBarcode", "ISBarcode"}};
    signedInWindow(QStringLiteral("fin1"));
    for (const Case &c : cases) {
        // These three boxes start clear on a fresh profile, so one click ticks each of them, and a
        // tick is stored as -1.
        child<QCheckBox>(QString::fromLatin1(c.box))->click();
        EXPECT_EQ(iniValue(c.section, c.key), "-1") << c.box;
    }
    // This box starts ticked because of the church's currency, so the same single click clears it
    // and stores 0.
    child<QCheckBox>(QStringLiteral("CheckBox3"))->click();
    EXPECT_EQ(iniValue("SetLocale", "ISUS"), "0");
    // The radio group stores the index of the chosen item rather than a Boolean, so 1 here means
    // the second item.
    child<QRadioButton>(QStringLiteral("RadioGroup2Item1"))->click();
    EXPECT_EQ(iniValue("SetBarcode", "ISPERNUM"), "1");

    // The next start shows every box as it was left.
    signedInWindow(QStringLiteral("fin1"));
    for (const Case &c : cases)
        EXPECT_TRUE(child<QCheckBox>(QString::fromLatin1(c.box))->isChecked()) << c.box;
    // On a fresh profile the church's currency would tick this box, so finding it clear shows that
    // the stored 0 wins over the church's default.
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("CheckBox3"))->isChecked());
    EXPECT_FALSE(glbDollarOption);
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioGroup2Item1"))->isChecked());
    EXPECT_TRUE(child<QWidget>(QStringLiteral("RadioGroup2"))->isEnabled());
}

TEST_F(FinanceOptionsTest, ABadValueInTheSettingsFileIsToldInKorean)
{
    WriteIniValue(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), QStringLiteral("maybe"));
    dialogs.clear();
    // The wrapper turns the failed read into a message. The bad word must be reported with its
    // section and key, not quietly replaced by the FALSE passed as default.
    withProgramErrorMessage(
        [] { readIniBool(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), QStringLiteral("FALSE")); });
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("설정 파일의 [SetHistory] ISHISTORY 값 'maybe'이(가) 올바르지 않습니다.")});
    WriteIniValue(QStringLiteral("SetHistory"), QStringLiteral("ISHISTORY"), QStringLiteral("FALSE"));
}

TEST_F(FinanceOptionsTest, BarcodeBoxStaysDisabledWithoutTheChurchsBarcodeRow)
{
    WriteIniValue(QStringLiteral("SetBarcode"), QStringLiteral("ISBarcode"), QStringLiteral("TRUE"));
    withoutCodeRow(29);
    signedInWindow(QStringLiteral("fin1"));
    // The tick comes from the settings file and the enabled state from the church's code row 29.
    // Without that row the user's choice is still shown but cannot be changed.
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckBox6"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("CheckBox6"))->isEnabled());
}

TEST_F(FinanceOptionsTest, AccountListHoldsTheChurchsThenTheSharedAccountsWhateverTheFlag)
{
    // The expected list is two runs, each sorted by Alias, with the church's own accounts first.
    // It is not one merged sort, so an alias present in both appears twice.
    QStringList expected;
    for (const char *church : {"demo_7351", "common"}) {
        for (const QVariantList &row : adminRows(
                 QStringLiteral("SELECT Alias, name FROM InOutAccount WHERE churchcode = ? ORDER BY Alias"), {church}))
            expected << row[0].toString() + QLatin1Char(':') + row[1].toString();
    }
    // With an almost empty account table the comparison below would pass without proving the
    // order.
    ASSERT_GT(expected.size(), 4);
    for (const char *shared : {"TRUE", "0"}) {
        WriteIniValue(QStringLiteral("OutCode"), QStringLiteral("ISCommon"), QString::fromLatin1(shared));
        signedInWindow(QStringLiteral("fin1"));
        // The flag follows the setting, in either spelling, while the loaded list has to stay the
        // same in both passes.
        EXPECT_EQ(glbIncludeSharedAccounts, QByteArray(shared) == "TRUE");
        QStringList loaded;
        for (const TInOutCodeMng &account : std::as_const(glbAccountList))
            loaded << account.alias + QLatin1Char(':') + account.NAME;
        EXPECT_EQ(loaded.join(QLatin1String(" | ")).toStdString(), expected.join(QLatin1String(" | ")).toStdString())
            << shared;
        // A code the church and the shared list both have names the church's account.
        EXPECT_EQ(GetNamebyOutCode(QStringLiteral("4005"), 1), "멕시코단기선교");
    }
}

TEST_F(FinanceOptionsTest, OfferingTypeBudgetsKeepTheirCents)
{
    signedInWindow(QStringLiteral("fin1"));
    EXPECT_TRUE(dm->setOfferingTypeBudget(QStringLiteral("감사헌금"), 6'000'075));
    EXPECT_FALSE(dm->setOfferingTypeBudget(QStringLiteral("없는헌금"), 1));
    // Starting at -1 tells a type that is absent from the list apart from one whose budget is
    // zero.
    Cents thanks = -1;
    Cents relief = -1;
    for (const OfferingTypeBudget &budget : dm->offeringTypeBudgets()) {
        if (budget.type == QStringLiteral("감사헌금"))
            thanks = budget.budget;
        if (budget.type == QStringLiteral("구제헌금"))
            relief = budget.budget;
    }
    EXPECT_EQ(thanks, 6'000'075);
    EXPECT_EQ(relief, 1'250'050);
    // The exact amount and the whole one are stored side by side: 6'000'075 cents become 60000.75
    // in CodeAmount and 60000 in CodeLevel, which drops the 75 cents.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT CONCAT(CodeAmount, '|', CodeLevel) FROM CodeList WHERE churchcode ="
                                        " 'demo_7351' AND CodeID = 14 AND CodeSValue = '감사헌금'"))
                  .toString(),
              "60000.75|60000");
    // The row outlives this test, so the budget goes back to an even 60,000.00. The checks above
    // use EXPECT, which lets a failing test still reach this line.
    dm->setOfferingTypeBudget(QStringLiteral("감사헌금"), 6'000'000);
}

} // namespace
} // namespace orvela::finance::testing
