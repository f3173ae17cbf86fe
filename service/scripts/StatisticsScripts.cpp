// The dashboard and statistics charts: counts per group and month of one year, registrations per
// period and per department. The client fills its datasets by position, so the tags come exactly in
// this order and every count is an integer.
#include "ScriptFamilies.h"
#include "ScriptHelpers.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace orvela::service
{

namespace
{

const QString kUnassigned = QStringLiteral("미지정");
const QString kOrganisationState = QStringLiteral("헌금기관"); // contributing organisations are no members
constexpr int kFirstFixedYear = 2001;
constexpr int kLastFixedYear = 2015;

// The year columns of the department answer run from 2001 to the year asked for (2015 at least);
// never past this year, so a mistyped year cannot ask for thousands of columns.
int lastDepartmentYear(int asked)
{
    return std::max(kLastFixedYear, std::min(asked, QDate::currentDate().year()));
}

std::optional<int> requestYear(const ScriptContext &ctx)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[1-9][0-9]{3}$"));
    const QString text = ctx.params.value(QStringLiteral("year")).trimmed();
    if (!fourDigits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

QStringList monthTags(const QString &groupTag)
{
    QStringList tags{groupTag};
    for (int month = 1; month <= 12; ++month)
        tags << QStringLiteral("Mon%1").arg(month);
    tags << QStringLiteral("Total");
    return tags;
}

QSet<QString> numberTagsOf(const QStringList &tags)
{
    return QSet<QString>(tags.begin() + 1, tags.end());
}

QString monthCounts(const QString &dateColumn)
{
    QString columns;
    for (int month = 1; month <= 12; ++month)
        columns += QStringLiteral(", COUNT(CASE WHEN MONTH(%1) = %2 THEN 1 END)").arg(dateColumn).arg(month);
    return columns + QStringLiteral(", COUNT(*)");
}

QString groupKey(const QString &column)
{
    return QStringLiteral("COALESCE(NULLIF(%1, ''), '%2')").arg(column, kUnassigned);
}

// What one monthly chart counts: the rows of `from` of the church dated within the year, grouped by
// one column. Every name here is written in this file, never taken from a request.
struct MonthlySource {
    QString groupTag;
    QString groupColumn;
    QString dateColumn;
    QString from;
    QString churchColumn = QStringLiteral("churchcode");
    QString extraCondition; // " AND ..." with its values in extraValues
    QVariantList extraValues;
};

// Rows of groupTag, Mon1..Mon12, Total.
Answer monthlyCounts(ScriptContext &ctx, const MonthlySource &source)
{
    const auto year = requestYear(ctx);
    if (!year)
        return badValue();
    const QString sql = QStringLiteral("SELECT %1 AS group_key%2 FROM %3 WHERE %4 = ? AND %5 BETWEEN ? AND ?%6"
                                       " GROUP BY group_key ORDER BY group_key")
                            .arg(groupKey(source.groupColumn), monthCounts(source.dateColumn), source.from,
                                 source.churchColumn, source.dateColumn, source.extraCondition);
    QVariantList values{ctx.church(), QDate(*year, 1, 1), QDate(*year, 12, 31)};
    values += source.extraValues;
    QSqlQuery q = runQuery(ctx.db, sql, values);
    const QStringList tags = monthTags(source.groupTag);
    RowDocument doc(tags, numberTagsOf(tags));
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

Answer attendanceByService(ScriptContext &ctx)
{
    return monthlyCounts(ctx, {QStringLiteral("prayname"), QStringLiteral("PrayName"), QStringLiteral("attendDay"),
                               QStringLiteral("attendance")});
}

// Attendance counts under the member's present district; members deleted since count as unassigned.
Answer attendanceByDistrict(ScriptContext &ctx)
{
    return monthlyCounts(ctx, {QStringLiteral("kyogu"), QStringLiteral("p.KYOGU"), QStringLiteral("a.attendDay"),
                               QStringLiteral("attendance a LEFT JOIN Person p ON p.churchcode = a.churchcode"
                                              " AND p.PER_NUM = a.Per_num"),
                               QStringLiteral("a.churchcode")});
}

Answer registrationsByDistrict(ScriptContext &ctx)
{
    return monthlyCounts(ctx, {QStringLiteral("kyogu"),
                               QStringLiteral("KYOGU"),
                               QStringLiteral("REGISTDAY"),
                               QStringLiteral("Person"),
                               QStringLiteral("churchcode"),
                               QStringLiteral(" AND STATE <> ?"),
                               {kOrganisationState}});
}

Answer visitsByDistrict(ScriptContext &ctx)
{
    return monthlyCounts(ctx, {QStringLiteral("sb_gyogu"), QStringLiteral("sb_gyogu"), QStringLiteral("sb_date"),
                               QStringLiteral("simbang")});
}

// Registrations per year or per month of the church's members, keyed by that number.
QMap<int, int> registrationsPer(const ScriptContext &ctx, const QString &part, const QDate &first, const QDate &last)
{
    QSqlQuery q =
        runQuery(ctx.db,
                 QStringLiteral("SELECT %1(REGISTDAY), COUNT(*) FROM Person WHERE churchcode = ? AND STATE <> ?"
                                " AND REGISTDAY BETWEEN ? AND ? GROUP BY %1(REGISTDAY)")
                     .arg(part),
                 {ctx.church(), kOrganisationState, first, last});
    QMap<int, int> counts;
    while (q.next())
        counts.insert(q.value(0).toInt(), q.value(1).toInt());
    return counts;
}

Answer periodCounts(const ScriptContext &ctx, const QStringList &periods, const QList<int> &keys,
                    const QMap<int, int> &counts)
{
    RowDocument doc({QStringLiteral("period"), QStringLiteral("Total")}, {QStringLiteral("Total")});
    for (int i = 0; i < periods.size(); ++i)
        doc.addRow({periods[i], QString::number(counts.value(keys[i]))});
    return doc.answer(ctx.answerCp949);
}

// The ten years ending with the year asked for, every one present.
Answer registrationsPerYear(ScriptContext &ctx)
{
    const auto year = requestYear(ctx);
    if (!year)
        return badValue();
    const QMap<int, int> counts =
        registrationsPer(ctx, QStringLiteral("YEAR"), QDate(*year - 9, 1, 1), QDate(*year, 12, 31));
    QStringList periods;
    QList<int> keys;
    for (int y = *year - 9; y <= *year; ++y) {
        periods << QString::number(y);
        keys << y;
    }
    return periodCounts(ctx, periods, keys, counts);
}

Answer registrationsPerMonth(ScriptContext &ctx)
{
    const auto year = requestYear(ctx);
    if (!year)
        return badValue();
    const QMap<int, int> counts =
        registrationsPer(ctx, QStringLiteral("MONTH"), QDate(*year, 1, 1), QDate(*year, 12, 31));
    QStringList periods;
    QList<int> keys;
    for (int month = 1; month <= 12; ++month) {
        periods << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        keys << month;
    }
    return periodCounts(ctx, periods, keys, counts);
}

// Per department: Y2001..Y2015, and on to the year asked for, the members registered in that year;
// Total those registered up to the end of the year asked for.
Answer registrationsByDepartment(ScriptContext &ctx)
{
    const auto year = requestYear(ctx);
    if (!year)
        return badValue();
    QStringList tags{QStringLiteral("part_code")};
    QString yearColumns;
    const int lastYear = lastDepartmentYear(*year);
    for (int y = kFirstFixedYear; y <= lastYear; ++y) {
        tags << QStringLiteral("Y%1").arg(y);
        yearColumns += QStringLiteral(", CAST(SUM(CASE WHEN reg_year = %1 THEN members ELSE 0 END) AS SIGNED)").arg(y);
    }
    tags << QStringLiteral("Total");
    // The members are counted once per department and year of registration (a few hundred counts
    // from the index, two values worked out a member), and those counts spread over the year
    // columns: a large church's members are not each held against every year column.
    const QString upToYear = QStringLiteral("CAST(SUM(up_to_year) AS SIGNED)");
    const QString sql =
        QStringLiteral("SELECT group_key%1, %2 FROM (SELECT %3 AS group_key, YEAR(REGISTDAY) AS reg_year,"
                       " COUNT(CASE WHEN REGISTDAY <= ? THEN 1 END) AS up_to_year, COUNT(*) AS members"
                       " FROM Person WHERE churchcode = ? AND STATE <> ? AND REGISTDAY IS NOT NULL"
                       " GROUP BY group_key, reg_year) per_year GROUP BY group_key"
                       " HAVING %2 + SUM(CASE WHEN reg_year BETWEEN %4 AND %5 THEN members ELSE 0 END) > 0"
                       " ORDER BY group_key")
            .arg(yearColumns, upToYear, groupKey(QStringLiteral("PART_CODE")))
            .arg(kFirstFixedYear)
            .arg(lastYear);
    const QDate endOfYear(*year, 12, 31);
    QSqlQuery q = runQuery(ctx.db, sql, {endOfYear, ctx.church(), kOrganisationState});
    RowDocument doc(tags, numberTagsOf(tags));
    doc.addRows(q);
    return doc.answer(ctx.answerCp949);
}

} // namespace

void addStatisticsScripts(ScriptRegistry &registry)
{
    registry.add({QStringLiteral("statisticsAttend1.php"), Access::Session, &attendanceByService});
    registry.add({QStringLiteral("statisticsAttend2.php"), Access::Session, &attendanceByDistrict});
    registry.add({QStringLiteral("statisticsKyogu.php"), Access::Session, &registrationsByDistrict});
    registry.add({QStringLiteral("statisticsSimbang.php"), Access::Session, &visitsByDistrict});
    registry.add({QStringLiteral("statisticsRegist1.php"), Access::Session, &registrationsPerYear});
    registry.add({QStringLiteral("statisticsRegist2.php"), Access::Session, &registrationsPerMonth});
    registry.add({QStringLiteral("statisticsRegist3.php"), Access::Session, &registrationsByDepartment});
}

} // namespace orvela::service
