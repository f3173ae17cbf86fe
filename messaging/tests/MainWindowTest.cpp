// The main window driven offscreen against the demo church and the stand-in.
#include "DesktopOpener.h"
#include "IniSettings.h"
#include "MessagingFixture.h"
#include "RecipientSheetFile.h"
#include "RecordingDialogs.h"
#include "TSpreadSheetRLForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

using namespace orvela;
using namespace orvela::messaging;
using namespace orvela::messaging::testing;

namespace
{

class MainWindowTest : public MessagingTest
{
protected:
    // The connection is opened before the session starts, since the session shows members and
    // balance from the database. A test may call this twice to imitate a restart on the same data.
    // The check is an EXPECT because GoogleTest's ASSERT cannot be used in a function that returns
    // a value.
    std::unique_ptr<TSpreadSheetRLForm> openWindow()
    {
        SenderSettings settings;
        settings.database = database().desktopSettings();
        settings.endpoint = endpoint();
        settings.creditPage = QUrl("https://shop.example/product/add-fund-for-sms/");
        settings.numberPage = QUrl("https://shop.example/product/keep-number-for-message-service/");
        auto window = std::make_unique<TSpreadSheetRLForm>(settings);
        EXPECT_TRUE(window->openConnection());
        window->startSession(kChurch, demoAccount());
        return window;
    }
    // Looks for both name and type, so a widget that changed its class is missed as well. The
    // failure names the widget, and the caller gets null.
    template <typename T> static T *child(QWidget &w, const char *name)
    {
        T *found = w.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The sending panels have the same three boxes under different names: Edit0, Edit1 and Memo1
    // for the member list, Edit2, Edit3 and Memo3 for the sheet, Edit5, Edit7 and Memo2 for a
    // single text, and callName, req1 and txtMsg for the call panel.
    static void fillPanel(QWidget &w, const char *name, const char *number, const char *memo, const QString &nameText,
                          const QString &numberText, const QString &memoText)
    {
        child<QLineEdit>(w, name)->setText(nameText);
        child<QLineEdit>(w, number)->setText(numberText);
        child<QPlainTextEdit>(w, memo)->setPlainText(memoText);
    }
    // The table takes ownership of the new item and deletes the one that was in the cell, along
    // with its formatting.
    static void setCell(QTableWidget &sheet, int row, int column, const QString &text)
    {
        sheet.setItem(row, column, new QTableWidgetItem(text));
    }
};

} // namespace

TEST_F(MainWindowTest, StartUpShowsMembersGroupsAndBalance)
{
    auto window = openWindow();
    // The demo church starts with 500 units; the balances expected in the other tests count down
    // from here.
    EXPECT_EQ(child<QLabel>(*window, "lblBalance")->text(), QString("500 건"));
    auto *grid = child<QTableView>(*window, "grdRecipients");
    EXPECT_GT(grid->model()->rowCount(), 10);
    EXPECT_GE(child<QComboBox>(*window, "ComboBox1")->findText("할렐루야찬양대"), 0);

    // The group is typed, not picked from the list, and takes effect only with the load that
    // follows.
    child<QComboBox>(*window, "ComboBox1")->setEditText("할렐루야찬양대");
    window->btnLoadClick();
    ASSERT_GT(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QString("할렐루야찬양대"));

    grid->setCurrentIndex(grid->model()->index(0, 0));
    // Picking a member copies the number in column 1 into the box of the single send.
    window->grdRecipientsCellClick();
    EXPECT_EQ(child<QLineEdit>(*window, "Edit6")->text(), grid->model()->index(0, 1).data().toString());
}

TEST_F(MainWindowTest, SheetWithHeaderBlankRowAndTwoNumbersSendsTwo)
{
    auto window = openWindow();
    auto *sheet = child<QTableWidget>(*window, "Sheet");
    // Row 0 holds titles and row 2 stays empty. Neither may be sent or counted as a failure, and
    // the blank row must not end the reading before row 3.
    setCell(*sheet, 0, 0, "이름");
    setCell(*sheet, 0, 1, "전화번호");
    setCell(*sheet, 1, 0, "김성호");
    setCell(*sheet, 1, 1, "213-373-4253");
    setCell(*sheet, 3, 0, "박정훈");
    setCell(*sheet, 3, 1, "213.555.0108");
    fillPanel(*window, "Edit2", "Edit3", "Memo3", "새빛교회", "213-555-0110", "구역 모임 안내");

    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    boxes.answerYes();
    window->btnSendSheetClick();

    const QList<ReceivedMessage> sent = standin().accepted();
    ASSERT_EQ(sent.size(), 2);
    // Dashes and dots are dropped and +1 is put in front: 213-373-4253 goes out as +12133734253.
    EXPECT_EQ(sent[0].to, QString("+12133734253"));
    EXPECT_EQ(sent[1].to, QString("+12135550108"));
    EXPECT_EQ(balance(), 498);
    EXPECT_EQ(child<QLabel>(*window, "lblBalance")->text(), QString("498 건"));
    // The totals count messages, not rows: the title row and the blank row appear in neither
    // number.
    EXPECT_EQ(
        boxes.lastText(),
        QString("실행이 완료되었습니다. History에 기록된 건에 대해서만 차감됩니다.\r\n\r\n발송: 2 건, 실패: 0 건"));
}

TEST_F(MainWindowTest, WholeListRefusals)
{
    auto window = openWindow();
    fillPanel(*window, "Edit0", "Edit1", "Memo1", "새빛교회", "213-555-0110", "안내");
    const int members = child<QTableView>(*window, "grdRecipients")->model()->rowCount();
    // One unit for more than one member: the run is refused as a whole, not sent until the unit is
    // used up.
    setBalance(1);
    {
        RecordingDialogs boxes;
        ScopedDialogs scope(boxes);
        window->btnSendListClick();
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_TRUE(boxes.lastText().startsWith("잔액이 부족합니다. 충전 후 사용하시기 바랍니다. (발송대상: "));
        EXPECT_TRUE(boxes.lastText().endsWith(" 건"));
    }
    // The balance is still 1 here, yet each row gets its own warning and no other, so the boxes
    // are checked before the balance. A name of one blank counts as missing.
    const struct {
        const char *name;
        const char *number;
        const char *memo;
        const char *warning;
    } cases[] = {{" ", "213-555-0110", "안내", "발신자명이 누락되었습니다."},
                 {"새빛", "12345678", "안내", "발신자 전화번호에 오류가 있습니다."},
                 {"새빛", "213-555-0110", "", "메시지 내용을 확인해주세요."}};
    for (const auto &c : cases) {
        RecordingDialogs boxes;
        ScopedDialogs scope(boxes);
        fillPanel(*window, "Edit0", "Edit1", "Memo1", QString::fromUtf8(c.name), c.number, QString::fromUtf8(c.memo));
        window->btnSendListClick();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.warning)});
    }
    EXPECT_TRUE(standin().received().isEmpty());
    // With a single member, one unit would have been enough and the first refusal would not have
    // been put to the test.
    EXPECT_GT(members, 1);
}

TEST_F(MainWindowTest, RefusedSingleSendIsNotChargedAndShowsInHistoryAsFailed)
{
    auto window = openWindow();
    fillPanel(*window, "Edit5", "Edit7", "Memo2", "새빛교회", "213-555-0110", "심방 안내");
    child<QLineEdit>(*window, "Edit6")->setText("213-373-4253");
    // The fault serves one request, so the second send below goes through.
    standin().pushFault({400});
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    boxes.answerYes();
    window->btnSendOneClick();
    EXPECT_EQ(balance(), 500);
    EXPECT_TRUE(boxes.lastText().endsWith("발송: 0 건, 실패: 1 건"));

    // An answer is used up by one question, so the second send needs its own.
    boxes.answerYes();
    window->btnSendOneClick();
    EXPECT_EQ(balance(), 499);

    // The history page is brought up after both sends, so its rows include them.
    child<QTabWidget>(*window, "Pages")->setCurrentIndex(2);
    const QAbstractItemModel *history = child<QTableView>(*window, "grdHistory")->model();
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(history->index(0, 6).data().toString(), QString("발송")) << "newest first";
    EXPECT_EQ(history->index(1, 6).data().toString(), QString("실패"));
    EXPECT_TRUE(history->index(1, 7).data().toString().contains("400"));
}

TEST_F(MainWindowTest, ClosingSavesTheSenderBoxesAndExitDoesNot)
{
    {
        auto window = openWindow();
        child<QLineEdit>(*window, "Edit0")->setText("새빛교회");
        // Boxes of two different panels, to show that closing saves more than the panel in use.
        child<QLineEdit>(*window, "req1")->setText("213-555-0110");
        window->close();
    }
    // Each box has its own key: Edit0 is stored as ID1 under Name, req1 as ID4 under Number.
    EXPECT_EQ(ReadIniValue("Name", "ID1", "x"), QString("새빛교회"));
    EXPECT_EQ(ReadIniValue("Number", "ID4", "x"), QString("213-555-0110"));
    {
        auto window = openWindow();
        EXPECT_EQ(child<QLineEdit>(*window, "Edit0")->text(), QString("새빛교회")) << "boxes come back at start-up";
        child<QLineEdit>(*window, "Edit0")->setText("바뀐 이름");
        bool ended = false;
        // Takes the place of the real program end, which would end the test program too.
        window->setProgramEnd([&] { ended = true; });
        window->ExitClick();
        EXPECT_TRUE(ended);
        // After Exit even a later close must not write the changed name; the entry checked below
        // still holds the old one.
        window->close();
    }
    EXPECT_EQ(ReadIniValue("Name", "ID1", "x"), QString("새빛교회"));
}

TEST_F(MainWindowTest, LinksOpenTheirPagesThroughTheDesktop)
{
    auto window = openWindow();
    RecordingDesktopOpener opener;
    // While this is in scope the links go to the recorder and no browser is opened.
    ScopedDesktopOpener scope(opener);
    window->CreditClick();
    window->NumberClick();
    ASSERT_EQ(opener.openedUrls().size(), 2);
    // Only the paths are compared; they come from the two addresses that openWindow() puts into
    // the settings.
    EXPECT_EQ(opener.openedUrls()[0].path(), QString("/product/add-fund-for-sms/"));
    EXPECT_EQ(opener.openedUrls()[1].path(), QString("/product/keep-number-for-message-service/"));
}

TEST_F(MainWindowTest, RunningSendCannotBeStartedTwiceOrClosedAndCanBeStopped)
{
    auto window = openWindow();
    fillPanel(*window, "Edit0", "Edit1", "Memo1", "새빛교회", "213-555-0110", "안내");
    // The first request hangs at the stand-in; everything below happens while the window waits for it.
    standin().pushFault({0, 3000});
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    bool checked = false;
    // The timer cannot fire before the event loop turns, which first happens while the send below
    // waits for its answer. So the checks run in the middle of the run.
    QTimer::singleShot(0, window.get(), [&] {
        checked = true;
        EXPECT_TRUE(window->sending());
        EXPECT_FALSE(window->close()) << "the window stays while a run is under way";
        window->btnSendListClick(); // a second run is not started
        // Stopping cancels the hanging request, so the run does not go on to the other members.
        window->btnStopClick();
    });
    window->btnSendListClick();
    // Without this the test would pass unnoticed if the timer had never fired and none of its
    // checks had run.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(window->sending());
    // The unit of the cancelled request must be back, or must never have been taken.
    EXPECT_EQ(balance(), 500);
    EXPECT_EQ(logRows("sent"), 0);
    EXPECT_EQ(logRows("failed"), 1) << "only the cancelled request is logged";
    // The one box is the closing summary; the second press and the refused close opened none.
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().endsWith("발송: 0 건, 실패: 1 건"));
}

TEST_F(MainWindowTest, MenusPagesAndColumnTitlesAreKorean)
{
    auto window = openWindow();
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions())
        menus << menu->text();
    // The menu titles carry a Latin letter as their shortcut, so they are compared in full and
    // left out of the search for Latin letters below.
    EXPECT_EQ(menus, (QStringList{"파일(&F)", "편집(&E)", "옵션(&O)"}));
    auto *pages = child<QTabWidget>(*window, "Pages");
    EXPECT_EQ((QStringList{pages->tabText(0), pages->tabText(1), pages->tabText(2)}),
              (QStringList{"교인 명단에서", "엑셀 파일에서", "발송 기록"}));
    // Matches one Latin letter anywhere, so a title that mixes both scripts fails as well.
    const QRegularExpression latinOnly("[A-Za-z]");
    for (const char *grid : {"grdRecipients", "grdHistory"}) {
        const QAbstractItemModel *model = child<QTableView>(*window, grid)->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            EXPECT_FALSE(title.contains(latinOnly)) << grid << ": " << title.toStdString();
        }
    }
    // The entries may hold no Latin letter at all, so a shortcut such as (&S) in one of them would
    // fail here. Separators have no text and pass.
    for (QAction *menu : window->menuBar()->actions())
        for (QAction *item : menu->menu()->actions())
            EXPECT_FALSE(item->text().contains(latinOnly)) << item->text().toStdString();
}

TEST_F(MainWindowTest, SingleSendsLogAnEmptyNameNeverNull)
{
    auto window = openWindow();
    fillPanel(*window, "Edit5", "Edit7", "Memo2", "새빛교회", "213-555-0110", "심방 안내");
    child<QLineEdit>(*window, "Edit6")->setText("213-373-4253");
    fillPanel(*window, "callName", "req1", "txtMsg", "새빛교회", "213-555-0110", "구역 안내");
    child<QLineEdit>(*window, "call1")->setText("213-555-0108");
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    // The first send is refused and the second accepted, so both ways of writing the log row are
    // covered, each from a different panel.
    standin().pushFault({400}); // a refused text is logged by the other road
    boxes.answerYes();
    window->btnSendOneClick();
    boxes.answerYes();
    window->btnSendCallClick();
    QSqlQuery q(database().connection());
    // In MySQL a comparison gives 1 or 0, so SUM counts the rows that match. Over no rows it gives
    // NULL, which toInt() turns into 0, so the row count is checked too.
    ASSERT_TRUE(q.exec("SELECT SUM(name IS NULL), SUM(name = ''), COUNT(*) FROM smslog WHERE churchcode = "
                       "'demo_7351'") &&
                q.next());
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toInt(), 2);
}

TEST_F(MainWindowTest, HistoryColumnsShowTheirWholeContent)
{
    auto window = openWindow();
    fillPanel(*window, "Edit5", "Edit7", "Memo2", "새빛교회", "213-555-0110", "심방 안내");
    child<QLineEdit>(*window, "Edit6")->setText("714-555-0123");
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);
    boxes.answerYes();
    window->btnSendOneClick();
    child<QTabWidget>(*window, "Pages")->setCurrentIndex(2);
    auto *grid = child<QTableView>(*window, "grdHistory");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QFontMetrics metrics(grid->font());
    // The width is measured in the grid's own font, with 6 pixels to spare for the cell's margins;
    // a text wider than that would be cut short.
    for (int column : {1, 4, 5}) {
        const QString text = grid->model()->index(0, column).data().toString();
        EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(text) + 6) << text.toStdString();
    }
}

TEST_F(MainWindowTest, FormatCellsSetsAlignmentAndStyleOfTheSelection)
{
    auto window = openWindow();
    auto *sheet = child<QTableWidget>(*window, "Sheet");
    setCell(*sheet, 0, 0, "김성호");
    // Four cells are selected, but only the first has an item; the other three have to be given
    // one to hold the format.
    sheet->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    bool answered = false;
    // The action returns only when its dialog is closed, so the dialog is filled in and accepted
    // from the timer.
    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString("셀 서식"));
        dialog->findChild<QComboBox *>("cboAlignment")->setCurrentIndex(2);
        dialog->findChild<QCheckBox *>("chkBold")->setChecked(true);
        answered = true;
        dialog->accept();
    });
    window->findChild<QAction *>("actFormatCells")->trigger();
    ASSERT_TRUE(answered);
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c) {
            const QTableWidgetItem *item = sheet->item(r, c);
            ASSERT_NE(item, nullptr) << r << "," << c;
            EXPECT_TRUE(item->font().bold());
            EXPECT_FALSE(item->font().italic());
            // textAlignment() also holds the vertical part; the mask leaves only the horizontal
            // one to compare.
            EXPECT_EQ(Qt::Alignment(item->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
    EXPECT_EQ(sheet->item(0, 0)->text(), QString("김성호")) << "the text stays";
    EXPECT_EQ(sheet->item(2, 2), nullptr) << "outside the selection nothing changes";
}

TEST_F(MainWindowTest, PreviewOpensInTheChosenStyleAndAntiAliasingStartsOn)
{
    auto window = openWindow();
    EXPECT_TRUE(window->findChild<QAction *>("actAntiAliasing")->isChecked());
    EXPECT_TRUE(window->findChild<QAction *>("actPreviewSingle")->isChecked());
    // The styles exclude each other: choosing facing pages must untick the single page.
    window->findChild<QAction *>("actPreviewFacing")->trigger();
    EXPECT_FALSE(window->findChild<QAction *>("actPreviewSingle")->isChecked());
    // Stays empty if the preview never opened, which a plain value could not tell apart from a
    // mode.
    std::optional<QPrintPreviewWidget::ViewMode> shown;
    QTimer::singleShot(0, window.get(), [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        // Read while the dialog is open, then rejected so that PrintPreviewClick can return.
        shown = preview->findChild<QPrintPreviewWidget *>()->viewMode();
        preview->reject();
    });
    window->PrintPreviewClick();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, QPrintPreviewWidget::FacingPagesView);
}

TEST_F(MainWindowTest, SaveWritesThePageOnScreenFromTheDocumentsFolderAndRefusesAnEmptyOne)
{
    auto window = openWindow();
    auto *pages = child<QTabWidget>(*window, "Pages");
    QTemporaryDir folder;
    RecordingDialogs boxes;
    ScopedDialogs scope(boxes);

    // The member page: its list, as shown.
    pages->setCurrentIndex(0);
    const QAbstractItemModel *members = child<QTableView>(*window, "grdRecipients")->model();
    // The answer to the file dialog is queued before the press, because btnSaveClick returns only
    // after the dialog.
    boxes.answerFileName(folder.filePath("members.xlsx"));
    window->btnSaveClick();
    const QList<QStringList> saved = loadSheetFile(folder.filePath("members.xlsx"));
    // One row more than the list, for the column titles written first.
    ASSERT_EQ(saved.size(), members->rowCount() + 1);
    EXPECT_EQ(saved.first(), (QStringList{"이름", "휴대폰", "그룹"}));
    EXPECT_EQ(saved.value(1).value(0), members->index(0, 0).data().toString());
    EXPECT_EQ(boxes.calls().last().folder, QDir(documentsFolder()).filePath("recipients.xlsx"))
        << "the save starts in the user's documents folder";

    // The sheet page with an empty sheet: nothing to save, and the user is told.
    pages->setCurrentIndex(1);
    const qsizetype callsBefore = boxes.calls().size();
    window->btnSaveClick();
    // Exactly one more call: the warning comes instead of the file dialog, not after it.
    ASSERT_EQ(boxes.calls().size(), callsBefore + 1);
    EXPECT_EQ(boxes.lastText(), QString("저장할 내용이 없습니다."));
    EXPECT_EQ(boxes.calls().last().kind, DialogCallKind::Warning);

    // The sheet page with cells: the sheet.
    setCell(*child<QTableWidget>(*window, "Sheet"), 0, 0, "김성호");
    setCell(*child<QTableWidget>(*window, "Sheet"), 0, 1, "213-373-4253");
    boxes.answerFileName(folder.filePath("sheet.csv"));
    window->btnSaveClick();
    // Unlike the member list, the sheet is written without a title row of its own: one row in, one
    // row out.
    EXPECT_EQ(loadSheetFile(folder.filePath("sheet.csv")), (QList<QStringList>{{"김성호", "213-373-4253"}}));
    // Each queued file name was asked for, so neither save skipped its dialog.
    EXPECT_EQ(boxes.unusedAnswers(), 0);
}
