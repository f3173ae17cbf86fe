#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace orvela
{

// A yearly date kept by its lunar month and day (an anniversary); day 99 is the month's last day.
class TSpecifiedData
{
public:
    static constexpr int LastDayOfMonth = 99;

    TSpecifiedData(int month, int day, const QString &summary, const QString &identifier = {});

    // 20 characters drawn at random from digits and lower-case letters.
    static QString NewIdentifier();

    const QString &Identifier() const { return FIdentifier; }
    void SetIdentifier(const QString &identifier) { FIdentifier = identifier; }
    // "MM-DD-identifier": the order of a TSpecifiedDataList.
    QString Key() const;
    // "말" for the last day of the month, else the day with two digits.
    QString DayText() const;

    int Month() const { return FMonth; }
    int Day() const { return FDay; }
    const QString &Summary() const { return FSummary; }

private:
    // Fixed once made: the key, and so the list's order, depends on them.
    int FMonth;
    int FDay;
    QString FSummary;
    QString FIdentifier;
};

// Entries borrowed from a TSpecifiedDataList.
class TSpecifiedDatas
{
public:
    void Add(TSpecifiedData *entry) { m_entries.append(entry); }
    void Clear() { m_entries.clear(); }
    int Count() const { return int(m_entries.size()); }
    // nullptr outside 0 .. Count() - 1.
    TSpecifiedData *Get(int index) const;

private:
    QList<TSpecifiedData *> m_entries;
};

// The yearly dates of a calendar, kept sorted by key; the list owns its entries.
class TSpecifiedDataList
{
public:
    TSpecifiedData *AppendData(int month, int day, const QString &summary);
    // Takes the entry over, giving it an identifier when it has none.
    TSpecifiedData *AppendData(std::unique_ptr<TSpecifiedData> entry);
    // Removes and frees the entry with the same key; false when there is none.
    bool DeleteData(const TSpecifiedData &entry);
    bool DeleteData(int index);
    // nullptr outside 0 .. GetCount() - 1.
    TSpecifiedData *Get(int index) const;
    int GetCount() const { return int(m_entries.size()); }
    TSpecifiedDatas GetDatas(int month, int day) const;

private:
    std::vector<std::unique_ptr<TSpecifiedData>> m_entries;
};

} // namespace orvela
