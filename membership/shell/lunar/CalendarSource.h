#pragma once

#include <QList>
#include <QString>

namespace orvela
{

class TSpecifiedDataList;

// The days a calendar generator repeats in every month (lunar) or every year (specified dates).
// First() restarts; HasNext() is true while there is a current item; Next() moves on.
class TCalendarSource
{
public:
    virtual ~TCalendarSource() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool HasNext() const = 0;
};

// The display days of a lunar month calendar; 99 stands for the month's last day.
class TLunarCalendarSource : public TCalendarSource
{
public:
    static constexpr int LastDayOfMonth = 99;

    explicit TLunarCalendarSource(int displayType);

    void First() override { m_index = 0; }
    void Next() override { ++m_index; }
    bool HasNext() const override { return m_index < m_days.size(); }
    // The current display day, 0 past the end.
    int Day() const { return HasNext() ? m_days[m_index] : 0; }
    int DisplayType() const { return m_displayType; }

private:
    int m_displayType;
    QList<int> m_days;
    qsizetype m_index = 0;
};

// The entries of a list of yearly lunar dates, in the list's order.
class TSpecifiedCalendarSource : public TCalendarSource
{
public:
    // The list stays the caller's and must outlive the source.
    TSpecifiedCalendarSource(bool showDate, const TSpecifiedDataList &entries);

    void First() override { m_index = 0; }
    void Next() override { ++m_index; }
    bool HasNext() const override;
    // Of the current entry; 0 and empty past the end.
    int GetMonth() const;
    int GetDay() const;
    QString GetSummary() const;
    bool ShowDate() const { return m_showDate; }

private:
    bool m_showDate;
    const TSpecifiedDataList &m_entries;
    int m_index = 0;
};

} // namespace orvela
