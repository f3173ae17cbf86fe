/*
 * Writes calendar entries to an iCalendar file as UTF-16 text, least significant byte first. The
 * constructor opens the file; then BeginSave writes the header, AddData adds one all-day event per
 * entry, and EndSave closes the calendar and flushes. The calls must come in that order, since
 * nothing here checks it. Failing to open, write or flush throws CalendarError with the file's
 * name and the system's reason.
 */
#include "CalendarDataSaver.h"

#include "CalendarData.h"
#include "LunarErrors.h"

#include <QDate>
#include <QUuid>

namespace orvela
{

namespace
{

QDate toQDate(const TSolarDateRec &solar)
{
    return QDate(solar.Year, solar.Month, solar.Day);
}

// A summary is one iCalendar TEXT value: a line break or separator typed into a user's summary must
// not end the line or split the value.
QString escapedText(QString text)
{
    // Backslashes go first: done later, this would double the ones added for separators, turning
    // "\," into "\\,", an escaped backslash and a bare comma.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char(';'), QLatin1String("\\;"));
    text.replace(QLatin1Char(','), QLatin1String("\\,"));
    // The pair is replaced before its single characters, so one Windows line break yields one
    // "\n", not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return text;
}

} // namespace

TCalendarDataSaver::TCalendarDataSaver(const QString &filePath) : m_file(filePath)
{
    if (QFile::exists(filePath))
        QFile::remove(filePath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CalendarError(QStringLiteral("Cannot create file \"%1\". %2").arg(filePath, m_file.errorString()));
}

void TCalendarDataSaver::write(const QByteArray &bytes)
{
    // A short write counts as a failure too, not just -1.
    if (m_file.write(bytes) != bytes.size())
        throw CalendarError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_file.fileName(), m_file.errorString()));
}

void TCalendarDataSaver::Flush()
{
    // QFile buffers its writes, so a full disk may show up only here.
    if (!m_file.flush())
        throw CalendarError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_file.fileName(), m_file.errorString()));
}

void TCalendarDataSaver::WriteByteOrderMark()
{
    // These two bytes tell readers the byte order that WriteLine uses, so they must come first in
    // the file.
    write(QByteArrayLiteral("\xFF\xFE"));
}

void TCalendarDataSaver::WriteLine(const QString &text)
{
    const QString line = text + QLatin1String("\r\n");
    QByteArray bytes;
    bytes.reserve(line.size() * 2);
    for (const QChar c : line) {
        // Low byte first: U+D55C becomes 5C D5. Characters beyond 16 bits pass through as their
        // two surrogates.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    write(bytes);
}

void TCalendarSaverToICS::BeginSave()
{
    WriteByteOrderMark();
    for (const char *line :
         {"BEGIN:VCALENDAR", "PRODID:-//zeZaruzur//voZizurEzozidedEvizodez 1.0//KO", "VERSION:2.0", "METHOD:PUBLISH",
          "BEGIN:VTIMEZONE", "TZID:Asia/Seoul", "X-LIC-LOCATION:Asia/Seoul", "BEGIN:STANDARD", "TZOFFSETFROM:+0900",
          "TZOFFSETTO:+0900", "TZNAME:KST", "DTSTART:19700101T000000Z", "END:STANDARD", "END:VTIMEZONE"})
        WriteLine(QLatin1String(line));
}

void TCalendarSaverToICS::AddData(const TCalendarData &entry)
{
    const QDate start = toQDate(entry.FSolarDate);
    // Times in UTC: a local time without a zone is read differently by every calendar program.
    const QString created = entry.FCreated.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    WriteLine(QStringLiteral("BEGIN:VEVENT"));
    // Calendar programs refuse or merge events without an identity of their own and a stamp.
    WriteLine(QStringLiteral("UID:") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    WriteLine(QStringLiteral("DTSTAMP:") + created);
    WriteLine(QStringLiteral("DTSTART;VALUE=DATE:") + start.toString(QStringLiteral("yyyyMMdd")));
    // The end date is exclusive in iCalendar, so a one-day event on 20240229 ends on 20240301;
    // addDays handles month and year ends.
    WriteLine(QStringLiteral("DTEND;VALUE=DATE:") + start.addDays(1).toString(QStringLiteral("yyyyMMdd")));
    WriteLine(QStringLiteral("CREATED:") + created);
    WriteLine(QStringLiteral("DESCRIPTION:"));
    WriteLine(QStringLiteral("LAST-MODIFIED:") + created);
    WriteLine(QStringLiteral("LOCATION:"));
    WriteLine(QStringLiteral("SEQUENCE:0"));
    WriteLine(QStringLiteral("STATUS:CONFIRMED"));
    WriteLine(QStringLiteral("SUMMARY:") + escapedText(entry.FSummary));
    WriteLine(QStringLiteral("TRANSP:TRANSPARENT"));
    WriteLine(QStringLiteral("END:VEVENT"));
}

void TCalendarSaverToICS::EndSave()
{
    WriteLine(QStringLiteral("END:VCALENDAR"));
    Flush();
}

} // namespace orvela
