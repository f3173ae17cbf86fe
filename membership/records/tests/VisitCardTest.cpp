// The visit card against the real service and database: a family found, its visits added,
// changed and deleted, and the rights that bound each step.
#include "RecordsTestBase.h"

#include "Rights.h"
#include "TSIMBANGFORM.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace orvela::membership::testing
{
namespace
{

// Expected visit counts are read from the table when they are needed instead of being written down
// as numbers, so the tests do not depend on how many visits a family starts with.
class VisitCardTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_visits")); }
    static void TearDownTestSuite() { stopService(); }

    // The EXPECT does not stop the test, so the result can be null when the menu item opened no
    // card.
    TSIMBANGFORM *openCard()
    {
        form->runMenuItem(QStringLiteral("Simbang"));
        EXPECT_TRUE(SIMBANGFORM && SIMBANGFORM->isVisible());
        return SIMBANGFORM.data();
    }

    // The name is both the search text and the row to pick, so it must be the full name as listed.
    // pickWhile also fails the test when no dialog opens.
    void findFamily(TSIMBANGFORM *card, const QString &name)
    {
        card->visitedNameEdit->setText(name);
        pickWhile([card] { card->searchFamily(); }, name);
    }

    int visits(const QString &familyCode)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM simbang WHERE churchcode = 'demo_7351' AND sb_code = ?"),
                          {familyCode})
            .toInt();
    }

    // Column 3 holds the subject. Returns the first match or -1, so a subject has to be unique in
    // the list to name one visit.
    int rowOfSubject(TSIMBANGFORM *card, const QString &subject)
    {
        for (int row = 0; row < card->visitGrid->rowCount(); ++row)
            if (card->visitGrid->item(row, 3)->text() == subject)
                return row;
        return -1;
    }

    // The subject serves as the key here, which is why each visit a test stores has a subject of
    // its own.
    QString visitColumn(const QString &column, const QString &subject)
    {
        return adminValue(QStringLiteral("SELECT %1 FROM simbang WHERE churchcode = 'demo_7351' AND sb_subject = ?")
                              .arg(column),
                          {subject})
            .toString();
    }
};

TEST_F(VisitCardTest, AVisitIsAddedChangedAndDeletedForTheFamilyFound)
{
    signIn(QStringLiteral("demo1"));
    TSIMBANGFORM *card = openCard();
    ASSERT_NE(card, nullptr);
    findFamily(card, QStringLiteral("김성호"));
    EXPECT_EQ(card->familyCode, QStringLiteral("4"));
    EXPECT_EQ(card->CheckingKyogu, QStringLiteral("1교구"));
    EXPECT_EQ(card->visitGrid->rowCount(), visits(QStringLiteral("4")));

    card->subjectEdit->setText(QStringLiteral("추수감사 심방"));
    card->contentEdit->setPlainText(QStringLiteral("가정 예배.\n자녀를 위해 기도."));
    // A fixed date lets the stored text be compared exactly: 3 November 2024 must come back as
    // 2024-11-03.
    card->visitDateEdit->setDate(QDate(2024, 11, 3));
    // The answer is set before the call, because the question is asked and answered inside
    // addVisit.
    recorded.answerYes();
    card->addVisit();
    EXPECT_EQ(visitColumn(QStringLiteral("sb_code"), QStringLiteral("추수감사 심방")), QStringLiteral("4"));
    EXPECT_EQ(visitColumn(QStringLiteral("sb_gyogu"), QStringLiteral("추수감사 심방")), QStringLiteral("1교구"));
    EXPECT_EQ(visitColumn(QStringLiteral("sb_date"), QStringLiteral("추수감사 심방")), QStringLiteral("2024-11-03"));
    EXPECT_EQ(logRowsExactly(QStringLiteral("심방추가"), QStringLiteral("가족4;심방대상김성호;추가")), 1);
    // The row is found by subject, as the reloaded list need not put the new visit at a known
    // position.
    const int row = rowOfSubject(card, QStringLiteral("추수감사 심방"));
    ASSERT_GE(row, 0) << "the list shows the new visit";

    // The row click fills the fields; a change keeps whom the visit was for.
    card->showVisit(row);
    EXPECT_EQ(card->visitDateEdit->date(), QDate(2024, 11, 3));
    card->subjectEdit->setText(QStringLiteral("추수감사 대심방"));
    // Alters the name along with the subject. Only the subject may reach the table: the row is
    // found under the new subject and its name is still 김성호.
    card->visitedNameEdit->setText(QStringLiteral("다른 사람"));
    recorded.answerYes();
    card->changeVisit();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("심방 내용이 수정되었습니다."));
    EXPECT_EQ(visitColumn(QStringLiteral("sb_name"), QStringLiteral("추수감사 대심방")), QStringLiteral("김성호"));
    EXPECT_EQ(visitColumn(QStringLiteral("sb_guyuk"), QStringLiteral("추수감사 대심방")),
              QStringLiteral("한인타운1구역"));

    // The visit is looked up and shown again, since its row may differ after the change. The count
    // is taken only now, with the added visit in it, so the delete must bring it down by exactly
    // one.
    card->showVisit(rowOfSubject(card, QStringLiteral("추수감사 대심방")));
    const int before = visits(QStringLiteral("4"));
    recorded.answerYes();
    card->deleteVisit();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("심방기록이 삭제되었습니다."));
    EXPECT_EQ(visits(QStringLiteral("4")), before - 1);
    EXPECT_EQ(rowOfSubject(card, QStringLiteral("추수감사 대심방")), -1);
}

TEST_F(VisitCardTest, RightsAndRequiredFieldsStopAVisitBeforeAnythingIsWritten)
{
    signIn(QStringLiteral("kyogu1"));
    TSIMBANGFORM *card = openCard();
    // The search itself is bounded: a family of another district is neither shown nor taken.
    findFamily(card, QStringLiteral("박영수"));
    EXPECT_EQ(recorded.lastText(), kRefusalNoRight);
    EXPECT_TRUE(card->familyCode.isEmpty());
    EXPECT_EQ(card->visitGrid->rowCount(), 0);
    EXPECT_FALSE(card->changeButton->isEnabled()) << "nothing to change on an empty list";
    EXPECT_FALSE(card->deleteButton->isEnabled());

    // The same card is used on purpose: a refused search must not keep the next, permitted one
    // from working.
    findFamily(card, QStringLiteral("김성호"));
    ASSERT_EQ(card->familyCode, QStringLiteral("4"));
    EXPECT_TRUE(card->deleteButton->isEnabled());
    const int before = visits(QStringLiteral("4"));
    // Each case leaves one required field empty and fills the other two set here, so the refusal
    // can be put down to that field. The message is the same for both because it names all the
    // required fields.
    const struct {
        const char *what;
        const char *subject;
        const char *content;
        const char *area;
        const char *expected;
    } cases[] = {
        {"empty content", "빈 내용", "", "한인타운1구역", "심방대상자,심방목사,구역,주제,심방내용을 입력하십시요."},
        {"empty area", "빈 구역", "내용", "", "심방대상자,심방목사,구역,주제,심방내용을 입력하십시요."},
    };
    for (const auto &c : cases) {
        card->subjectEdit->setText(QString::fromUtf8(c.subject));
        card->contentEdit->setPlainText(QString::fromUtf8(c.content));
        card->areaEdit->setText(QString::fromUtf8(c.area));
        // Yes is ready although no question is expected: if the field check let the visit through,
        // it would be saved and the count below would show it.
        recorded.answerYes();
        card->addVisit();
        EXPECT_EQ(recorded.lastText(), QString::fromUtf8(c.expected)) << c.what;
    }
    EXPECT_EQ(visits(QStringLiteral("4")), before);

    // A family of another district set on the card: every write is refused by the card itself.
    card->CheckingKyogu = QStringLiteral("2교구");
    for (auto action : {&TSIMBANGFORM::addVisit, &TSIMBANGFORM::changeVisit, &TSIMBANGFORM::deleteVisit}) {
        // Cleared before each action, so the whole list can be compared: exactly one message, the
        // refusal, with no question asked ahead of it.
        recorded.clear();
        (card->*action)();
        EXPECT_EQ(recorded.texts(), QStringList{kRefusalNoRight});
    }
    EXPECT_EQ(visits(QStringLiteral("4")), before);

    // No at the save question closes the card and writes nothing.
    card->CheckingKyogu = QStringLiteral("1교구");
    card->subjectEdit->setText(QStringLiteral("취소할 심방"));
    card->contentEdit->setPlainText(QStringLiteral("내용"));
    card->areaEdit->setText(QStringLiteral("한인타운1구역"));
    recorded.answerNo();
    card->addVisit();
    // The card is freed once events run, and the guarded global pointer then turns null. `card` is
    // a plain pointer and must not be used from here on; the count below reads only the database.
    QApplication::processEvents();
    EXPECT_TRUE(SIMBANGFORM.isNull()) << "the card was closed and freed";
    EXPECT_EQ(visits(QStringLiteral("4")), before);
}

TEST_F(VisitCardTest, ADeleteThatRemovedNothingIsNotReportedAsDone)
{
    signIn(QStringLiteral("demo1"));
    TSIMBANGFORM *card = openCard();
    findFamily(card, QStringLiteral("이동건"));
    ASSERT_GT(card->visitGrid->rowCount(), 0);
    // The visit is shown before its row is removed behind the card's back, so the card still holds
    // a visit that the table no longer has.
    card->showVisit(0);
    // Someone else deleted the visit meanwhile.
    adminExec(QStringLiteral("DELETE FROM simbang WHERE churchcode = 'demo_7351' AND sb_code = ?"), {card->familyCode});
    recorded.answerYes();
    card->deleteVisit();
    // Searches all recorded messages and not just the last, so a success text followed by the
    // failure text would be caught too.
    EXPECT_FALSE(recorded.texts().contains(QStringLiteral("심방기록이 삭제되었습니다.")));
    EXPECT_EQ(recorded.lastText(), QStringLiteral("심방기록을 삭제하지 못했습니다."));
    EXPECT_FALSE(card->deleteButton->isEnabled()) << "the reloaded list is empty";
}

TEST_F(VisitCardTest, TheMemberViewOpensTheCardOfItsMembersFamily)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("5"));
    view->visitsButton->click();
    ASSERT_FALSE(SIMBANGFORM.isNull());
    // Member 5 belongs to family 4, so the two numbers differ and a card opened with the member
    // number in place of the family code would fail. The log entry below, by contrast, carries the
    // member number.
    EXPECT_EQ(SIMBANGFORM->familyCode, QStringLiteral("4"));
    EXPECT_EQ(SIMBANGFORM->CheckingKyogu, view->districtCombo->currentText());
    EXPECT_EQ(SIMBANGFORM->visitedNameEdit->text(), QStringLiteral("이미경"));
    EXPECT_EQ(SIMBANGFORM->pastorCombo->currentText(), glbUserInfo.sUserName);
    EXPECT_EQ(SIMBANGFORM->visitGrid->rowCount(), visits(QStringLiteral("4")));
    EXPECT_EQ(logRowsExactly(QStringLiteral("심방조회"), QStringLiteral("5")), 1);
}

TEST_F(VisitCardTest, AVisitAddedFromTheMemberViewAppearsInItsVisitHistory)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("5"));
    view->visitsButton->click();
    ASSERT_FALSE(SIMBANGFORM.isNull());
    TSIMBANGFORM *card = SIMBANGFORM.data();
    // Only subject and content are typed; family, name and pastor were filled in when the view
    // opened the card.
    card->subjectEdit->setText(QStringLiteral("이사 축복 심방"));
    card->contentEdit->setPlainText(QStringLiteral("환영 예배."));
    recorded.answerYes();
    card->addVisit();
    // The recorded messages are printed on failure, to show what the card answered instead of
    // saving.
    ASSERT_EQ(visitColumn(QStringLiteral("sb_code"), QStringLiteral("이사 축복 심방")), QStringLiteral("4"))
        << recorded.texts().join('|').toStdString();
    // The view has stayed open behind the card, and the test asks it for nothing in between, so
    // the new row can only come from the save itself. The expected count is read after the add and
    // so includes the new visit.
    EXPECT_EQ(view->visitHistoryGrid->rowCount(), visits(QStringLiteral("4")));
    bool listed = false;
    for (int row = 0; row < view->visitHistoryGrid->rowCount(); ++row)
        listed = listed || view->visitHistoryGrid->item(row, 3)->text() == QStringLiteral("이사 축복 심방");
    EXPECT_TRUE(listed) << "without another history load";
}

} // namespace
} // namespace orvela::membership::testing
