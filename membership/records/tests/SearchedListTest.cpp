// The member pick dialog, over the view's name search and over a caller's own dataset.
#include "RecordsTestBase.h"

#include "TFormPersonInput.h"
#include "TFrmPrintAttend.h"
#include "TSearchedList.h"
#include "TfrmSend.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace orvela::membership::testing
{
namespace
{

class SearchedListTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_pick")); }
    static void TearDownTestSuite() { stopService(); }

    // Runs `act` on the pick dialog once it shows, while `show` waits in it.
    void whileShown(const std::function<void()> &show, const std::function<void(TSearchedList *)> &act)
    {
        // The timer has to run before `show` is called, because `show` returns only when the
        // dialog ends. For the same reason `act` must close the dialog itself, by its button, Esc
        // or close().
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The open dialog may be held by either of two globals, so the second is used when the
            // first is null.
            TSearchedList *dialog = SearchedList ? SearchedList.data() : SearchedList1.data();
            if (!dialog || !dialog->isVisible() || acted)
                return;
            // Marked before `act` runs: if `act` lets events through, the next tick returns at
            // once instead of acting twice.
            acted = true;
            act(dialog);
        });
        poll.start(5);
        show();
        poll.stop();
        EXPECT_TRUE(acted) << "the pick dialog never showed";
    }

    // Reads through the dataset's current row, so the search moves it: it ends on the match, or on
    // the last row when the result is -1. Callers select the row in the grid afterwards.
    static int rowOf(ClientDataset &dataset, const QString &name)
    {
        for (int row = 0; row < dataset.recordCount(); ++row) {
            dataset.moveTo(row);
            if (dataset.text(QStringLiteral("NAME")) == name)
                return row;
        }
        return -1;
    }
};

TEST_F(SearchedListTest, TheViewsNameSearchLoadsTheMemberChosen)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("1"));
    // The expected number is counted in the database with the same name start and the active
    // state, so the label check follows the data. With three such members the label has to read
    // "검색된  성도( 3 명)".
    const int active = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                                 "NAME LIKE '박%' AND STATE = '교인'"))
                           .toInt();
    ASSERT_GT(active, 1);
    view->nameEdit->setText(QStringLiteral("박"));
    QString countLabel;
    whileShown([&] { view->searchByName(); },
               [&](TSearchedList *dialog) {
                   // The title is copied while the dialog is up and compared after the search has
                   // returned.
                   countLabel = dialog->titleLabel->text();
                   const int row = rowOf(*dialog->dataSource(), QStringLiteral("박영수"));
                   ASSERT_GE(row, 0);
                   dialog->memberGrid->selectRow(row);
                   dialog->chooseButton->click();
               });
    EXPECT_EQ(countLabel, QStringLiteral("검색된  성도( %1 명)").arg(active));
    // Number, full name and district are checked together: the field held only "박" before, so
    // these values show that the whole record was loaded and not just the name.
    EXPECT_EQ(view->memberNumberEdit->text(), QStringLiteral("24"));
    EXPECT_EQ(view->nameEdit->text(), QStringLiteral("박영수"));
    EXPECT_EQ(view->districtCombo->currentText(), QStringLiteral("2교구"));
}

TEST_F(SearchedListTest, ANameNoMemberHasIsExplained)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("1"));
    view->nameEdit->setText(QStringLiteral("없는이름"));
    // Called without whileShown, as no list is expected to open for a name without matches. The
    // number checked below stays 1, so the failed search leaves the member on view in place.
    view->searchByName();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다."));
    EXPECT_EQ(view->memberNumberEdit->text(), QStringLiteral("1"));
}

TEST_F(SearchedListTest, TheButtonChoosesTheSelectedMemberAndEscOrTheCloseBoxChooseNone)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset found;
    // At least three rows are needed, so that row 1 is neither the first nor the last. A current
    // row of 1 then comes from the choice and not from a default position.
    ASSERT_GT(DM->db_mysql_getPersonInfobyName(QStringLiteral("김"), 1, found), 2);

    bool chosen = false;
    whileShown([&] { chosen = showSearchedList1(found); },
               [](TSearchedList *dialog) {
                   dialog->memberGrid->selectRow(1);
                   dialog->chooseButton->click();
               });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(found.currentRow(), 1);

    // `chosen` is still true from the first part, so false can only come from this call. The row
    // of `found` says nothing here, since it was already 1.
    whileShown([&] { chosen = showSearchedList1(found); }, [](TSearchedList *dialog) { dialog->close(); });
    EXPECT_FALSE(chosen) << "the close box chose a member";

    // This part goes through showSearchedList where the two before used showSearchedList1, so both
    // ways of opening the list are covered.
    whileShown([&] { chosen = showSearchedList(found); },
               [](TSearchedList *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(chosen) << "Esc chose a member";
}

TEST_F(SearchedListTest, LeavingTheListLoadsNoMemberIntoTheView)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("1"));
    view->nameEdit->setText(QStringLiteral("박"));
    whileShown([&] { view->searchByName(); }, [](TSearchedList *dialog) { dialog->close(); });
    EXPECT_EQ(view->memberNumberEdit->text(), QStringLiteral("1"))
        << "another member was loaded after the list was closed";
}

TEST_F(SearchedListTest, ColumnsAndTheSmallGroupWordTitle)
{
    signIn(QStringLiteral("test1"));
    ClientDataset found;
    DM->db_mysql_getPersonInfobyName(QString(), 0, found);
    QStringList titles;
    whileShown([&] { showSearchedList(found); },
               [&](TSearchedList *dialog) {
                   QHeaderView *header = dialog->memberGrid->horizontalHeader();
                   // Walks the columns in the order they appear on screen and maps each to its
                   // model column. If model column 3 were shown first, visual 0 would give logical
                   // 3 and its title would come first. Hidden columns are left out of the
                   // comparison.
                   for (int visual = 0; visual < header->count(); ++visual) {
                       const int logical = header->logicalIndex(visual);
                       if (!header->isSectionHidden(logical))
                           titles << dialog->memberGrid->model()->headerData(logical, Qt::Horizontal).toString();
                   }
                   // Only ends the dialog; which member it takes does not matter to this test.
                   dialog->chooseButton->click();
               });
    EXPECT_EQ(titles, (QStringList{"번호", "이 름", "생년월일", "전화번호", "직분", "신급", "교구", "속회"}));
}

TEST_F(SearchedListTest, EveryColumnShowsItsWholeContent)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset found;
    DM->db_mysql_getPersonInfobyName(QString(), 0, found);
    ASSERT_GT(found.recordCount(), 5);
    // Counts the cells compared, so the test cannot pass merely because every column was hidden or
    // the model had no rows.
    int checked = 0;
    whileShown([&] { showSearchedList(found); },
               [&](TSearchedList *dialog) {
                   QTableView *grid = dialog->memberGrid;
                   const QFontMetrics metrics(grid->font());
                   for (int column = 0; column < grid->model()->columnCount(); ++column) {
                       // A hidden column reports a width of 0 and would fail the comparison for
                       // any text.
                       if (grid->isColumnHidden(column))
                           continue;
                       for (int row = 0; row < grid->model()->rowCount(); ++row) {
                           const QString text = grid->model()->index(row, column).data().toString();
                           // Six pixels are asked for beyond the text itself: a text 60 pixels
                           // wide in the grid's font needs a column of at least 66.
                           EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(text) + 6)
                               << text.toStdString();
                           ++checked;
                       }
                   }
                   dialog->chooseButton->click();
               });
    EXPECT_GT(checked, 0);
}

// Every screen that lets the user pick one of several members found by a name: the member chosen
// in the list is the one the screen takes (the attendance print used to end the program here).
TEST_F(SearchedListTest, EveryScreenThatPicksFromSeveralMembersTakesTheOneChosen)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset found;
    ASSERT_GT(DM->db_mysql_getPersonInfobyName(QStringLiteral("김"), 1, found), 2);
    // The last one found with a mobile (the text form takes members with one only): a screen that
    // ignored the choice would take the first.
    found.moveTo(found.recordCount() - 1);
    // Walks back from the last row to the nearest one with a mobile. With five rows and mobiles in
    // rows 0, 1 and 3 it starts at 4 and stops at 3. It also stops at row 0 when none has one,
    // which is why the mobile is asserted below.
    while (found.currentRow() > 0 && found.text(QStringLiteral("hand_phone")).isEmpty())
        found.moveTo(found.currentRow() - 1);
    const QString wantedName = found.text(QStringLiteral("name"));
    const QString wantedNumber = found.text(QStringLiteral("per_num"));
    const QString wantedMobile = found.text(QStringLiteral("hand_phone"));
    ASSERT_FALSE(wantedMobile.isEmpty());

    auto *attendance = new TFrmPrintAttend(*form, form.get());
    auto *entry = new TFormPersonInput(form.get());
    // Each case holds two steps and a result: `search` blocks in the pick dialog, and `taken` is
    // called only after it has closed, to read back what the screen kept. Name and number are
    // joined with a bar, so one comparison covers both.
    const struct {
        const char *screen;
        std::function<void()> search;
        std::function<QString()> taken;
        QString expected;
    } cases[] = {
        {"attendance print",
         [&] {
             attendance->nameEdit->setText(QStringLiteral("김"));
             // Emitting the signal stands in for the Enter key, so the field needs neither focus
             // nor a real key event.
             emit attendance->nameEdit->returnPressed();
         },
         [&] { return attendance->nameEdit->text() + QLatin1Char('|') + attendance->memberNumberEdit->text(); },
         wantedName + QLatin1Char('|') + wantedNumber},
        {"member entry",
         [&] {
             entry->nameEdit->setText(QStringLiteral("김"));
             entry->checkName();
         },
         [&] { return entry->nameEdit->text() + QLatin1Char('|') + entry->memberNumberEdit->text(); },
         wantedName + QLatin1Char('|') + wantedNumber},
        {"text message form",
         [&] {
             TfrmSend &send = TfrmSend::open(*form);
             auto *nameBox = send.findChild<QLineEdit *>(QStringLiteral("Edit1"));
             nameBox->setText(QStringLiteral("김"));
             emit nameBox->returnPressed();
         },
         [&] {
             // The form is looked up again under the main window, because the reference used in
             // the search was local to that step.
             const QTableWidget *grid = form->findChild<TfrmSend *>()->AdvStringGrid1;
             QStringList rows;
             // Rows without a number are skipped and the rest are joined by semicolons. A second
             // recipient would lengthen the string, so equality also proves that exactly one was
             // added.
             for (int row = 0; row < grid->rowCount(); ++row)
                 if (grid->item(row, 1) && !grid->item(row, 1)->text().isEmpty())
                     rows << grid->item(row, 0)->text() + QLatin1Char('|') + grid->item(row, 1)->text();
             return rows.join(QLatin1Char(';'));
         },
         wantedName + QLatin1Char('|') + wantedMobile},
    };
    for (const auto &c : cases) {
        whileShown(c.search, [&](TSearchedList *dialog) {
            ClientDataset &listed = *dialog->dataSource();
            int row = 0;
            // Looks for the member number, not the name, since names can repeat. The row is
            // searched in the dialog's own dataset, because the screen ran its own query and its
            // order need not match `found`.
            while (row < listed.recordCount() &&
                   listed.valueAt(row, listed.findField(QStringLiteral("per_num"))).toString() != wantedNumber)
                ++row;
            ASSERT_LT(row, listed.recordCount()) << c.screen;
            // At row 0 the case would prove nothing: a screen that ignored the choice and took the
            // first member would pass too.
            EXPECT_GT(row, 0) << c.screen;
            dialog->memberGrid->selectRow(row);
            dialog->chooseButton->click();
        });
        EXPECT_EQ(c.taken(), c.expected) << c.screen;
    }
    delete attendance;
    delete entry;
}

// Esc or the close box in the member entry's list switches to no member: the new entry goes on.
TEST_F(SearchedListTest, LeavingTheListKeepsTheMemberEntryNew)
{
    signIn(QStringLiteral("demo1"));
    auto *entry = new TFormPersonInput(form.get());
    const std::function<void(TSearchedList *)> leaves[] = {
        [](TSearchedList *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
        [](TSearchedList *dialog) { dialog->close(); }};
    for (const auto &leave : leaves) {
        // The same screen serves both rounds, so each starts from a new entry and nothing carries
        // over from the way the list was left before.
        entry->startNewEntry();
        entry->nameEdit->setText(QStringLiteral("김"));
        whileShown([&] { entry->checkName(); }, leave);
        // An enabled name field, a disabled delete button and an empty family code together mark
        // an entry with no member loaded; the typed name has to survive as well.
        EXPECT_TRUE(entry->nameEdit->isEnabled()) << "a member was loaded after the list was left";
        EXPECT_EQ(entry->nameEdit->text(), QStringLiteral("김"));
        EXPECT_FALSE(entry->deleteButton->isEnabled());
        EXPECT_TRUE(entry->FamilyCode.isEmpty());
    }
    delete entry;
}

// A list made on the stack by a screen of its own is closed by its exec() and freed by its scope
// only: freeing itself on close would free memory it never allocated.
TEST_F(SearchedListTest, AListMadeOnTheStackSurvivesItsOwnClose)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset found;
    ASSERT_GT(DM->db_mysql_getPersonInfobyName(QStringLiteral("김"), 1, found), 1);
    for (const bool viaButton : {true, false}) {
        // Built anew in each round, so both ways of closing meet a fresh dialog. It is destroyed
        // at the end of the round, before its parent, and so takes itself off the parent's
        // children.
        TSearchedList list(form.get());
        list.setDataSource(&found);
        // Queued before exec() and run once its event loop starts, as nothing after exec() can run
        // while the dialog is open. With the list as context, the call is dropped if the list is
        // gone.
        QTimer::singleShot(0, &list, [&list, viaButton] {
            if (viaButton)
                list.chooseButton->click();
            else
                list.close();
        });
        list.exec();
        // Reading the object after its close is part of the check: it must still be alive here,
        // and its destructor runs only at the end of this scope.
        EXPECT_FALSE(list.isVisible());
        EXPECT_FALSE(list.testAttribute(Qt::WA_DeleteOnClose));
    }
}

// Callers find the dialog's controls by their control names as well as through the members.
TEST_F(SearchedListTest, EveryControlIsFoundByItsControlName)
{
    // Neither shown nor given a dataset: the controls and their names have to exist as soon as the
    // constructor is done.
    TSearchedList dialog;
    const std::pair<const char *, QWidget *> controls[] = {{"Panel19", dialog.titleLabel},
                                                           {"DBGrid1", dialog.memberGrid},
                                                           {"AdvToolButton6", dialog.closeButton},
                                                           {"oxButton1", dialog.chooseButton}};
    // Compares pointers, so it fails both when no control has the name and when the name belongs
    // to a different widget.
    for (const auto &[name, control] : controls)
        EXPECT_EQ(dialog.findChild<QWidget *>(QLatin1String(name)), control) << name;
}

} // namespace
} // namespace orvela::membership::testing
