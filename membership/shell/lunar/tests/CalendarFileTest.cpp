/*
 * Runs the controller and the saver against real files in temporary folders and checks what ends
 * up on disk. Written calendars are read back as lines and compared with the expected text, and
 * the failure tests check both the message and the state of the file left behind. A UID cannot be
 * known in advance, so it is taken from the output, checked for its form and then put into the
 * expected lines.
 */
#include "CalendarData.h"
#include "CalendarDataSaver.h"
#include "IcsFileReader.h"
#include "LunarErrors.h"
#include "MakeCalendarController.h"
#include "SpecifiedData.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{

// The 14 lines that open a calendar. Tests also use the list's size as the index of the first
// event's BEGIN:VEVENT.
const QStringList header = {"BEGIN:VCALENDAR",
                            "PRODID:-//zeZaruzur//voZizurEzozidedEvizodez 1.0//KO",
                            "VERSION:2.0",
                            "METHOD:PUBLISH",
                            "BEGIN:VTIMEZONE",
                            "TZID:Asia/Seoul",
                            "X-LIC-LOCATION:Asia/Seoul",
                            "BEGIN:STANDARD",
                            "TZOFFSETFROM:+0900",
                            "TZOFFSETTO:+0900",
                            "TZNAME:KST",
                            "DTSTART:19700101T000000Z",
                            "END:STANDARD",
                            "END:VTIMEZONE"};

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file closes at the end of this function, so the bytes are on disk before a saver
    // replaces them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the message of whatever standard exception the call raises, or an empty string when it
// raises none. Catching std::exception lets one helper serve both CalendarError and
// LunarRangeError, whose what() holds UTF-8.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST(CalendarFile, LunarCalendarIsWrittenAsICalendar)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lunar.ics");
    writeFile(path, "an older calendar that must not survive\r\n");

    TMakeCalendarController controller;
    ASSERT_TRUE(controller.MakeLunarCalendar(1881, 1881, path, 3));

    const QStringList lines = readIcsLines(path);
    // Asserted first because lines.last() below needs a list that is not empty.
    ASSERT_GT(lines.size(), header.size() + 12);
    EXPECT_EQ(lines.mid(0, header.size()), header);
    EXPECT_EQ(lines.last(), "END:VCALENDAR");
    EXPECT_EQ(lines.filter("older").size(), 0);

    // An event takes 14 lines, with the UID at index 1 and CREATED at index 5. value() gives an
    // empty string for a missing line, so a short event fails the checks instead of reading out of
    // range.
    const QStringList firstEvent = lines.mid(header.size(), 14);
    const QString uid = firstEvent.value(1).mid(QString("UID:").size());
    const QString created = firstEvent.value(5).mid(QString("CREATED:").size());
    EXPECT_TRUE(QRegularExpression("^\\d{8}T\\d{6}Z$").match(created).hasMatch()) << created.toStdString();
    // QUuid::fromString gives a null UUID for malformed text.
    EXPECT_FALSE(QUuid::fromString(uid).isNull()) << uid.toStdString();
    // One created value fills DTSTAMP, CREATED and LAST-MODIFIED, so the three must agree. DTEND
    // is exclusive: a one-day event on 30 January ends on the 31st.
    EXPECT_EQ(firstEvent, (QStringList{"BEGIN:VEVENT", "UID:" + uid, "DTSTAMP:" + created,
                                       "DTSTART;VALUE=DATE:18810130", "DTEND;VALUE=DATE:18810131", "CREATED:" + created,
                                       "DESCRIPTION:", "LAST-MODIFIED:" + created, "LOCATION:", "SEQUENCE:0",
                                       "STATUS:CONFIRMED", "SUMMARY:정월", "TRANSP:TRANSPARENT", "END:VEVENT"}));
    const QStringList uids = icsValues(lines, "UID");
    // The set drops duplicates, so a single repeated UID would bring the size below 91.
    EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), 91) << "every event has a UID of its own";

    // 7 display days in each of 1881's 13 months.
    const QStringList summaries = icsValues(lines, "SUMMARY");
    EXPECT_EQ(summaries.size(), 91);
    EXPECT_EQ(lines.count("BEGIN:VEVENT"), 91);
    EXPECT_EQ(lines.count("END:VEVENT"), 91);
    // Type 3 names the first, fifteenth and last day and numbers the others. The last name carries
    // the month's length, here 29.
    EXPECT_EQ(summaries.mid(0, 7), (QStringList{"정월", "1.5", "1.10", "보름", "1.20", "1.25", "그믐(29)"}));
    EXPECT_TRUE(summaries.contains("윤칠월"));

    // An event ends on the following day, across month and year ends too.
    const QStringList starts = icsValues(lines, "DTSTART;VALUE=DATE");
    const QStringList ends = icsValues(lines, "DTEND;VALUE=DATE");
    ASSERT_EQ(starts.size(), ends.size());
    // For example, the second month's first day starts on 18810228 and so has to end on 18810301.
    for (int i = 0; i < starts.size(); ++i)
        EXPECT_EQ(QDate::fromString(ends[i], "yyyyMMdd"), QDate::fromString(starts[i], "yyyyMMdd").addDays(1));
    // A lunar year runs on into the next solar year: the last day of 1881 falls in February 1882.
    EXPECT_EQ(starts.last(), "18820217");
}

TEST(CalendarFile, SpecifiedCalendarKeepsKoreanSummariesAndEscapesSeparators)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("anniversaries.ics");
    TSpecifiedDataList list;
    list.AppendData(3, 10, "할머니 생신");
    // Holds each character that needs care in iCalendar text: a comma, a semicolon, a line break
    // and a backslash. Day 99 has to come out as the month's real last day.
    list.AppendData(7, 99, "제사, 성묘;\r\n준비\\");

    TMakeCalendarController controller;
    ASSERT_TRUE(controller.MakeSpecifiedCalendar(2023, 2024, path, list, true));

    const QStringList lines = readIcsLines(path);
    // C++ doubles the backslashes here: the file itself holds \, and \; and \n and \\, with the CR
    // LF pair turned into one \n. The two entries come in key order and repeat for each year.
    EXPECT_EQ(icsValues(lines, "SUMMARY"), (QStringList{"(3/10)할머니 생신", "(7/30)제사\\, 성묘\\;\\n준비\\\\",
                                                        "(3/10)할머니 생신", "(7/30)제사\\, 성묘\\;\\n준비\\\\"}));
    // Dates as the institute publishes them; both years' 7th months have 30 days.
    EXPECT_EQ(icsValues(lines, "DTSTART;VALUE=DATE"), (QStringList{"20230429", "20230914", "20240418", "20240902"}));
}

TEST(CalendarFile, AnEmptyRangeIsRefusedAndLeavesAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.ics");
    writeFile(path, "old");
    TMakeCalendarController controller;
    // The first year lies after the last, so there is no entry to write.
    EXPECT_EQ(errorOf([&] { controller.MakeLunarCalendar(1900, 1899, path, 2); }), "해당하는 데이터가 없습니다.");
    EXPECT_TRUE(QFileInfo::exists(path));
    // Size 0 shows both that "old" was removed and that no header was written.
    EXPECT_EQ(QFileInfo(path).size(), 0);

    TSpecifiedDataList none;
    EXPECT_EQ(errorOf([&] { controller.MakeSpecifiedCalendar(2000, 2001, path, none, false); }),
              "해당하는 데이터가 없습니다.");
    // Here the years are valid but display type 4 has no days, which ends in the same error.
    EXPECT_EQ(errorOf([&] { controller.MakeLunarCalendar(2000, 2001, path, 4); }), "해당하는 데이터가 없습니다.");
}

TEST(CalendarFile, ConverterErrorsPassOnAndLeaveThePartialFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.ics");
    TSpecifiedDataList list;
    // The second lunar month has 30 days in 1882 but 29 in 1883, so the first year's event is
    // written before the second year's conversion fails.
    list.AppendData(2, 30, "기념일");
    TMakeCalendarController controller;
    EXPECT_EQ(errorOf([&] { controller.MakeSpecifiedCalendar(1882, 1883, path, list, false); }),
              "음력 '1883년 2월'은 '29일' 까지 있습니다.('30일'은 유효하지 않습니다.)");
    // What was written before the error stays: the header and 1882's event, no closing line.
    const QStringList lines = readIcsLines(path);
    EXPECT_EQ(lines.mid(0, header.size()), header);
    EXPECT_EQ(icsValues(lines, "SUMMARY"), QStringList{"기념일"});
    EXPECT_FALSE(lines.contains("END:VCALENDAR"));
}

TEST(CalendarFile, AFileThatCannotBeCreatedIsReported)
{
    QTemporaryDir dir;
    // Creating a file does not create its parent folder, so opening this path fails.
    const QString path = dir.filePath("no-such-folder/calendar.ics");
    TMakeCalendarController controller;
    EXPECT_TRUE(errorOf([&] { controller.MakeLunarCalendar(2000, 2000, path, 2); }).startsWith("Cannot create file"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(CalendarFile, SaverWritesOneEntryAsGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("one.ics");
    TCalendarData entry;
    // Filled by hand, without a generator or converter. The solar date is 31 December so that the
    // end day must cross into the next year, 20250101.
    entry.SetData({2024, 12, 31}, {2024, 12, 1, false}, QString(), "섣달");
    // Made at 07:08:09 in Seoul: written as the same moment in UTC.
    entry.FCreated = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 9 * 3600);
    {
        // The block ends the saver's life, which closes the file before it is read back.
        TCalendarSaverToICS saver(path);
        saver.BeginSave();
        saver.AddData(entry);
        saver.EndSave();
    }
    const QStringList lines = readIcsLines(path);
    const QString uid = lines.value(header.size() + 1).mid(QString("UID:").size());
    EXPECT_FALSE(QUuid::fromString(uid).isNull()) << uid.toStdString();
    // Taking everything behind the header also proves that nothing follows END:VCALENDAR. 07:08:09
    // at nine hours ahead of UTC is 22:08:09 on the day before, hence 20240505T220809Z.
    EXPECT_EQ(lines.mid(header.size()),
              (QStringList{"BEGIN:VEVENT", "UID:" + uid, "DTSTAMP:20240505T220809Z", "DTSTART;VALUE=DATE:20241231",
                           "DTEND;VALUE=DATE:20250101", "CREATED:20240505T220809Z",
                           "DESCRIPTION:", "LAST-MODIFIED:20240505T220809Z", "LOCATION:", "SEQUENCE:0",
                           "STATUS:CONFIRMED", "SUMMARY:섣달", "TRANSP:TRANSPARENT", "END:VEVENT", "END:VCALENDAR"}));
}
