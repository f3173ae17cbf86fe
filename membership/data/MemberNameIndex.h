#pragma once

#include <QString>
#include <vector>

namespace orvela
{
class ClientDataset;
struct QueryRows;
} // namespace orvela

namespace orvela::membership
{

// The names of a member list folded for comparing (case folded), packed one after the other in one
// block, with whether each member is active ("교인"). The quick search walks this block rather
// than the records, so a keystroke over a large church touches a few hundred kilobytes instead of
// every record's values.
class MemberNameIndex
{
public:
    // Indexes the records of `members` as views count them (its "name" and "state" fields).
    void rebuild(const ClientDataset &members);
    // Indexes rows read for a dataset, in their order, before a dataset takes them: a read on
    // another thread indexes its rows there.
    void rebuild(const QueryRows &members);
    // Indexes only `count` rows of `members` from `first` on: the parts of a large read are indexed
    // at once on several threads, then appended in order.
    void rebuild(const QueryRows &members, int first, int count);
    // Adds the names of `next` after these, as the rows it indexed follow these rows.
    void append(const MemberNameIndex &next);
    void clear();
    int size() const { return int(m_active.size()); }

    // The rows whose name begins with the text (compared without regard to case; every character
    // literal), in list order; only active members when activeOnly. An empty text matches every name.
    std::vector<int> rowsStartingWith(const QString &text, bool activeOnly) const;

private:
    template <typename ValueAt> void index(int rows, int nameField, int stateField, ValueAt valueAt);

    QString m_names;
    // Where each name starts in m_names; one more entry than names, the last the block's end.
    std::vector<qsizetype> m_starts;
    std::vector<bool> m_active;
};

} // namespace orvela::membership
