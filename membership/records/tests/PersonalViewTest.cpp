// The member view against the real service and database: loading, the read right, saving.
#include "RecordsTestBase.h"

#include "IniSettings.h"
#include "Rights.h"
#include "ShellPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace orvela::membership::testing
{
namespace
{

// Drives the member view against a running service and a demo database, and judges each result by
// the view's widgets, the dialogs captured in recorded, and rows read back from the database. A
// test signs in, opens a member by number, changes widgets directly and calls saveMember or
// another view method. Answers to dialogs have to be queued before the save starts, because the
// dialogs are answered while saveMember runs. One service is started for the whole suite and
// stopped after the last test.
class PersonalViewTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_view")); }
    static void TearDownTestSuite() { stopService(); }

    // Saves what the view shows, answering the confirmation and the family question.
    void save(TFormPersonalView *view, bool applyToFamily = false)
    {
        // Answers are used in the order the questions appear: the save confirmation first, then
        // the family question. The completion message shown between them takes no answer. The
        // helper queues two answers, so it fits saves that reach the family question; tests whose
        // save ends earlier queue one answer and call saveMember themselves.
        recorded.answerYes();
        if (applyToFamily)
            recorded.answerYes();
        else
            recorded.answerNo();
        view->saveMember();
    }
};

TEST_F(PersonalViewTest, OpensADemoMemberWithFieldsCaptionsAndFamily)
{
    signIn(QStringLiteral("demo1"));
    // Taken before opening, because the log may already hold reads of this member. The last check
    // of the test expects exactly one more row, although opening member 4 also lists three
    // relatives.
    const int readsBefore = logRowsExactly(QStringLiteral("정보조회"), QStringLiteral("4"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->memberNumberEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(view->nameEdit->text(), QStringLiteral("김성호"));
    EXPECT_EQ(view->englishNameEdit->text(), QStringLiteral("Kim Sungho"));
    EXPECT_EQ(view->districtCombo->currentText(), QStringLiteral("1교구"));
    EXPECT_EQ(view->areaCombo->currentText(), QStringLiteral("한인타운1구역"));
    EXPECT_EQ(view->birthdayEdit->text(), QStringLiteral("1962-03-11"));
    // Age is the difference of the calendar years plus one, whatever the day of the birthday: in
    // 2024 a birth year of 1962 gives 2024 - 1962 + 1 = 63. It is worked out from today's date so
    // that the expectation moves on with the year.
    EXPECT_EQ(view->ageEdit->text(), QString::number(QDate::currentDate().year() - 1962 + 1));
    EXPECT_EQ(view->officeCombo->currentText(), QStringLiteral("장로"));
    EXPECT_EQ(view->addressEdit->text(), QStringLiteral("3800 Wilshire Blvd #1204, Los Angeles, CA"));
    EXPECT_EQ(view->familyCodeEdit->text(), QStringLiteral("4"));
    EXPECT_EQ(view->carNumberEdit->text(), QStringLiteral("8ABC123"));
    EXPECT_EQ(view->memoEdit->toPlainText(), QStringLiteral("1교구 교구장. 어머니 박옥순 권사와 함께 거주."));
    EXPECT_TRUE(view->districtLeaderCheck->isChecked());
    EXPECT_FALSE(view->areaLeaderCheck->isChecked());
    EXPECT_TRUE(view->anniversariesEdit->toPlainText().contains(QStringLiteral("세례일 :1980-12-25")));
    EXPECT_TRUE(view->saveButton->isEnabled());

    // Captions: the church's own where it has one, the defaults elsewhere.
    EXPECT_EQ(view->captionLabel(101)->text(), QStringLiteral("임직일자"));
    EXPECT_EQ(view->captionLabel(113)->text(), QStringLiteral("차량번호"));
    EXPECT_EQ(view->captionLabel(105)->text(), QStringLiteral("세례일"));
    EXPECT_EQ(view->captionLabel(115)->text(), QStringLiteral("구역"));
    EXPECT_EQ(view->captionLabel(116)->text(), QStringLiteral("교구"));
    EXPECT_EQ(view->areaLeaderCheck->text(), QStringLiteral("구역장"));
    EXPECT_GT(view->officeCombo->count(), 5);

    // The family of code 4, every member once.
    QStringList family;
    // Column 1 of the family grid holds the member number.
    for (int row = 0; row < view->familyGrid->rowCount(); ++row)
        family << view->familyGrid->item(row, 1)->text();
    // Sorting leaves the order of the grid rows out of the comparison. Comparing whole lists also
    // catches a relative listed twice, since that would make five entries instead of four.
    family.sort();
    EXPECT_EQ(family, (QStringList{"4", "5", "6", "7"}));
    EXPECT_EQ(logRowsExactly(QStringLiteral("정보조회"), QStringLiteral("4")), readsBefore + 1);
}

TEST_F(PersonalViewTest, OpensOverTheWindowItWasOpenedFromAndFitsTheScreen)
{
    signIn(QStringLiteral("demo1"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget opener;
    opener.setGeometry(90, 70, 560, 420);
    opener.show();
    // The opener becomes the parent, which gives the view a window to centre on and also deletes
    // the view when the opener goes out of scope.
    auto *view = new TFormPersonalView(&opener);
    view->show();
    // Larger than this screen as built: made to fit it rather than hang over its edges.
    EXPECT_TRUE(screen.contains(view->frameGeometry()));
    // The view is hidden, shrunk and shown again so that it is placed a second time. At 400 by 300
    // it is smaller than the 560 by 420 opener, so centring can be checked without the fitting to
    // the screen getting in the way.
    view->hide();
    view->resize(400, 300);
    view->show();
    // QRectF keeps the half pixel that QRect::center() would round away. Windows sit on whole
    // pixels, so an odd difference in size leaves the centres half a pixel apart; the tolerance of
    // 1 below allows for that.
    const QPointF centre = QRectF(view->frameGeometry()).center();
    EXPECT_NEAR(centre.x(), QRectF(opener.frameGeometry()).center().x(), 1);
    EXPECT_NEAR(centre.y(), QRectF(opener.frameGeometry()).center().y(), 1);
}

TEST_F(PersonalViewTest, PhotoComesFromTheLocalCopyOrThePlaceholder)
{
    signIn(QStringLiteral("demo1"));
    // No photo address: the placeholder of the program folder, nothing fetched.
    TFormPersonalView *view = open(QStringLiteral("6"));
    EXPECT_EQ(view->shownPhotoFile(), exeFolder() + QStringLiteral("NoImage.jpg"));
    // A local copy is named after the member number, so the absence of 6.jpg shows that opening
    // the member left no such copy behind.
    EXPECT_FALSE(QFile::exists(photoFolder() + QStringLiteral("/6.jpg")));

    // A PNG copy and the JPEG made from it: the JPEG is shown.
    const QString base = DM->serviceAddress().photoBase.toString();
    // The stored address is put together from the service's own photo base and a path ending in
    // .png. The two parts are joined without a separator, so the base has to bring its own
    // trailing slash.
    adminExec(QStringLiteral("UPDATE Person SET faceimagepath = ? WHERE churchcode = 'demo_7351' AND PER_NUM = 6"),
              {base + QStringLiteral("person/demo_7351/demo_7351_face6.png")});
    // QImage::save does not create missing folders, so the photo folder has to exist before the
    // two copies are written.
    QDir().mkpath(photoFolder());
    QImage picture(30, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(photoFolder() + QStringLiteral("/6.png")));
    ASSERT_TRUE(picture.save(photoFolder() + QStringLiteral("/6.jpg")));
    view = open(QStringLiteral("6"));
    EXPECT_EQ(view->shownPhotoFile(), photoFolder() + QStringLiteral("/6.jpg"));
    // The extension follows the .png of the stored address and the original copy, even though the
    // file on show is the .jpg. The two values must not be taken for one another.
    EXPECT_EQ(view->ImageExt, QStringLiteral(".png"));
}

// Other screens find the view's controls by their control names as well as through the members.
TEST_F(PersonalViewTest, EveryControlIsFoundByItsControlName)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("1"));
    // Each row pairs an object name with the member pointer that must lead to the same widget.
    // Renaming a control in the view breaks lookups by name without any compile error, and this
    // table is where that shows up.
    const std::pair<const char *, QWidget *> controls[] = {
        {"Edit1", view->memberNumberEdit},
        {"Edit7", view->memberCodeEdit},
        {"Edit8", view->managedNumberEdit},
        {"Edit2", view->nameEdit},
        {"engName", view->englishNameEdit},
        {"Combokyogu", view->districtCombo},
        {"ComboGuyuk", view->areaCombo},
        {"Edit14", view->emailEdit},
        {"MaskEdit6", view->registrationDateEdit},
        {"ComboBox5", view->sexCombo},
        {"MaskEdit2", view->birthdayEdit},
        {"Edit9", view->ageEdit},
        {"ComboBox2", view->lunarSolarCombo},
        {"ComboBox3", view->marriageCombo},
        {"ComboBox4", view->faithGradeCombo},
        {"ComboBox1", view->officeCombo},
        {"MaskEdit3", view->homePhoneEdit},
        {"MaskEdit4", view->officePhoneEdit},
        {"MaskEdit5", view->cellPhoneEdit},
        {"MaskEdit1", view->zipCodeEdit},
        {"Edit3", view->addressEdit},
        {"ComboBox13", view->stateCombo},
        {"ComboBox14", view->relationCombo},
        {"Edit4", view->leaderEdit},
        {"MaskEdit7", view->leaderPhoneEdit},
        {"Edit6", view->appointDateEdit},
        {"Edit13", view->baptismDateEdit},
        {"Edit21", view->schoolEdit},
        {"Edit23", view->baptizingPastorEdit},
        {"Edit24", view->lastSchoolEdit},
        {"ComboBox8", view->departmentCombo},
        {"ComboBox12", view->serviceDepartmentCombo},
        {"Edit26", view->servedChurchEdit},
        {"Edit27", view->majorEdit},
        {"ComboBox11", view->jobCombo},
        {"Edit15", view->carNumberEdit},
        {"Edit28", view->previousChurchEdit},
        {"Edit29", view->workplaceEdit},
        {"Memo1", view->memoEdit},
        {"Edit10", view->familyCodeEdit},
        {"Edit12", view->storedFamilyCodeEdit},
        {"CheckBox2", view->districtLeaderCheck},
        {"CheckBox3", view->areaLeaderCheck},
        {"Memo2", view->anniversariesEdit},
        {"BitBtn6", view->saveButton},
        {"BitBtn1", view->printCardButton},
        {"MoveBtn", view->addFamilyButton},
        {"BitBtn7", view->visitsButton},
        {"BitBtn8", view->removeMemberButton},
        {"ViewLocate", view->mapButton},
        {"AdvToolButton2", view->closeButton},
        {"cxImage37", view->searchNameButton},
        {"cxImage7", view->reloadButton},
        {"umDBImage1", view->photoLabel},
        {"cxGrid7", view->familyGrid},
        {"JikbunGrid", view->officeHistoryGrid},
        {"PartGrid", view->departmentHistoryGrid},
        {"SimbangGrid", view->visitHistoryGrid},
        {"SupportGrid", view->serviceHistoryGrid},
        {"TrainingGrid", view->trainingHistoryGrid},
        {"HistoryBox", view->historyBox},
        {"LoadHistoryButton", view->loadHistoryButton},
        {"DetailButton", view->detailButton},
    };
    // findChild searches nested children too and returns null for an unknown name, so both a
    // missing name and a name given to another widget fail the pointer comparison. The streamed
    // name tells which row failed.
    for (const auto &[name, control] : controls)
        EXPECT_EQ(view->findChild<QWidget *>(QLatin1String(name)), control) << name;
}

TEST_F(PersonalViewTest, EnterInTheNumberBoxLoadsThatMember)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("1"));
    view->memberNumberEdit->setText(QStringLiteral("5"));
    // A real key event is sent so that the box's own handling of Return is covered as well; the
    // second half of the test calls SearchName directly.
    QTest::keyClick(view->memberNumberEdit, Qt::Key_Return);
    EXPECT_EQ(view->nameEdit->text(), QStringLiteral("이미경"));
    EXPECT_EQ(view->sexCombo->currentText(), QStringLiteral("여"));

    // A number that is no whole number leaves the member shown.
    view->memberNumberEdit->setText(QStringLiteral("x5"));
    view->SearchName();
    EXPECT_EQ(view->nameEdit->text(), QStringLiteral("이미경"));
}

TEST_F(PersonalViewTest, ADistrictBoundUserIsRefusedAnotherDistrictsMember)
{
    signIn(QStringLiteral("kyogu1"));
    const int readsBefore = logRowsExactly(QStringLiteral("정보조회"), QStringLiteral("24"));
    TFormPersonalView *view = open(QStringLiteral("24")); // 2교구
    // This has to be an ASSERT, because the next line takes the first recorded call and there
    // would be none if no dialog had appeared. Comparing the whole list also shows that the
    // refusal is the one dialog shown.
    ASSERT_EQ(recorded.texts(), QStringList{kRefusalNoInfoRight});
    EXPECT_EQ(recorded.calls().first().kind, DialogCallKind::Warning);
    // A refused member leaves the view unusable for saving and without family rows, and the
    // attempt is not logged as a read.
    EXPECT_FALSE(view->saveButton->isEnabled());
    EXPECT_EQ(view->familyGrid->rowCount(), 0);
    EXPECT_EQ(logRowsExactly(QStringLiteral("정보조회"), QStringLiteral("24")), readsBefore);

    // His own district's member opens.
    recorded.clear();
    // The returned pointer is dropped and the name is read through the earlier one, so the test
    // relies on open() loading the second member into the same view object.
    open(QStringLiteral("8"));
    EXPECT_TRUE(recorded.texts().isEmpty());
    EXPECT_EQ(view->nameEdit->text(), QStringLiteral("박정훈"));
}

TEST_F(PersonalViewTest, SaveWritesTheRowAndLogsTheChanges)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("12"));
    view->nameEdit->setText(QStringLiteral("이동근"));
    view->areaCombo->setCurrentText(QStringLiteral("한인타운1구역"));
    // The ampersand and equals sign separate fields in form-encoded data. Getting them back
    // unchanged shows that the memo is encoded on its way to the service.
    view->memoEdit->setPlainText(QStringLiteral("주차 & 안내=담당"));
    // Typed as month/day/year, while the view shows and the database returns year-month-day. The
    // save has to convert it, and the log below keeps both spellings.
    view->registrationDateEdit->setText(QStringLiteral("05/19/2013"));
    view->servedChurchEdit->setText(QStringLiteral("LA 연합교회"));
    save(view);

    // Limited to the first two dialogs, because the family question comes after the completion
    // message and is not under test here.
    EXPECT_EQ(recorded.texts().mid(0, 2),
              (QStringList{QStringLiteral("성도의 정보를 수정합니다.\r\n\r\n수정하시겠습니까?"),
                           QStringLiteral("정보 수정이 완료되었습니다.")}));
    EXPECT_EQ(person("NAME", 12), QStringLiteral("이동근"));
    EXPECT_EQ(person("GUYUK", 12), QStringLiteral("한인타운1구역"));
    EXPECT_EQ(person("etc", 12), QStringLiteral("주차 & 안내=담당"));
    // person() accepts an SQL expression as well as a plain column name, which fixes the date's
    // format in the query rather than leaving it to the driver.
    EXPECT_EQ(person("DATE_FORMAT(REGISTDAY, '%Y-%m-%d')", 12), QStringLiteral("2013-05-19"));
    // The member's own church as the box shows it, not the signed-in church's name.
    EXPECT_EQ(person("church", 12), QStringLiteral("LA 연합교회"));
    // The address keeps its stored URL form.
    EXPECT_EQ(person("ADDRESS", 12), QStringLiteral("540+S+Kingsley+Dr+%23407%2C+Los+Angeles%2C+CA"));
    // The test changes the area but not the leader box, so the flag is expected to come through
    // the save set.
    EXPECT_EQ(person("IsGuyukLeader", 12), QStringLiteral("1"));
    // The entry is the member number, an underscore, the new name and a semicolon, followed by
    // old>>new pairs with nothing between them. The registration date counts as changed because
    // the texts differ, although both mean the same day. For the memo the entry notes that it
    // changed, without its contents.
    EXPECT_EQ(logRows(QStringLiteral("정보수정"),
                      QStringLiteral("12_이동근;이동건>>이동근한인타운2구역>>한인타운1구역2013-05-19>>05/19/2013"
                                     "새빛한인장로교회>>LA 연합교회메모수정;수정")),
              1);
    EXPECT_TRUE(view->isChanged);
}

TEST_F(PersonalViewTest, TheMainGridRowOfTheSavedMemberChangesInPlace)
{
    signIn(QStringLiteral("demo1"));
    ClientDataset grid;
    DM->db_mysql_getPersonInfobyField(9, QStringLiteral("21"), grid); // 21, 22, 23
    ASSERT_EQ(grid.recordCount(), 3);
    form->DataSource1 = &grid;
    // Makes member 22 the current row. The grid's cursor stays here through both saves, and all
    // later reads of the grid are from this row.
    ASSERT_TRUE(grid.locate(QStringLiteral("PER_NUM"), QStringLiteral("22")));

    // Another member is current in the grid: the grid stays as it was.
    TFormPersonalView *view = open(QStringLiteral("21"));
    view->nameEdit->setText(QStringLiteral("한승욱"));
    save(view);
    EXPECT_EQ(person("NAME", 21), QStringLiteral("한승욱"));
    // The current row is still member 22. If the save wrote into the current row without comparing
    // member numbers, the new name of member 21 would appear here.
    EXPECT_EQ(grid.text(QStringLiteral("NAME")), QStringLiteral("오수빈"));

    view = open(QStringLiteral("22"));
    view->nameEdit->setText(QStringLiteral("오수민"));
    // This is the prompt entry of the office list. The grid row must receive an empty office, the
    // same value that is stored, and not the prompt's text.
    view->officeCombo->setCurrentText(QStringLiteral("직분선택"));
    save(view);
    EXPECT_EQ(grid.text(QStringLiteral("NAME")), QStringLiteral("오수민"));
    EXPECT_EQ(grid.text(QStringLiteral("JIKBUN")), QString());
    // The update changes the fields of the current row and leaves both its number and the cursor
    // alone.
    EXPECT_EQ(grid.text(QStringLiteral("PER_NUM")), QStringLiteral("22"));
    // The dataset is a local of this test while the form belongs to the fixture, so the pointer is
    // taken back before the dataset is destroyed.
    form->DataSource1 = nullptr;
}

TEST_F(PersonalViewTest, EmptyDatesAreSavedEmpty)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("13"));
    view->birthdayEdit->clear();
    view->registrationDateEdit->clear();
    save(view);
    // Checked for NULL and not merely for an empty text, so a cleared date has to reach the
    // database as no value at all.
    EXPECT_TRUE(personIsNull("BIRTHDAY", 13));
    EXPECT_TRUE(personIsNull("REGISTDAY", 13));
    // The member number and underscore that open the entry are enough for logRows to find it; the
    // rest of the entry is not compared here.
    EXPECT_EQ(logRows(QStringLiteral("정보수정"), QStringLiteral("13_")), 1);

    // Reopened, the member shows empty dates and no age.
    view = open(QStringLiteral("13"));
    EXPECT_EQ(view->birthdayEdit->text(), QString());
    EXPECT_EQ(view->ageEdit->text(), QString());
}

TEST_F(PersonalViewTest, AnUnreadableDateIsRefusedWithAMessageAndNothingIsSent)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("16"));
    view->nameEdit->setText(QStringLiteral("강민수"));
    // Well formed, but June has 30 days, so it passes a check of the pattern and fails only as a
    // calendar date.
    view->birthdayEdit->setText(QStringLiteral("1983-06-31"));
    // One answer is enough: the dates are examined after the confirmation and before anything is
    // sent, so the second dialog is the warning and the family question is not reached.
    recorded.answerYes();
    view->saveMember();
    ASSERT_EQ(recorded.calls().size(), 2);
    EXPECT_EQ(recorded.calls().at(1).kind, DialogCallKind::Warning);
    EXPECT_TRUE(recorded.lastText().contains(QStringLiteral("1983-06-31")));
    // The new name was valid by itself, yet it is not stored either. One unreadable date stops the
    // whole save.
    EXPECT_EQ(person("NAME", 16), QStringLiteral("강민호"));
    EXPECT_EQ(logRows(QStringLiteral("정보수정"), QStringLiteral("16_")), 0);
}

TEST_F(PersonalViewTest, ListPromptsAreStoredAsNothingChosen)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("17"));
    view->officeCombo->setCurrentText(QStringLiteral("직분선택"));
    view->faithGradeCombo->setCurrentText(QStringLiteral("신급선택"));
    save(view);
    // QString compares null and empty as equal, so this holds whether the column is NULL or an
    // empty string. What matters is that the prompt's text is not stored.
    EXPECT_EQ(person("JIKBUN", 17), QString());
    EXPECT_EQ(person("SINGUB", 17), QString());
    // The area was left alone and keeps its real value, so clearing applies to a list showing its
    // prompt and not to its neighbours.
    EXPECT_EQ(person("GUYUK", 17), QStringLiteral("한인타운2구역"));
}

TEST_F(PersonalViewTest, FamilyUpdateFollowsTheIniOptionAndChangesOnlyThatFamily)
{
    signIn(QStringLiteral("demo1"));
    // Member 4 belongs to another family and serves as the control: its telephone must be the same
    // after both saves.
    const QString otherFamilyTel = person("HOME_TEL", 4);

    // Switched off: no question, the family keeps its telephone.
    WriteIniValue(QStringLiteral("Person"), QStringLiteral("ApplyFamily"), QStringLiteral("FALSE"));
    TFormPersonalView *view = open(QStringLiteral("19"));
    view->homePhoneEdit->setText(QStringLiteral("213-555-7777"));
    // Just the confirmation is answered. The save() helper would queue a second answer, which
    // would stay unused while the family option is off and fail the next check but one.
    recorded.answerYes();
    view->saveMember();
    EXPECT_EQ(recorded.unusedAnswers(), 0);
    // The two dialogs are the confirmation and the completion message. A family question would
    // make a third.
    EXPECT_EQ(recorded.calls().size(), 2);
    EXPECT_EQ(person("HOME_TEL", 19), QStringLiteral("213-555-7777"));
    EXPECT_EQ(person("HOME_TEL", 20), QStringLiteral("213-555-0190"));

    // On: the whole family takes the telephone and address, other families keep theirs.
    WriteIniValue(QStringLiteral("Person"), QStringLiteral("ApplyFamily"), QStringLiteral("TRUE"));
    // The recorder keeps adding up, so the dialogs of the first save are dropped before the
    // second.
    recorded.clear();
    view = open(QStringLiteral("19"));
    view->homePhoneEdit->setText(QStringLiteral("213-555-8888"));
    view->addressEdit->setText(QStringLiteral("455 S Oxford Ave #3, Los Angeles, CA"));
    save(view, true);
    EXPECT_EQ(
        recorded.lastText(),
        QStringLiteral("가족 정보 수정이 완료되었습니다.\r\n\r\n검색리스트는 새로고침(다시 검색) 시 업데이트 됩니다."));
    EXPECT_EQ(person("HOME_TEL", 20), QStringLiteral("213-555-8888"));
    // The family's address is stored in the same URL form as the member's own.
    EXPECT_EQ(person("ADDRESS", 20), person("ADDRESS", 19));
    // In the stored URL form a space becomes +, # becomes %23 and a comma becomes %2C, so "#3," is
    // stored as "%233%2C". Comparing the two members alone would also pass if both were stored
    // unencoded.
    EXPECT_EQ(person("ADDRESS", 19), QStringLiteral("455+S+Oxford+Ave+%233%2C+Los+Angeles%2C+CA"));
    EXPECT_EQ(person("HOME_TEL", 4), otherFamilyTel);
    EXPECT_TRUE(recorded.texts().contains(
        QStringLiteral("집전화,주소,교구,구역 정보를 가족 모두에 적용하시겠습니까?\r\n[적용 설정은 환경설정에서 "
                       "변경할 수 있습니다-기본정보입력 맨 아래쪽 체크]")))
        << recorded.texts().join('|').toStdString();
}

TEST_F(PersonalViewTest, OnlyTheDistrictAndAreaListsTakeTypedText)
{
    signIn(QStringLiteral("demo1"));
    // A value no list holds any more is still shown, and saved back as it was.
    adminExec(QStringLiteral("UPDATE Person SET JOB = '우주비행사', relation = '조카' WHERE churchcode = 'demo_7351' "
                             "AND PER_NUM = 17"));
    TFormPersonalView *view = open(QStringLiteral("17"));
    const QList<QComboBox *> lists = view->findChildren<QComboBox *>();
    // Guards the loop below, which would pass without checking anything if the search found no
    // lists.
    ASSERT_GT(lists.size(), 10);
    for (QComboBox *list : lists) {
        const bool typed =
            list->objectName() == QLatin1String("Combokyogu") || list->objectName() == QLatin1String("ComboGuyuk");
        EXPECT_EQ(list->isEditable(), typed) << list->objectName().toStdString();
    }
    // A list that takes no typed text can show only entries it holds. A stored value missing from
    // the list therefore has to be added when the member is loaded, or the next save would lose
    // it.
    EXPECT_EQ(view->jobCombo->currentText(), QStringLiteral("우주비행사"));
    EXPECT_EQ(view->relationCombo->currentText(), QStringLiteral("조카"));
    save(view);
    EXPECT_EQ(person("JOB", 17), QStringLiteral("우주비행사"));
    EXPECT_EQ(person("relation", 17), QStringLiteral("조카"));
}

TEST_F(PersonalViewTest, AServiceRefusalIsShownAndNotLogged)
{
    // kyogu1 may edit his district's member, but not move him to another district.
    signIn(QStringLiteral("kyogu1"));
    TFormPersonalView *view = open(QStringLiteral("8"));
    view->districtCombo->setCurrentText(QStringLiteral("2교구"));
    // The view itself lets the change through to the confirmation; the refusal comes back from the
    // service afterwards, so no answer for the family question is queued.
    recorded.answerYes();
    view->saveMember();
    EXPECT_EQ(recorded.lastText(), kRefusalNoUpdateRight);
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Warning);
    EXPECT_EQ(person("KYOGU", 8), QStringLiteral("1교구"));
    EXPECT_EQ(logRows(QStringLiteral("정보수정"), QStringLiteral("8_")), 0);
    // The flag is set by a save that went through, as the test of the written row shows, and stays
    // clear after a refusal.
    EXPECT_FALSE(view->isChanged);
}

TEST_F(PersonalViewTest, SaveIsRefusedWithoutTheUpdateRight)
{
    signIn(QStringLiteral("kyogu1"));
    TFormPersonalView *view = open(QStringLiteral("8"));
    // Withdrawn after opening, so the member loads normally and the right is looked up at the
    // moment of saving. No answer is queued, because this refusal comes before the confirmation,
    // unlike the service's own refusal.
    glbUserInfo.bPersonU = false;
    view->saveMember();
    EXPECT_EQ(recorded.texts(), QStringList{kRefusalNoUpdateRight});
}

TEST_F(PersonalViewTest, HistoryFillsTheOfficeGridAndKeepsATypedAppointmentDate)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("52"));
    // Remembered before the history is loaded, because the history brings office entries of its
    // own that must not replace the date already in the box.
    const QString appointed = view->appointDateEdit->text();
    view->loadHistory();
    EXPECT_EQ(view->officeHistoryGrid->rowCount(), 2);
    EXPECT_EQ(view->officeHistoryGrid->item(0, 0)->text(), QStringLiteral("은퇴장로"));
    EXPECT_EQ(view->appointDateEdit->text(), appointed);

    view->toggleHistoryPlace();
    EXPECT_TRUE(view->historyOnTop());
    view->toggleHistoryPlace();
    EXPECT_FALSE(view->historyOnTop());
}

TEST_F(PersonalViewTest, TheAnniversariesListTheBaptismOnceAndAsABaptism)
{
    signIn(QStringLiteral("demo1"));
    // Each case sets the four date columns and gives the exact lines expected. The baptism line
    // can come from youaDay or baptDay: equal dates give one line, and either column alone is
    // enough. Null and empty text both produce no line, and the order is baptism, then marDay,
    // then stuDay.
    const struct {
        int perNum;
        const char *youaDay; // nullptr: Null
        const char *baptDay;
        const char *marDay;
        const char *stuDay;
        QStringList lines;
    } cases[] = {
        {12, "2001-05-06", "2001-05-06", nullptr, nullptr, {"세례일 :2001-05-06"}},
        {13,
         "2002-02-02",
         nullptr,
         "2003-03-03",
         "2001-01-01",
         {"세례일 :2002-02-02", "입교일 :2003-03-03", "학습일 :2001-01-01"}},
        {16, nullptr, "1999-09-09", nullptr, "", {"세례일 :1999-09-09"}},
        {17, "", "", nullptr, nullptr, {}},
    };
    // A null pointer becomes an invalid QVariant, which is bound as SQL NULL, while "" is stored
    // as an empty string. This keeps the two kinds of missing date apart in the test data.
    const auto value = [](const char *text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(); };
    for (const auto &c : cases) {
        adminExec(QStringLiteral("UPDATE Person SET youa_day = ?, baptday = ?, Marday = ?, Studay = ? WHERE "
                                 "churchcode = 'demo_7351' AND PER_NUM = ?"),
                  {value(c.youaDay), value(c.baptDay), value(c.marDay), value(c.stuDay), c.perNum});
        TFormPersonalView *view = open(QString::number(c.perNum));
        const QString shown = view->anniversariesEdit->toPlainText();
        // Splitting an empty string gives a list with one empty entry, not an empty list, so the
        // empty case is handled first.
        EXPECT_EQ(shown.isEmpty() ? QStringList() : shown.split(QLatin1Char('\n')), c.lines) << c.perNum;
    }

    // A date typed into the baptism box is listed as the baptism once saved.
    TFormPersonalView *view = open(QStringLiteral("17"));
    // The last case left member 17 with neither baptism column filled, so the date typed here is
    // the only one that can appear in the list.
    view->baptismDateEdit->setText(QStringLiteral("2020-04-12"));
    save(view);
    view = open(QStringLiteral("17"));
    EXPECT_EQ(view->anniversariesEdit->toPlainText(), QStringLiteral("세례일 :2020-04-12"));
}

TEST_F(PersonalViewTest, TheRelationListOffersWhatTheFamilyEntryStores)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("5"));
    QStringList offered;
    for (int i = 0; i < view->relationCombo->count(); ++i)
        offered << view->relationCombo->itemText(i);
    // Compared as a whole, so the order and the number of the entries count as well as their
    // wording.
    const QStringList stored = {"세대주", "부", "모", "남편", "처", "자", "녀", "조부", "조모", "외조부", "외조모"};
    EXPECT_EQ(offered, stored);
    // A stored relation is one of the list's own entries.
    const QString relation = person(QStringLiteral("relation"), 5);
    ASSERT_FALSE(relation.isEmpty());
    EXPECT_EQ(view->relationCombo->currentText(), relation);
    EXPECT_EQ(view->relationCombo->count(), stored.size());
}

TEST_F(PersonalViewTest, TheFamilyRowsShowWhatWasJustSaved)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    // Searches the grid afresh on each call, because the save may refill it and move rows. Column
    // 1 is the member number and column 8 the mobile number.
    const auto mobileOf = [view](const QString &perNum) {
        for (int row = 0; row < view->familyGrid->rowCount(); ++row)
            if (view->familyGrid->item(row, 1)->text() == perNum)
                return view->familyGrid->item(row, 8)->text();
        return QStringLiteral("(no row)");
    };
    // Makes sure the new number is not already there; otherwise the check after the save would
    // prove nothing.
    ASSERT_NE(mobileOf(QStringLiteral("4")), QStringLiteral("213-555-9944"));
    view->cellPhoneEdit->setText(QStringLiteral("213-555-9944"));
    view->homePhoneEdit->setText(QStringLiteral("213-555-7000"));
    // The home telephone is among the details offered to the whole family, while the mobile number
    // stays with the member.
    save(view, true);
    EXPECT_EQ(person(QStringLiteral("HAND_PHONE"), 4), QStringLiteral("213-555-9944"));
    // Read without reopening the member, so the save itself has to refresh the family rows.
    EXPECT_EQ(mobileOf(QStringLiteral("4")), QStringLiteral("213-555-9944"));
    // The household's telephone went to the whole family, and its rows show it.
    for (int row = 0; row < view->familyGrid->rowCount(); ++row)
        EXPECT_EQ(view->familyGrid->item(row, 6)->text(), QStringLiteral("213-555-7000")) << row;
}

TEST_F(PersonalViewTest, TheDetailsButtonMovesTheHistoryOnAClickOnly)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonalView *view = open(QStringLiteral("4"));
    ASSERT_FALSE(view->historyOnTop());
    // The events are sent straight to the button, so the result does not depend on where the real
    // pointer is. sendEvent delivers at once and does not take ownership, which is why they can
    // live on the stack.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(view->detailButton, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view->detailButton, &leave);
    EXPECT_FALSE(view->historyOnTop()) << "the mouse passing over it";
    QTest::mouseClick(view->detailButton, Qt::LeftButton);
    EXPECT_TRUE(view->historyOnTop());
}

} // namespace
} // namespace orvela::membership::testing
