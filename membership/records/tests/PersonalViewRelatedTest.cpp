// The member view's photo change, notes, caption names, member card and ZIP lookup against the
// real service (with the whole US ZIP list) and database.
#include "PaperCheck.h"
#include "RecordsTestBase.h"

#include "MemberGridModel.h"
#include "Report.h"
#include "ShellPaths.h"
#include "TFrmSearchPostus.h"
#include "TPrintSearchPerson.h"
#include "TPrint_PersonalData.h"
#include "TWebBrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

namespace orvela::membership::testing
{
namespace
{

class PersonalViewRelatedTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite()
    {
        startService(QStringLiteral("records_related"), {"schema.sql", "common.sql", "zipcode-us.sql", "demo.sql"});
    }
    static void TearDownTestSuite() { stopService(); }

    QString picture(const QString &name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_temp.filePath(QStringLiteral("chosen/") + name);
        QDir().mkpath(m_temp.filePath(QStringLiteral("chosen")));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QStringList noteTexts(TFormPersonalView *view)
    {
        QStringList texts;
        for (int row = 0; row < view->notesGrid->rowCount(); ++row)
            texts << view->notesGrid->item(row, 2)->text() + QLatin1Char('/') + view->notesGrid->item(row, 3)->text();
        texts.sort();
        return texts;
    }

    int rowOfNote(TFormPersonalView *view, const QString &text)
    {
        for (int row = 0; row < view->notesGrid->rowCount(); ++row)
            if (view->notesGrid->item(row, 2)->text() == text)
                return row;
        return -1;
    }

    static QString pdfText(const Report &report, const QString &path)
    {
        EXPECT_TRUE(report.writePdf(path));
        EXPECT_EQ(papercheck::misfits(report), QStringList()) << "the print fits Letter and A4";
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        pdftotext.waitForFinished(60000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Runs `act` on the ZIP dialog once it shows, while `show` waits in it.
    void whileZipLookupShown(const std::function<void()> &show, const std::function<void(TFrmSearchPostus *)> &act)
    {
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<TFrmSearchPostus *>(QApplication::activeModalWidget());
            if (!dialog || acted)
                return;
            acted = true;
            act(dialog);
        });
        poll.start(10);
        show();
        EXPECT_TRUE(acted);
    }
};

TEST_F(PersonalViewRelatedTest, TheMapButtonSearchesTheMembersAddressOnTheMapPage)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    ASSERT_TRUE(view->mapButton->isEnabled());
    recorded.clear();
    view->mapButton->click();
    EXPECT_TRUE(recorded.texts().isEmpty()) << recorded.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->pageTabs->currentIndex(), 3);
    ASSERT_NE(form->WebBrowserGoogleEarth(), nullptr);
    const QUrl shown(form->WebBrowserGoogleEarth()->lastAddress());
    EXPECT_TRUE(shown.path().endsWith(QStringLiteral("GoogleMapSwf/GoogleMaps.html")))
        << shown.toString().toStdString();
    EXPECT_EQ(QUrlQuery(shown).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("3800 Wilshire Blvd #1204, Los Angeles, CA"));
}

TEST_F(PersonalViewRelatedTest, PhotoChangeStoresTheSmallCopyAndEveryScreenShowsIt)
{
    signIn(QStringLiteral("demo1"));
    form->quickSearchEdit->setText(QStringLiteral("김성호"));
    form->quickSearch();
    ASSERT_EQ(form->memberGrid()->textAt(0, QStringLiteral("Per_num")), QStringLiteral("4"));
    TFormPersonalView *view = open(QStringLiteral("4"));

    const QString chosen = picture(QStringLiteral("family photo.JPG"), 600, 800);
    recorded.answerFileName(chosen);
    view->changePhoto();

    EXPECT_EQ(recorded.lastText(), QStringLiteral("사진 변경이 완료되었습니다."));
    const QString stored = person(QStringLiteral("faceimagepath"), 4);
    EXPECT_TRUE(stored.endsWith(QStringLiteral("/orvelacloudus/person/demo_7351/demo_7351_face4.jpg")))
        << stored.toStdString();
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
    const QImage strip = form->memberGrid()
                             ->data(form->memberGrid()->index(0, MemberGridModel::PhotoColumn), Qt::DecorationRole)
                             .value<QImage>();
    EXPECT_FALSE(strip.isNull());
    EXPECT_TRUE(view->isChanged);
}

TEST_F(PersonalViewRelatedTest, AFailedUploadSaysSoAndKeepsTheOldPhoto)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("12"));
    const QString before = person(QStringLiteral("faceimagepath"), 12);
    const QString shownBefore = view->shownPhotoFile();
    // A file that only calls itself a picture: the store refuses its content.
    const QString fake = m_temp.filePath(QStringLiteral("fake.gif"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>not a picture</html>");
    file.close();

    recorded.answerFileName(fake);
    view->changePhoto();

    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("사진을 올리지 못했습니다.")))
        << recorded.lastText().toStdString();
    EXPECT_FALSE(recorded.texts().contains(QStringLiteral("사진 변경이 완료되었습니다.")));
    EXPECT_EQ(person(QStringLiteral("faceimagepath"), 12), before);
    EXPECT_EQ(view->shownPhotoFile(), shownBefore);
    EXPECT_FALSE(QFile::exists(photoFolder() + QStringLiteral("/12.gif")));
    EXPECT_FALSE(view->isChanged);
}

TEST_F(PersonalViewRelatedTest, NotesAreAddedChangedAndDeletedAndNoChoiceOutlivesALoad)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    EXPECT_EQ(noteTexts(view), (QStringList{QStringLiteral("사업장 이전 완료. 감사 예배 드림./완료"),
                                            QStringLiteral("어머니 박옥순 권사 무릎 수술. 중보기도 요청./진행중")}));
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
    recorded.answerNo();
    view->deleteNote();
    EXPECT_GE(rowOfNote(view, QStringLiteral("새 직장 소개 완료")), 0);
    recorded.answerYes();
    view->deleteNote();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("정상적으로 삭제되었습니다."));
    EXPECT_EQ(rowOfNote(view, QStringLiteral("새 직장 소개 완료")), -1);
    EXPECT_EQ(noteTexts(view).size(), 2);

    // A note chosen on one member is never changed from another member's view.
    view->chooseNote(0);
    view->EditClear();
    view->memberNumberEdit->setText(QStringLiteral("12"));
    view->SearchName();
    EXPECT_EQ(view->noteIdLabel->text(), QStringLiteral("xxx"));
    EXPECT_FALSE(view->changeNoteButton->isEnabled());
    EXPECT_FALSE(view->deleteNoteButton->isEnabled());
    EXPECT_EQ(noteTexts(view), QStringList{QStringLiteral("구역 모임 장소로 집을 제공하기로 함./일반")});
}

TEST_F(PersonalViewRelatedTest, ARenamedCaptionReachesEveryScreenAfterReload)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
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
    view = open(QStringLiteral("4"));
    EXPECT_EQ(view->captionLabel(103)->text(), QStringLiteral("섬김부서"));
    EXPECT_EQ(form->GetItemCode(103), QStringLiteral("섬김부서"));
    orvela::Report *printed = nullptr;
    form->reportPreview = [&](orvela::Report &report) { printed = &report; };
    view->printCard();
    ASSERT_NE(printed, nullptr);
    EXPECT_TRUE(pdfText(*printed, m_temp.filePath(QStringLiteral("card.pdf"))).contains(QStringLiteral("섬김부서")));
}

TEST_F(PersonalViewRelatedTest, TheCardHoldsTheMembersFieldsAndOnlyHisFamily)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    orvela::Report *printed = nullptr;
    form->reportPreview = [&](orvela::Report &report) { printed = &report; };
    view->printCard();
    ASSERT_NE(printed, nullptr);
    const QString text = pdfText(*printed, m_temp.filePath(QStringLiteral("card4.pdf")));
    for (const QString &expected :
         {QStringLiteral("개인 교적 카드"), QStringLiteral("김성호"), QStringLiteral("Kim Sungho"),
          QStringLiteral("1962-03-11"), QStringLiteral("장로"), QStringLiteral("1교구"),
          QStringLiteral("3800 Wilshire Blvd #1204, Los Angeles, CA"), QStringLiteral("8ABC123"),
          QStringLiteral("섬기는 교회"), QStringLiteral("새빛한인장로교회")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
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
    db.close();
    db.setDatabaseName(QStringLiteral("no_such_database"));
    view->UpdateFamily(QStringLiteral("12"));
    EXPECT_EQ(view->familyGrid->rowCount(), 0);
    view->printCard();
    const QString after = pdfText(*printed, m_temp.filePath(QStringLiteral("card-after.pdf")));
    EXPECT_FALSE(after.contains(otherName)) << after.toStdString();
}

TEST_F(PersonalViewRelatedTest, ZipLookupFindsRealPlacesAndFillsTheOpenerOnly)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    view->zipCodeEdit->setText(QStringLiteral("78701"));
    whileZipLookupShown([&] { view->openZipLookup(); },
                        [](TFrmSearchPostus *dialog) {
                            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("우편번호검색"));
                            EXPECT_EQ(dialog->zipEdit->text(), QStringLiteral("78701"));
                            EXPECT_FALSE(dialog->chooseButton->isDefault());
                            dialog->search(TFrmSearchPostus::Kind::Code);
                            ASSERT_EQ(dialog->resultGrid->rowCount(), 1);
                            EXPECT_EQ(dialog->resultGrid->item(0, 1)->text(), QStringLiteral("Austin, TX"));
                            EXPECT_TRUE(dialog->chooseButton->isDefault()) << "the next Enter chooses";
                            dialog->choose();
                        });
    EXPECT_EQ(view->zipCodeEdit->text(), QStringLiteral("78701"));
    EXPECT_EQ(view->addressEdit->text(), QStringLiteral("Austin, TX"));

    // City and county searches over the whole list; a search that finds nothing leaves the
    // opener's fields as they were when the dialog is closed by choosing.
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
    QLineEdit zip, address;
    for (const auto &c : cases) {
        zip.setText(QStringLiteral("before"));
        address.setText(QStringLiteral("before"));
        whileZipLookupShown([&] { TFrmSearchPostus::lookUp(view, &zip, &address); },
                            [&](TFrmSearchPostus *dialog) {
                                (c.kind == TFrmSearchPostus::Kind::Code   ? dialog->zipEdit
                                 : c.kind == TFrmSearchPostus::Kind::City ? dialog->cityEdit
                                                                          : dialog->countyEdit)
                                    ->setText(QLatin1String(c.typed));
                                dialog->search(c.kind);
                                for (int row = 0; c.zip && !c.asPreselected && row < dialog->resultGrid->rowCount();
                                     ++row)
                                    if (dialog->resultGrid->item(row, 0)->text() == QLatin1String(c.zip))
                                        dialog->resultGrid->setCurrentCell(row, 0);
                                dialog->choose();
                            });
        EXPECT_EQ(zip.text(), c.zip ? QLatin1String(c.zip) : QStringLiteral("before")) << c.typed;
        EXPECT_EQ(address.text(), c.place ? QString::fromUtf8(c.place) : QStringLiteral("before")) << c.typed;
    }
    EXPECT_EQ(view->zipCodeEdit->text(), QStringLiteral("78701")) << "another opener's lookup leaves the view alone";
}

TEST_F(PersonalViewRelatedTest, FoundMembersPrintListsTheSearchWithItsCount)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset found;
    ASSERT_GT(DM->db_mysql_getPersonInfobyName(QStringLiteral("김"), 1, found), 1);
    TPrintSearchPerson print;
    const QString text =
        pdfText(print.report(found, QStringLiteral("SEARCH : 이름 김")), m_temp.filePath(QStringLiteral("found.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("등록 교인 검색 목록")));
    EXPECT_TRUE(text.contains(QStringLiteral("SEARCH : 이름 김")));
    EXPECT_FALSE(text.contains(QStringLiteral("…"))) << "long values print whole";
    EXPECT_TRUE(text.contains(QStringLiteral("총인원 :")));
    EXPECT_TRUE(text.contains(QString::number(found.recordCount())));
    for (int row = 0; row < found.recordCount(); ++row) {
        found.moveTo(row);
        EXPECT_TRUE(text.contains(found.text(QStringLiteral("NAME"))))
            << found.text(QStringLiteral("NAME")).toStdString();
    }
}

} // namespace
} // namespace orvela::membership::testing
