#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace orvela::finance::bench
{

// What a generated church holds, for the benchmark to pick its cases from.
struct GeneratedFinance {
    int families = 0;
    qint64 contributions = 0;
    int pledges = 0;
    int vouchers = 0;
    // A giving member with gifts in every year, and the last Sunday with gifts.
    int sampleMember = 0;
    QDate lastSunday;
};

// Adds the giving of a large church to `church`: `families` households (members made by the
// membership generator, numbered from firstNumber), each giving on Sundays over `years` years up to
// lastDay by the church's offering types at their own rhythm (tithes most weeks, the weekly
// offering, thanksgiving, mission, building and relief now and then) in amounts of their own;
// pledges of building and mission offerings; and expense vouchers on the church's accounts on the
// weekdays, numbered per record date. 2,000 families over ten years give about a million
// contribution rows. The same seed gives the same church. False (reason on stderr) when a
// statement fails.
bool addFinance(QSqlDatabase db, const QString &church, int families, int years, const QDate &lastDay, int firstNumber,
                GeneratedFinance *out, unsigned seed = 7351);

} // namespace orvela::finance::bench
