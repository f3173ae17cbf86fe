// The data module's direct reads: one bound SELECT each, restricted to the signed-in church.
#include "DataModule.h"

#include "Database.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "SqlLikePattern.h"

#include <QSqlError>
#include <QSqlQuery>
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

// Below this many of the members read one read is quick enough; above it the read is split.
constexpr int kMembersPerSlice = 20000;
constexpr int kMostSlices = 4;

struct NameSlice {
    std::optional<QString> from;
    std::optional<QString> before;
};

// The all-members read of one slice of the names on a connection of its own, for a thread other
// than the window's.
std::optional<IndexedMemberRows> readMemberSlice(const DatabaseSettings &settings, const QString &church, int gbcode,
                                                 const NameSlice &slice)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("AllMembers-%1").arg(counter.fetchAndAddRelaxed(1));
    std::optional<IndexedMemberRows> read;
    try {
        QSqlDatabase db = openDatabase(settings, name);
        QString conditions = gbcode == 1 ? QStringLiteral(" AND STATE = ?") : QString();
        if (slice.from)
            conditions += QStringLiteral(" AND NAME >= ?");
        if (slice.before)
            conditions += QStringLiteral(" AND NAME < ?");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(memberSelect(conditions, QStringLiteral("NAME")));
        bindAllMembers(query, church, gbcode);
        if (slice.from)
            query.addBindValue(*slice.from);
        if (slice.before)
            query.addBindValue(*slice.before);
        if (query.exec()) {
            read.emplace();
            read->read = readQueryRows(query);
            // Here rather than on the window's thread, which would index every slice's names in turn.
            read->names.rebuild(read->read);
        }
    } catch (const std::exception &) {
        read.reset();
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

// One member in this many is looked at to find the cuts.
constexpr int kSampleEvery = 64;

// Where a large church's names are cut so each slice holds about as many of the members read: the
// names at even steps of the sorted names of a sample of them (every kSampleEvery-th by record
// number, which says nothing of the name), read in one pass over the name index without touching
// the rows; the sample's size tells the church's. Equal names never straddle a cut, since a slice
// takes every member from its first name up to the next slice's. Empty for a church read in one go.
std::vector<QString> sliceCuts(const DatabaseSettings &settings, const QString &church, int gbcode)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("MemberSlices-%1").arg(counter.fetchAndAddRelaxed(1));
    std::vector<QString> cuts;
    try {
        QSqlDatabase db = openDatabase(settings, name);
        QSqlQuery sample(db);
        sample.setForwardOnly(true);
        sample.prepare(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = ?") +
                       (gbcode == 1 ? QStringLiteral(" AND STATE = ?") : QString()) +
                       QStringLiteral(" AND RecID % ? = 0 ORDER BY NAME"));
        bindAllMembers(sample, church, gbcode);
        sample.addBindValue(kSampleEvery);
        QStringList names;
        if (sample.exec())
            while (sample.next())
                names << sample.value(0).toString();
        const qlonglong members = qlonglong(names.size()) * kSampleEvery;
        const int slices = int(std::min<qlonglong>(kMostSlices, members / kMembersPerSlice));
        for (int k = 1; k < slices; ++k) {
            const QString &cut = names.at(qsizetype(names.size() * k / slices));
            // A name borne by very many members may be the cut of two steps: it cuts once.
            if (cuts.empty() || QString::compare(cuts.back(), cut, Qt::CaseInsensitive) != 0)
                cuts.push_back(cut);
        }
    } catch (const std::exception &) {
        cuts.clear();
    }
    QSqlDatabase::removeDatabase(name);
    return cuts;
}

// The all-members read apart from the window's thread. A large church is read in slices of its
// names on connections of their own at once and the slices joined in name order: one connection
// alone spends most of the start-up turning rows into values on one core.
std::optional<IndexedMemberRows> readAllMembersApart(const DatabaseSettings &settings, const QString &church,
                                                     int gbcode)
{
    const std::vector<QString> cuts = sliceCuts(settings, church, gbcode);
    if (cuts.empty())
        return readMemberSlice(settings, church, gbcode, {});
    std::vector<NameSlice> slices;
    for (size_t k = 0; k <= cuts.size(); ++k)
        slices.push_back({k == 0 ? std::nullopt : std::optional<QString>(cuts[k - 1]),
                          k == cuts.size() ? std::nullopt : std::optional<QString>(cuts[k])});
    std::vector<std::future<std::optional<IndexedMemberRows>>> reads;
    for (size_t k = 1; k < slices.size(); ++k)
        reads.push_back(std::async(std::launch::async, readMemberSlice, settings, church, gbcode, slices[k]));
    std::optional<IndexedMemberRows> all = readMemberSlice(settings, church, gbcode, slices.front());
    for (auto &read : reads) {
        std::optional<IndexedMemberRows> part = read.get();
        if (!all || !part) {
            all.reset();
            continue;
        }
        all->read.rows.insert(all->read.rows.end(), std::make_move_iterator(part->read.rows.begin()),
                              std::make_move_iterator(part->read.rows.end()));
        all->names.append(part->names);
    }
    return all;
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
