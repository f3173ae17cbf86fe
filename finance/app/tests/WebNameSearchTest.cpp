// The name search through the web service: the finance account's session and the CP949 form.
#include "WebNameSearch.h"
#include "FinanceState.h"
#include "FinanceTestBase.h"
#include "TextEncodings.h"

#include <QCheckBox>
#include <QLineEdit>

namespace orvela::finance::testing
{
namespace
{

class WebNameSearchTest : public FinanceTestBase
{
};

TEST_F(WebNameSearchTest, BodyIsAFormOfCp949Bytes)
{
    // The sample name joins a Korean syllable, a space and an ampersand, so the body has to
    // convert and escape it. A bare & would end the personname field early.
    const QByteArray body = nameSearchBody(QStringLiteral("demo_7351"), QStringLiteral("김 &"));
    const QByteArray name = encodeCp949(QStringLiteral("김 &"), Cp949Fallback::QuestionMark).toPercentEncoding();
    EXPECT_EQ(body, "churchcode=demo_7351&personname=" + name + "&gbcode=0\r\n");
    // The syllable takes two bytes in CP949 and three in UTF-8, so the UTF-8 escape sequence
    // turning up here would mean the wrong encoding was sent.
    EXPECT_FALSE(body.contains(QStringLiteral("김").toUtf8().toPercentEncoding()));
}

TEST_F(WebNameSearchTest, FinanceAccountFindsDemoMembersByKoreanPrefix)
{
    glbFinChurchCode = QStringLiteral("demo_7351");
    WebNameSearch search(*installation().service);
    search.setCredentials(QStringLiteral("fin1"), QStringLiteral("orvela7351"));

    const QList<MemberRow> rows = search.search(QStringLiteral("김"));
    // Stops the test on an empty list, so the count below cannot pass by comparing zero with zero.
    ASSERT_FALSE(rows.isEmpty());
    const int expected =
        adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND NAME LIKE '김%'"))
            .toInt();
    EXPECT_EQ(rows.size(), expected);
    for (const MemberRow &row : rows) {
        EXPECT_TRUE(row.name.startsWith(QStringLiteral("김"))) << row.name.toStdString();
        // Looks each name up again by its number, which shows that both came from the same person;
        // the count and the prefix alone would not.
        EXPECT_EQ(adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"),
                             {row.perNum}),
                  row.name);
    }
    // A name nobody has gives an empty list, not an exception. Only the exception in the next test
    // stands for a failed search.
    EXPECT_TRUE(search.search(QStringLiteral("없는사람")).isEmpty());
}

TEST_F(WebNameSearchTest, WrongPasswordIsAnError)
{
    glbFinChurchCode = QStringLiteral("demo_7351");
    WebNameSearch search(*installation().service);
    search.setCredentials(QStringLiteral("fin1"), QStringLiteral("wrong"));
    EXPECT_THROW(search.search(QStringLiteral("김")), WebSearchError);
}

TEST_F(WebNameSearchTest, EntryFillsTheBoxesFromTheWebList)
{
    signedInWindow(QStringLiteral("fin1"));
    window->findChild<QCheckBox *>(QStringLiteral("CheckBox5"))->setChecked(true);
    window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("최은"));
    // Arranged before the search, because a modal dialog holds the call until it is closed.
    acceptNextModalDialog();
    ASSERT_TRUE(window->SearchMemberByName()) << dialogs.texts().join(" | ").toStdString();
    const int number = window->findChild<QLineEdit *>(QStringLiteral("Edit4"))->text().toInt();
    // Edit4 supplies the number and Edit1 the name, so this checks that both boxes were filled
    // from one person.
    EXPECT_EQ(
        window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(),
        adminValue(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM = ?"), {number})
            .toString());
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text().startsWith(QStringLiteral("최은")));
}

} // namespace
} // namespace orvela::finance::testing
