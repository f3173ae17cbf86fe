// The data module's direct reads: one bound SELECT each, restricted to the signed-in church.
#include "DataModule.h"

#include "Database.h"
#include "FieldValue.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "SqlLikePattern.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <malloc.h>

namespace orvela::membership
{

namespace
{

const QString activeState = QStringLiteral("교인");

QString memberSelect(const QString &conditions, const QString &order = {})
{
    QString sql = QStringLiteral("SELECT ") + memberSelectList() + QStringLiteral(" FROM Person WHERE churchcode = ?") +
                  conditions;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

// The condition and how the keyword is bound, by the field search's gbcode.
struct FieldCriterion {
    QString condition;
    bool prefix = false;
};

FieldCriterion fieldCriterion(int gbcode)
{
    switch (gbcode) {
    case 0:
        return {QStringLiteral(" AND NAME LIKE ? ESCAPE '\\\\'"), true};
    case 1:
        return {QStringLiteral(" AND ADDRESS LIKE ? ESCAPE '\\\\'"), true};
    case 2:
        return {QStringLiteral(" AND carnum LIKE ? ESCAPE '\\\\'"), true};
    case 3:
        return {QStringLiteral(" AND Leader = ?"), false};
    case 4:
        return {QStringLiteral(" AND support_part LIKE ? ESCAPE '\\\\'"), true};
    case 5:
        return {QStringLiteral(" AND HAND_PHONE LIKE ? ESCAPE '\\\\'"), true};
    case 6:
        return {QStringLiteral(" AND EMAIL LIKE ? ESCAPE '\\\\'"), true};
    case 7:
        return {QStringLiteral(" AND GUYUK LIKE ? ESCAPE '\\\\'"), true};
    case 8:
        return {QStringLiteral(" AND HOME_TEL LIKE ? ESCAPE '\\\\'"), true};
    case 9:
        return {QStringLiteral(" AND FAMILY_CODE = ?"), false};
    case 10:
        return {QStringLiteral(" AND JIKBUN = ?"), false};
    case 11:
        return {QStringLiteral(" AND SINGUB = ?"), false};
    case 12:
        return {QStringLiteral(" AND JOB = ?"), false};
    case 13:
        return {QStringLiteral(" AND PART_CODE = ?"), false};
    case 15:
        return {QStringLiteral(" AND KYOGU = ?"), false};
    default:
        return {};
    }
}

} // namespace

int TDM::runDirectRead(QSqlQuery &query, ClientDataset &cds)
{
    common::emptyQuietly(cds);
    execDirect(query);
    return db_convert(query, cds);
}

int TDM::db_mysql_getPersonInfobyID(const QString &id, ClientDataset &cds)
{
    QSqlQuery query(readConnection());
    query.prepare(memberSelect(QStringLiteral(" AND PER_NUM = ?")));
    query.addBindValue(glbChurchCode);
    query.addBindValue(id);
    return runDirectRead(query, cds);
}

int TDM::db_mysql_getPersonInfobyName(const QString &name, int gbcode, ClientDataset &cds)
{
    if (QueryAll.recordCount() > 0 && &cds == &cdPersonAll) {
        // The main window's view keeps every member and narrows by its filter; like any copy of
        // the cache it is taken anew when it no longer holds the cache's records.
        if (cds.recordsVersion() != m_mirroredVersion || cds.totalRecordCount() != QueryAll.recordCount()) {
            ControlsDisabled quiet(cds);
            cds.clearFilter();
            db_convert(QueryAll, cds);
            m_mirroredVersion = cds.recordsVersion();
        }
        filterMirrorByName(name, gbcode == 1);
        return cds.recordCount();
    }
    common::emptyQuietly(cds);
    // A cache of active members only cannot answer for removed ones.
    const bool cacheHoldsThem = gbcode == 1 || m_cachedGbcode != 1;
    if (QueryAll.recordCount() > 0 && cacheHoldsThem) {
        // Only the members found: their records are shared with the cache, never copied.
        ControlsDisabled quiet(cds);
        cds.clearFilter();
        cds.shareRecordsOf(QueryAll, allMemberNames().rowsStartingWith(name, gbcode == 1));
        cds.first();
        return cds.recordCount();
    }
    QSqlQuery query(readConnection());
    query.prepare(memberSelect(gbcode == 1 ? QStringLiteral(" AND NAME LIKE ? ESCAPE '\\\\' AND STATE = ?")
                                           : QStringLiteral(" AND NAME LIKE ? ESCAPE '\\\\'")));
    query.addBindValue(glbChurchCode);
    query.addBindValue(common::likePrefixPattern(name));
    if (gbcode == 1)
        query.addBindValue(activeState);
    return runDirectRead(query, cds);
}

int TDM::db_mysql_getPersonList(int gbcode, ClientDataset &cds)
{
    QSqlQuery query(FDConnection1());
    query.prepare(
        memberSelect(gbcode == 1 ? QStringLiteral(" AND STATE = ?") : QString(), QStringLiteral("NAME, PER_NUM")));
    query.addBindValue(glbChurchCode);
    if (gbcode == 1)
        query.addBindValue(activeState);
    return runDirectRead(query, cds);
}

namespace
{

QString allMembersSelect(int gbcode)
{
    return memberSelect(gbcode == 1 ? QStringLiteral(" AND STATE = ?") : QString(), QStringLiteral("NAME"));
}

void bindAllMembers(QSqlQuery &query, const QString &church, int gbcode)
{
    query.addBindValue(church);
    if (gbcode == 1)
        query.addBindValue(activeState);
}

// Below this many record numbers one read is quick enough; above it the read is split.
constexpr int kMembersPerSlice = 20000;
constexpr int kMostSlices = 8;

QString ownConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("AllMembers-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs `read` on a connection made for it alone, for a thread other than the window's; none when
// the connection could not be made or the read failed.
template <typename Read>
auto onOwnConnection(const DatabaseSettings &settings, Read read) -> decltype(read(std::declval<QSqlDatabase &>()))
{
    const QString name = ownConnectionName();
    decltype(read(std::declval<QSqlDatabase &>())) result;
    try {
        QSqlDatabase db = openDatabase(settings, name);
        result = read(db);
    } catch (const std::exception &) {
        result.reset();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// The members read are those of the church, only the active ones with gbcode 1.
QString membersCondition(int gbcode)
{
    return gbcode == 1 ? QStringLiteral(" AND STATE = ?") : QString();
}

// A small church's members in one read, in name order, their names indexed here.
std::optional<IndexedMemberRows> readMembersInOneGo(QSqlDatabase &db, const QString &church, int gbcode)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(allMembersSelect(gbcode));
    bindAllMembers(query, church, gbcode);
    if (!query.exec())
        return std::nullopt;
    std::optional<IndexedMemberRows> read(std::in_place);
    read->read = readQueryRows(query);
    read->names.rebuild(read->read);
    return read;
}

// The lowest and highest record number of the members read; none for a church without them.
std::optional<std::pair<qlonglong, qlonglong>> recordSpan(QSqlDatabase &db, const QString &church, int gbcode)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT MIN(RecID), MAX(RecID) FROM Person WHERE churchcode = ?") +
                  membersCondition(gbcode));
    bindAllMembers(query, church, gbcode);
    if (!query.exec() || !query.next() || query.isNull(0) || query.isNull(1))
        return std::nullopt;
    return std::pair(query.value(0).toLongLong(), query.value(1).toLongLong());
}

// The record numbers of the members read in name order, as the server orders names: read from
// the name index alone, without touching the rows.
std::optional<std::vector<qlonglong>> recordsInNameOrder(QSqlDatabase &db, const QString &church, int gbcode)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT RecID FROM Person WHERE churchcode = ?") + membersCondition(gbcode) +
                  QStringLiteral(" ORDER BY NAME"));
    bindAllMembers(query, church, gbcode);
    if (!query.exec())
        return std::nullopt;
    std::vector<qlonglong> records;
    if (query.size() > 0)
        records.reserve(size_t(query.size()));
    while (query.next())
        records.push_back(query.value(0).toLongLong());
    if (query.lastError().isValid())
        return std::nullopt;
    return records;
}

// The members of one range of record numbers, in the order the table keeps them, with where each
// record number's row is.
struct RecordSlice {
    std::optional<qlonglong> from;
    std::optional<qlonglong> before;
};
struct SliceRows {
    QueryRows read;
    // (record number, row), by record number.
    std::vector<std::pair<qlonglong, int>> rowOfRecord;
};

std::optional<SliceRows> readRecordSlice(QSqlDatabase &db, const QString &church, int gbcode, const RecordSlice &slice)
{
    QString conditions = membersCondition(gbcode);
    if (slice.from)
        conditions += QStringLiteral(" AND RecID >= ?");
    if (slice.before)
        conditions += QStringLiteral(" AND RecID < ?");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(memberSelect(conditions));
    bindAllMembers(query, church, gbcode);
    if (slice.from)
        query.addBindValue(*slice.from);
    if (slice.before)
        query.addBindValue(*slice.before);
    if (!query.exec())
        return std::nullopt;
    std::optional<SliceRows> rows(std::in_place);
    rows->read = readQueryRows(query);
    // The driver's copy of the answer goes at once, before this thread keeps anything more.
    query.finish();
    int recordField = -1;
    for (qsizetype field = 0; field < rows->read.fields.size(); ++field)
        if (rows->read.fields[field].name.compare(QLatin1StringView("RecID"), Qt::CaseInsensitive) == 0)
            recordField = int(field);
    if (recordField < 0)
        return std::nullopt;
    rows->rowOfRecord.reserve(rows->read.rows.size());
    for (size_t row = 0; row < rows->read.rows.size(); ++row) {
        bool number = false;
        const qlonglong record = fieldText(rows->read.rows[row].at(recordField)).toLongLong(&number);
        if (!number)
            return std::nullopt;
        rows->rowOfRecord.emplace_back(record, int(row));
    }
    std::sort(rows->rowOfRecord.begin(), rows->rowOfRecord.end());
    return rows;
}

// Runs `part(k, from, to)` over `count` items cut into `parts` ranges, each range on a thread of
// its own (the first on this one), and waits for all of them.
template <typename Part> void inParts(size_t count, size_t parts, Part part)
{
    std::vector<std::future<void>> others;
    for (size_t k = 1; k < parts; ++k)
        others.push_back(std::async(std::launch::async, part, k, count * k / parts, count * (k + 1) / parts));
    part(size_t(0), size_t(0), count / parts);
    for (auto &other : others)
        other.get();
}

// The slices' rows put in the name order read beside them, their names indexed, both in parts at
// once. A member the order does not name (added while they were read) follows the others, so no
// member read is left out.
IndexedMemberRows joinInNameOrder(std::vector<SliceRows> &slices, const std::vector<qlonglong> &cuts,
                                  const std::vector<qlonglong> &order)
{
    struct Source {
        int slice = -1;
        int row = -1;
    };
    const size_t parts = slices.size();
    std::vector<Source> named(order.size());
    inParts(order.size(), parts, [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const auto k = size_t(std::upper_bound(cuts.begin(), cuts.end(), order[i]) - cuts.begin());
            const auto &rows = slices[k].rowOfRecord;
            const auto at = std::lower_bound(rows.begin(), rows.end(), std::pair(order[i], 0));
            if (at != rows.end() && at->first == order[i])
                named[i] = {int(k), at->second};
        }
    });
    std::vector<std::vector<char>> taken;
    size_t total = 0;
    for (const SliceRows &slice : slices) {
        taken.emplace_back(slice.read.rows.size(), char(0));
        total += slice.read.rows.size();
    }
    std::vector<Source> sources;
    sources.reserve(total);
    for (const Source &source : named)
        if (source.slice >= 0 && !taken[size_t(source.slice)][size_t(source.row)]) {
            taken[size_t(source.slice)][size_t(source.row)] = 1;
            sources.push_back(source);
        }
    for (size_t k = 0; k < slices.size(); ++k)
        for (const auto &[record, row] : slices[k].rowOfRecord)
            if (!taken[k][size_t(row)])
                sources.push_back({int(k), row});

    IndexedMemberRows all;
    all.read.fields = slices.front().read.fields;
    all.read.rows.resize(sources.size());
    std::vector<MemberNameIndex> names(parts);
    inParts(sources.size(), parts, [&](size_t part, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            all.read.rows[i] = std::move(slices[size_t(sources[i].slice)].read.rows[size_t(sources[i].row)]);
        names[part].rebuild(all.read, int(from), int(to - from));
    });
    for (const MemberNameIndex &part : names)
        all.names.append(part);
    return all;
}

// The all-members read apart from the window's thread. A large church is read in slices of its
// record numbers on connections of their own at once: a range of the table's own order is read
// straight through, where a range of names would fetch each row on its own. Beside them the name
// index alone gives the order the slices' rows are joined in.
std::optional<IndexedMemberRows> readAllMembersApart(const DatabaseSettings &settings, const QString &church,
                                                     int gbcode)
{
    const auto span = onOwnConnection(settings, [&](QSqlDatabase &db) { return recordSpan(db, church, gbcode); });
    const qlonglong records = span ? span->second - span->first + 1 : 0;
    const int count = int(std::min<qlonglong>(kMostSlices, records / kMembersPerSlice));
    if (count < 2)
        return onOwnConnection(settings, [&](QSqlDatabase &db) { return readMembersInOneGo(db, church, gbcode); });
    std::vector<qlonglong> cuts;
    for (int k = 1; k < count; ++k)
        cuts.push_back(span->first + records * k / count);
    std::vector<std::future<std::optional<SliceRows>>> reads;
    for (size_t k = 0; k <= cuts.size(); ++k) {
        const RecordSlice slice{k == 0 ? std::nullopt : std::optional(cuts[k - 1]),
                                k == cuts.size() ? std::nullopt : std::optional(cuts[k])};
        reads.push_back(std::async(std::launch::async, [&settings, &church, gbcode, slice] {
            return onOwnConnection(settings,
                                   [&](QSqlDatabase &db) { return readRecordSlice(db, church, gbcode, slice); });
        }));
    }
    const auto order =
        onOwnConnection(settings, [&](QSqlDatabase &db) { return recordsInNameOrder(db, church, gbcode); });
    std::vector<SliceRows> slices;
    bool complete = order.has_value();
    for (auto &read : reads) {
        std::optional<SliceRows> slice = read.get();
        complete = complete && slice.has_value();
        if (complete)
            slices.push_back(std::move(*slice));
    }
    if (!complete)
        return std::nullopt;
    // What the slices' threads freed (the driver's copies of their answers) goes back to the system
    // before the rows are joined, so a large church's peak holds its rows and little else.
    malloc_trim(0);
    try {
        return joinInNameOrder(slices, cuts, *order);
    } catch (const std::exception &) {
        // Like a slice that failed: the window's own read gets the members then.
        return std::nullopt;
    }
}

} // namespace

void TDM::prefetchAllMembers(int gbcode)
{
    m_membersPrefetch =
        MembersPrefetch{gbcode, glbChurchCode,
                        std::async(std::launch::async, readAllMembersApart, m_databaseSettings, glbChurchCode, gbcode)};
}

bool TDM::prefetchingMembers() const
{
    return m_membersPrefetch && m_membersPrefetch->rows.valid() &&
           m_membersPrefetch->rows.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::optional<IndexedMemberRows> TDM::prefetchedMembers(int gbcode)
{
    if (!m_membersPrefetch)
        return std::nullopt;
    MembersPrefetch prefetch = std::move(*m_membersPrefetch);
    m_membersPrefetch.reset();
    // Rows read for other members are dropped (the future waits for its thread as it goes).
    if (prefetch.gbcode != gbcode || prefetch.church != glbChurchCode)
        return std::nullopt;
    return prefetch.rows.get();
}

int TDM::reloadAllMembers(int gbcode, ClientDataset &cds)
{
    common::emptyQuietly(cds);
    if (std::optional<IndexedMemberRows> prefetched = prefetchedMembers(gbcode)) {
        ControlsDisabled quiet(QueryAll);
        QueryAll.takeRows(std::move(prefetched->read));
        // The names were indexed where they were read: the index speaks of these very rows.
        if (!QueryAll.isFiltered()) {
            m_allMemberNames = std::move(prefetched->names);
            m_indexedVersion = QueryAll.recordsVersion();
        }
    } else {
        // The main window's members read again: the old rows go first, and their memory back to
        // the system (rows read on another thread were freed into that thread's heap, which this
        // thread would not use again), so a large church is held once while it is read, not twice.
        if (&cds == &cdPersonAll || &cds == &QueryAll) {
            common::emptyQuietly(QueryAll);
            malloc_trim(0);
        }
        QSqlQuery query(readConnection());
        query.prepare(allMembersSelect(gbcode));
        bindAllMembers(query, glbChurchCode, gbcode);
        // A cache that cannot be opened stays empty and so does the copy; the screens go on without it.
        try {
            execDirect(query);
        } catch (const DatabaseError &) {
            common::emptyQuietly(QueryAll);
            return 0;
        }
        ControlsDisabled quiet(QueryAll);
        QueryAll.copyFrom(query);
    }
    m_cachedGbcode = gbcode;
    allMemberNames();
    // The main window's view always mirrors the cache; other targets get the records shared too.
    db_convert(QueryAll, cdPersonAll);
    m_mirroredVersion = cdPersonAll.recordsVersion();
    if (&cds == &QueryAll || &cds == &cdPersonAll)
        return cds.recordCount();
    return db_convert(QueryAll, cds);
}

const MemberNameIndex &TDM::allMemberNames()
{
    if (m_indexedVersion != QueryAll.recordsVersion() || m_allMemberNames.size() != QueryAll.recordCount()) {
        m_allMemberNames.rebuild(QueryAll);
        m_indexedVersion = QueryAll.recordsVersion();
    }
    return m_allMemberNames;
}

void TDM::filterAllMembersByName(const QString &name)
{
    filterMirrorByName(name, false);
}

void TDM::filterMirrorByName(const QString &name, bool activeOnly)
{
    RecordFilter byName = textStartsWith(QStringLiteral("name"), name, Qt::CaseInsensitive);
    if (activeOnly)
        byName = allOf({std::move(byName), textEquals(QStringLiteral("state"), activeState)});
    // The index speaks of QueryAll's rows, which are cdPersonAll's records while it mirrors them.
    if (cdPersonAll.recordsVersion() == m_mirroredVersion && !QueryAll.isFiltered() &&
        allMemberNames().size() == cdPersonAll.totalRecordCount()) {
        cdPersonAll.setFilter(std::move(byName), allMemberNames().rowsStartingWith(name, activeOnly));
        return;
    }
    cdPersonAll.setFilter(std::move(byName));
}

int TDM::db_mysql_getPersonRefresh(int gbcode, ClientDataset &cds)
{
    return reloadAllMembers(gbcode, cds);
}

int TDM::db_mysql_getPersonInfoAll(int gbcode, ClientDataset &cds)
{
    return reloadAllMembers(gbcode, cds);
}

int TDM::db_mysql_getPersonInfobyField(int gbcode, const QString &keyword, ClientDataset &cds)
{
    const FieldCriterion criterion = fieldCriterion(gbcode);
    QSqlQuery query(readConnection());
    query.prepare(memberSelect(criterion.condition, QStringLiteral("BIRTHDAY")));
    query.addBindValue(glbChurchCode);
    if (!criterion.condition.isEmpty())
        query.addBindValue(criterion.prefix ? common::likePrefixPattern(keyword) : keyword);
    return runDirectRead(query, cds);
}

int TDM::db_mysql_getPersonbyGroup(const QString &groupCode, ClientDataset &cds)
{
    QSqlQuery query(readConnection());
    query.prepare(memberSelect(QStringLiteral(" AND STATE = ? AND PER_NUM IN (SELECT per_num FROM GroupMembers "
                                              "WHERE groupname = ? AND churchcode = ?)"),
                               QStringLiteral("PER_NUM")));
    query.addBindValue(glbChurchCode);
    query.addBindValue(activeState);
    query.addBindValue(groupCode);
    query.addBindValue(glbChurchCode);
    return runDirectRead(query, cds);
}

int TDM::db_mysql_getPersonRecordbyID(const QString &code, ClientDataset &cds)
{
    QSqlQuery query(readConnection());
    query.prepare(QStringLiteral("SELECT RecNo, PersonNo, RecSection, Term, TermRecord, Ext, DATE(JikbunDay) AS "
                                 "JikbunDay, JikbunChurch FROM PersonRecord WHERE churchcode = ? AND PersonNo = ? "
                                 "ORDER BY RecNo DESC"));
    query.addBindValue(glbChurchCode);
    query.addBindValue(code);
    return runDirectRead(query, cds);
}

int TDM::db_mysql_getSimbanglistbyID(const QString &familycode, ClientDataset &cds)
{
    QSqlQuery query(readConnection());
    query.prepare(QStringLiteral("SELECT id, sb_date, sb_pastor, sb_name, sb_subject, sb_gyogu, sb_guyuk, sb_memo "
                                 "FROM simbang WHERE churchcode = ? AND sb_code = ? ORDER BY sb_date DESC"));
    query.addBindValue(glbChurchCode);
    query.addBindValue(familycode);
    return runDirectRead(query, cds);
}

} // namespace orvela::membership
