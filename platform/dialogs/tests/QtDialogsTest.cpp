/*
 * Drives the real Qt dialogs, whose calls block until the dialog closes. Each test therefore
 * queues a zero-delay timer first, then opens the dialog; the timer fires inside the dialog's own
 * event loop, notes what is on show and closes it. Only after the call returns are the notes
 * compared. The tests cover Korean button texts, titles, returned answers and placement over the
 * owner window.
 */
#include "QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using orvela::QtDialogs;

namespace
{

// Filled in by the timer callback and read by the test once the dialog call has returned.
struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Once the box is up (the next turn of its own event loop), notes what it shows and clicks the
// button with the given text.
void clickWhenShown(const QString &buttonText, ShownBox &shown)
{
    // The box is captured by reference, so shown must live until the timer has fired; the callers
    // keep it as a local across the blocking call.
    QTimer::singleShot(0, [&shown, buttonText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.text = box->text();
        QAbstractButton *target = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            shown.buttons.append(b->text());
            if (b->text() == buttonText)
                target = b;
        }
        // Without the reject() a missing button would leave the box open and the test hanging;
        // this way it ends and the checks on the buttons fail.
        if (target)
            target->click();
        else
            box->reject();
    });
}

} // namespace

TEST(QtDialogs, QuestionShowsKoreanYesNoAndReturnsTheClickedOne)
{
    const struct {
        QString click;
        bool expected;
    } cases[] = {{"예", true}, {"아니오", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.click.toStdString());
        QtDialogs d;
        ShownBox shown;
        clickWhenShown(c.click, shown);
        EXPECT_EQ(d.askYesNo("정말 삭제하시겠습니까?", "삭제 확인"), c.expected);
        EXPECT_EQ(shown.title, "삭제 확인");
        EXPECT_EQ(shown.text, "정말 삭제하시겠습니까?");
        // The order of the buttons depends on the platform's style, so they are sorted before
        // comparing.
        shown.buttons.sort();
        EXPECT_EQ(shown.buttons, QStringList({"아니오", "예"}));
    }
}

TEST(QtDialogs, MessageShowsOkInKoreanAndTheKindsTitleWhenNoneIsGiven)
{
    QtDialogs d;
    ShownBox shown;
    // Has to be queued before warning(), which does not return until the box is closed.
    clickWhenShown("확인", shown);
    d.warning("검색한 성도가 존재하지 않습니다.");
    EXPECT_EQ(shown.title, "경고");
    EXPECT_EQ(shown.text, "검색한 성도가 존재하지 않습니다.");
    EXPECT_EQ(shown.buttons, QStringList{"확인"});
}

TEST(QtDialogs, BoxesAndFileDialogsOpenCentredOnTheActiveWindow)
{
    QTemporaryDir folder;
    const QString suggested = folder.filePath("교인명단.xlsx");
    const struct {
        const char *what;
        std::function<void(QtDialogs &)> open;
    } cases[] = {
        {"message", [](QtDialogs &d) { d.information("저장되었습니다."); }},
        {"question", [](QtDialogs &d) { d.askYesNo("정말 삭제하시겠습니까?"); }},
        {"open file", [&](QtDialogs &d) { d.openFileName("열기", folder.path(), "Excel files (*.xlsx)"); }},
        {"save file", [&](QtDialogs &d) { d.saveFileName("저장", suggested, "Excel files (*.xlsx)"); }},
    };
    // Away from the screen's centre and corner, so neither placement passes by chance.
    QWidget owner;
    // The inside of this window is centred on (450, 280): 150 + 600 / 2 and 60 + 440 / 2.
    owner.setGeometry(150, 60, 600, 440);
    owner.show();
    owner.activateWindow();
    // The first dialog finds its owner through the active window, so opening it earlier could
    // leave it without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    // One after the other, as a screen asks and then reports: once the first box has closed, the
    // owner is not active again yet and still owns the next one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QRect shownAt;
        QString selected;
        // Capturing the locals by reference works because open() blocks until this callback has
        // rejected the dialog.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            // Position and selection are read while the dialog is still on show, before reject()
            // closes it.
            shownAt = dialog->frameGeometry();
            if (auto *files = qobject_cast<QFileDialog *>(dialog))
                selected = files->selectedFiles().value(0);
            qobject_cast<QDialog *>(dialog)->reject();
        });
        QtDialogs d;
        c.open(d);
        // The rectangle stays invalid if no modal dialog was found, which would make the centre
        // checks below meaningless.
        ASSERT_TRUE(shownAt.isValid());
        // QRectF keeps the half pixels that QRect::center() would round away. Placement halves
        // whole numbers, hence the tolerance of 1: a frame 301 wide over an owner 600 wide starts
        // at 149, so its centre is 299.5 against 300.
        const QPointF centre = QRectF(shownAt).center();
        const QPointF ownerCentre = QRectF(owner.frameGeometry()).center();
        EXPECT_NEAR(centre.x(), ownerCentre.x(), 1) << shownAt.x() << "," << shownAt.y();
        EXPECT_NEAR(centre.y(), ownerCentre.y(), 1) << shownAt.x() << "," << shownAt.y();
        if (QString(c.what) == "save file")
            EXPECT_EQ(selected, suggested) << "the proposed name is kept";
    }
}
