/*
 * Searches a church's contributions with one SELECT put together from parts, and turns the result
 * into ContributionRow values. The chosen ContributionSelect runs through selectColumns,
 * groupClause, orderClause and rowOf, and these must change together, since rowOf reads columns by
 * position. Search values are bound to placeholders and never joined into the text, so values must
 * be added in the order of their marks. The member lookup and the total at the end build no SQL of
 * their own.
 */
#include "ContributionQueries.h"

#include "Database.h"
#include "FinanceState.h"
#include "Money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace orvela::finance
{

namespace
{

QString selectColumns(ContributionSelect select)
{
    // Amounts come back as decimal text, so cents are read without a binary fraction in between.
    switch (select) {
    case ContributionSelect::TypeTotals:
        return QStringLiteral("contriName, CAST(SUM(Cash) AS CHAR) AS TotalCash");
    case ContributionSelect::PersonTotals:
        return QStringLiteral("per_num, name, CAST(SUM(Cash) AS CHAR) AS TotalCash");
    case ContributionSelect::Records:
        return contributionRecordColumns();
    // Each group of equal name, anonymity and type carries its largest single amount, not a sum:
    // contributions of 10 and 30 give 30.
    case ContributionSelect::DistinctNames:
        return QStringLiteral("name, anonymous, contriName, CAST(MAX(Cash) AS CHAR) AS LargestCash");
    }
    return {};
}

// The grouped columns are exactly those selectColumns lists without an aggregate, so no shown
// column is ambiguous within a group. Person totals group by number and name, so contributions
// stored under two names for one number give two rows.
QString groupClause(ContributionSelect select)
{
    switch (select) {
    case ContributionSelect::TypeTotals:
        return QStringLiteral(" GROUP BY contriName");
    case ContributionSelect::PersonTotals:
        return QStringLiteral(" GROUP BY per_num, name");
    case ContributionSelect::DistinctNames:
        // Grouping instead of DISTINCT lets the rows be ordered by an amount they do not show.
        return QStringLiteral(" GROUP BY name, anonymous, contriName");
    case ContributionSelect::Records:
        break;
    }
    return {};
}

// Orders that use ContriDay or REC_ID belong with single records, because a grouped row has no one
// day or record number.
QString orderClause(ContributionSelect select, ContributionOrder order)
{
    const bool totals = select == ContributionSelect::TypeTotals || select == ContributionSelect::PersonTotals;
    const bool names = select == ContributionSelect::DistinctNames;
    // The last key of each order only makes rows with equal keys come back the same way every time.
    const QString tie = totals  ? (select == ContributionSelect::TypeTotals ? QStringLiteral("contriName")
                                                                            : QStringLiteral("name, per_num"))
                        : names ? QStringLiteral("contriName, name, anonymous")
                                : QStringLiteral("REC_ID");
    QString keys;
    switch (order) {
    case ContributionOrder::ByType:
        keys = totals ? QStringLiteral("contriName") : QStringLiteral("contriName, name");
        break;
    // Sorts by the numeric sum and not by the TotalCash column, which is text: as text, "1000"
    // would come before "200".
    case ContributionOrder::ByTotal:
        keys = totals ? QStringLiteral("SUM(Cash)") : QStringLiteral("Cash");
        break;
    case ContributionOrder::ByName:
        keys = select == ContributionSelect::Records ? QStringLiteral("name, ContriDay") : QStringLiteral("name");
        break;
    case ContributionOrder::ByDayName:
        keys = QStringLiteral("ContriDay, name");
        break;
    case ContributionOrder::ByTypeDayName:
        keys = QStringLiteral("contriName, ContriDay, name");
        break;
    case ContributionOrder::ByDay:
        keys = QStringLiteral("ContriDay");
        break;
    case ContributionOrder::ByCashDesc:
        keys = totals  ? QStringLiteral("SUM(Cash) DESC")
               : names ? QStringLiteral("MAX(Cash) DESC")
                       : QStringLiteral("Cash DESC");
        break;
    case ContributionOrder::ByInputOrder:
        keys = QStringLiteral("REC_ID");
        break;
    }
    // The tie key may repeat the main key, as in "contriName, contriName" for type totals by type.
    // The repeat has no effect on the order.
    return QStringLiteral(" ORDER BY ") + keys + QStringLiteral(", ") + tie;
}

// Fields that the chosen columns do not cover keep their defaults, so a type total has no name and
// a person total no type.
ContributionRow rowOf(const ReadRows &query, ContributionSelect select)
{
    ContributionRow row;
    switch (select) {
    case ContributionSelect::TypeTotals:
        row.contriName = query.text(0);
        row.cash = centsFromStored(query.text(1));
        break;
    case ContributionSelect::PersonTotals:
        row.perNum = int(query.number(0));
        row.name = query.text(1);
        row.cash = centsFromStored(query.text(2));
        break;
    case ContributionSelect::Records:
        row = contributionRecordOf(query);
        break;
    case ContributionSelect::DistinctNames:
        row.name = query.text(0);
        row.anonymous = query.number(1) == 1;
        row.contriName = query.text(2);
        row.cash = centsFromStored(query.text(3));
        break;
    }
    return row;
}

} // namespace

QList<ContributionRow> searchContributions(TDM &dm, const ContributionFilter &filter, ContributionSelect select,
                                           ContributionOrder order)
{
    // A list that is set but empty means that nobody was selected. Going on would build "IN ()",
    // which is not valid SQL, and leaving the condition out would return everyone.
    if (filter.memberNumbers && filter.memberNumbers->isEmpty())
        return {};
    QString sql = QStringLiteral("SELECT ") + selectColumns(select) +
                  QStringLiteral(" FROM CONTRIBUTION WHERE churchcode = ? AND ContriDay BETWEEN ? AND ?");
    // These three values belong to the fixed marks above. BETWEEN includes both ends, so the first
    // and last day count.
    QVariantList values{glbFinChurchCode, filter.firstDay.toString(QStringLiteral("yyyy-MM-dd")),
                        filter.lastDay.toString(QStringLiteral("yyyy-MM-dd"))};
    // A member list takes precedence: when it is set, field and text are not looked at. Each
    // number adds one mark and one value, so three numbers give "per_num IN (?,?,?)".
    if (filter.memberNumbers) {
        QStringList marks;
        for (int number : *filter.memberNumbers) {
            marks.append(QStringLiteral("?"));
            values.append(number);
        }
        sql += QStringLiteral(" AND per_num IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (filter.field == SearchField::Name) {
        // Compares the whole trimmed name, not a prefix.
        sql += QStringLiteral(" AND name = ?");
        values.append(filter.text.trimmed());
    } else if (filter.field == SearchField::Type && filter.text == QString::fromUtf8(kAllOfferings)) {
        // Tested before the plain type search, which would otherwise look for an offering type
        // with this label as its name. Types set aside with '-1' are left out here, though
        // searching for one by its own name still finds it. With a field that no branch handles,
        // only church and dates restrict the result.
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CodeList c WHERE c.churchcode = ? AND c.CodeID = 14"
                              " AND c.CodeCharged = '-1' AND c.CodeSValue = CONTRIBUTION.contriName)");
        values.append(glbFinChurchCode);
    } else if (filter.field == SearchField::Type) {
        sql += QStringLiteral(" AND contriName = ?");
        values.append(filter.text.trimmed());
    }
    // Grouping and ordering come after the last condition, as SQL requires, so a new filter has to
    // be added above this line.
    sql += groupClause(select) + orderClause(select, order);

    ReadRows query = dm.read(sql, values);
    QList<ContributionRow> rows;
    while (query.next())
        rows.append(rowOf(query, select));
    return rows;
}

// An unknown number gives an empty list, and a member without a family code is returned alone, so
// a known member is part of the result in that case too.
QList<MemberRow> familyOfMember(TDM &dm, int perNum)
{
    const std::optional<MemberRow> member = dm.memberByNumber(perNum);
    if (!member)
        return {};
    // An empty family code is no family: it would gather every member without one.
    if (member->familyCode.trimmed().isEmpty())
        return {*member};
    return dm.familyMembers(member->familyCode);
}

// Adds the cash of the rows as they are, so an empty list gives 0, and rows from DistinctNames add
// up largest amounts and not everything given.
Cents totalOf(const QList<ContributionRow> &rows)
{
    Cents total = 0;
    for (const ContributionRow &row : rows)
        total += row.cash;
    return total;
}

} // namespace orvela::finance
