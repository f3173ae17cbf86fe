// The main window's in-memory datasets: today's birthdays, the group tree and the statistics.
#include "TMainForm.h"

#include "MemberColumns.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

namespace orvela::membership
{

namespace
{

// A text key column followed by whole-number columns.
QList<DatasetField> keyAndNumbers(const QString &key, int keySize, const QStringList &numbers)
{
    // The key goes in first and so stays column 0, with the numbers following in the order given.
    QList<DatasetField> fields{textField(key, keySize)};
    for (const QString &name : numbers)
        fields << typedField(name, FieldType::Integer);
    return fields;
}

// Puts the total last, behind the given names; getRegist3 uses it with years in place of months.
QStringList months(const QStringList &names, const QString &total)
{
    return names + QStringList{total};
}

// These names must agree with those monthFields gives the charts, which find their series by field
// name.
QStringList monthNames()
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << QStringLiteral("Mon%1").arg(m);
    return names;
}

} // namespace

// Has to run before the first read or chart, since it gives the window's datasets the columns they
// are filled and searched by.
void TMainForm::defineDatasets()
{
    // Each on its own: one that cannot be defined leaves the others usable.
    const auto define = [](ClientDataset &dataset, const QString &name, const auto &fields) {
        // The field list is built inside the try block as well, so an exception from making it is
        // contained like one from setting it.
        try {
            dataset.setObjectName(name);
            dataset.setFields(fields());
        } catch (const std::exception &) {
        }
    };
    define(cdBirth, QStringLiteral("cdBirth"), memberDatasetLayout); // the member record, as every member read
    define(cdTableTree, QStringLiteral("cdTableTree"), [] {
        return QList<DatasetField>{textField(QStringLiteral("REC_ID"), 20), textField(QStringLiteral("CodeFValue"), 25),
                                   textField(QStringLiteral("CodeParent"), 25)};
    });
    define(getKyogu, QStringLiteral("getKyogu"), [] {
        return keyAndNumbers(QStringLiteral("kyogu"), 25,
                             {QStringLiteral("Mon1"), QStringLiteral("Mon2"), QStringLiteral("Mon3"),
                              QStringLiteral("Mon4"), QStringLiteral("Mon5"), QStringLiteral("Mon6"),
                              QStringLiteral("mon7"), QStringLiteral("mon8"), QStringLiteral("mon9"),
                              QStringLiteral("mon10"), QStringLiteral("Mon11"), QStringLiteral("Mon12"),
                              QStringLiteral("total")});
    });
    // The first argument is the key column and must stay the category field that
    // showStatisticsCharts names for this dataset; the same holds for the two attendance datasets
    // below.
    define(getSimbang, QStringLiteral("getSimbang"),
           [] { return keyAndNumbers(QStringLiteral("sb_gyogu"), 25, months(monthNames(), QStringLiteral("Total"))); });
    define(getAttend1, QStringLiteral("getAttend1"),
           [] { return keyAndNumbers(QStringLiteral("prayname"), 25, months(monthNames(), QStringLiteral("Total"))); });
    define(getAttend2, QStringLiteral("getAttend2"),
           [] { return keyAndNumbers(QStringLiteral("kyogu"), 25, months(monthNames(), QStringLiteral("Total"))); });
    // The yearly and the monthly registrations share one layout: a period text and its Total.
    define(getRegist1, QStringLiteral("getRegist1"),
           [] { return keyAndNumbers(QStringLiteral("period"), 25, {QStringLiteral("Total")}); });
    define(getRegist2, QStringLiteral("getRegist2"),
           [] { return keyAndNumbers(QStringLiteral("period"), 25, {QStringLiteral("Total")}); });
    define(getRegist3, QStringLiteral("getRegist3"), [] {
        // Every year the department answer can carry: on to this year.
        QStringList years;
        // The columns run at least to 2018, even with a clock set earlier. In 2026 they are Y2001
        // to Y2026, 26 year columns between the key and Total. The range is fixed when this runs:
        // a year that begins while the program is open has no column yet, and departmentChart
        // leaves it out.
        for (int year = 2001; year <= std::max(2018, QDate::currentDate().year()); ++year)
            years << QStringLiteral("Y%1").arg(year);
        return keyAndNumbers(QStringLiteral("part_code"), 25, months(years, QStringLiteral("Total")));
    });
}

} // namespace orvela::membership
