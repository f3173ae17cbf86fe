/*
 * Seeds a few people and contributions before a test and offers helpers that work the search
 * screens through the object names of their widgets. SetUp clears the rows it is about to write,
 * inserts people and gifts, and installs a report sink that turns a report into a PDF and keeps
 * its text and output kind for the tests. TearDown takes the sink away first and the rows after
 * it. A test shows a screen, sets the period, chooses a field or picks a member, and compares
 * gridRows and boxText with expected text.
 */
#include "ContributionQueryFixture.h"

#include "FinanceState.h"
#include "PaperCheck.h"
#include "PdfText.h"
#include "Report.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace orvela::finance::testing
{

const QDate ContributionQueryTest::kFirstDay(2003, 3, 1);
const QDate ContributionQueryTest::kLastDay(2003, 3, 9);

void ContributionQueryTest::SetUp()
{
    FinanceTestBase::SetUp();
    // A fatal failure or a skip in the base SetUp leaves just that function, so it is checked here
    // before the database is touched.
    if (HasFatalFailure() || IsSkipped())
        return;
    glbFinChurchCode = QStringLiteral("demo_7351");
    glbFinUserID = QStringLiteral("fin1");
    glbDollarOption = true;
    // The server's strict mode, and grouping as strict as MariaDB can be made to check it.
    QSqlQuery strict(dm->database());
    // CONCAT adds to the modes already in force; SESSION limits the change to dm's connection,
    // which the screens are built on.
    ASSERT_TRUE(strict.exec(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',ONLY_FULL_GROUP_BY')")));

    // Deleted by date without a church code, so the demo_other gift goes too. Rows left by a run
    // that broke off would otherwise be added to the sums.
    adminExec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE ContriDay BETWEEN '2003-02-01' AND '2003-03-31'"));
    adminExec(QStringLiteral("DELETE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM BETWEEN 9901 AND 9904"));
    adminExec(QStringLiteral("INSERT INTO Person (churchcode, PER_NUM, NAME, FAMILY_CODE) VALUES"
                             " ('demo_7351', 9901, '테스트갑', 'F9901'), ('demo_7351', 9902, '테스트을', 'F9901'),"
                             " ('demo_7351', 9903, '테스트병', 'F9901'), ('demo_7351', 9904, '테스트정', '')"));
    // Amounts stay text until they are bound, so 0.01 does not pass through a binary fraction.
    struct Gift {
        const char *church;
        const char *day;
        const char *name;
        int perNum;
        const char *type;
        const char *cash;
        int anonymous;
    };
    // In the order they are entered.
    const QList<Gift> gifts = {
        {"demo_7351", "2003-03-02", "테스트갑", 9901, "십일조", "100.50", 0},
        {"demo_7351", "2003-03-02", "테스트을", 9902, "십일조", "200.25", 0},
        {"demo_7351", "2003-03-02", "테스트갑", 9901, "선교헌금", "10.50", 0},
        {"demo_7351", "2003-03-09", "테스트병", 9903, "선교헌금2", "5.00", 0},
        {"demo_7351", "2003-03-09", "테스트정", 9904, "지정헌금", "1000.00", 0},
        {"demo_7351", "2003-03-09", "테스트을", 9902, "감사헌금", "10.50", 1},
        {"demo_7351", "2003-03-09", "테스트을", 9902, "감사헌금", "10.50", 0},
        {"demo_7351", "2003-03-01", "테스트병", 9903, "십일조", "0.01", 0},
        {"demo_7351", "2003-03-09", "테스트갑", 9901, "십일조", "50.00", 0},
        {"demo_7351", "2003-03-10", "테스트갑", 9901, "십일조", "999.00", 0},
        {"demo_other", "2003-03-02", "테스트갑", 9901, "십일조", "777.00", 0},
    };
    // Inserted in list order, which shows in results: sorted by day, 테스트갑's 100.50 of March 2 is
    // expected before his 10.50 of the same day.
    for (const Gift &g : gifts)
        adminExec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, ContriDay, name, per_num, contriName, Cash,"
                                 " anonymous) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromUtf8(g.church), QString::fromUtf8(g.day), QString::fromUtf8(g.name), g.perNum,
                   QString::fromUtf8(g.type), QString::fromUtf8(g.cash), g.anonymous});

    m_pdfFolder = std::make_unique<QTemporaryDir>();
    // A failed writePdf leaves just this lambda, and m_reportText then still holds the report
    // before it. The file name is fixed, so a later report overwrites an earlier one.
    setReportSink([this](const Report &report, ReportOutput output) {
        const QString path = m_pdfFolder->filePath(QStringLiteral("report.pdf"));
        ASSERT_TRUE(report.writePdf(path));
        EXPECT_EQ(papercheck::misfits(report), QStringList()) << "every query print fits Letter and A4";
        m_reportText = pdftext::pages(path).join(QLatin1Char('\f'));
        m_reportOutput = output;
    });
}

void ContributionQueryTest::TearDown()
{
    // The sink captures this, so it must be gone before the fixture is.
    setReportSink(nullptr);
    if (fixture && fixture->ready()) {
        adminExec(QStringLiteral("DELETE FROM CONTRIBUTION WHERE ContriDay BETWEEN '2003-02-01' AND '2003-03-31'"));
        adminExec(
            QStringLiteral("DELETE FROM Person WHERE churchcode = 'demo_7351' AND PER_NUM BETWEEN 9901 AND 9904"));
    }
    FinanceTestBase::TearDown();
}

void ContributionQueryTest::setPeriod(QWidget &screen, const QDate &first, const QDate &last)
{
    screen.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->setDate(first);
    screen.findChild<QDateEdit *>(QStringLiteral("DateTimePicker2"))->setDate(last);
}

// Field -1 clears the choice and ignores the text. For field 1 the screen must already be shown,
// since the text is looked up in the loaded type list; a missing type fails the test but returns
// just from this helper.
void ContributionQueryTest::chooseField(QWidget &screen, int field, const QString &text)
{
    screen.findChild<QComboBox *>(QStringLiteral("ComboBox6"))->setCurrentIndex(field);
    if (field == 0)
        screen.findChild<QLineEdit *>(QStringLiteral("Edit5"))->setText(text);
    if (field == 1) {
        auto *types = screen.findChild<QComboBox *>(QStringLiteral("ComboBox7"));
        const int index = types->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        types->setCurrentIndex(index);
    }
}

// The option is the position of the button among the group's radio buttons, counted from 0.
void ContributionQueryTest::chooseSort(QWidget &screen, int option)
{
    const auto options = screen.findChild<QWidget *>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton *>();
    ASSERT_LT(option, options.size());
    options[option]->setChecked(true);
}

// A cell without an item reads as empty text, so a row keeps its number of separators.
QStringList ContributionQueryTest::gridRows(QWidget &screen)
{
    const auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("AdvStringGrid1"));
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

QStringList ContributionQueryTest::gridTitles(QWidget &screen)
{
    const auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("AdvStringGrid1"));
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles.append(grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    return titles;
}

QString ContributionQueryTest::boxText(QWidget &screen, const QString &name)
{
    return screen.findChild<QLineEdit *>(name)->text();
}

// The acceptance is arranged before the search, because a modal dialog holds searchMember until it
// is closed.
void ContributionQueryTest::pickMember(TCashSearch &screen, const QString &name)
{
    screen.findChild<QLineEdit *>(QStringLiteral("Edit5"))->setText(name);
    acceptNextModalDialog();
    screen.searchMember();
}

} // namespace orvela::finance::testing
