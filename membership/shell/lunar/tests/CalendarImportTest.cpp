// Calendar files read by an independent iCalendar parser, as a calendar program importing them would.
#include "MakeCalendarController.h"
#include "SpecifiedData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// One event as the parser reports it, reduced to the two values these tests compare.
struct ImportedEvent {
    QString start; // yyyyMMdd
    QString summary;
    bool operator==(const ImportedEvent &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a mismatch as a date and a summary
// instead of raw bytes.
void PrintTo(const ImportedEvent &event, std::ostream *out)
{
    *out << event.start.toStdString() << " " << event.summary.toStdString();
}

// The events the parser found; the test fails with the parser's reason when it refuses the file.
QList<ImportedEvent> importedEvents(const QString &path)
{
    QProcess python;
    python.start(SYSTEM_PYTHON3, {CALENDAR_CHECK_SCRIPT, path});
    // False when the script could not be started or is still running after 60 seconds. A crash is
    // told apart by exitStatus(), and both count as the check not having run.
    const bool finished = python.waitForFinished(60000);
    if (!finished || python.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the iCalendar check did not run: " << python.errorString().toStdString();
        return {};
    }
    // The script ran to its end but rejected the file; its reason is on standard error.
    if (python.exitCode() != 0) {
        ADD_FAILURE() << "the calendar file is refused: " << python.readAllStandardError().trimmed().toStdString();
        return {};
    }
    QList<ImportedEvent> events;
    // Each output line is a JSON array of start and summary. JSON escapes line breaks inside
    // strings, so splitting here cannot cut a summary in two.
    for (const QByteArray &line : python.readAllStandardOutput().split('\n')) {
        // The output's final line break leaves an empty piece behind.
        if (line.trimmed().isEmpty())
            continue;
        const QJsonArray fields = QJsonDocument::fromJson(line).array();
        events.append({fields.at(0).toString(), fields.at(1).toString()});
    }
    return events;
}

} // namespace

TEST(CalendarImport, LunarAndSpecifiedCalendarsImportWithTheirDatesAndSummaries)
{
    QTemporaryDir dir;
    TMakeCalendarController controller;

    const QString lunar = dir.filePath("lunar.ics");
    ASSERT_TRUE(controller.MakeLunarCalendar(2023, 2024, lunar, 2));
    const QList<ImportedEvent> lunarEvents = importedEvents(lunar);
    // 2023 has a leap second month: 13 months of three days, then 12 of three.
    ASSERT_EQ(lunarEvents.size(), 39 + 36);
    // Type 2 numbers the first day as "1.1", where type 3 would give it a name.
    EXPECT_EQ(lunarEvents.first(), (ImportedEvent{"20230122", "1.1"}));
    EXPECT_EQ(lunarEvents.value(1), (ImportedEvent{"20230205", "1.15"}));

    const QString specified = dir.filePath("anniversaries.ics");
    TSpecifiedDataList list;
    list.AppendData(3, 10, "할머니 생신");
    list.AppendData(7, 99, "제사, 성묘;\r\n준비\\");
    ASSERT_TRUE(controller.MakeSpecifiedCalendar(2023, 2023, specified, list, true));
    // The parser has undone the escaping, so the comma, semicolon and backslash are back as
    // entered, while the CR LF pair returns as a single line feed.
    EXPECT_EQ(importedEvents(specified),
              (QList<ImportedEvent>{{"20230429", "(3/10)할머니 생신"}, {"20230914", "(7/30)제사, 성묘;\n준비\\"}}));
}
