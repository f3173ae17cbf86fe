// The member view's photo change, notes, caption names, member card and ZIP lookup against the
// real service (with the whole US ZIP list) and database.
#include "RecordsTestBase.h"

#include "DesktopOpener.h"
#include "MemberGridModel.h"
#include "Report.h"
#include "Rights.h"
#include "ShellPaths.h"
#include "TFormFamilyAdd.h"
#include "TFormPersonInput.h"
#include "TFormPersonSearch.h"
#include "TFrmGroupFamily.h"
#include "TFrmSearchPostus.h"
#include "TPerson_delete.h"
#include "TPrintRegist.h"
#include "TPrintSearchPerson.h"
#include "TPrint_PersonalData.h"
#include "TWebBrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <functional>

namespace orvela::membership::testing
{
namespace
{

// Fixture for the member view tests. The service and its database live for the whole suite, while
// the helpers below build picture files, read the notes grid independently of its row order, and
// drive the modal ZIP dialog. Tests name members by number: 4 and 5 belong to one household, 12
// serves where a second member is needed.
class PersonalViewRelatedTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite()
    {
        // Google Test calls this once before the suite's first test, so loading the long ZIP list
        // is paid for once. The demo rows supply the church demo_7351 and the logins demo1 and
        // kyogu1 that the tests rely on.
        startService(QStringLiteral("records_related"), {"schema.sql", "common.sql", "zipcode-us.sql", "demo.sql"});
    }
    static void TearDownTestSuite() { stopService(); }

    // Makes a picture for the file dialog to "choose". QImage::save() picks the format from the
    // name's extension, so "family photo.JPG" is written as a real JPEG. The separate "chosen"
    // folder lets a test list it and notice any stray file left beside the original.
    QString picture(const QString &name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so it is filled before saving.
        image.fill(Qt::darkGreen);
        const QString path = m_temp.filePath(QStringLiteral("chosen/") + name);
        // save() does not create missing folders; mkpath() does, and also succeeds when the folder
        // is already there.
        QDir().mkpath(m_temp.filePath(QStringLiteral("chosen")));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Joins text (column 2) and state (column 3) as "text/state". The result is sorted, so
    // expected lists must be written in sorted order, whatever order the grid shows. Both cells
    // must be set in each row, since item() returns null for an empty one.
    QStringList noteTexts(TFormPersonalView *view)
    {
        QStringList texts;
        for (int row = 0; row < view->notesGrid->rowCount(); ++row)
            texts << view->notesGrid->item(row, 2)->text() + QLatin1Char('/') + view->notesGrid->item(row, 3)->text();
        texts.sort();
        return texts;
    }

    // Gives the first row whose text matches exactly, or -1. Tests look the row up again after
    // each change instead of keeping a number, because a reload may move the notes.
    int rowOfNote(TFormPersonalView *view, const QString &text)
    {
        for (int row = 0; row < view->notesGrid->rowCount(); ++row)
            if (view->notesGrid->item(row, 2)->text() == text)
                return row;
        return -1;
    }

    // Runs `act` on the ZIP dialog once it shows, while `show` waits in it.
    void whileZipLookupShown(const std::function<void()> &show, const std::function<void(TFrmSearchPostus *)> &act)
    {
        // The timer keeps firing while the dialog is open, so this flag limits `act` to a single
        // run.
        bool acted = false;
        QTimer poll;
        // `show` blocks in the dialog's own event loop, and that loop is what delivers these
        // timeouts. Capturing by reference works because the timer is destroyed before the flag
        // declared ahead of it, and the connection ends with the timer.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The cast gives null both when no modal window is up and when a different one is, so
            // the poll just waits for the next tick.
            auto *dialog = qobject_cast<TFrmSearchPostus *>(QApplication::activeModalWidget());
            if (!dialog || acted)
                return;
            // Set before `act` runs, so that a tick arriving while it processes events cannot
            // start it a second time.
            acted = true;
            act(dialog);
        });
        // Has to start before `show`, which returns only once the dialog is closed. For the same
        // reason `act` must end by closing the dialog, as choose() does in the tests.
        poll.start(10);
        show();
        // Catches the case where `show` returned without the ZIP dialog ever having been seen.
        EXPECT_TRUE(acted);
    }
};

// Follows the address from the view to the main window's map tab and reads it back out of the
// requested URL, without depending on what the map page then draws.
TEST_F(PersonalViewRelatedTest, TheMapButtonSearchesTheMembersAddressOnTheMapPage)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    ASSERT_TRUE(view->mapButton->isEnabled());
    // Drops whatever opening the view recorded, so the next check covers the click alone.
    recorded.clear();
    view->mapButton->click();
    EXPECT_TRUE(recorded.texts().isEmpty()) << recorded.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->pageTabs->currentIndex(), 3);
    ASSERT_NE(form->WebBrowserGoogleEarth(), nullptr);
    const QUrl shown(form->WebBrowserGoogleEarth()->lastAddress());
    // The path is compared by its ending, which keeps the test independent of where the page is
    // installed.
    EXPECT_TRUE(shown.path().endsWith(QStringLiteral("GoogleMapSwf/GoogleMaps.html")))
        << shown.toString().toStdString();
    // The address holds spaces, commas and a "#". An unescaped "#" would start the URL's fragment
    // and cut the query value to "3800 Wilshire Blvd ", so getting the full text back shows that
    // it was encoded.
    EXPECT_EQ(QUrlQuery(shown).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("3800 Wilshire Blvd #1204, Los Angeles, CA"));
}

// Checks one photo change at each place it must reach: the database column, the served file, the
// local copy, the view and the main window's list.
TEST_F(PersonalViewRelatedTest, PhotoChangeStoresTheSmallCopyAndEveryScreenShowsIt)
{
    signIn(QStringLiteral("demo1"));
    // The main list must already hold member 4 in row 0 before the change; otherwise the checks on
    // the grid at the end would have no row to see updated.
    form->quickSearchEdit->setText(QStringLiteral("김성호"));
    form->quickSearch();
    ASSERT_EQ(form->memberGrid()->textAt(0, QStringLiteral("Per_num")), QStringLiteral("4"));
    TFormPersonalView *view = open(QStringLiteral("4"));

    // The name has a space and an upper-case extension, while the stored name must be built from
    // church and member number and end in ".jpg". 600x800 has the same 3:4 shape as the expected
    // 150x200, with both sides divided by four.
    const QString chosen = picture(QStringLiteral("family photo.JPG"), 600, 800);
    // The answer is queued first, because changePhoto() asks for the file name within the call.
    recorded.answerFileName(chosen);
    view->changePhoto();

    EXPECT_EQ(recorded.lastText(), QStringLiteral("사진 변경이 완료되었습니다."));
    const QString stored = person(QStringLiteral("faceimagepath"), 4);
    // Only the end is compared, so any server part in front of the path does not matter.
    EXPECT_TRUE(stored.endsWith(QStringLiteral("/orvelacloudus/person/demo_7351/demo_7351_face4.jpg")))
        << stored.toStdString();
    // Fetching the file through the service with a login shows that the picture itself arrived,
    // which the database column alone would not prove.
    const auto served = fixture->getPath(QStringLiteral("/orvelacloudus/person/demo_7351/demo_7351_face4.jpg"),
                                         fixture->login(QStringLiteral("demo1")));
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(QImage::fromData(served.bytes).size(), QSize(150, 200));
    // The local copy is what the view shows; the chosen file stays, the converted copy does not.
    EXPECT_EQ(view->shownPhotoFile(), photoFolder() + QStringLiteral("/4.jpg"));
    EXPECT_EQ(QImage(photoFolder() + QStringLiteral("/4.jpg")).size(), QSize(150, 200));
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(QDir(m_temp.filePath(QStringLiteral("chosen"))).entryList(QDir::Files),
              QStringList{QStringLiteral("family photo.JPG")});
    // The main window's list knows the new address and its photo strip shows the new picture.
    EXPECT_TRUE(form->memberGrid()
                    ->textAt(0, QStringLiteral("FaceImagePath"))
                    .endsWith(QStringLiteral("/person/demo_7351/demo_7351_face4.jpg")));
    // The grid paints the photo from the model's decoration role. value<QImage>() gives a null
    // image when the variant holds no picture, which the next check would catch.
    const QImage strip = form->memberGrid()
                             ->data(form->memberGrid()->index(0, MemberGridModel::PhotoColumn), Qt::DecorationRole)
                             .value<QImage>();
    EXPECT_FALSE(strip.isNull());
    EXPECT_TRUE(view->isChanged);
}

// A refused upload must leave no trace: the same stored address, the same shown file, no new local
// copy and no changed flag. Member 12 is used because the test above replaces the photo of member
// 4.
TEST_F(PersonalViewRelatedTest, AFailedUploadSaysSoAndKeepsTheOldPhoto)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("12"));
    // Both values are taken before the attempt, so the checks compare against the actual earlier
    // state rather than a fixed path.
    const QString before = person(QStringLiteral("faceimagepath"), 12);
    const QString shownBefore = view->shownPhotoFile();
    // A file that only calls itself a picture: the store refuses its content.
    const QString fake = m_temp.filePath(QStringLiteral("fake.gif"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>not a picture</html>");
    // Closing flushes the bytes to disk, so changePhoto() finds the whole content when it reads
    // the file.
    file.close();

    recorded.answerFileName(fake);
    view->changePhoto();

    // Only the fixed start of the message is compared; the rest may carry the cause of the
    // failure.
    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("사진을 올리지 못했습니다.")))
        << recorded.lastText().toStdString();
    EXPECT_FALSE(recorded.texts().contains(QStringLiteral("사진 변경이 완료되었습니다.")));
    EXPECT_EQ(person(QStringLiteral("faceimagepath"), 12), before);
    EXPECT_EQ(view->shownPhotoFile(), shownBefore);
    // The local copy would take the chosen file's extension, so "12.gif" is the name to look for.
    EXPECT_FALSE(QFile::exists(photoFolder() + QStringLiteral("/12.gif")));
    EXPECT_FALSE(view->isChanged);
}

// Walks one note through add, change and delete on member 4, then moves the same view to member
// 12. Each successful step reloads the grid, which is why the note is found by its text and chosen
// again before the next step.
TEST_F(PersonalViewRelatedTest, NotesAreAddedChangedAndDeletedAndNoChoiceOutlivesALoad)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    EXPECT_EQ(noteTexts(view), (QStringList{QStringLiteral("사업장 이전 완료. 감사 예배 드림./완료"),
                                            QStringLiteral("어머니 박옥순 권사 무릎 수술. 중보기도 요청./진행중")}));
    // Nothing is chosen right after a load, so the buttons that act on a chosen note start
    // disabled.
    EXPECT_FALSE(view->changeNoteButton->isEnabled());
    EXPECT_FALSE(view->deleteNoteButton->isEnabled());

    // Empty input is refused; a typed note is added with its state.
    view->noteEdit->clear();
    view->addNote();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("내용을 입력하시기 바랍니다."));
    view->noteEdit->setText(QStringLiteral("새 직장 소개 부탁"));
    view->noteStateCombo->setCurrentText(QStringLiteral("완료"));
    view->addNote();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("정상적으로 생성되었습니다."));
    ASSERT_GE(rowOfNote(view, QStringLiteral("새 직장 소개 부탁")), 0);
    // Read directly from the database, so that a state shown in the grid but not stored would be
    // noticed.
    EXPECT_EQ(adminValue("SELECT completed FROM PersonMemo WHERE churchcode = 'demo_7351' AND per_num = 4 AND etc = "
                         "'새 직장 소개 부탁'")
                  .toString(),
              QStringLiteral("완료"));

    // Changed: the note chosen, its text and state.
    view->chooseNote(rowOfNote(view, QStringLiteral("새 직장 소개 부탁")));
    EXPECT_TRUE(view->changeNoteButton->isEnabled());
    view->noteEdit->setText(QStringLiteral("새 직장 소개 완료"));
    view->noteStateCombo->setCurrentText(QStringLiteral("진행중"));
    view->changeNote();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("정상적으로 변경되었습니다."));
    EXPECT_TRUE(noteTexts(view).contains(QStringLiteral("새 직장 소개 완료/진행중")));
    EXPECT_FALSE(view->changeNoteButton->isEnabled()) << "the reload leaves no note chosen";

    // Deleted only after a Yes; a No keeps it.
    view->chooseNote(rowOfNote(view, QStringLiteral("새 직장 소개 완료")));
    // The confirmation is answered within deleteNote(), so the answer has to be queued before the
    // call.
    recorded.answerNo();
    view->deleteNote();
    EXPECT_GE(rowOfNote(view, QStringLiteral("새 직장 소개 완료")), 0);
    recorded.answerYes();
    view->deleteNote();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("정상적으로 삭제되었습니다."));
    EXPECT_EQ(rowOfNote(view, QStringLiteral("새 직장 소개 완료")), -1);
    // Back to the two notes the member started with: the added one is gone and neither of the
    // others went with it.
    EXPECT_EQ(noteTexts(view).size(), 2);

    // A note chosen on one member is never changed from another member's view.
    view->chooseNote(0);
    // Loads member 12 into the view that still has a note of member 4 chosen. A note id surviving
    // this would let the next change or delete hit the wrong member's note.
    view->EditClear();
    view->memberNumberEdit->setText(QStringLiteral("12"));
    view->SearchName();
    // "xxx" is what the label holds while no note is chosen.
    EXPECT_EQ(view->noteIdLabel->text(), QStringLiteral("xxx"));
    EXPECT_FALSE(view->changeNoteButton->isEnabled());
    EXPECT_FALSE(view->deleteNoteButton->isEnabled());
    EXPECT_EQ(noteTexts(view), QStringList{QStringLiteral("구역 모임 장소로 집을 제공하기로 함./일반")});
}

// Renames the caption of item 103 and follows it through the label, the code list read at a new
// sign-in, and the printed card.
TEST_F(PersonalViewRelatedTest, ARenamedCaptionReachesEveryScreenAfterReload)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    // Takes the place of the input dialog, which would otherwise wait for a user. It belongs to
    // this view object alone, so the view opened later in the test does not have it.
    view->captionPrompt = [](const QString &title, const QString &prompt) {
        EXPECT_EQ(title, QStringLiteral("항목변경"));
        EXPECT_EQ(prompt, QStringLiteral("변경항목명"));
        return QStringLiteral("섬김부서");
    };
    view->renameCaption(103);
    EXPECT_EQ(view->captionLabel(103)->text(), QStringLiteral("섬김부서"));

    // Another session reads the church's code list anew: the view and the card carry the name.
    delete FormPersonalView.data();
    signIn(QStringLiteral("demo1"));
    // A newly built view has to take the caption from the list just read; the old label's text
    // went away with the deleted view.
    view = open(QStringLiteral("4"));
    EXPECT_EQ(view->captionLabel(103)->text(), QStringLiteral("섬김부서"));
    EXPECT_EQ(form->GetItemCode(103), QStringLiteral("섬김부서"));
    orvela::Report *printed = nullptr;
    // Receives the finished report instead of showing a preview. Only its address is kept, so the
    // report stays owned by whoever built it.
    form->reportPreview = [&](orvela::Report &report) { printed = &report; };
    view->printCard();
    ASSERT_NE(printed, nullptr);
    EXPECT_TRUE(pdfText(*printed).contains(QStringLiteral("섬김부서")));
}

// Prints the card twice from one view: once with the family read, once after the family read has
// failed.
TEST_F(PersonalViewRelatedTest, TheCardHoldsTheMembersFieldsAndOnlyHisFamily)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    orvela::Report *printed = nullptr;
    form->reportPreview = [&](orvela::Report &report) { printed = &report; };
    view->printCard();
    ASSERT_NE(printed, nullptr);
    const QString text = pdfText(*printed);
    for (const QString &expected :
         {QStringLiteral("개인 교적 카드"), QStringLiteral("김성호"), QStringLiteral("Kim Sungho"),
          QStringLiteral("1962-03-11"), QStringLiteral("장로"), QStringLiteral("1교구"),
          QStringLiteral("3800 Wilshire Blvd #1204, Los Angeles, CA"), QStringLiteral("8ABC123"),
          QStringLiteral("섬기는 교회"), QStringLiteral("새빛한인장로교회")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The expected names come from the dataset behind the family grid. The dataset has a current
    // row, so it is moved before each read.
    QStringList family;
    for (int row = 0; row < DM->cdFamily.recordCount(); ++row) {
        DM->cdFamily.moveTo(row);
        family << DM->cdFamily.text(QStringLiteral("NAME"));
    }
    ASSERT_EQ(family.size(), 4);
    for (const QString &name : family)
        EXPECT_TRUE(text.contains(name)) << name.toStdString();

    // A family that cannot be read for the next member prints as none, never as the last one.
    const QString otherName = family.last();
    // A closed connection is opened again for the read, so the database itself must be out of reach.
    QSqlDatabase db = DM->FDConnection1();
    // QSqlDatabase is a shared handle, so closing and renaming through this copy changes the
    // connection the data module uses. The connection is closed first because a new database name
    // takes effect only at the next open.
    db.close();
    db.setDatabaseName(QStringLiteral("no_such_database"));
    view->UpdateFamily(QStringLiteral("12"));
    // The failed read has to empty the grid; rows of member 4 left here would be printed as the
    // family of member 12.
    EXPECT_EQ(view->familyGrid->rowCount(), 0);
    // The hook is still set, so `printed` now points at the second card. The view's own fields
    // still show member 4, so the absent name has to be one that reaches the card through the
    // family list.
    view->printCard();
    const QString after = pdfText(*printed);
    EXPECT_FALSE(after.contains(otherName)) << after.toStdString();
}

TEST_F(PersonalViewRelatedTest, TheCardNamesTheHouseholdHeadAndListsTheServiceDepartmentsBetweenSemicolons)
{
    signIn(QStringLiteral("demo1"));
    // Two service records for member 5, with different terms, give the card something to join.
    // Nothing here fixes the order in which they come back, so the pattern further down accepts
    // both.
    adminExec(QStringLiteral("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord) VALUES "
                             "('demo_7351', 5, 2, '2020-01 ~ 2021-12', '찬양대'), ('demo_7351', 5, 2, '2022-01 ~ "
                             "2023-12', '안내')"));
    // The wife of the household of member 4: the card names her husband, never the family code.
    TFormPersonalView *view = open(QStringLiteral("5"));
    // The household is stored as the number 4, so a card that printed the stored value would show
    // "4" where the husband's name belongs.
    ASSERT_EQ(view->familyCodeEdit->text(), QStringLiteral("4"));
    orvela::Report *printed = nullptr;
    form->reportPreview = [&](orvela::Report &report) { printed = &report; };
    view->printCard();
    ASSERT_NE(printed, nullptr);
    const QString text = pdfText(*printed);
    // Text taken from a PDF can have any white space between a label and its value, hence the
    // pattern instead of a plain string.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("세대주\\s+김성호")))) << text.toStdString();
    // (Under the church's caption of the service departments, whatever it is now.)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\s(찬양대;안내|안내;찬양대)\\s"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(찬양대|안내);\\s")))) << "no trailing \";\"";

    // The title over the middle of the page, as on the blank registration card.
    TPrintRegist blankCard([](int) { return QString(); }, QStringLiteral("새빛한인장로교회"));
    // The leading spaces of the second title belong to its text and are compared exactly.
    const struct {
        orvela::Report *report;
        QString title;
    } titled[] = {{printed, QStringLiteral("개인 교적 카드")},
                  {&blankCard.report(), QStringLiteral("               교회 교적 카드")}};
    for (const auto &t : titled) {
        // The check uses the laid-out items rather than the PDF text, because only these carry
        // rectangles and alignment.
        const LaidOutReport laidOut = t.report->layout();
        ASSERT_FALSE(laidOut.pages.isEmpty());
        // Half the full paper width, margins included: uneven margins must not push the title off
        // the middle.
        const qreal pageMiddle = laidOut.page.paperSize().width() / 2;
        bool titleFound = false;
        for (const PlacedItem &item : laidOut.pages.first().textItems()) {
            if (item.text != t.title)
                continue;
            titleFound = true;
            EXPECT_TRUE(item.alignment.testFlag(Qt::AlignHCenter)) << t.title.toStdString();
            EXPECT_NEAR(item.rect.center().x(), pageMiddle, 0.5) << t.title.toStdString();
        }
        // Without this, a title that was missing or reworded would skip all the checks in the loop
        // and pass.
        EXPECT_TRUE(titleFound) << t.title.toStdString();
    }
}

// Opens the record windows one after another, then checks that each listed one lies wholly on the
// screen and is centred on its owner.
TEST_F(PersonalViewRelatedTest, EveryRecordWindowOpensWholeOnTheScreenOverItsOwner)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    view->addFamilyButton->click();
    view->visitsButton->click();
    // This button is reached by its object name through the widget tree.
    view->findChild<QPushButton *>(QStringLiteral("SpeedButton8"))->click();
    view->openFamilyGrouping();
    view->removeMemberButton->click();
    form->runMenuItem(QStringLiteral("PersonView"));
    form->runMenuItem(QStringLiteral("PersonSearch"));
    auto *search = qobject_cast<TFormPersonSearch *>(form->FormPersonSearch.data());
    ASSERT_NE(search, nullptr);
    // The result table is opened from a search that has been run, so the search comes first.
    search->searchTextEdit->setText(QStringLiteral("김"));
    search->searchByText();
    search->openResultTable();
    form->runMenuItem(QStringLiteral("Package"));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // These are the object names of the windows, by which they are picked out of all top-level
    // widgets below.
    const char *const windows[] = {"FormPersonalView", "FormFamilyAdd", "SIMBANGFORM",   "FrmInsertJikbun",
                                   "FrmGroupFamily",   "Person_delete", "FrmPersonView", "FormPersonSearch",
                                   "FrmBatchTable",    "FrmPackage"};
    for (const char *name : windows) {
        QWidget *window = nullptr;
        // topLevelWidgets() also returns hidden windows, so visibility is part of the match.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                window = top;
        ASSERT_NE(window, nullptr) << name;
        // frameGeometry() includes the title bar and borders, so a title bar above the screen's
        // edge fails the check as well.
        const QRect placed = window->frameGeometry();
        EXPECT_TRUE(screen.contains(placed))
            << name << " " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        // Centred on its owner, as far as the screen lets it be.
        const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        // A window without a visible owner is measured against the screen itself.
        const QRect target = owner && owner->isVisible() ? owner->frameGeometry() : screen;
        const QPoint centred = target.center() - QPoint(placed.width() / 2, placed.height() / 2);
        // QRect::right() is left + width - 1, hence the + 1. On a screen 1920 wide, an 800 wide
        // window whose centred x would be 1300 is held at 1919 + 1 - 800 = 1120. std::clamp needs
        // the window to be no larger than the screen.
        const QPoint expected(std::clamp(centred.x(), screen.left(), screen.right() + 1 - placed.width()),
                              std::clamp(centred.y(), screen.top(), screen.bottom() + 1 - placed.height()));
        // Two pixels of slack absorb the rounding when odd sizes are halved as integers.
        EXPECT_NEAR(placed.x(), expected.x(), 2) << name;
        EXPECT_NEAR(placed.y(), expected.y(), 2) << name;
    }
    // Closes what this test opened on top of the main window and the view, so those windows do not
    // stay on screen.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != form.get() && top->isVisible() && top != view)
            top->close();
}

// Compares the telephone list of a user bound to one district with the same list computed straight
// from the database.
TEST_F(PersonalViewRelatedTest, FamilyGroupingListsOnlyTheMembersTheUserIsBoundTo)
{
    signIn(QStringLiteral("kyogu1"));
    ASSERT_EQ(glbUserInfo.scharged, QStringLiteral("1교구"));
    TFrmGroupFamily grouping(form.get());
    // The window is never shown in this test, so the method that fills the list is called
    // directly.
    grouping.FormShow();
    QStringList phones;
    for (int i = 0; i < grouping.phoneList->count(); ++i)
        phones << grouping.phoneList->item(i)->text();
    // Builds the expected list as one comma-separated value, trimmed, without duplicates or blanks
    // and in sorted order. The comparison is order-sensitive, so the window has to list the
    // numbers in the same order.
    const QStringList bound =
        adminValue(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT TRIM(HOME_TEL) ORDER BY TRIM(HOME_TEL)) FROM Person "
                                  "WHERE churchcode = 'demo_7351' AND STATE = '교인' AND KYOGU = '1교구' AND "
                                  "TRIM(HOME_TEL) <> ''"))
            .toString()
            .split(QLatin1Char(','));
    EXPECT_EQ(phones, bound);
    const int everyone = adminValue(QStringLiteral("SELECT COUNT(DISTINCT TRIM(HOME_TEL)) FROM Person WHERE churchcode "
                                                   "= 'demo_7351' AND STATE = '교인' AND TRIM(HOME_TEL) <> ''"))
                             .toInt();
    // Guards the test itself: if all telephones belonged to this district, the equality above
    // would hold even without any filtering.
    EXPECT_LT(phones.size(), everyone) << "other districts' telephones are left out";
    // A number of the user's district lists only its members.
    ASSERT_TRUE(grouping.selectPhone(phones.first()));
    // Column 0 holds the member number. The district is looked up in the database for each row,
    // because one number can be shared by members of several districts.
    for (int row = 0; row < grouping.memberGrid->rowCount(); ++row)
        EXPECT_EQ(person(QStringLiteral("KYOGU"), grouping.memberGrid->item(row, 0)->text().toInt()),
                  QStringLiteral("1교구"));
}

// Runs the lookup first from the view, then through lookUp() with two loose line edits as the
// opener, covering code, city and county searches.
TEST_F(PersonalViewRelatedTest, ZipLookupFindsRealPlacesAndFillsTheOpenerOnly)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    view->zipCodeEdit->setText(QStringLiteral("78701"));
    view->addressEdit->setText(QStringLiteral("1500 N Brand Blvd, Glendale, CA"));
    whileZipLookupShown([&] { view->openZipLookup(); },
                        [](TFrmSearchPostus *dialog) {
                            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("우편번호검색"));
                            EXPECT_EQ(dialog->zipEdit->text(), QStringLiteral("78701"));
                            // Before a search there is nothing to choose, so Enter must not
                            // trigger the choose button yet.
                            EXPECT_FALSE(dialog->chooseButton->isDefault());
                            dialog->search(TFrmSearchPostus::Kind::Code);
                            ASSERT_EQ(dialog->resultGrid->rowCount(), 1);
                            EXPECT_EQ(dialog->resultGrid->item(0, 1)->text(), QStringLiteral("Austin, TX"));
                            EXPECT_TRUE(dialog->chooseButton->isDefault()) << "the next Enter chooses";
                            dialog->choose();
                        });
    EXPECT_EQ(view->zipCodeEdit->text(), QStringLiteral("78701"));
    // Only the ending "Glendale, CA" gives way to "Austin, TX".
    EXPECT_EQ(view->addressEdit->text(), QStringLiteral("1500 N Brand Blvd, Austin, TX")) << "the street stays";

    // City and county searches over the whole list; a search that finds nothing leaves the
    // opener's fields as they were when the dialog is closed by choosing. An empty address takes
    // the place alone.
    const struct {
        TFrmSearchPostus::Kind kind;
        const char *typed;
        const char *zip;
        const char *place;
        bool asPreselected = false; // chosen as the lookup selects it, without picking a row
    } cases[] = {
        {TFrmSearchPostus::Kind::City, "Anchorage", "99501", "Anchorage, AK"},
        {TFrmSearchPostus::Kind::City, "beverly hills", "90210", "Beverly Hills, CA"},
        {TFrmSearchPostus::Kind::County, "Travis", "78701", "Austin, TX"},
        {TFrmSearchPostus::Kind::Code, "99999", nullptr, nullptr},
        // The territories, the military post offices under their own states, and a Honolulu ZIP
        // that also has a fleet post office offering the city first.
        {TFrmSearchPostus::Kind::Code, "00601", "00601", "Adjuntas, PR", true},
        {TFrmSearchPostus::Kind::Code, "00801", "00801", "St Thomas, VI", true},
        {TFrmSearchPostus::Kind::Code, "96910", "96910", "Hagatna, GU", true},
        {TFrmSearchPostus::Kind::Code, "96201", "96201", "APO AP, AP", true},
        {TFrmSearchPostus::Kind::Code, "09001", "09001", "APO AE, AE", true},
        {TFrmSearchPostus::Kind::Code, "96860", "96860", "Jbphh, HI", true},
    };
    // Standing in for an opener's fields. They are separate from the view's, which allows the
    // check at the end that the view was not written to.
    QLineEdit zip, address;
    for (const auto &c : cases) {
        // "before" is a marker no search can return, so finding it afterwards proves that the
        // field was left alone.
        zip.setText(QStringLiteral("before"));
        address.clear();
        whileZipLookupShown([&] { TFrmSearchPostus::lookUp(view, &zip, &address); },
                            [&](TFrmSearchPostus *dialog) {
                                (c.kind == TFrmSearchPostus::Kind::Code   ? dialog->zipEdit
                                 : c.kind == TFrmSearchPostus::Kind::City ? dialog->cityEdit
                                                                          : dialog->countyEdit)
                                    ->setText(QLatin1String(c.typed));
                                dialog->search(c.kind);
                                // Looks for the expected ZIP among the results, since a city or
                                // county can have many. The loop does not run for a search that
                                // should find nothing or for a preselected case.
                                for (int row = 0; c.zip && !c.asPreselected && row < dialog->resultGrid->rowCount();
                                     ++row)
                                    if (dialog->resultGrid->item(row, 0)->text() == QLatin1String(c.zip))
                                        dialog->resultGrid->setCurrentCell(row, 0);
                                // Also called with an empty result, where it must close the dialog
                                // without writing to the fields.
                                dialog->choose();
                            });
        EXPECT_EQ(zip.text(), c.zip ? QLatin1String(c.zip) : QStringLiteral("before")) << c.typed;
        // The address started empty, so the place stands alone without a leading comma.
        EXPECT_EQ(address.text(), c.place ? QString::fromUtf8(c.place) : QString()) << c.typed;
    }
    EXPECT_EQ(view->zipCodeEdit->text(), QStringLiteral("78701")) << "another opener's lookup leaves the view alone";
}

// The ZIP lookup beside the ZIP code fills the entry's own fields and keeps the street typed; the
// photo-folder button opens the folder.
TEST_F(PersonalViewRelatedTest, TheMemberEntrysZipLookupKeepsTheStreetAndItsPhotoFolderButtonOpensTheFolder)
{
    signIn(QStringLiteral("demo1"));
    form->runMenuItem(QStringLiteral("PersonInput"));
    // The entry window is a child of the main window, so it can be found by its type.
    auto *entryForm = form->findChild<TFormPersonInput *>();
    ASSERT_NE(entryForm, nullptr);
    entryForm->zipCodeEdit->setText(QStringLiteral("78701"));
    entryForm->addressEdit->setText(QStringLiteral("1500 N Brand Blvd, Glendale, CA"));
    bool chose = false;
    QTimer poll;
    // The lookup is started by the button's own click, which does not return until the dialog
    // closes. The timer therefore has to be running before the click.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TFrmSearchPostus *>(QApplication::activeModalWidget());
        if (!dialog || chose)
            return;
        chose = true;
        EXPECT_EQ(dialog->zipEdit->text(), QStringLiteral("78701"));
        dialog->search(TFrmSearchPostus::Kind::Code);
        dialog->choose();
    });
    poll.start(10);
    entryForm->zipLookupButton->click();
    poll.stop();
    ASSERT_TRUE(chose) << "no ZIP lookup";
    EXPECT_EQ(entryForm->zipCodeEdit->text(), QStringLiteral("78701"));
    EXPECT_EQ(entryForm->addressEdit->text(), QStringLiteral("1500 N Brand Blvd, Austin, TX"));

    // Declared before the scoped opener that refers to it, so it is destroyed after it and stays
    // valid for the whole scope.
    RecordingDesktopOpener opener;
    ScopedDesktopOpener scopedOpener(opener);
    entryForm->photoFolderButton->click();
    // Comparing the whole list also rules out a second open from the one click.
    EXPECT_EQ(opener.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(photoFolder())});
    // The fields were filled without saving, so the changed flag is cleared before the window is
    // closed.
    entryForm->isChanged = false;
    entryForm->close();
}

// The place chosen in the ZIP lookup takes the place of the one the address ends with; the street
// and anything else typed stay.
TEST(ZipPlaceTest, TheChosenPlaceReplacesOnlyThePlaceTheAddressEndsWith)
{
    // The rows cover an ending with city and state, one with a ZIP behind it, a city without its
    // state, no place at all, a place without a street, an empty address and one of separators
    // only. "Apt 305" sits between commas too, yet must stay as part of the street.
    const struct {
        const char *typed;
        const char *expected;
    } cases[] = {
        {"1500 N Brand Blvd, Glendale, CA", "1500 N Brand Blvd, Los Angeles, CA"},
        {"3500 W 6th St, Apt 305, Glendale, CA 91203", "3500 W 6th St, Apt 305, Los Angeles, CA"},
        {"3500 W 6th St #305, Los Angeles", "3500 W 6th St #305, Los Angeles, CA"},
        {"1500 N Brand Blvd", "1500 N Brand Blvd, Los Angeles, CA"},
        {"Glendale, CA", "Los Angeles, CA"},
        {"", "Los Angeles, CA"},
        {"  ,  ", "Los Angeles, CA"},
    };
    // addressWithPlace() is static and works on plain strings, so these cases need no dialog,
    // sign-in or service.
    for (const auto &c : cases)
        EXPECT_EQ(TFrmSearchPostus::addressWithPlace(QString::fromUtf8(c.typed), QStringLiteral("Los Angeles"),
                                                     QStringLiteral("CA")),
                  QString::fromUtf8(c.expected))
            << c.typed;
}

// Without the rights, the family add and the removal do not open and a caption rename the service
// refuses is said so: the caption stays as it was, here and in the church's list.
TEST_F(PersonalViewRelatedTest, WithoutTheRightsTheOpenersAndTheCaptionRenameRefuseAndSaySo)
{
    // Lowered before the sign-in, so the session begins without these rights.
    adminExec(QStringLiteral("UPDATE CodeList SET CodeLevel = 0 WHERE churchcode = 'demo_7351' AND "
                             "CodeSValue = 'kyogu1' AND CodeID IN (201, 203)"));
    signIn(QStringLiteral("kyogu1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    // The member is still shown: reading is allowed, and the refusals below concern the actions
    // alone.
    ASSERT_EQ(view->nameEdit->text(), QStringLiteral("김성호"));
    const QString caption = view->captionLabel(103)->text();
    // Answers with a new name, so the rename gets past its prompt and is refused afterwards.
    view->captionPrompt = [](const QString &, const QString &) { return QStringLiteral("섬김부서"); };
    // `view` is captured by reference, so these actions are valid only within this test.
    const struct {
        const char *action;
        std::function<void()> run;
        QString refusal;
    } cases[] = {
        {"family add", [&] { view->addFamilyButton->click(); }, kRefusalNoSettingRight},
        {"removal", [&] { view->removeMemberButton->click(); }, kRefusalNoUpdateRight},
        {"caption rename", [&] { view->renameCaption(103); },
         QStringLiteral("현재 로그인 UserID는 해당 정보에 대한 수정 권한이 없습니다.")},
    };
    for (const auto &c : cases) {
        recorded.clear();
        c.run();
        // Comparing the whole list means exactly one message per action, with no success message
        // next to the refusal.
        EXPECT_EQ(recorded.texts(), QStringList{c.refusal}) << c.action;
    }
    // The pointer may be null when the window was never built, so it is tested before visibility
    // is asked for.
    EXPECT_TRUE(!FormFamilyAdd || !FormFamilyAdd->isVisible());
    EXPECT_EQ(view->findChild<TPerson_delete *>(), nullptr);
    EXPECT_EQ(view->captionLabel(103)->text(), caption);
    // A refusal on screen is not enough: the new name must not have reached the church's code list
    // either.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM CodeList WHERE churchcode = 'demo_7351' AND "
                                        "CodeSValue = '섬김부서'"))
                  .toInt(),
              0);
}

// With the entry right the family add opens for the household of the member shown, and only once
// a member is shown.
TEST_F(PersonalViewRelatedTest, FamilyAddOpensForTheMemberShownOnly)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    view->EditClear();
    EXPECT_FALSE(view->addFamilyButton->isEnabled());
    recorded.clear();
    // Called directly because click() does nothing on a disabled button; the method has to refuse
    // by itself as well.
    view->openFamilyAdd();
    EXPECT_EQ(recorded.texts(), QStringList{QStringLiteral("성도를 먼저 검색하시기 바랍니다.")});
    EXPECT_TRUE(!FormFamilyAdd || !FormFamilyAdd->isVisible());

    view = open(QStringLiteral("4"));
    view->addFamilyButton->click();
    ASSERT_NE(FormFamilyAdd.data(), nullptr);
    EXPECT_TRUE(FormFamilyAdd->isVisible());
    EXPECT_EQ(FormFamilyAdd->familyCodeEdit->text(), view->storedFamilyCodeEdit->text());
    // Two empty codes would also be equal, so the comparison above needs this to mean something.
    EXPECT_FALSE(FormFamilyAdd->familyCodeEdit->text().isEmpty());
    // FormFamilyAdd is reached through a pointer outside this test, so the window is hidden before
    // the test ends.
    FormFamilyAdd->hide();
}

TEST_F(PersonalViewRelatedTest, FoundMembersPrintListsTheSearchWithItsCount)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset found;
    // More than one hit is required, so that the print is checked as a list and not with a single
    // row.
    ASSERT_GT(DM->db_mysql_getPersonInfobyName(QStringLiteral("김"), 1, found), 1);
    TPrintSearchPerson print;
    const QString text = pdfText(print.report(found, QStringLiteral("SEARCH : 이름 김")));
    EXPECT_TRUE(text.contains(QStringLiteral("등록 교인 검색 목록")));
    EXPECT_TRUE(text.contains(QStringLiteral("SEARCH : 이름 김")));
    // An ellipsis in the text would mean that a value was shortened to fit its column.
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << "long values print whole";
    EXPECT_TRUE(text.contains(QStringLiteral("총인원 :")));
    EXPECT_TRUE(text.contains(QString::number(found.recordCount())));
    // Goes through the same dataset that was printed, so a row lost at a page break, for instance,
    // would show up here.
    for (int row = 0; row < found.recordCount(); ++row) {
        found.moveTo(row);
        EXPECT_TRUE(text.contains(found.text(QStringLiteral("NAME"))))
            << found.text(QStringLiteral("NAME")).toStdString();
    }
}

} // namespace
} // namespace orvela::membership::testing
