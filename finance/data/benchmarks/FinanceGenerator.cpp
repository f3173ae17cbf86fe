/*
 * Fills a church with made-up members, offerings, pledges and expense vouchers over a span of
 * years. addFinance works in a fixed order, because later steps read what earlier ones wrote: the
 * households come from the new members, and gifts and pledges come from those households. The
 * choices made here draw on one seeded random generator, so adding or moving a draw changes the
 * data after it. Rows go through BulkInsert, and the first failure ends the run with false,
 * leaving what was already committed in place.
 */
#include "FinanceGenerator.h"

#include "MemberGenerator.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <random>
#include <vector>

namespace orvela::finance::bench
{

namespace
{

// A household is represented by its lowest-numbered member, under whom its gifts and pledges are
// recorded.
struct Family {
    int perNum;
    QString name;
    qint64 titheCents; // what the household gives as its tithe, roughly, each time
};

// How often a household gives an offering type on a Sunday, and the range of one gift in dollars.
struct Rhythm {
    QString type;
    double chance;
    int fromDollars, toDollars;
};

// The result is false in every case, so a caller can report and give up in one return statement.
bool fail(const QSqlQuery &query, const char *what)
{
    std::fprintf(stderr, "finance generator: %s: %s\n", what, qPrintable(query.lastError().text()));
    return false;
}

// Padding the cents to two digits matters: 1205 becomes "12.05", not "12.5". Expects an amount
// that is not negative.
QString decimalText(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// Rows sent many at a time with every value bound: one statement per `perStatement` rows.
class BulkInsert
{
public:
    // The head must end in "VALUES ", and each added row must hold exactly `columns` values, as
    // the placeholders are built from that number alone.
    BulkInsert(QSqlDatabase db, QString head, int columns, int perStatement = 500)
        : m_db(std::move(db)), m_head(std::move(head)), m_columns(columns), m_perStatement(perStatement)
    {
    }
    // True may mean that the row is merely queued; the row that fills the batch also sends it.
    // Nothing is sent on destruction, so the caller must call flush() after the last row.
    bool add(const QVariantList &row)
    {
        m_values += row;
        return ++m_rows < m_perStatement || flush();
    }
    bool flush()
    {
        // An INSERT with no rows after VALUES would be a syntax error, so an empty batch counts as
        // done.
        if (m_rows == 0)
            return true;
        // With 7 columns this is six "?, " and a closing "?)", repeated below once per queued row.
        QString marks = QStringLiteral("(") + QStringLiteral("?, ").repeated(m_columns - 1) + QStringLiteral("?)");
        QStringList all;
        for (int i = 0; i < m_rows; ++i)
            all << marks;
        QSqlQuery query(m_db);
        if (!query.prepare(m_head + all.join(QStringLiteral(", "))))
            return fail(query, "prepare");
        // The values lie row after row in one flat list, the same order as the placeholders.
        for (const QVariant &value : m_values)
            query.addBindValue(value);
        if (!query.exec())
            return fail(query, "insert");
        m_values.clear();
        m_rows = 0;
        return true;
    }

private:
    QSqlDatabase m_db;
    QString m_head;
    int m_columns;
    int m_perStatement;
    QVariantList m_values;
    int m_rows = 0;
};

} // namespace

bool addFinance(QSqlDatabase db, const QString &church, int families, int years, const QDate &lastDay, int firstNumber,
                GeneratedFinance *out, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const auto between = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };

    // Households of one to six: three members a household on average is plenty for the families.
    if (!service::bench::addMembers(db, church, families * 3, firstNumber, seed))
        return false;
    std::vector<Family> givers;
    {
        QSqlQuery query(db);
        // The cast makes the minimum and the order numeric; compared as text, 1000 would come
        // before 999. The lower bound on PER_NUM leaves out members numbered below this run's
        // first number.
        query.prepare(QStringLiteral("SELECT MIN(CAST(PER_NUM AS UNSIGNED)) AS head FROM Person WHERE churchcode = ? "
                                     "AND CAST(PER_NUM AS UNSIGNED) >= ? AND FAMILY_CODE <> '' GROUP BY FAMILY_CODE "
                                     "ORDER BY head LIMIT ?"));
        query.addBindValue(church);
        query.addBindValue(firstNumber);
        query.addBindValue(families);
        if (!query.exec())
            return fail(query, "families");
        std::vector<int> heads;
        while (query.next())
            heads.push_back(query.value(0).toInt());
        QSqlQuery name(db);
        name.prepare(QStringLiteral("SELECT NAME FROM Person WHERE churchcode = ? AND PER_NUM = ?"));
        // The statement is prepared once; binding starts again at the first placeholder after each
        // exec().
        for (int head : heads) {
            name.addBindValue(church);
            name.addBindValue(QString::number(head));
            if (!name.exec() || !name.next())
                return fail(name, "family head");
            // Tithes from $20 to about $1,500 a week, most households in the lower hundreds.
            const qint64 tithe = qint64(std::exp(std::normal_distribution<double>(4.6, 0.8)(random)) * 100);
            // Rounds down to a multiple of $5, then limits the result to $20 through $1,500. The
            // middle draw, exp(4.6), is about $99.48 or 9948 cents, which becomes 9500.
            givers.push_back({head, name.value(0).toString(), std::clamp<qint64>(tithe / 500 * 500, 2000, 150000)});
        }
    }
    if (givers.empty()) {
        std::fprintf(stderr, "finance generator: no households were made\n");
        return false;
    }

    QStringList types;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT CodeSValue FROM CodeList WHERE churchcode = ? AND CodeID = 14 "
                                     "AND CodeCharged <> '-1' ORDER BY REC_ID"));
        query.addBindValue(church);
        if (!query.exec())
            return fail(query, "offering types");
        while (query.next())
            types << query.value(0).toString();
    }
    // The index is the type's position in the REC_ID order. A church with four types uses its own
    // for 0 to 3 and the fallback names for 4 and 5.
    const auto typeOr = [&](int index, const char *fallback) {
        return index < types.size() ? types[index] : QString::fromUtf8(fallback);
    };
    // The demo church's types in their order: tithe, thanksgiving, weekly, building, mission, relief.
    const std::vector<Rhythm> rhythms = {
        {typeOr(0, "십일조"), 0.55, 0, 0},       {typeOr(2, "주정헌금"), 0.25, 5, 50},
        {typeOr(1, "감사헌금"), 0.12, 10, 300},  {typeOr(4, "선교헌금"), 0.05, 10, 200},
        {typeOr(3, "건축헌금"), 0.04, 50, 1000}, {typeOr(5, "구제헌금"), 0.03, 5, 100},
    };

    // Qt counts Monday as 1 and Sunday as 7, so the remainder is the number of days since Sunday:
    // a Wednesday goes back 3, a Sunday stays.
    QDate sunday = lastDay.addDays(-(lastDay.dayOfWeek() % 7));
    // The extra day makes the span whole years: ten years ending 2024-06-30 begin on 2014-07-01.
    // It has to contain a Sunday, as sundays.back() is read at the end.
    const QDate firstDay = lastDay.addYears(-years).addDays(1);
    std::vector<QDate> sundays;
    for (QDate day = sunday; day >= firstDay; day = day.addDays(-7))
        sundays.insert(sundays.begin(), day);

    // Without this each INSERT would be its own transaction; now the COMMIT statements below set
    // the boundaries.
    QSqlQuery(db).exec(QStringLiteral("SET autocommit = 0"));
    BulkInsert gifts(db,
                     QStringLiteral("INSERT INTO CONTRIBUTION (churchcode, name, per_num, ContriDay, contriName, Cash, "
                                    "anonymous) VALUES "),
                     7);
    qint64 count = 0;
    for (const QDate &day : sundays) {
        // Entered as the envelopes come: household by household, each one's types in turn.
        for (const Family &family : givers) {
            for (const Rhythm &rhythm : rhythms) {
                // Each type is drawn on its own, so a household may give several or none on a
                // Sunday. The chances add up to 1.04, about one gift per household and week.
                if (chance(random) >= rhythm.chance)
                    continue;
                // A tithe varies by up to $10 in steps of $5: 9500 cents gives 8500 to 10500.
                // Other gifts are whole dollars.
                const qint64 cents = rhythm.toDollars == 0
                                         ? family.titheCents + between(-2, 2) * 500
                                         : qint64(between(rhythm.fromDollars, rhythm.toDollars)) * 100;
                if (!gifts.add({church, family.name, family.perNum, day, rhythm.type,
                                decimalText(std::max<qint64>(cents, 100)), chance(random) < 0.01 ? 1 : 0}))
                    return false;
                ++count;
            }
        }
        // The rest of the batch must be sent before the COMMIT, so that each Sunday is stored as a
        // whole.
        if (!gifts.flush() || !QSqlQuery(db).exec(QStringLiteral("COMMIT")))
            return false;
    }

    // Pledges: a tenth of the households pledge to the building or mission fund each year.
    BulkInsert pledges(db,
                       QStringLiteral("INSERT INTO PersonRecord (churchcode, PersonNo, RecSection, Term, TermRecord, "
                                      "Ext, JikbunChurch) VALUES "),
                       7);
    int pledgeCount = 0;
    // Counts calendar years, including partly covered ones: a span from July 2014 to June 2024
    // gives eleven rounds of pledges.
    for (int year = firstDay.year(); year <= lastDay.year(); ++year)
        for (const Family &family : givers) {
            if (chance(random) >= 0.1)
                continue;
            // Positions 4 and 3 of `rhythms` are the building and mission entries, chosen at 60
            // and 40 percent; reordering that table would change what is pledged to.
            if (!pledges.add({church, QString::number(family.perNum), 10, QStringLiteral("%1-01 ~ %1-12").arg(year),
                              rhythms[chance(random) < 0.6 ? 4 : 3].type, QString::number(between(5, 100) * 100),
                              QStringLiteral("0")}))
                return false;
            ++pledgeCount;
        }
    // No COMMIT follows here; the pledges are committed together with the vouchers.
    if (!pledges.flush())
        return false;

    // Vouchers: the church's accounts, about fifty a week on the weekdays, numbered per record date.
    QStringList accounts;
    {
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("SELECT Alias FROM InOutAccount WHERE churchcode IN (?, 'common') ORDER BY Alias"));
        query.addBindValue(church);
        if (!query.exec())
            return fail(query, "accounts");
        while (query.next())
            accounts << query.value(0).toString();
    }
    const QStringList departments = {QStringLiteral("관리부"), QStringLiteral("선교부"), QStringLiteral("교육부"),
                                     QStringLiteral("장년부"), QStringLiteral("구제부"), QStringLiteral("재정부")};
    BulkInsert vouchers(db,
                        QStringLiteral("INSERT INTO INOUT_ (churchcode, transactid, transactdate, busipartid, "
                                       "inchargeid, inoutdate, inoutaccountid, amount, Reftype, Refid, Refalias, "
                                       "Refname, RefMemo) VALUES "),
                        13);
    // Numbers go on after the vouchers the church already has on a day.
    QHash<QDate, int> numbered;
    {
        QSqlQuery query(db);
        // The count serves as the last number used, which holds as long as a day's existing
        // vouchers are numbered from 1 without gaps.
        query.prepare(
            QStringLiteral("SELECT transactdate, COUNT(*) FROM INOUT_ WHERE churchcode = ? GROUP BY transactdate"));
        query.addBindValue(church);
        if (!query.exec())
            return fail(query, "existing vouchers");
        while (query.next())
            numbered.insert(query.value(0).toDate(), query.value(1).toInt());
    }
    int voucherCount = 0;
    // Without accounts the loop does not run, since each voucher has to pick one.
    for (QDate day = firstDay; day <= lastDay && !accounts.isEmpty(); day = day.addDays(1)) {
        if (day.dayOfWeek() == 7)
            continue;
        // A day without vouchers gives 0. With 3 present and a draw of 5, `today` is 8 and the new
        // ones run from 00004 to 00008.
        const int already = numbered.value(day);
        const int today = already + between(4, 13);
        for (int seq = already + 1; seq <= today; ++seq) {
            const QString account = accounts[between(0, int(accounts.size()) - 1)];
            // The expense date lies up to three days before the record date, and amounts run from
            // $5.00 to $5,000.99.
            if (!vouchers.add({church,
                               day.toString(QStringLiteral("yyyy-MM-dd")) +
                                   QStringLiteral("-%1").arg(seq, 5, 10, QLatin1Char('0')),
                               day, 0, 0, day.addDays(-between(0, 3)), account,
                               decimalText(qint64(between(5, 5000)) * 100 + between(0, 99)), 0, 0,
                               QStringLiteral("fin1"), departments[between(0, int(departments.size()) - 1)],
                               QStringLiteral("지출 %1").arg(account)}))
                return false;
            ++voucherCount;
        }
    }
    if (!vouchers.flush() || !QSqlQuery(db).exec(QStringLiteral("COMMIT")))
        return false;
    QSqlQuery(db).exec(QStringLiteral("SET autocommit = 1"));

    // The result is optional and is filled in only after everything has been stored.
    if (out) {
        out->families = int(givers.size());
        out->contributions = count;
        out->pledges = pledgeCount;
        out->vouchers = voucherCount;
        out->sampleMember = givers.front().perNum;
        out->lastSunday = sundays.back();
    }
    return true;
}

} // namespace orvela::finance::bench
