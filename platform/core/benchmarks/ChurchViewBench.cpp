// How much the church views cost: the same statements run on the tables directly (the operator's
// account) and through a church's own account and views, on a database of two churches of 50,000
// members each (contributions and a cash book to match). Prints one line per statement with the
// median times and their ratio (direct / through the views; 1.0 costs nothing).
//   ./test.sh builds it; run it with the test stack's environment (ORVELA_STACK_DIR).
#include "Database.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

using orvela::testing::TestDatabase;

namespace
{

// The values are bound to the "?" marks in order, so their number and order must match the SQL.
struct Statement {
    const char *name;
    const char *sql;
    QVariantList values;
};

// Every row and column read out, as the screens do.
double runOnce(QSqlDatabase &db, const Statement &statement, int *rows)
{
    // The clock starts before prepare, so the time covers preparing, executing and fetching every
    // row.
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(db);
    // Has to be set before the query executes. The rows are read once from first to last, so the
    // driver need not keep them for going back.
    query.setForwardOnly(true);
    query.prepare(QString::fromUtf8(statement.sql));
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    // A failed run returns -1, which no elapsed time can be, and leaves *rows as the caller set
    // it.
    if (!query.exec()) {
        std::fprintf(stderr, "%s failed: %s\n", statement.name, qPrintable(query.lastError().text()));
        return -1;
    }
    int count = 0;
    const int columns = query.record().count();
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            (void)query.value(c);
        ++count;
    }
    *rows = count;
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; with nine
// values the result is index 4, the fifth smallest, so a few slow runs do not shift it much.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument replaces the member count for each church. The "one member" statement
    // looks for number 100777, so it finds a generated row only from 777 members up.
    const int members = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;
    // An odd number, so that median() has a true middle value.
    const int rounds = 9;
    TestDatabase db(QStringLiteral("church_view_bench"), {"schema.sql", "common.sql", "demo.sql"});
    if (!db.ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.unavailableReason()));
        return 1;
    }
    std::printf("filling two churches of %d members each...\n", members);
    // Both churches get the same rows under different codes, so every statement has to separate
    // its own church from an equally large neighbour.
    for (const char *church : {"demo_7351", "test_0001"}) {
        // seq_1_to_N is MariaDB's sequence table, which yields seq from 1 to N without stored
        // rows. Row 777 becomes PER_NUM 100777 in family F259. Every tenth row gets the other
        // STATE, so with 50,000 members the "all members" statement matches 45,000 of these rows.
        db.exec(QStringLiteral(
                    "INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, GUYUK, HAND_PHONE, ADDRESS, STATE, "
                    "FAMILY_CODE, BIRTHDAY, REGISTDAY) "
                    "SELECT ?, 100000 + seq, CONCAT('교인', seq), CONCAT(seq % 9, '교구'), CONCAT(seq % 31, '구역'), "
                    "CONCAT('213-555-', LPAD(seq % 10000, 4, '0')), CONCAT(seq, '+Wilshire+Blvd+Los+Angeles'), "
                    "IF(seq % 10 = 0, '별세', '교인'), CONCAT('F', seq DIV 3), "
                    "DATE('1950-01-01') + INTERVAL seq % 20000 DAY, DATE('2000-01-01') + INTERVAL seq % 9000 DAY "
                    "FROM seq_1_to_%1")
                    .arg(members),
                {QString::fromLatin1(church)});
        // Four contributions for each member number, 200,000 by default: seq % members wraps
        // round, so the same numbers and names come back. Day offsets run from 0 to 364; 360 is
        // 2025-12-31, and the last four fall in 2026, outside the range the statements ask for.
        db.exec(QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash) "
                               "SELECT ?, CONCAT('교인', seq % %1), 100000 + seq % %1, "
                               "DATE('2025-01-05') + INTERVAL seq % 365 DAY, ELT(1 + seq % 4, '주일헌금', '십일조', "
                               "'감사헌금', '선교헌금'), 10 + seq % 90 FROM seq_1_to_%2")
                    .arg(members)
                    .arg(members * 4),
                {QString::fromLatin1(church)});
        // Half as many rows as members, 25,000 by default. Offsets 0 to 364 from January 1 stay
        // within 2025, so the cash book statement covers all of them.
        db.exec(QStringLiteral("INSERT INTO INOUT_ (churchcode, transactid, transactdate, inoutdate, inoutaccountid, "
                               "amount, Refname, RefMemo) "
                               "SELECT ?, CONCAT('T', seq), DATE('2025-01-01') + INTERVAL seq % 365 DAY, "
                               "DATE('2025-01-01') + INTERVAL seq % 365 DAY, ELT(1 + seq % 4, '1001', '2001', "
                               "'6001', '9001'), 5 + seq % 500, CONCAT('거래처', seq % 50), '메모' "
                               "FROM seq_1_to_%1")
                    .arg(members / 2),
                {QString::fromLatin1(church)});
    }
    // Runs after the inserts, so that the optimizer plans with statistics of the filled tables
    // rather than of the nearly empty ones.
    db.exec(QStringLiteral("ANALYZE TABLE Person, CONTRIBUTION, INOUT_"));

    const QString church = QStringLiteral("demo_7351");
    // The table names carry no database name, so the same text resolves to the tables on one
    // connection and to the views on the other. Each statement filters on churchcode itself, and
    // the church must be the one whose account opens the second connection, or the row counts
    // could not agree.
    const std::vector<Statement> statements = {
        {"all members",
         "SELECT * FROM Person WHERE churchcode = ? AND STATE = ? ORDER BY NAME",
         {church, QStringLiteral("교인")}},
        {"one member", "SELECT * FROM Person WHERE churchcode = ? AND PER_NUM = ?", {church, 100777}},
        {"contribution query",
         "SELECT name, per_num, ContriDay, contriName, CAST(Cash AS CHAR) FROM CONTRIBUTION "
         "WHERE churchcode = ? AND ContriDay BETWEEN ? AND ? ORDER BY ContriDay, name",
         {church, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")}},
        {"cash book",
         "SELECT PKID, transactid, transactdate, inoutaccountid, CAST(amount AS CHAR), Refname, RefMemo, Refalias "
         "FROM INOUT_ WHERE churchcode = ? AND transactdate BETWEEN ? AND ? ORDER BY transactdate, transactid",
         {church, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")}},
        {"monthly statistics",
         "SELECT contriName, YEAR(ContriDay) AS y, MONTH(ContriDay) AS m, CAST(SUM(Cash) AS CHAR) FROM CONTRIBUTION "
         "WHERE churchcode = ? AND ContriDay BETWEEN ? AND ? GROUP BY contriName, y, m ORDER BY contriName, y, m",
         {church, QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")}},
    };

    QSqlDatabase direct = orvela::openDatabase(db.adminSettings(), QStringLiteral("bench-direct"));
    QSqlDatabase viewed = orvela::openDatabase(db.desktopSettings(church), QStringLiteral("bench-views"));
    std::printf("%-20s %8s %12s %12s %8s\n", "statement", "rows", "direct ms", "views ms", "ratio");
    bool allClose = true;
    for (const Statement &statement : statements) {
        int directRows = 0;
        int viewRows = 0;
        // The times of these two runs are thrown away.
        runOnce(direct, statement, &directRows); // warm both caches alike
        runOnce(viewed, statement, &viewRows);
        std::vector<double> directTimes;
        std::vector<double> viewTimes;
        for (int i = 0; i < rounds; ++i) { // taken in turns, so a busy moment falls on both
            directTimes.push_back(runOnce(direct, statement, &directRows));
            viewTimes.push_back(runOnce(viewed, statement, &viewRows));
        }
        const double d = median(directTimes);
        const double v = median(viewTimes);
        // The ratio falls to 0 when the views' median is zero or the -1 of failed runs, which
        // avoids a division by zero.
        const double ratio = v > 0 ? d / v : 0;
        // Timings are comparable only if both sides returned equally many rows. The counts are
        // those of the last round.
        if (directRows != viewRows) {
            std::fprintf(stderr, "%s: %d rows directly, %d through the views\n", statement.name, directRows, viewRows);
            allClose = false;
        }
        std::printf("%-20s %8d %12.2f %12.2f %8.2f\n", statement.name, viewRows, d, v, ratio);
    }
    direct.close();
    viewed.close();
    // The exit status depends on the row counts alone; a slow ratio is printed but does not make
    // the run fail.
    return allClose ? 0 : 1;
}
