// Who sees which members in the main window's list, its quick search, group choice, preview, print
// and export, the dashboard's birthdays, the text-message form's name search and group load, the
// Excel transfer and the attendance search and yearly export: for each kind of user, exactly the
// members the member view would show him, on the real service and database.
#include "ShellTestBase.h"

#include "ListRightsUsers.h"
#include "LoginState.h"
#include "MemberGridModel.h"
#include "Report.h"
#include "ScreenRegistry.h"
#include "TFrmExcelTransfor.h"
#include "TFrmExportAttent2Excel.h"
#include "TFrmPrintAttend.h"
#include "TfrmSend.h"
#include "XlsxReader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <optional>

namespace orvela::membership::testing
{
namespace
{

const QString kChurch = kListChurch;
const QDate kAttendDay(2001, 6, 3);

// Runs every test once for each user in kListUsers. The expected members are read from the Person
// table by plain SQL, apart from the screens under test, and then compared with what a screen
// lists, prints or saves. Results are compared as sets of names, so a name shared by two members
// would count once.
class ListRightsTest : public ShellTestBase, public ::testing::WithParamInterface<ListUser>
{
protected:
    static void SetUpTestSuite()
    {
        startService(QStringLiteral("shell_listrights"));
        auto &db = fixture->database();
        // The attendance rows below are copied from the members present at that moment, so the
        // table has to be complete before them. The database is shared by all tests of the suite.
        addListUsers(db);
        makeEveryBirthdayToday(db);
        // Every registered member attended one day of a year of its own.
        db.exec(QStringLiteral("INSERT INTO attendance (churchcode, Per_num, Per_name, PrayName, attendDay) SELECT"
                               " churchcode, PER_NUM, NAME, '주일예배', ? FROM Person WHERE churchcode = ? AND"
                               " STATE = '교인'"),
                {kAttendDay, kChurch});
    }
    static void TearDownTestSuite() { stopService(); }

    // Both hooks are replaced before the login, so that no picture is fetched and no preview opens
    // during startup. Clearing the record afterwards lets a test compare the messages of its own
    // steps alone. A failed assertion here leaves this helper, not the test that called it.
    void start()
    {
        makeMainForm();
        form->photoFetch = [](const QUrl &, const QString &) { return false; };
        form->reportPreview = [](Report &) {};
        startWithLogin(QString::fromLatin1(GetParam().id));
        ASSERT_FALSE(form->startupRefused());
        recorded.clear();
    }

    // Names of the church's members matching the condition (registered ones unless told).
    QSet<QString> names(const QString &condition, bool registeredOnly = true)
    {
        // The condition goes into the statement as SQL text. The parentheses keep an OR inside it
        // from reaching past the church and state filters.
        QSet<QString> found;
        QSqlQuery query =
            fixture->database().exec(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = ?") +
                                         (registeredOnly ? QStringLiteral(" AND STATE = '교인'") : QString()) +
                                         QStringLiteral(" AND (") + condition + QLatin1Char(')'),
                                     {kChurch});
        while (query.next())
            found << query.value(0).toString();
        return found;
    }
    QSet<QString> readable(bool registeredOnly = true)
    {
        // An empty condition stands for a user who may read nobody. It is answered without a
        // query, as empty parentheses would not be valid SQL.
        const QString condition = QString::fromUtf8(GetParam().readable);
        return condition.isEmpty() ? QSet<QString>{} : names(condition, registeredOnly);
    }
    QSet<QString> everyone(bool registeredOnly = true) { return names(QStringLiteral("1 = 1"), registeredOnly); }

    QSet<QString> listedNames()
    {
        QSet<QString> listed;
        for (int row = 0; row < form->memberGrid()->rowCount(); ++row)
            listed << form->memberGrid()->textAt(row, QStringLiteral("name"));
        return listed;
    }

    // Every member the user may see is printed, and nobody else.
    void expectPrintedExactly(const QString &printed, const QSet<QString> &expected)
    {
        // Goes through removed members too, so one of them showing up in print is noticed. The
        // search is for a part of the text, so no member's name may be contained in another's.
        for (const QString &name : everyone(false))
            EXPECT_EQ(printed.contains(name), expected.contains(name)) << GetParam().id << " " << name.toStdString();
    }

    static QSet<QString> withPrefix(const QSet<QString> &all, const QString &prefix)
    {
        QSet<QString> kept;
        for (const QString &name : all)
            if (name.startsWith(prefix))
                kept << name;
        return kept;
    }
};

TEST_P(ListRightsTest, MemberListQuickSearchGroupsAndPreviewShowOnlyReadableMembers)
{
    start();
    const QSet<QString> mine = readable();
    // Makes sure there are members at all, so that an empty list can only come from the user's
    // rights.
    ASSERT_FALSE(everyone().isEmpty());
    EXPECT_EQ(listedNames(), mine);
    EXPECT_EQ(form->listCountEdit->text(), QString::number(form->memberGrid()->rowCount()) + QStringLiteral(" 건"));

    form->quickSearchEdit->setText(QStringLiteral("김"));
    form->quickSearch();
    EXPECT_EQ(listedNames(), withPrefix(mine, QStringLiteral("김")));
    // The preview follows the list as it stands, so after the quick search it holds the matching
    // names alone.
    form->previewMemberList();
    ASSERT_NE(form->lastReport(), nullptr);
    expectPrintedExactly(pdfText(*form->lastReport()), withPrefix(mine, QStringLiteral("김")));

    // Choosing a group replaces the quick search: the expected names are all readable choir
    // members, not just those beginning with 김.
    form->dxDBTreeView1Change(QStringLiteral("할렐루야찬양대"));
    const QSet<QString> choir = names(QStringLiteral("PER_NUM IN (SELECT per_num FROM GroupMembers WHERE churchcode = "
                                                     "'demo_7351' AND groupname = '할렐루야찬양대')"));
    ASSERT_FALSE(choir.isEmpty());
    EXPECT_EQ(listedNames(), choir & mine);

    // The text-message form is handed the members listed, no others.
    if (!form->IsRightRole(QStringLiteral("문자메시지"), {}, {}))
        return;
    // Stays without a value if the form is never opened, which an empty set alone could not tell
    // from a form opened with no members.
    std::optional<QSet<QString>> handed;
    // Stands in for the real form and reads the names from the shared dataset at the moment the
    // form would open.
    registerScreen(kTextMessageCommand, [&handed](TMainForm &) {
        handed.emplace();
        for (int row = 0; row < DM->cdSMS->recordCount(); ++row)
            *handed << DM->cdSMS->valueAt(row, DM->cdSMS->fieldPosition(QStringLiteral("name"))).toString();
    });
    form->sendTextToListedMembers();
    registerScreen(kTextMessageCommand, [](TMainForm &main) { TfrmSend::open(main); });
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(*handed, choir & mine);
}

TEST_P(ListRightsTest, AllMembersPrintAndListExportHandOutOnlyReadableMembers)
{
    start();
    const QSet<QString> mine = readable();
    const QString path = m_temp.filePath(QStringLiteral("list.xlsx"));
    // The export asks for a file name, so the answer is prepared before it is called.
    recorded.answerFileName(path);
    form->dxDBTreeView1Change(QStringLiteral("00.전체성도"));
    form->exportMemberList();
    form->runMenuItem(QStringLiteral("PrintPerson"));
    // Export and print are both refused with the same message, hence two of them, and no report is
    // made.
    if (!GetParam().mayExport) {
        const QString refusal = QStringLiteral("[내보내기]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다.");
        EXPECT_EQ(recorded.texts(), (QStringList{refusal, refusal}));
        EXPECT_EQ(form->lastReport(), nullptr);
        return;
    }
    ASSERT_NE(form->lastReport(), nullptr);
    const QString printed = pdfText(*form->lastReport());
    // The total printed on the report is compared as well, since looking for names does not show a
    // wrong count.
    EXPECT_EQ(QRegularExpression(QStringLiteral("총인원 :\\s+(\\d+)")).match(printed).captured(1),
              QString::number(mine.size()))
        << printed.toStdString();
    expectPrintedExactly(printed, mine);

    // An empty list is not exported at all.
    if (mine.isEmpty()) {
        EXPECT_FALSE(QFile::exists(path));
        return;
    }
    EXPECT_TRUE(recorded.texts().contains(QStringLiteral("Excel 전환이 정상적으로 완료되었습니다.")));
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1);
    // Row 1 holds the headings and the members start at row 2. A missing row or heading gives -1,
    // which the next assertion stops before it is used as a column.
    const int nameColumn = int(sheets.first().rows.value(1).indexOf(QStringLiteral("성명")));
    ASSERT_GE(nameColumn, 0);
    QSet<QString> exported;
    for (int row = 2; row < sheets.first().rowCount(); ++row)
        exported << sheets.first().cell(row, nameColumn);
    EXPECT_EQ(exported, mine);
}

TEST_P(ListRightsTest, ExcelTransferShowsAndSavesOnlyReadableMembers)
{
    start();
    form->runMenuItem(QStringLiteral("ExcelTransfor"));
    auto *transfer = form->findChild<TFrmExcelTransfor *>();
    if (!GetParam().mayExport) {
        EXPECT_TRUE(recorded.lastText().contains(QStringLiteral("권한이 없습니다")))
            << recorded.lastText().toStdString();
        // A refused user may be left with no form or with an empty one; both are accepted as long
        // as no member is shown.
        if (transfer)
            EXPECT_EQ(transfer->grid()->rowCount(), 0);
        return;
    }
    ASSERT_NE(transfer, nullptr);
    for (const auto scope : {TFrmExcelTransfor::WithRemovedMembers, TFrmExcelTransfor::RegisteredOnly}) {
        transfer->setScope(scope);
        QSet<QString> shown;
        for (int row = 0; row < transfer->grid()->rowCount(); ++row)
            shown << transfer->grid()->item(row, 2)->text();
        // The expected set follows the scope: removed members are counted in for the first one and
        // left out for the second.
        EXPECT_EQ(shown, readable(scope == TFrmExcelTransfor::RegisteredOnly)) << int(scope);
    }
    transfer->close();
}

TEST_P(ListRightsTest, AttendanceSearchPrintAndYearlyExportKeepToReadableMembers)
{
    start();
    const QSet<QString> mine = readable();
    TFrmPrintAttend search(*form, form.get());
    // Looking a member up by name finds nobody the user may not read.
    for (const QString &name : everyone() - mine) {
        // Skips a name that a readable member's name begins with, since the lookup could rightly
        // find that member. One name that passes is enough, and for a user who may read everybody
        // the loop has nothing to do.
        if (!withPrefix(mine, name).isEmpty())
            continue;
        recorded.clear();
        search.nameEdit->setText(name);
        search.lookUpMember();
        EXPECT_EQ(recorded.texts(),
                  QStringList{QStringLiteral("등록된 교인이 아닙니다.\r\n교인등록을 해주시기 바랍니다.")})
            << GetParam().id << " " << name.toStdString();
        EXPECT_TRUE(search.memberNumberEdit->text().isEmpty());
        break;
    }
    // The name left from the lookup would narrow the search, so it is cleared before searching by
    // date.
    search.nameEdit->clear();
    search.fromDatePicker->setDate(kAttendDay);
    search.toDatePicker->setDate(kAttendDay);
    if (!GetParam().mayReadAttendance) {
        EXPECT_FALSE(search.search());
        return;
    }
    ASSERT_TRUE(search.search());
    QSet<QString> found;
    for (int row = 0; row < search.searchResult.recordCount(); ++row)
        found << search.searchResult.valueAt(row, 0).toString();
    EXPECT_EQ(found, mine);
    // Each member has exactly one attendance row on that day, so the attendance total equals the
    // number of members.
    EXPECT_EQ(search.countLabel->text(), QStringLiteral("총 출석 수 : ") + QString::number(mine.size()));
    QString printed;
    // The report is only handed to the preview hook, so its text is taken there, before print
    // returns.
    form->reportPreview = [&](Report &report) { printed = pdfText(report); };
    search.print();
    expectPrintedExactly(printed, mine);

    TFrmExportAttent2Excel yearly(*form, AttendYearConditions{}, form.get());
    // The year is taken from the attendance day, 2001, so the yearly count finds the same rows as
    // the search by day.
    yearly.yearEdit->setValue(kAttendDay.year());
    ASSERT_TRUE(yearly.searchYear());
    QSet<QString> counted;
    for (int row = 0; row < yearly.yearGrid->rowCount(); ++row)
        counted << yearly.yearGrid->item(row, 1)->text();
    EXPECT_EQ(counted, mine);
}

TEST_P(ListRightsTest, TodaysBirthdaysOnTheDashboardNameOnlyReadableMembers)
{
    // Every member's birthday is today.
    start();
    const QSet<QString> mine = readable();
    QSet<QString> listed;
    // The dataset, the grid and both labels have to agree. With three readable members the labels
    // end in (3명), and with none the count is 0.
    for (int row = 0; row < form->cdBirth.recordCount(); ++row)
        listed << form->cdBirth.valueAt(row, form->cdBirth.fieldPosition(QStringLiteral("name"))).toString();
    EXPECT_EQ(listed, mine);
    EXPECT_EQ(form->birthdayGrid->model()->rowCount(), mine.size());
    EXPECT_EQ(form->todaysBirthdaysLabel->text(), QStringLiteral("금일 생일자 성도(%1명)").arg(mine.size()));
    EXPECT_TRUE(form->todaySummaryLabel->text().endsWith(QStringLiteral("금일생일(%1명)").arg(mine.size())))
        << form->todaySummaryLabel->text().toStdString();
}

TEST_P(ListRightsTest, TextMessageNameSearchAndGroupLoadOfferOnlyReadableMembers)
{
    start();
    const QSet<QString> mine = readable();
    TfrmSend &sendForm = TfrmSend::open(*form);

    // The pick list is offered the members of that name the user may read; none: "not found".
    std::optional<QSet<QString>> offered;
    // Records the names offered and returns false, as if nobody had been picked. The picker is set
    // for the class and not for one form, and it refers to a local variable, so it is taken off
    // again before the first assertion that could leave the test.
    TfrmSend::setMemberPicker([&offered](ClientDataset &candidates) {
        offered.emplace();
        for (int row = 0; row < candidates.recordCount(); ++row)
            *offered << candidates.valueAt(row, candidates.fieldPosition(QStringLiteral("name"))).toString();
        return false;
    });
    auto *nameBox = sendForm.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    ASSERT_NE(nameBox, nullptr);
    recorded.clear();
    nameBox->setText(QStringLiteral("김"));
    // Setting the text does not start the search, so the Enter key's signal is sent by hand.
    emit nameBox->returnPressed();
    TfrmSend::setMemberPicker({});
    const QSet<QString> kims = withPrefix(mine, QStringLiteral("김"));
    // Members of that name do exist in the church, so when none is offered the reason is the
    // user's rights.
    ASSERT_FALSE(withPrefix(everyone(), QStringLiteral("김")).isEmpty());
    if (kims.isEmpty()) {
        EXPECT_FALSE(offered.has_value());
        EXPECT_EQ(recorded.lastText(), QStringLiteral("해당 성도를 찾을 수 없습니다."));
    } else {
        ASSERT_TRUE(offered.has_value());
        EXPECT_EQ(*offered, kims);
    }

    // A group loads its members the user may read, those with a mobile number.
    const QString choir = QStringLiteral("할렐루야찬양대");
    auto *groups = sendForm.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_NE(groups, nullptr);
    ASSERT_GE(groups->findText(choir), 0);
    // Choosing the group is only the first step; the members are loaded by the click on the
    // button.
    groups->setCurrentIndex(groups->findText(choir));
    sendForm.findChild<QPushButton *>(QStringLiteral("GroupLoadButton"))->click();
    const QSet<QString> choirWithMobile =
        names(QStringLiteral("HAND_PHONE <> '' AND PER_NUM IN (SELECT per_num FROM GroupMembers WHERE churchcode = "
                             "'demo_7351' AND groupname = '할렐루야찬양대')"));
    ASSERT_FALSE(choirWithMobile.isEmpty());
    QSet<QString> loaded;
    // Rows without a cell or with an empty name are passed over, so blank grid rows do not count
    // as members.
    for (int row = 0; row < sendForm.AdvStringGrid1->rowCount(); ++row)
        if (auto *cell = sendForm.AdvStringGrid1->item(row, 0); cell && !cell->text().isEmpty())
            loaded << cell->text();
    EXPECT_EQ(loaded, choirWithMobile & mine);
}

// The user's id becomes part of the test name, so ids have to be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Users, ListRightsTest, ::testing::ValuesIn(kListUsers),
                         [](const ::testing::TestParamInfo<ListUser> &info) { return std::string(info.param.id); });

} // namespace
} // namespace orvela::membership::testing
