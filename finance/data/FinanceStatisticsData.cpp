/*
 * Reads and writes members' pledges and sums up contributions by member, week, month, offering
 * type or group of members. Pledges are PersonRecord rows marked with kPledgeSection, while the
 * money actually given comes from CONTRIBUTION. Every statement is bound to glbFinChurchCode, so
 * the login must have set it before a function here is called. Sums of Cash leave the database as
 * text and become cents through centsFromStored, which keeps floating point out of the amounts.
 */
#include "FinanceStatisticsData.h"

#include "FinanceSql.h"
#include "FinanceState.h"
#include "RowReader.h"
#include "SqlLikePattern.h"

#include <QVariant>

namespace orvela::finance
{

namespace
{

// Rows of (type, year, month, sum) gathered per type, in the order the statement gives the types.
QList<TypeMonths> typeMonths(ReadRows &query)
{
    QList<TypeMonths> types;
    while (query.next()) {
        const QString type = query.text(0);
        // Only the last entry is compared, so the rows must arrive sorted by type; unsorted rows
        // would give the same type several entries.
        if (types.isEmpty() || types.last().type != type)
            types.append({type, {}, 0});
        const Cents sum = centsFromStored(query.text(3));
        // A month is keyed by its first day: year 2024, month 3 is stored under 2024-03-01. The
        // statement must deliver one row per type and month, because a second insert under the
        // same key would replace the first sum while the total counted both.
        types.last().months.insert(QDate(int(query.number(1)), int(query.number(2)), 1), sum);
        types.last().total += sum;
    }
    return types;
}

} // namespace

// The inner join drops a pledge whose PersonNo has no Person row in this church. The church is
// therefore bound twice, once for the join and once for the pledge itself.
QList<PledgeRow> pledgeList(TDM &dm)
{
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("SELECT r.RecNo, r.PersonNo, p.NAME, r.TermRecord, r.Term, r.Ext, r.JikbunChurch"
                                    " FROM PersonRecord r JOIN Person p ON p.PER_NUM = r.PersonNo AND p.churchcode = ?"
                                    " WHERE r.churchcode = ? AND r.RecSection = ? ORDER BY r.RecNo"),
                     {glbFinChurchCode, glbFinChurchCode, kPledgeSection});
    QList<PledgeRow> rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt(), columnText(query, 2), columnText(query, 3),
                     columnText(query, 4), centsFromStored(columnText(query, 5)), columnText(query, 6)});
    return rows;
}

int insertPledge(TDM &dm, const PledgeValues &pledge)
{
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("INSERT INTO PersonRecord (PersonNo, Ext, TermRecord, Term,"
                                    " JikbunChurch, RecSection, churchcode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {pledge.perNum, centsToDecimalText(pledge.pledged), pledge.type, pledge.term, pledge.given,
                      kPledgeSection, glbFinChurchCode});
    // The insert names no RecNo; the number generated by the database is handed back so the caller
    // can address the new row.
    return query.lastInsertId().toInt();
}

// The member is not among the columns written, so a pledge stays with the person it was entered
// for. Church and section in the condition keep a wrong recNo from changing another church's row
// or a different kind of record.
bool updatePledge(TDM &dm, int recNo, const PledgeValues &pledge)
{
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("UPDATE PersonRecord SET Ext = ?, TermRecord = ?, Term = ?, JikbunChurch = ?"
                                    " WHERE RecNo = ? AND churchcode = ? AND RecSection = ?"),
                     {centsToDecimalText(pledge.pledged), pledge.type, pledge.term, pledge.given, recNo,
                      glbFinChurchCode, kPledgeSection});
    return query.numRowsAffected() > 0;
}

bool deletePledge(TDM &dm, int recNo)
{
    // Other sections of the table are the members' history; only a pledge of this church goes.
    QSqlQuery query = runStatement(
        dm.database(), QStringLiteral("DELETE FROM PersonRecord WHERE RecNo = ? AND churchcode = ? AND RecSection = ?"),
        {recNo, glbFinChurchCode, kPledgeSection});
    return query.numRowsAffected() > 0;
}

// Payments are not linked to a pledge by a key: they are matched by member, by offering name equal
// to the given type, and by date, with both the first and the last day of the span included.
Cents pledgePaid(TDM &dm, int perNum, const QString &type, const MonthSpan &span)
{
    QSqlQuery query = runStatement(
        dm.database(),
        QStringLiteral("SELECT CAST(COALESCE(SUM(Cash), 0) AS CHAR) FROM CONTRIBUTION"
                       " WHERE churchcode = ? AND per_num = ? AND contriName = ? AND ContriDay BETWEEN ? AND ?"),
        {glbFinChurchCode, perNum, type, isoDate(span.first), isoDate(span.last)});
    // A sum without GROUP BY returns one row even when nothing matches, and COALESCE makes that
    // row 0 instead of NULL.
    return query.next() ? centsFromStored(columnText(query, 0)) : 0;
}

// Without perNum the total covers the pledges of the whole church, otherwise those of one member.
// No period is applied.
Cents pledgeTotal(TDM &dm, std::optional<int> perNum)
{
    QString sql = QStringLiteral("SELECT Ext FROM PersonRecord WHERE churchcode = ? AND RecSection = ?");
    QVariantList values{glbFinChurchCode, kPledgeSection};
    // The condition and its value are added together, so the placeholders and the bound values
    // keep the same order.
    if (perNum) {
        sql += QStringLiteral(" AND PersonNo = ?");
        values.append(*perNum);
    }
    // The amounts are texts; adding them as cents keeps the sum exact.
    QSqlQuery query = runStatement(dm.database(), sql, values);
    Cents total = 0;
    while (query.next())
        total += centsFromStored(columnText(query, 0));
    return total;
}

std::optional<ReceiptMember> receiptMember(TDM &dm, int perNum)
{
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("SELECT PER_NUM, NAME, FAMILY_CODE, ADDRESS, Address2, POST_NUM FROM Person"
                                    " WHERE churchcode = ? AND PER_NUM = ?"),
                     {glbFinChurchCode, perNum});
    if (!query.next())
        return std::nullopt;
    // A US address ends in its ZIP code: "..., Los Angeles, CA 90010".
    const QString address = common::storedAddressText(columnText(query, 3), glbFinChurchCode).trimmed();
    const QString zip = columnText(query, 5).trimmed();
    // The ZIP code is added only when the address does not already end in it: "12 Main St" with
    // "90010" gives "12 Main St 90010". With an empty address the outer trimmed() leaves just the
    // ZIP code.
    return ReceiptMember{query.value(0).toInt(), columnText(query, 1), columnText(query, 2),
                         zip.isEmpty() || address.endsWith(zip) ? address
                                                                : (address + QLatin1Char(' ') + zip).trimmed(),
                         common::storedAddressText(columnText(query, 4), glbFinChurchCode)};
}

// Blanks around the typed prefix are dropped before matching. PER_NUM as the second sort key gives
// members of the same name a stable order.
QList<MemberRow> membersByNamePrefix(TDM &dm, const QString &prefix)
{
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("SELECT PER_NUM, FAMILY_CODE, NAME, BIRTHDAY, HOME_TEL, JIKBUN, SINGUB,"
                                    " KYOGU, GUYUK FROM Person WHERE churchcode = ? AND NAME LIKE ?"
                                    " ORDER BY NAME, PER_NUM"),
                     {glbFinChurchCode, common::likePrefixPattern(prefix.trimmed())});
    QList<MemberRow> rows;
    while (query.next()) {
        MemberRow row;
        row.perNum = query.value(0).toInt();
        row.familyCode = columnText(query, 1);
        row.name = columnText(query, 2);
        row.birthday = query.value(3).isNull() ? QString() : isoDate(query.value(3).toDate());
        row.homeTel = columnText(query, 4);
        row.jikbun = columnText(query, 5);
        row.singub = columnText(query, 6);
        row.kyogu = columnText(query, 7);
        row.guyuk = columnText(query, 8);
        rows.append(row);
    }
    return rows;
}

// Adds up the gifts of all given members for one calendar year, with January at index 0 and
// December at index 11. No result means no contribution was found, which differs from an array of
// zeros.
std::optional<std::array<Cents, 12>> receiptMonths(TDM &dm, int year, const QList<int> &perNums)
{
    // An empty list would produce "IN ()", which MySQL rejects as a syntax error.
    if (perNums.isEmpty())
        return std::nullopt;
    QString marks;
    QVariantList values{glbFinChurchCode, isoDate(QDate(year, 1, 1)), isoDate(QDate(year, 12, 31))};
    for (int perNum : perNums) {
        // Builds one placeholder per member, "?, ?, ?" for three, while the values are appended
        // after the church and the two dates, matching their places in the statement.
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values.append(perNum);
    }
    ReadRows query = dm.read(QStringLiteral("SELECT MONTH(ContriDay), CAST(SUM(Cash) AS CHAR) FROM CONTRIBUTION"
                                            " WHERE churchcode = ? AND ContriDay BETWEEN ? AND ? AND per_num IN (") +
                                 marks + QStringLiteral(") GROUP BY MONTH(ContriDay)"),
                             values);
    // Value-initialized, so a month without a row stays 0.
    std::array<Cents, 12> months{};
    bool any = false;
    while (query.next()) {
        months[query.number(0) - 1] = centsFromStored(query.text(1));
        any = true;
    }
    if (!any)
        return std::nullopt;
    return months;
}

// Only days from first to last count, so the weeks at either edge may be partial, and a week
// without contributions has no entry. Each week is a number of year and week: Sunday 2023-12-31
// and Monday 2024-01-01 both fall in 202353.
QList<WeekTotal> weeklyTotals(TDM &dm, const QDate &first, const QDate &last)
{
    // Mode 0 pinned: weeks begin on Sunday whatever the server's default, and the days before a
    // year's first Sunday stay in the week they share with the old year.
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("SELECT YEARWEEK(ContriDay, 0) AS wk, CAST(SUM(Cash) AS CHAR)"
                                    " FROM CONTRIBUTION WHERE churchcode = ? AND ContriDay BETWEEN ? AND ?"
                                    " GROUP BY wk ORDER BY wk"),
                     {glbFinChurchCode, isoDate(first), isoDate(last)});
    QList<WeekTotal> weeks;
    while (query.next())
        weeks.append({query.value(0).toInt(), centsFromStored(columnText(query, 1))});
    return weeks;
}

QList<TypeMonths> periodByType(TDM &dm, const QDate &first, const QDate &last)
{
    // The ORDER BY starts with contriName because typeMonths relies on equal types being adjacent;
    // the grouping gives it one row per type and month.
    ReadRows query =
        dm.read(QStringLiteral("SELECT contriName, YEAR(ContriDay) AS y, MONTH(ContriDay) AS m, CAST(SUM(Cash) AS CHAR)"
                               " FROM CONTRIBUTION WHERE churchcode = ? AND ContriDay BETWEEN ? AND ?"
                               " GROUP BY contriName, y, m ORDER BY contriName, y, m"),
                {glbFinChurchCode, isoDate(first), isoDate(last)});
    return typeMonths(query);
}

QList<TypeMonths> yearByType(TDM &dm, int year)
{
    return periodByType(dm, QDate(year, 1, 1), QDate(year, 12, 31));
}

// Lists single contributions, not sums; REC_ID settles the order of those made on the same day.
QList<TypeContribution> typeContributions(TDM &dm, const QString &type, const QDate &first, const QDate &last)
{
    QSqlQuery query =
        runStatement(dm.database(),
                     QStringLiteral("SELECT contriName, ContriDay, CAST(Cash AS CHAR) FROM CONTRIBUTION"
                                    " WHERE churchcode = ? AND contriName = ? AND ContriDay BETWEEN ? AND ?"
                                    " ORDER BY ContriDay, REC_ID"),
                     {glbFinChurchCode, type, isoDate(first), isoDate(last)});
    QList<TypeContribution> rows;
    while (query.next())
        rows.append({columnText(query, 0), query.value(1).toDate(), centsFromStored(columnText(query, 2))});
    return rows;
}

// Sums contributions per stored name, day and offering type over whole years: 2022 to 2023 runs
// from 2022-01-01 to 2023-12-31. Filters left empty add no condition, and those that are set must
// all hold at once.
QList<GroupTotal> groupTotals(TDM &dm, const GroupFilter &filter)
{
    QString sql = QStringLiteral("SELECT c.name, c.ContriDay, c.contriName, CAST(SUM(c.Cash) AS CHAR)"
                                 " FROM CONTRIBUTION c WHERE c.churchcode = ? AND c.ContriDay BETWEEN ? AND ?");
    QVariantList values{glbFinChurchCode, isoDate(QDate(filter.firstYear, 1, 1)),
                        isoDate(QDate(filter.lastYear, 12, 31))};
    if (!filter.type.isEmpty()) {
        sql += QStringLiteral(" AND c.contriName = ?");
        values.append(filter.type);
    }
    // The giver must be a member of the church, whatever else is chosen.
    sql += QStringLiteral(" AND c.per_num IN (SELECT p.PER_NUM FROM Person p WHERE p.churchcode = ?");
    values.append(glbFinChurchCode);
    // The column name goes into the SQL text as it is, so it must be a fixed literal as in the
    // calls below; the value is bound. Adding both in one step keeps the placeholders aligned with
    // the values whichever filters are set.
    const auto narrow = [&](const char *column, const QVariant &value) {
        sql += QStringLiteral(" AND p.") + QLatin1String(column) + QStringLiteral(" = ?");
        values.append(value);
    };
    if (filter.perNum)
        narrow("PER_NUM", *filter.perNum);
    if (!filter.office.isEmpty())
        narrow("JIKBUN", filter.office);
    if (!filter.district.isEmpty())
        narrow("KYOGU", filter.district);
    if (!filter.area.isEmpty())
        narrow("GUYUK", filter.area);
    if (!filter.department.isEmpty())
        narrow("PART_CODE", filter.department);
    sql += QStringLiteral(") GROUP BY c.name, c.ContriDay, c.contriName ORDER BY c.ContriDay, c.contriName, c.name");
    QSqlQuery query = runStatement(dm.database(), sql, values);
    QList<GroupTotal> rows;
    while (query.next())
        rows.append({columnText(query, 0), query.value(1).toDate(), columnText(query, 2),
                     centsFromStored(columnText(query, 3))});
    return rows;
}

} // namespace orvela::finance
