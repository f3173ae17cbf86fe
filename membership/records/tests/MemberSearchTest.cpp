// The member search, the district list and the service-department list against the real service
// and database, driven as the user drives them.
#include "RecordsTestBase.h"

#include "DesktopOpener.h"
#include "MemberGridModel.h"
#include "RecordScreens.h"
#include "Report.h"
#include "TFormPersonSearch.h"
#include "TFrmAttendance.h"
#include "TFrmPersonView.h"
#include "TFrmSupporterMng.h"
#include "TPrintSearchPerson.h"
#include "TfrmSend.h"
#include "XlsxReader.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

namespace orvela::membership::testing
{
namespace
{

// Reads the result set shared by the screens, not a grid. The numbers are sorted by value because
// a text sort would put "12" before "2".
QStringList foundNumbers()
{
    ClientDataset &found = memberSearchResults();
    QStringList numbers;
    for (int row = 0; row < found.recordCount(); ++row)
        numbers << found.valueAt(row, found.fieldPosition(QStringLiteral("per_num"))).toString();
    std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return numbers;
}

// Keeps the rows' order and duplicates, so an index in the list is also a row of the grid. Each
// cell in the column must have an item.
QStringList gridColumn(const QTableWidget *grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, column)->text();
    return texts;
}

// One service and one database serve the whole suite, so what a test writes is still there for the
// next one. Each test signs in itself, opens a screen through the menu, and compares it either
// with fixed member numbers of the demo data or with a count or list read straight from the
// database.
class MemberSearchTest : public RecordsTestBase
{
protected:
    static void SetUpTestSuite() { startService(QStringLiteral("records_search")); }
    static void TearDownTestSuite() { stopService(); }

    void SetUp() override
    {
        RecordsTestBase::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this function by itself, and
        // form may not be used after one.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerRecordScreens();
        // Names a typed quote or "%" must match literally, and a near miss for the "%".
        adminExec(QStringLiteral("INSERT IGNORE INTO Person (churchcode, PER_NUM, NAME, FAMILY_CODE, KYOGU, GUYUK, "
                                 "STATE) VALUES ('demo_7351', 9001, 'O''Neil 김', '9001', '1교구', '한인타운1구역', "
                                 "'교인'), ('demo_7351', 9002, '100%성도', '9002', '2교구', '글렌데일구역', '교인'), "
                                 "('demo_7351', 9003, '100x성도', '9003', '2교구', '글렌데일구역', '교인')"));
        // Keeps only a pointer to the report, so its text has to be read while the report still
        // exists.
        form->reportPreview = [this](Report &report) { previewed = &report; };
    }

    TFormPersonSearch &openSearch()
    {
        // Goes through the menu entry, as a user would, instead of constructing the form.
        form->runMenuItem(QStringLiteral("PersonSearch"));
        auto *search = qobject_cast<TFormPersonSearch *>(form->FormPersonSearch.data());
        EXPECT_NE(search, nullptr);
        return *search;
    }

    // The active members of the demo church meeting an SQL condition, by number.
    QStringList activeMembersWhere(const QString &condition)
    {
        // Adding 0 makes MySQL sort by value, which gives the order foundNumbers() uses. The
        // condition is appended without brackets, so one containing OR has to bring its own.
        const QString numbers =
            adminValue(QStringLiteral("SELECT GROUP_CONCAT(PER_NUM ORDER BY PER_NUM + 0) FROM Person WHERE churchcode "
                                      "= 'demo_7351' AND STATE = '교인' AND ") +
                       condition)
                .toString();
        // No match gives NULL and thus an empty text. Splitting that would yield a list with one
        // empty entry, not an empty list.
        return numbers.isEmpty() ? QStringList() : numbers.split(QLatin1Char(','));
    }

    QString previewedText() { return previewed ? pdfText(*previewed) : QString(); }

    // A member's address as it was typed: the stored URL form read back here on its own.
    QString typedAddress(int perNum)
    {
        // Plus signs are turned into blanks before the percent codes are decoded; the other way
        // round, a real plus stored as %2B would become a blank too. "928+S+Serrano%2C" gives "928
        // S Serrano,".
        QString stored = person(QStringLiteral("ADDRESS"), perNum);
        return QUrl::fromPercentEncoding(stored.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
    }

    // Null until a print reaches the preview, which is how a refused print is recognised.
    Report *previewed = nullptr;
};

TEST_F(MemberSearchTest, EachCriterionFindsItsMembersAndShowsThemInTheMemberList)
{
    signIn(QStringLiteral("demo1"));
    TFormPersonSearch &search = openSearch();
    // The form opens with the name criterion chosen; later tests rely on this when they type a
    // name straight away.
    EXPECT_EQ(search.textCriterion(), TextCriterion::Name);

    struct Case {
        const char *label;
        TextCriterion text;
        const char *typed;
        ListCriterion list;
        const char *keyword;
        bool includeRemoved;
        QStringList expected;
    };
    // The typed department search matches anywhere in the text and so finds member 39, whose
    // departments are "찬악대;교사;" in stored order. The keyword search matches a whole entry: with a
    // semicolon added at both ends the text holds ";교사;", while a department merely containing
    // that word would not match. Cases with a fixed list depend on the demo data; the others take
    // their expectation from the database.
    const Case cases[] = {
        {"name prefix",
         TextCriterion::Name,
         "김",
         ListCriterion::None,
         "",
         false,
         {"2", "4", "6", "29", "45", "47", "48"}},
        {"quote in a name", TextCriterion::Name, "O'Neil", ListCriterion::None, "", false, {"9001"}},
        {"percent in a name", TextCriterion::Name, "100%", ListCriterion::None, "", false, {"9002"}},
        {"removed member left out", TextCriterion::Name, "임재", ListCriterion::None, "", false, {}},
        {"removed member asked for", TextCriterion::Name, "임재", ListCriterion::None, "", true, {"20"}},
        {"member number", TextCriterion::MemberNumber, "12", ListCriterion::None, "", false, {"12"}},
        {"area contains",
         TextCriterion::Area,
         "라크레센타",
         ListCriterion::None,
         "",
         false,
         {"32", "33", "37", "38", "39"}},
        {"service department contains",
         TextCriterion::ServiceDepartment,
         "교사",
         ListCriterion::None,
         "",
         false,
         {"9", "17", "29", "39", "44", "50"}},
        {"leader", TextCriterion::Leader, "김성호", ListCriterion::None, "", false, {"8"}},
        {"car number", TextCriterion::CarNumber, "7kdw", ListCriterion::None, "", false, {"1"}},
        {"office keyword", TextCriterion::None, "", ListCriterion::Office, "장로", false,
         activeMembersWhere(QStringLiteral("JIKBUN = '장로'"))},
        // A keyword is the list's entry itself, not every office whose name holds it.
        {"office keyword is that office", TextCriterion::None, "", ListCriterion::Office, "집사", false,
         activeMembersWhere(QStringLiteral("JIKBUN = '집사'"))},
        {"service department keyword is one of the member's departments", TextCriterion::None, "",
         ListCriterion::ServiceDepartment, "교사", false,
         activeMembersWhere(QStringLiteral("CONCAT(';', support_part, ';') LIKE '%;교사;%'"))},
        // Criteria in force are applied together.
        {"a name within a district", TextCriterion::Name, "김", ListCriterion::District, "3교구", false,
         activeMembersWhere(QStringLiteral("NAME LIKE '김%' AND KYOGU = '3교구'"))},
        {"district keyword",
         TextCriterion::None,
         "",
         ListCriterion::District,
         "3교구",
         false,
         {"42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59"}},
    };
    for (const Case &c : cases) {
        // The form keeps its criteria between searches, so each case sets all of them, including
        // those it does not use.
        search.includeRemovedCheck->setChecked(c.includeRemoved);
        search.chooseTextCriterion(c.text);
        search.searchTextEdit->setText(QString::fromUtf8(c.typed));
        search.chooseListCriterion(c.list);
        if (c.list == ListCriterion::None) {
            search.searchByText();
        } else {
            // A keyword case often takes its expectation from a query; an empty one would let a
            // search that finds nothing pass.
            ASSERT_FALSE(c.expected.isEmpty()) << c.label;
            // findText() answers -1 for an unknown entry, and setting that index would clear the
            // choice instead of failing.
            const int index = search.keywordList->findText(QString::fromUtf8(c.keyword));
            ASSERT_GE(index, 0) << c.label;
            search.keywordList->setCurrentIndex(index);
            search.searchByKeyword();
            // Searching by keyword must leave the text criterion alone, since the two are meant to
            // combine.
            EXPECT_EQ(search.textCriterion(), c.text) << c.label;
        }
        EXPECT_EQ(search.listCriterion(), c.list) << c.label;
        EXPECT_EQ(foundNumbers(), c.expected) << c.label;
        EXPECT_EQ(form->memberGrid()->rowCount(), c.expected.size()) << c.label;
        EXPECT_EQ(search.resultLine->text(), QStringLiteral("검 색 결 과 : %1 명 검색").arg(c.expected.size()))
            << c.label;
        EXPECT_EQ(form->pageTabs->currentIndex(), 2) << c.label;
        // The data module must now point at the search results, so that the member list and the
        // search work on the same rows.
        EXPECT_EQ(DM->cdPerson, &memberSearchResults()) << c.label;
    }
    // Every text search above typed something, so the hint for an empty search may not have
    // appeared.
    EXPECT_FALSE(recorded.texts().contains(QStringLiteral("검색어를 입력하시면 더 빠르게 검색됩니다.")));
}

TEST_F(MemberSearchTest, SearchesNeverChangeTheAllMembersCache)
{
    signIn(QStringLiteral("demo1"));
    // Fills the cache of all members first; its size is the yardstick for the rest of the test.
    DM->db_mysql_getPersonInfoAll(1, DM->cdPersonAll);
    const int cached = DM->QueryAll.recordCount();
    // The cache must be clearly larger than the search results below, otherwise overwriting it
    // could go unnoticed.
    ASSERT_GT(cached, 50);
    TFormPersonSearch &search = openSearch();

    search.searchTextEdit->setText(QStringLiteral("김"));
    search.searchByText();
    EXPECT_EQ(foundNumbers().size(), 7);
    // A date search replaces the result's rows: the cache and its copy keep all members.
    search.chooseTextCriterion(TextCriterion::None);
    // One whole year is searched, both ends included: from 1960-01-01 to 1960-12-31.
    search.chooseDateCriterion(DateCriterion::Birthday);
    search.fromDateEdit->setDate(QDate(1960, 1, 1));
    search.toDateEdit->setDate(QDate(1960, 12, 31));
    search.searchByDate();
    EXPECT_EQ(foundNumbers(), QStringList({"25", "42"}));
    // Both the query and the dataset copied from it are counted, and the filter is checked too,
    // since a filter left behind would hide members without removing them.
    EXPECT_EQ(DM->QueryAll.recordCount(), cached);
    EXPECT_EQ(DM->cdPersonAll.recordCount(), cached);
    EXPECT_FALSE(DM->cdPersonAll.isFiltered());

    // With no text the whole church is listed, after a hint.
    search.chooseDateCriterion(DateCriterion::None);
    search.chooseTextCriterion(TextCriterion::Name);
    search.searchTextEdit->clear();
    search.searchByText();
    // The hint does not stop the search: the complete list is still loaded afterwards.
    EXPECT_EQ(recorded.lastText(), QStringLiteral("검색어를 입력하시면 더 빠르게 검색됩니다."));
    EXPECT_EQ(foundNumbers().size(), cached);
}

TEST_F(MemberSearchTest, ADistrictBoundUserFindsPrintsAndExportsOnlyHisDistrict)
{
    signIn(QStringLiteral("kyogu1"));
    // The expected numbers hold only for a user bound to this district, so the demo data is
    // checked first.
    ASSERT_EQ(glbUserInfo.scharged, QStringLiteral("1교구"));
    TFormPersonSearch &search = openSearch();
    search.searchTextEdit->setText(QStringLiteral("김"));
    search.searchByText();
    // An unrestricted user finds seven members for the same text; 45, 47 and 48 belong to 3교구, and
    // 29 is not this user's either.
    EXPECT_EQ(foundNumbers(), QStringList({"2", "4", "6"}));

    // kyogu1 holds no export right: nothing is printed.
    search.printFoundMembers();
    EXPECT_EQ(recorded.lastText(),
              QStringLiteral("[내보내기]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
    // Besides the message, no report may have been built for the preview.
    EXPECT_EQ(previewed, nullptr);
    // Grants the right in the running session only. The same results can now be printed, which
    // shows that the export right does not lift the district limit.
    glbUserInfo.bExport = true;
    search.printFoundMembers();
    ASSERT_NE(previewed, nullptr);
    const QString text = previewedText();
    EXPECT_TRUE(text.contains(QStringLiteral("이름 : 김"))) << text.toStdString();
    for (const char *name : {"김선영", "김성호", "김준영"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(text.contains(QStringLiteral("김태윤"))) << "3교구";
}

TEST_F(MemberSearchTest, TheFoundListPrintNamesTheDistrictAndTheResultTableListsTheFound)
{
    signIn(QStringLiteral("demo1"));
    // The results of an earlier search outlive its form (and this suite's earlier sessions).
    memberSearchResults().emptyDataSet();
    TFormPersonSearch &search = openSearch();
    // The print and the result table each refuse an empty result with a message of their own.
    search.printFoundMembers();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("검색된 결과가 존재하지 않습니다."));
    search.openResultTable();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("검색된 결과가 존재하지 않습니다(전체검색 제외)."));

    search.chooseListCriterion(ListCriterion::District);
    search.keywordList->setCurrentIndex(search.keywordList->findText(QStringLiteral("2교구")));
    search.searchByKeyword();
    search.printFoundMembers();
    ASSERT_NE(previewed, nullptr);
    const QString text = previewedText();
    EXPECT_TRUE(text.contains(QStringLiteral(", 교구 : 2교구"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("정재원"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("김성호"))) << text.toStdString();
    // Addresses print as typed, never in their stored URL form.
    const QStringList found = foundNumbers();
    // At least one found member must have an encoded comma in his stored address. Without that,
    // the missing "%2C" in the print below would prove nothing.
    ASSERT_TRUE(std::any_of(found.begin(), found.end(), [this](const QString &number) {
        return person(QStringLiteral("ADDRESS"), number.toInt()).contains(QStringLiteral("%2C"));
    })) << "the stored addresses are in URL form";
    EXPECT_FALSE(text.contains(QStringLiteral("%2C"))) << text.toStdString();
    // Members without an address are passed over. For the others the part before the first comma
    // is looked for, so "928 S Serrano, LA" is searched as "928 S Serrano".
    for (const QString &number : found)
        if (!person(QStringLiteral("ADDRESS"), number.toInt()).isEmpty())
            EXPECT_TRUE(text.contains(typedAddress(number.toInt()).section(QLatin1Char(','), 0, 0)))
                << typedAddress(number.toInt()).toStdString();

    search.openResultTable();
    ASSERT_NE(search.resultTable(), nullptr);
    const QTableWidget *table = search.resultTable()->resultGrid;
    EXPECT_EQ(table->rowCount(), int(foundNumbers().size()));
    EXPECT_EQ(table->columnCount(), 17);
    // The table's row order is not part of the check, so its numbers are sorted by value like
    // those of foundNumbers().
    QStringList numbers = gridColumn(table, 0);
    std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(numbers, foundNumbers());
    EXPECT_EQ(table->item(0, 0)->checkState(), Qt::Unchecked);
    // The last of the 17 columns holds the address. Here it is compared in full, with each row
    // matched to its member through the number in column 0.
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->item(row, 16)->text(), typedAddress(table->item(row, 0)->text().toInt()))
            << table->item(row, 0)->text().toStdString();
}

TEST_F(MemberSearchTest, TheDistrictListNarrowsByAreasAndExportsWhatItShows)
{
    signIn(QStringLiteral("demo1"));
    form->runMenuItem(QStringLiteral("PersonView"));
    auto *list = form->findChild<TFrmPersonView *>(QStringLiteral("FrmPersonView"));
    ASSERT_NE(list, nullptr);
    // Nothing is chosen yet, so printing must ask for a district instead of producing an empty
    // list.
    list->printList();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("교구 및 구역을 먼저 선택하시기 바랍니다."));
    EXPECT_EQ(list->titleLabel->text(), QStringLiteral("교구, 구역별 성도 조회"));
    ASSERT_EQ(list->districtList->count(), 3);

    list->chooseDistrict(QStringLiteral("2교구"));
    // 2교구's active members: families 24, 28, 35, 64 and 32, 37 (40 is away, 34 has died).
    const int active = adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND "
                                                 "KYOGU = '2교구'"))
                           .toInt();
    // The count has no condition on STATE, so the list must also show members who are away or have
    // died, unlike the member search.
    EXPECT_EQ(list->memberGrid->rowCount(), active);
    EXPECT_EQ(list->countLabel->text(), QStringLiteral("성도 조회(%1건)").arg(active));
    EXPECT_FALSE(list->memberGrid->item(0, TFrmPersonView::PhotoColumn)->icon().isNull());

    // Gives member 40 an area with a quote in its name, which the narrowing has to treat as plain
    // text.
    adminExec(
        QStringLiteral("UPDATE Person SET GUYUK = 'O''Hare구역' WHERE churchcode = 'demo_7351' AND PER_NUM = 40"));
    // The district is chosen again so that the list takes in the changed area before it is
    // narrowed.
    list->chooseDistrict(QStringLiteral("2교구"));
    // Several areas widen the choice: members of either one are listed.
    list->chooseAreas({QStringLiteral("라크레센타구역"), QStringLiteral("O'Hare구역")});
    QStringList names = gridColumn(list->memberGrid, 1);
    names.sort();
    EXPECT_EQ(names, QStringList({"배수정", "신동욱", "윤태호", "이순자", "장민수", "장유나", "황미란"}));

    // A second district clears the narrowing.
    list->chooseDistrict(QStringLiteral("1교구"));
    // The old areas belong to 2교구; had they stayed selected, they would narrow the new district's
    // list as well.
    EXPECT_EQ(list->areaList->selectedItems().size(), 0);
    EXPECT_EQ(
        list->memberGrid->rowCount(),
        adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND KYOGU = '1교구'"))
            .toInt());

    RecordingDesktopOpener opener;
    // Takes the desktop's place until the end of the test, so an exported file is recorded as
    // opened and not really started in another program.
    ScopedDesktopOpener scopedOpener(opener);
    const QString path = m_temp.filePath(QStringLiteral("district.xlsx"));
    // The answer to the file dialog has to be given beforehand, because exportList() asks for the
    // name while it runs.
    recorded.answerFileName(path);
    list->exportList();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
    const QList<SheetGrid> sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1);
    // Two rows of the sheet are not members, so they are taken off before the comparison.
    EXPECT_EQ(sheets.first().rowCount() - 2, list->memberGrid->rowCount());

    // A file that cannot be written is told as a failure.
    recorded.answerFileName(m_temp.filePath(QStringLiteral("no such folder/district.xlsx")));
    list->exportList();
    EXPECT_TRUE(recorded.lastText().startsWith(QStringLiteral("Excel 전환에 실패했습니다.")))
        << recorded.lastText().toStdString();
    EXPECT_EQ(recorded.calls().last().kind, DialogCallKind::Error);
}

TEST_F(MemberSearchTest, ADistrictBoundUserSeesOnlyHisDistrictInTheDistrictList)
{
    signIn(QStringLiteral("kyogu1"));
    form->runMenuItem(QStringLiteral("PersonView"));
    auto *list = form->findChild<TFrmPersonView *>(QStringLiteral("FrmPersonView"));
    ASSERT_NE(list, nullptr);
    // An unrestricted user is offered three districts here; this one sees his own and nothing else
    // to choose.
    ASSERT_EQ(list->districtList->count(), 1);
    EXPECT_EQ(list->districtList->item(0)->text(), QStringLiteral("1교구"));
    list->exportList();
    EXPECT_EQ(recorded.lastText(),
              QStringLiteral("[내보내기]현재 로그인 UserID는 해당 정보에 대한 설정 권한이 없습니다."));
}

TEST_F(MemberSearchTest, TheServiceDepartmentListPrintsExportsAndRemovesOnlyTheChosenDepartment)
{
    signIn(QStringLiteral("demo1"));
    // Member 39 gets entries for two departments and member 13 one for the same choir. These are
    // the neighbours that must survive the removal further down.
    adminExec(QStringLiteral("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, TermRecord, Term) VALUES "
                             "('demo_7351', 39, 2, '찬양대', '2020'), ('demo_7351', 39, 2, '교사', '2021'), "
                             "('demo_7351', 13, 2, '찬양대', '2019')"));
    form->runMenuItem(QStringLiteral("SupporterMng"));
    auto *list = form->findChild<TFrmSupporterMng *>(QStringLiteral("FrmSupporterMng"));
    ASSERT_NE(list, nullptr);
    list->printList();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("봉사부서를 먼저 선택하시기 바랍니다."));
    // With no member chosen, the removal must be refused before any question is asked.
    list->removeEntry();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("삭제할 수 없습니다. 확인바랍니다."));

    // Listed by the start of the member's service-department text.
    list->chooseDepartment(QStringLiteral("교사"));
    QStringList numbers = gridColumn(list->memberGrid, 0);
    numbers.sort();
    // The order is that of texts, hence "9" last. Member 39 is missing because his department text
    // starts with 찬양대, although 교사 is in it too.
    EXPECT_EQ(numbers, QStringList({"17", "29", "44", "50", "9"}));
    list->chooseDepartment(QStringLiteral("찬양대"));
    // Left unsorted on purpose of the index: the position of "39" in this list is used below as
    // his row in the grid.
    numbers = gridColumn(list->memberGrid, 0);
    EXPECT_TRUE(numbers.contains(QStringLiteral("39")));
    EXPECT_EQ(list->searchText(), QStringLiteral("검색어 : 봉사부서 = '찬양대'"));

    list->printList();
    ASSERT_NE(previewed, nullptr);
    const QString printed = previewedText();
    EXPECT_TRUE(printed.contains(QStringLiteral("검색어 : 봉사부서 = '찬양대'"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("장유나"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("%2C"))) << printed.toStdString();
    // Looks for the start of each stored address in its typed form; members without an address are
    // skipped.
    for (const QString &number : numbers)
        if (!person(QStringLiteral("ADDRESS"), number.toInt()).isEmpty())
            EXPECT_TRUE(printed.contains(typedAddress(number.toInt()).section(QLatin1Char(','), 0, 0)))
                << typedAddress(number.toInt()).toStdString();

    RecordingDesktopOpener opener;
    ScopedDesktopOpener scopedOpener(opener);
    const QString path = m_temp.filePath(QStringLiteral("service.xlsx"));
    recorded.answerFileName(path);
    list->exportList();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("Excel 전환이 정상적으로 완료되었습니다."));
    EXPECT_EQ(readXlsx(path).first().rowCount() - 2, numbers.size());
    // A successful export opens the written file exactly once.
    EXPECT_EQ(opener.openedUrls().size(), 1);

    // Member 39 serves in "찬양대;교사;": only the chosen department's entry goes, and only his.
    const auto entries = [this](int member, const QString &department) {
        return adminValue(QStringLiteral("SELECT COUNT(*) FROM PersonRecord WHERE churchcode = 'demo_7351' AND "
                                         "PersonNo = ? AND RecSection = 2 AND TermRecord = ?"),
                          {member, department})
            .toInt();
    };
    // Counts are taken before the removal, so the checks after it do not depend on how many
    // entries the demo data already held.
    const int teacherEntries = entries(39, QStringLiteral("교사"));
    const int otherChoirEntries = entries(13, QStringLiteral("찬양대"));
    // Both entries must exist beforehand, or "none left" and "unchanged" would be true without any
    // removal.
    ASSERT_GT(entries(39, QStringLiteral("찬양대")), 0);
    ASSERT_GT(teacherEntries, 0);
    list->memberGrid->setCurrentCell(int(numbers.indexOf(QStringLiteral("39"))), 0);
    // The confirmation is answered in advance, since removeEntry() asks before it deletes.
    recorded.answerYes();
    list->removeEntry();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("삭제가 완료되었습니다."));
    EXPECT_EQ(entries(39, QStringLiteral("찬양대")), 0);
    EXPECT_EQ(entries(39, QStringLiteral("교사")), teacherEntries);
    EXPECT_EQ(entries(13, QStringLiteral("찬양대")), otherChoirEntries);
    // Only the record entry goes; the department text on the member himself stays as it was.
    EXPECT_EQ(person(QStringLiteral("support_part"), 39), QStringLiteral("찬양대;교사;"));

    recorded.answerNo();
    list->removeEntry();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("삭제가 취소되었습니다."));

    // A member without a mobile number gets no message form.
    list->chooseDepartment(QStringLiteral("교사"));
    list->memberGrid->setCurrentCell(0, 0);
    // The row is looked up before the number is cleared. The list is then chosen again so that the
    // grid holds the empty number, and the same row is used.
    const int row = int(gridColumn(list->memberGrid, 0).indexOf(QStringLiteral("9")));
    adminExec(QStringLiteral("UPDATE Person SET HAND_PHONE = '' WHERE churchcode = 'demo_7351' AND PER_NUM = 9"));
    list->chooseDepartment(QStringLiteral("교사"));
    list->memberGrid->setCurrentCell(row, 0);
    list->sendTextToCurrent();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("성도의 핸드폰번호가 없거나 형식에 맞지 않습니다."));
    // The message alone is not enough: no text form may have been created either.
    EXPECT_EQ(form->findChild<TfrmSend *>(), nullptr);

    // A member with one: the form opens with him as the recipient.
    const int withMobile = int(gridColumn(list->memberGrid, 0).indexOf(QStringLiteral("17")));
    ASSERT_GE(withMobile, 0);
    const QString mobile = person(QStringLiteral("HAND_PHONE"), 17);
    // Makes sure member 17 really has a number, so the comparisons below are not between two empty
    // texts.
    ASSERT_FALSE(mobile.isEmpty());
    list->memberGrid->setCurrentCell(withMobile, 0);
    list->sendTextToCurrent();
    auto *sendForm = form->findChild<TfrmSend *>();
    ASSERT_TRUE(sendForm && sendForm->isVisible());
    // The number must appear both in the input field and in the recipient list, where the name
    // stands beside it.
    EXPECT_EQ(sendForm->findChild<QLineEdit *>(QStringLiteral("call1"))->text(), mobile);
    EXPECT_EQ(sendForm->AdvStringGrid1->item(0, 0)->text(), person(QStringLiteral("NAME"), 17));
    EXPECT_EQ(sendForm->AdvStringGrid1->item(0, 1)->text(), mobile);
}

TEST_F(MemberSearchTest, TheAttendanceFormsSearchButtonPutsTheFoundMembersIntoItsCandidates)
{
    signIn(QStringLiteral("demo1"));
    form->updateGroupList();
    form->runMenuItem(QStringLiteral("Attendance"));
    auto *attendance = form->findChild<TFrmAttendance *>();
    ASSERT_TRUE(attendance && attendance->isVisible());
    // Opens the search through the attendance form's own button, not through the menu as the other
    // tests do.
    attendance->findChild<QPushButton *>(QStringLiteral("searchButton"))->click();
    auto *search = qobject_cast<TFormPersonSearch *>(form->FormPersonSearch.data());
    ASSERT_TRUE(search && search->isVisible());

    // By name, then by district: each search replaces the candidates, all unchecked.
    search->searchTextEdit->setText(QStringLiteral("O'Neil"));
    search->searchByText();
    // The candidates arrive without any further step in the attendance form, and no earlier
    // candidate is left beside the one found.
    EXPECT_EQ(gridColumn(attendance->candidateGrid, 0), QStringList{QStringLiteral("9001")});
    EXPECT_EQ(attendance->candidateGrid->item(0, 1)->text(), QStringLiteral("O'Neil 김"));
    EXPECT_EQ(attendance->candidateGrid->item(0, 2)->text(), QStringLiteral("1교구"));

    // Criteria in force apply together: the district search drops the name first.
    search->chooseTextCriterion(TextCriterion::None);
    search->chooseListCriterion(ListCriterion::District);
    search->keywordList->setCurrentIndex(search->keywordList->findText(QStringLiteral("2교구")));
    search->searchByKeyword();
    QStringList candidates = gridColumn(attendance->candidateGrid, 0);
    std::sort(candidates.begin(), candidates.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    // Compares the candidates with the shared results, both sorted by value, so the order in the
    // grid does not matter.
    EXPECT_EQ(candidates, foundNumbers());
    // Ensures that the second search really replaced the first one's only candidate with members
    // of 2교구.
    EXPECT_TRUE(candidates.contains(QStringLiteral("9002")));
    for (int row = 0; row < attendance->candidateGrid->rowCount(); ++row)
        EXPECT_EQ(attendance->candidateGrid->item(row, 0)->checkState(), Qt::Unchecked);

    // Those candidates are what attendance registers.
    const QDate day(2020, 6, 7);
    attendance->attendDayPicker->setDate(day);
    attendance->serviceCombo->setCurrentText(QStringLiteral("주일예배"));
    // Candidates arrive unchecked, so all are ticked before registering; the number in the final
    // message must then equal the number of candidates.
    attendance->setAllChecked(true);
    recorded.answerYes();
    attendance->registerAttendance();
    EXPECT_EQ(recorded.lastText(), QStringLiteral("일괄 출석 등록[%1명]이 완료되었습니다.").arg(candidates.size()));
    // Looks past the message into the table: member 9002 must have exactly one entry for that day.
    EXPECT_EQ(adminValue(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE churchcode = 'demo_7351' AND "
                                        "attendDay = ? AND Per_num = 9002"),
                         {day})
                  .toInt(),
              1);

    // After a search by name, a group chosen in the form's tree lists the whole group, not the
    // group's members of that name.
    search->chooseListCriterion(ListCriterion::None);
    search->chooseTextCriterion(TextCriterion::Name);
    search->searchTextEdit->setText(QStringLiteral("O'Neil"));
    search->searchByText();
    // The name search must have left a single candidate, so that the growth to a whole group is
    // visible afterwards.
    ASSERT_EQ(attendance->candidateGrid->rowCount(), 1);
    const QString group = QStringLiteral("1교구");
    const auto nodes = attendance->groupTree->findItems(group, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    // Sends the tree's click signal directly, which runs the form's handler without moving a
    // mouse.
    emit attendance->groupTree->itemClicked(nodes.first(), 0);
    // The expected count comes from the group's membership table, limited to registered members
    // and with no condition on the name.
    EXPECT_EQ(attendance->candidateGrid->rowCount(),
              adminValue(QStringLiteral("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351' AND STATE = '교인' "
                                        "AND PER_NUM IN (SELECT per_num FROM GroupMembers WHERE churchcode = "
                                        "'demo_7351' AND groupname = ?)"),
                         {group})
                  .toInt());
}

} // namespace
} // namespace orvela::membership::testing
