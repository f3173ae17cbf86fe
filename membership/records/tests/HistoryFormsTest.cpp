// The history forms against the real service and database: each section's entries added, changed
// and deleted, the member lookups with their rights, and the chosen row that change and delete use.
#include "RecordsTestBase.h"

#include "HistoryForms.h"
#include "Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace orvela::membership::testing
{
namespace
{

// Drives the history forms from the main window's menu or from the member view, then compares what
// the form shows, which message the user got and what PersonRecord holds. All the forms write to
// that one table, told apart by the RecSection number, so the counts are asked per section through
// the admin connection and not through the form. A member has to be found by number or name before
// an entry can be added, and a row has to be chosen before it can be changed or deleted. The
// service is started once for the suite and shared by its tests.
class HistoryFormsTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_history")); }
    static void TearDownTestSuite() { stopService(); }

    // A closed form may still be a child of the main window, so the visible one is taken and not
    // the first found. Another history form left open could be returned instead, which is why
    // closeForms runs between sections. Null comes back after a recorded failure, so callers
    // assert on it before going on.
    THistoryRecordForm *openForm(const QString &command)
    {
        form->runMenuItem(command);
        for (auto *found : form->findChildren<THistoryRecordForm *>())
            if (found->isVisible())
                return found;
        ADD_FAILURE() << "no history form for " << command.toStdString();
        return nullptr;
    }

    // Asks the database directly for the exact text, so a form that only shows an entry, or stores
    // it under another section, is noticed.
    int entries(int perNum, int section, const QString &termRecord)
    {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE churchcode = 'demo_7351' AND "
                                         "PersonNo = ? AND RecSection = ? AND TermRecord = ?"),
                          {perNum, section, termRecord})
            .toInt();
    }

    // Compares whole cell texts in every column, because the sections keep their main value in
    // different fields. The first matching row wins, and -1 means the text is not in the list.
    int rowOf(THistoryRecordForm *history, const QString &text)
    {
        for (int row = 0; row < history->recordGrid->rowCount(); ++row)
            for (int column = 0; column < history->recordGrid->columnCount(); ++column)
                if (history->recordGrid->item(row, column)->text() == text)
                    return row;
        return -1;
    }

    // Leaves no history form visible, so the next openForm cannot return the one of the section
    // before.
    void closeForms()
    {
        for (auto *open : form->findChildren<THistoryRecordForm *>())
            open->close();
        QApplication::processEvents();
    }
};

// Puts the entry's main value into the section's fields.
void typeEntry(THistoryRecordForm *history, const QString &value)
{
    // Each section has its own set of fields and the pointers of those it lacks are null, hence a
    // test before each one.
    if (history->valueCombo)
        history->valueCombo->setCurrentText(value);
    if (history->valueEdit)
        history->valueEdit->setText(value);
    if (history->contentMemo)
        history->contentMemo->setPlainText(value);
    if (history->periodEdit)
        history->periodEdit->setText(QStringLiteral("2020-01 ~ 2021-12"));
    if (history->churchEdit)
        history->churchEdit->setText(QStringLiteral("새빛한인장로교회"));
}

TEST_F(HistoryFormsTest, EachFormAddsChangesAndDeletesEntriesOfItsOwnSection)
{
    signIn(QStringLiteral("demo1"));
    const struct {
        const char *command;
        int section;
        const char *added;
        const char *changed; // empty: the form has no change
    } cases[] = {
        {"InsertJikbun", 0, "권사", "장로"},       {"InsertPart", 1, "청년부", "대학부"},
        {"InsertSupport", 2, "미디어", "주방"},    {"InsertDay", 3, "세례기념일", "입교기념일"},
        {"InsertTraining", 4, "제자훈련 2기", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const QString added = QString::fromUtf8(c.added);
        const QString changed = QString::fromUtf8(c.changed);
        THistoryRecordForm *history = openForm(QString::fromLatin1(c.command));
        ASSERT_NE(history, nullptr);
        // Ties the menu command to the number stored in RecSection, which the counts below rely
        // on.
        EXPECT_EQ(int(history->section()), c.section);
        history->memberNumberEdit->setText(QStringLiteral("8"));
        history->searchByNumber();
        ASSERT_EQ(history->nameEdit->text(), QStringLiteral("박정훈"));

        typeEntry(history, added);
        history->addEntry();
        EXPECT_EQ(recorded.lastText(), QStringLiteral("저장이 완료되었습니다."));
        EXPECT_EQ(entries(8, c.section, added), 1);
        const int row = rowOf(history, added);
        ASSERT_GE(row, 0) << "the list shows the new entry";

        history->chooseRow(row);
        // Training has no change button and an empty changed text, so its entry goes straight from
        // being added to being deleted.
        if (history->changeButton) {
            typeEntry(history, changed);
            history->changeEntry();
            EXPECT_EQ(recorded.lastText(), QStringLiteral("수정이 완료되었습니다."));
            EXPECT_EQ(entries(8, c.section, changed), 1) << "a changed entry stays in its section";
            EXPECT_EQ(entries(8, c.section, added), 0);
            // The list is searched again by the new text, since the delete acts on the chosen row
            // and the old text is gone.
            history->chooseRow(rowOf(history, changed));
        }
        history->deleteEntry();
        EXPECT_EQ(recorded.lastText(), QStringLiteral("삭제가 완료되었습니다."));
        // For training this counts the added text, for the others the changed one: office entries
        // are added as 권사 but deleted as 장로.
        EXPECT_EQ(entries(8, c.section, changed.isEmpty() ? added : changed), 0);
        closeForms();
    }
}

TEST_F(HistoryFormsTest, LookupsAndWritesFollowTheUsersDistrictAndRights)
{
    signIn(QStringLiteral("kyogu1"));
    THistoryRecordForm *history = openForm(QStringLiteral("InsertJikbun"));
    ASSERT_NE(history, nullptr);
    // Member 24 is in another district: his number finds him, the read right hides him.
    history->memberNumberEdit->setText(QStringLiteral("24"));
    history->searchByNumber();
    EXPECT_EQ(recorded.lastText(), kRefusalNoInfoRight);
    EXPECT_TRUE(history->nameEdit->text().isEmpty());
    EXPECT_EQ(history->recordGrid->rowCount(), 0);
    // Without clearing, the refusal from the search would still be in the list, and the exact
    // comparison below could not show that adding gave one message alone.
    recorded.clear();
    history->addEntry();
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("검색된 성도가 없습니다.")});

    // His own district's member is found; without the change right nothing is written.
    history->memberNumberEdit->setText(QStringLiteral("4"));
    history->searchByNumber();
    ASSERT_EQ(history->nameEdit->text(), QStringLiteral("김성호"));
    // Taken from the signed-in user while the member stays found, so the refusal can come from the
    // missing right alone.
    glbUserInfo.bPersonU = false;
    typeEntry(history, QStringLiteral("권사"));
    history->addEntry();
    EXPECT_EQ(recorded.lastText(), kRefusalNoRight);
    EXPECT_EQ(entries(4, 0, QStringLiteral("권사")), 0);
    glbUserInfo.bPersonU = true;
    // Nothing is typed again: the refused attempt must have kept the entry in the fields.
    history->addEntry();
    EXPECT_EQ(entries(4, 0, QStringLiteral("권사")), 1);

    // The name search offers only active members and takes the one chosen.
    history->nameEdit->setText(QStringLiteral("박옥순"));
    pickWhile([history] { history->searchByName(); }, QStringLiteral("박옥순"));
    EXPECT_EQ(history->memberNumberEdit->text(), QStringLiteral("7"));
}

TEST_F(HistoryFormsTest, ChangeAndDeleteActOnlyOnARowChosenForTheMemberShown)
{
    signIn(QStringLiteral("demo1"));
    THistoryRecordForm *history = openForm(QStringLiteral("InsertJikbun"));
    ASSERT_NE(history, nullptr);
    history->memberNumberEdit->setText(QStringLiteral("52"));
    history->searchByNumber();
    // Member 52 starts with two office entries. The steps below use them up: one is deleted before
    // the change, the other before the delete.
    ASSERT_EQ(history->recordGrid->rowCount(), 2);
    EXPECT_FALSE(history->changeButton->isEnabled());
    EXPECT_FALSE(history->deleteButton->isEnabled());
    history->chooseRow(0);
    // The form keeps the chosen entry's number here, and 0 stands for no row chosen.
    EXPECT_NE(history->recordNumberEdit->text(), QStringLiteral("0"));
    EXPECT_TRUE(history->changeButton->isEnabled());

    // Another member: the row chosen for the first one is gone with his list.
    history->memberNumberEdit->setText(QStringLiteral("4"));
    history->searchByNumber();
    EXPECT_EQ(history->recordNumberEdit->text(), QStringLiteral("0"));
    EXPECT_FALSE(history->changeButton->isEnabled());
    EXPECT_FALSE(history->deleteButton->isEnabled());
    const int rowsOf52 = adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE churchcode = 'demo_7351' "
                                                   "AND PersonNo = 52 AND RecSection = 0"))
                             .toInt();
    EXPECT_EQ(rowsOf52, 2);

    // A number typed over is no member found yet: nothing is written for it.
    history->chooseRow(0);
    history->memberNumberEdit->setText(QString());
    // Key presses raise textEdited, which setText does not, so this is input as a user gives it.
    // The number belongs to a real member, yet it counts for nothing until the search runs.
    QTest::keyClicks(history->memberNumberEdit, QStringLiteral("52"));
    EXPECT_EQ(history->recordNumberEdit->text(), QStringLiteral("0"));
    recorded.clear();
    history->addEntry();
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("검색된 성도가 없습니다.")});

    // An entry deleted elsewhere meanwhile: neither the change nor the delete says it was done.
    history->searchByNumber();
    history->chooseRow(0);
    // The row is removed behind the form's back by the number the form itself holds, so
    // changeEntry is sent for an entry that no longer exists.
    adminExec(QStringLiteral("DELETE FROM PersonRecord WHERE churchcode = 'demo_7351' AND RecNo = ?"),
              {history->recordNumberEdit->text()});
    const QString recNo = history->recordNumberEdit->text();
    history->changeEntry();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("수정하지 못했습니다."));
    history->memberNumberEdit->setText(QStringLiteral("52"));
    history->searchByNumber();
    // Two entries less the one deleted above leave one to choose for the failing delete.
    ASSERT_EQ(history->recordGrid->rowCount(), 1);
    history->chooseRow(0);
    adminExec(QStringLiteral("DELETE FROM PersonRecord WHERE churchcode = 'demo_7351' AND PersonNo = 52"));
    history->deleteEntry();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("삭제하지 못했습니다."));
    EXPECT_FALSE(recNo.isEmpty());
}

TEST_F(HistoryFormsTest, TheMemberViewOpensAFormForItsMemberAndTrainingTakesACourse)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    view->findChild<QPushButton *>(QStringLiteral("SpeedButton8"))->click();
    auto *offices = view->findChild<TFrmInsertJikbun *>();
    ASSERT_NE(offices, nullptr);
    EXPECT_EQ(offices->nameEdit->text(), QStringLiteral("김성호"));
    // Compared with the database's count and not a fixed number, so the check holds however many
    // entries member 4 has by now.
    EXPECT_EQ(offices->recordGrid->rowCount(),
              adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE churchcode = 'demo_7351' AND "
                                        "PersonNo = 4 AND RecSection = 0"))
                  .toInt());
    EXPECT_GE(rowOf(offices, QStringLiteral("안수집사")), 0);

    view->findChild<QPushButton *>(QStringLiteral("TrainingHistoryButton"))->click();
    auto *training = view->findChild<TFrmInsertTraining *>();
    ASSERT_NE(training, nullptr);
    const int course = training->courseLookup->findText(QStringLiteral("제자훈련"));
    ASSERT_GE(course, 0);
    // Choosing a course fills in both dates and the church, and typedEntry then builds the term
    // from the two dates joined by a tilde.
    training->chooseCourse(course);
    EXPECT_EQ(training->startEdit->date(), QDate(2019, 3, 3));
    EXPECT_EQ(training->endEdit->date(), QDate(2019, 11, 24));
    EXPECT_EQ(training->churchEdit->text(), QStringLiteral("새빛한인장로교회"));
    EXPECT_EQ(training->typedEntry().term, QStringLiteral("2019-03-03~2019-11-24"));
}

TEST_F(HistoryFormsTest, AnEntryWrittenForTheMemberShownAppearsInTheViewsHistory)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    // Counts the view's rows whose first column is the given office, for comparison with the
    // number stored.
    const auto viewRowsOf = [view](const QString &office) {
        int rows = 0;
        for (int row = 0; row < view->officeHistoryGrid->rowCount(); ++row)
            rows += view->officeHistoryGrid->item(row, 0)->text() == office ? 1 : 0;
        return rows;
    };
    view->findChild<QPushButton *>(QStringLiteral("SpeedButton8"))->click();
    auto *offices = view->findChild<TFrmInsertJikbun *>();
    ASSERT_NE(offices, nullptr);

    const QString office = QStringLiteral("권사");
    // Later counts are relative to this one, as member 4 may already have such an entry.
    const int stored = entries(4, 0, office);
    typeEntry(offices, office);
    offices->addEntry();
    ASSERT_EQ(entries(4, 0, office), stored + 1);
    EXPECT_EQ(viewRowsOf(office), stored + 1) << "added, without another history load";
    // If several rows have this text the first is taken. Any of them will do, since only the count
    // has to drop by one.
    offices->chooseRow(rowOf(offices, office));
    offices->deleteEntry();
    ASSERT_EQ(entries(4, 0, office), stored);
    EXPECT_EQ(viewRowsOf(office), stored) << "deleted";

    // An entry for another member leaves the member shown as he is.
    const int shownRows = view->officeHistoryGrid->rowCount();
    const int storedFor8 = entries(8, 0, office);
    offices->memberNumberEdit->setText(QStringLiteral("8"));
    offices->searchByNumber();
    typeEntry(offices, office);
    offices->addEntry();
    // The entry must really be stored for member 8, otherwise the unchanged view below would prove
    // nothing.
    EXPECT_EQ(entries(8, 0, office), storedFor8 + 1);
    EXPECT_EQ(view->officeHistoryGrid->rowCount(), shownRows);
    EXPECT_EQ(view->memberNumberEdit->text(), QStringLiteral("4"));
}

} // namespace
} // namespace orvela::membership::testing
