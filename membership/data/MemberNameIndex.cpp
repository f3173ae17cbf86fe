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

void MemberNameIndex::rebuild(const ClientDataset &members)
{
    clear();
    const int nameField = members.findField(QStringLiteral("name"));
    const int stateField = members.findField(QStringLiteral("state"));
    const int rows = members.recordCount();
    m_starts.reserve(size_t(rows) + 1);
    m_active.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        m_starts.push_back(m_names.size());
        if (nameField >= 0)
            m_names += fieldText(members.valueAt(row, nameField)).toCaseFolded();
        m_active.push_back(stateField >= 0 && fieldText(members.valueAt(row, stateField)) == kActiveState);
    }
    m_starts.push_back(m_names.size());
    m_names.squeeze();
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
        if (m_starts[size_t(row) + 1] - start < length)
            continue;
        if (activeOnly && !m_active[size_t(row)])
            continue;
        if (std::memcmp(names + start, folded.constData(), bytes) == 0)
            rows.push_back(row);
    }
    return rows;
}

} // namespace orvela::membership
