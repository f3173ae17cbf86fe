// The attendance screens' direct reads: one bound SELECT each, restricted to the signed-in church.
#include "DataModule.h"

#include "LoginState.h"

#include <QSqlQuery>

namespace orvela::membership
{

namespace
{

const QString kDay = QStringLiteral("yyyy-MM-dd");

// A member condition of the yearly export with its value, added only when the value is given.
void addCondition(QString &sql, QVariantList &values, const QString &condition, const QString &value)
{
    if (value.trimmed().isEmpty())
        return;
    sql += condition;
    values << value.trimmed();
}

} // namespace

int TDM::db_mysql_getAttendSearch(const QDate &from, const QDate &to, std::optional<int> perNum, ClientDataset &cds)
{
    // The member's district and area come along, so the screen shows only members its user may read.
    QString sql = QStringLiteral("SELECT a.Per_name AS per_name, a.PrayName AS Prayname, a.attendDay AS attendday,"
                                 " p.KYOGU AS kyogu, p.GUYUK AS guyuk FROM attendance a"
                                 " LEFT JOIN Person p ON p.churchcode = a.churchcode AND p.PER_NUM = a.Per_num"
                                 " WHERE a.churchcode = ? AND a.attendDay BETWEEN ? AND ?");
    if (perNum)
        sql += QStringLiteral(" AND a.Per_num = ?");
    sql += QStringLiteral(" ORDER BY a.attendDay DESC, a.PrayName, a.Per_name");
    QSqlQuery query(readConnection());
    query.prepare(sql);
    query.addBindValue(glbChurchCode);
    query.addBindValue(from.toString(kDay));
    query.addBindValue(to.toString(kDay));
    if (perNum)
        query.addBindValue(*perNum);
    common::emptyQuietly(cds);
    execDirect(query);
    return db_convert(query, cds);
}

int TDM::db_mysql_getAttendDayCounts(const QDate &from, const QDate &to, ClientDataset &cds)
{
    QSqlQuery query(readConnection());
    query.prepare(QStringLiteral("SELECT attendDay, PrayName, COUNT(*) AS COLUMN3 FROM attendance"
                                 " WHERE churchcode = ? AND attendDay BETWEEN ? AND ?"
                                 " GROUP BY attendDay, PrayName ORDER BY attendDay, PrayName"));
    query.addBindValue(glbChurchCode);
    query.addBindValue(from.toString(kDay));
    query.addBindValue(to.toString(kDay));
    common::emptyQuietly(cds);
    execDirect(query);
    return db_convert(query, cds);
}

int TDM::db_mysql_getAttendYear(int year, const AttendYearConditions &conditions, ClientDataset &cds)
{
    // One statement for the whole grid: the month counts come grouped per member, so a church with
    // hundreds of members costs one round trip rather than one per member.
    QString sql = QStringLiteral(
        "SELECT a.Per_num AS APer_num, MAX(a.Per_name) AS APer_name, MONTH(a.attendDay) AS AMonth, COUNT(*) AS ACount,"
        " MAX(p.KYOGU) AS kyogu, MAX(p.GUYUK) AS guyuk FROM attendance a JOIN Person p ON p.churchcode = a.churchcode "
        "AND p.PER_NUM = a.Per_num"
        " WHERE a.churchcode = ? AND a.attendDay BETWEEN ? AND ?");
    QVariantList values{glbChurchCode, QDate(year, 1, 1).toString(kDay), QDate(year, 12, 31).toString(kDay)};
    addCondition(sql, values, QStringLiteral(" AND a.PrayName = ?"), conditions.service);
    addCondition(sql, values, QStringLiteral(" AND p.PER_NUM = ?"), conditions.perNum);
    addCondition(sql, values, QStringLiteral(" AND p.JIKBUN = ?"), conditions.jikbun);
    addCondition(sql, values, QStringLiteral(" AND p.KYOGU = ?"), conditions.kyogu);
    addCondition(sql, values, QStringLiteral(" AND p.GUYUK = ?"), conditions.guyuk);
    addCondition(sql, values, QStringLiteral(" AND p.PART_CODE = ?"), conditions.partCode);
    sql += QStringLiteral(" GROUP BY a.Per_num, MONTH(a.attendDay) ORDER BY APer_name, a.Per_num, AMonth");
    QSqlQuery query(readConnection());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    common::emptyQuietly(cds);
    execDirect(query);
    return db_convert(query, cds);
}

} // namespace orvela::membership
