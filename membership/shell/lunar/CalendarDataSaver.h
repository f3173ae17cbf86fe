#pragma once

#include <QFile>
#include <QString>

namespace orvela
{

class TCalendarData;

// Writes calendar entries to a file: an existing file of the path is replaced at creation.
// Text goes out as UTF-16 little-endian, every line ended by CR LF.
class TCalendarDataSaver
{
public:
    // Raises CalendarError when the file cannot be created.
    explicit TCalendarDataSaver(const QString &filePath);
    virtual ~TCalendarDataSaver() = default;

    virtual void BeginSave() = 0;
    virtual void EndSave() = 0;
    virtual void AddData(const TCalendarData &entry) = 0;

protected:
    void WriteByteOrderMark();
    void WriteLine(const QString &text);
    // Puts everything written on disk; a full disk is reported here rather than lost.
    void Flush();

private:
    void write(const QByteArray &bytes);

    QFile m_file;
};

// The iCalendar form: one all-day event per entry in the Asia/Seoul time zone, each with a unique
// UID and its creation time (UTC) as DTSTAMP, CREATED and LAST-MODIFIED.
class TCalendarSaverToICS : public TCalendarDataSaver
{
public:
    using TCalendarDataSaver::TCalendarDataSaver;

    void BeginSave() override;
    void EndSave() override;
    void AddData(const TCalendarData &entry) override;
};

} // namespace orvela
