/*
 * Builds a packed block of case-folded names and answers prefix searches by walking it once. Both
 * sources, a dataset and freshly read rows, go through the index() template, which differs only in
 * how a value is fetched. Row numbers count from 0 within what was indexed, and append() moves a
 * later part's rows behind those already held.
 */
#include "MemberNameIndex.h"

#include "ClientDataset.h"
#include "FieldValue.h"

#include <cstring>

namespace orvela::membership
{

namespace
{
const QString kActiveState = QStringLiteral("교인");
} // namespace

void MemberNameIndex::clear()
{
    m_names.clear();
    m_starts.clear();
    m_active.clear();
}

// The names "Kim" and "Lee" give the block "kimlee" with starts 0, 3, 6. A field number of -1
// means the field is missing: names are then empty, or no row counts as active.
template <typename ValueAt> void MemberNameIndex::index(int rows, int nameField, int stateField, ValueAt valueAt)
{
    clear();
    m_starts.reserve(size_t(rows) + 1);
    m_active.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        m_starts.push_back(m_names.size());
        if (nameField >= 0)
            m_names += fieldText(valueAt(row, nameField)).toCaseFolded();
        m_active.push_back(stateField >= 0 && fieldText(valueAt(row, stateField)) == kActiveState);
    }
    m_starts.push_back(m_names.size());
    m_names.squeeze();
}

void MemberNameIndex::rebuild(const ClientDataset &members)
{
    index(members.recordCount(), members.findField(QStringLiteral("name")), members.findField(QStringLiteral("state")),
          [&members](int row, int field) { return members.valueAt(row, field); });
}

void MemberNameIndex::rebuild(const QueryRows &members)
{
    rebuild(members, 0, int(members.rows.size()));
}

// The range from first to first + count must lie within the rows; it is not checked here.
void MemberNameIndex::rebuild(const QueryRows &members, int first, int count)
{
    // Field names compared as a dataset finds them: without regard to case.
    const auto position = [&members](QLatin1StringView name) {
        for (qsizetype field = 0; field < members.fields.size(); ++field)
            if (members.fields[field].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(field);
        return -1;
    };
    index(count, position(QLatin1StringView("name")), position(QLatin1StringView("state")),
          [&members, first](int row, int field) { return members.rows[size_t(first + row)].at(field); });
}

void MemberNameIndex::append(const MemberNameIndex &next)
{
    // No starts at all means never indexed; an index of zero rows still holds one start.
    if (next.m_starts.empty())
        return;
    if (m_starts.empty()) {
        *this = next;
        return;
    }
    const qsizetype offset = m_names.size();
    m_names += next.m_names;
    // The old end equals the first start of the added part. Starts 0, 3, 6 joined with 0, 4 become
    // 0, 3, 6, 10.
    m_starts.pop_back();
    for (const qsizetype start : next.m_starts)
        m_starts.push_back(offset + start);
    m_active.insert(m_active.end(), next.m_active.begin(), next.m_active.end());
}

std::vector<int> MemberNameIndex::rowsStartingWith(const QString &text, bool activeOnly) const
{
    const QString folded = text.toCaseFolded();
    const qsizetype length = folded.size();
    const std::size_t bytes = std::size_t(length) * sizeof(QChar);
    const QChar *names = m_names.constData();
    std::vector<int> rows;
    const int count = size();
    for (int row = 0; row < count; ++row) {
        const qsizetype start = m_starts[size_t(row)];
        // Keeps the comparison inside one name: "kiml" must not match "kim" followed by "lee".
        if (m_starts[size_t(row) + 1] - start < length)
            continue;
        if (activeOnly && !m_active[size_t(row)])
            continue;
        // Only equality matters, so comparing raw bytes is enough; an empty text compares zero
        // bytes and matches.
        if (std::memcmp(names + start, folded.constData(), bytes) == 0)
            rows.push_back(row);
    }
    return rows;
}

} // namespace orvela::membership
