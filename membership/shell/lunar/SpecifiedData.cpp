/*
 * Keeps yearly lunar dates in a list ordered by a text key of month, day and identifier. Insertion
 * and deletion by entry both work through that key, while lookups hand out plain pointers to
 * objects the list still owns.
 */
#include "SpecifiedData.h"

#include <QRandomGenerator>
#include <algorithm>

namespace orvela
{

TSpecifiedData::TSpecifiedData(int month, int day, const QString &summary, const QString &identifier)
    : FMonth(month), FDay(day), FSummary(summary), FIdentifier(identifier)
{
}

QString TSpecifiedData::NewIdentifier()
{
    static const QString alphabet = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    QString identifier;
    // bounded() excludes its limit, so the index stays within 0 to 35.
    for (int i = 0; i < 20; ++i)
        identifier += alphabet[QRandomGenerator::global()->bounded(int(alphabet.size()))];
    return identifier;
}

QString TSpecifiedData::Key() const
{
    // Zero padding makes text order agree with date order: "02-30-" sorts before "10-01-", whereas
    // a bare "2" would sort after "10". Day 99 sorts behind the real days of its month.
    return QString::asprintf("%.2d-%.2d-", FMonth, FDay) + FIdentifier;
}

QString TSpecifiedData::DayText() const
{
    return FDay == LastDayOfMonth ? QStringLiteral("말") : QString::asprintf("%.2d", FDay);
}

TSpecifiedData *TSpecifiedDatas::Get(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index] : nullptr;
}

TSpecifiedData *TSpecifiedDataList::AppendData(int month, int day, const QString &summary)
{
    return AppendData(std::make_unique<TSpecifiedData>(month, day, summary, TSpecifiedData::NewIdentifier()));
}

TSpecifiedData *TSpecifiedDataList::AppendData(std::unique_ptr<TSpecifiedData> entry)
{
    // The identifier has to be there before the key is built, because it is part of the key and
    // tells entries of the same day apart.
    if (entry->Identifier().isEmpty())
        entry->SetIdentifier(TSpecifiedData::NewIdentifier());
    const QString key = entry->Key();
    // upper_bound finds the place behind equal keys, so a duplicate is kept and follows the
    // earlier one.
    const auto place = std::upper_bound(m_entries.begin(), m_entries.end(), key,
                                        [](const QString &k, const auto &e) { return k < e->Key(); });
    // Insertion may move the unique_ptrs but not the entries, so pointers handed out before stay
    // valid until their entry is deleted.
    return m_entries.insert(place, std::move(entry))->get();
}

bool TSpecifiedDataList::DeleteData(const TSpecifiedData &entry)
{
    // The key is a copy, so entry may be the list's own element; the caller's reference to it is
    // dangling after the erase.
    const QString key = entry.Key();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto &e) { return e->Key() == key; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

bool TSpecifiedDataList::DeleteData(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_entries.erase(m_entries.begin() + index);
    return true;
}

TSpecifiedData *TSpecifiedDataList::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[index].get() : nullptr;
}

TSpecifiedDatas TSpecifiedDataList::GetDatas(int month, int day) const
{
    TSpecifiedDatas found;
    // The result borrows its pointers, and they last only as long as the entries stay in the list.
    for (const auto &entry : m_entries)
        if (entry->Month() == month && entry->Day() == day)
            found.Add(entry.get());
    return found;
}

} // namespace orvela
