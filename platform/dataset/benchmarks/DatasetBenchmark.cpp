// Speed of the operations every member list leans on: the quick name search over the all-members
// copy, filling a dataset, and copying a query result.
#include "ClientDataset.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <memory>

using namespace orvela;

namespace
{

constexpr int kMembers = 50000;

const QStringList kSurnames = {"김", "이", "박", "최", "정", "강", "조", "윤",
                               "장", "임", "한", "오", "서", "신", "권"};
const QStringList kSyllables = {"민", "서", "준", "지", "현", "영", "수", "철",
                                "희", "은", "하", "진", "우", "성", "혜"};

// Gives the same name for the same number on every run. The divisors 7 and 101 make the syllables
// change more slowly than the surname, so the parts combine in many ways: 105 gives surname 105 %
// 15 = 0, then 15 % 15 = 0, then 1, which is 김민서, the name the full_name search looks for.
QString koreanName(int i)
{
    return kSurnames[i % kSurnames.size()] + kSyllables[(i / 7) % kSyllables.size()] +
           kSyllables[(i / 101) % kSyllables.size()];
}

// The 49-field member layout the member datasets carry, filled like a church of 50,000 members.
ClientDataset &membersDataset()
{
    // Built on the first call and kept until the process ends, so the benchmarks that use it share
    // one dataset and must leave it unfiltered.
    static ClientDataset *dataset = [] {
        auto *ds = new ClientDataset;
        QList<DatasetField> fields;
        for (const char *name : {"NAME", "NAME2", "KYOGU", "GUYUK", "HOME_TEL", "HAND_PHONE", "EMAIL"})
            fields << textField(name, 25);
        // Fills up the seven named fields with F7 to F48.
        for (int i = fields.size(); i < 49; ++i)
            fields << textField(QString("F%1").arg(i), 25);
        ds->setFields(fields);
        ControlsDisabled hold(*ds);
        for (int i = 0; i < kMembers; ++i) {
            ds->append();
            // Positions 0, 2 and 5 are NAME, KYOGU and HAND_PHONE in the list above; the other
            // fields are left unset.
            ds->setValue(0, koreanName(i));
            ds->setValue(2, QString("%1교구").arg(i % 12 + 1));
            // Padded to four digits, so 42 gives 201-555-0042. The numbers repeat after 10,000
            // members.
            ds->setValue(5, QString("201-555-%1").arg(i % 10000, 4, 10, QChar('0')));
            ds->post();
        }
        return ds;
    }();
    return *dataset;
}

// Times setting the filter and counting what it keeps. The dataset is fetched before the loop, so
// building it is not timed.
void BM_PrefixFilter(benchmark::State &state, const QString &prefix, Qt::CaseSensitivity cs)
{
    ClientDataset &ds = membersDataset();
    for (auto _ : state) {
        ds.setPrefixFilter("name", prefix, cs);
        benchmark::DoNotOptimize(ds.recordCount());
    }
    // Read while the filter is still set; after clearFilter() it would count all the members.
    state.counters["matches"] = ds.recordCount();
    // Counts the members searched, not the matches, so the rates of different prefixes can be
    // compared.
    state.SetItemsProcessed(state.iterations() * kMembers);
    ds.clearFilter();
}
BENCHMARK_CAPTURE(BM_PrefixFilter, surname, QString("김"), Qt::CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrefixFilter, full_name, QString("김민서"), Qt::CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrefixFilter, case_insensitive, QString("김민"), Qt::CaseInsensitive)
    ->Unit(benchmark::kMillisecond);

// Times only the walk, as the filter is set before the loop. Every fifteenth member has this
// surname, which makes 3,334 records per pass. Each text is fetched by field name, so the name
// lookup is part of the time.
void BM_WalkFilteredRecords(benchmark::State &state)
{
    ClientDataset &ds = membersDataset();
    ds.setPrefixFilter("name", "김");
    for (auto _ : state) {
        qsizetype characters = 0;
        for (ds.first(); !ds.eof(); ds.next())
            characters += ds.text("HAND_PHONE").size();
        benchmark::DoNotOptimize(characters);
    }
    ds.clearFilter();
}
BENCHMARK(BM_WalkFilteredRecords)->Unit(benchmark::kMillisecond);

// Each pass fills a new dataset, so creating it and setting its fields are timed as well.
void BM_AppendUnderDisabledControls(benchmark::State &state)
{
    for (auto _ : state) {
        ClientDataset ds;
        ds.setFields({textField("per_num", 25), textField("name", 30), textField("kyogu", 25)});
        ControlsDisabled hold(ds);
        for (int i = 0; i < kMembers; ++i) {
            // Appending posts the record still pending from the round before, so only the last one
            // needs the post() after the loop.
            ds.append();
            ds.setValue(0, QString::number(i));
            ds.setValue(1, koreanName(i));
            ds.setValue(2, "1교구");
        }
        ds.post();
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_AppendUnderDisabledControls)->Unit(benchmark::kMillisecond);

// Dropped in main() while the application object still exists.
std::unique_ptr<orvela::testing::TestDatabase> g_database;

// Needs the local test stack (ORVELA_STACK_DIR); skipped without it.
void BM_CopyFromQuery(benchmark::State &state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // database is created once and reused.
    if (!g_database)
        g_database = std::make_unique<orvela::testing::TestDatabase>("dataset_bench");
    orvela::testing::TestDatabase &db = *g_database;
    if (!db.ready()) {
        state.SkipWithError(db.unavailableReason().toStdString().c_str());
        return;
    }
    // Runs once per process, so repeated calls do not insert the members again. A failed load is
    // remembered too, and later calls skip as well.
    static const bool loaded = [&db] {
        QSqlQuery q(db.connection());
        db.connection().transaction();
        q.prepare("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, HAND_PHONE, BIRTHDAY) "
                  "VALUES ('b_0001', ?, ?, ?, ?, ?)");
        QVariantList numbers, names, districts, phones, birthdays;
        for (int i = 0; i < kMembers; ++i) {
            numbers << i + 1;
            names << koreanName(i);
            districts << QString("%1교구").arg(i % 12 + 1);
            phones << QString("201-555-%1").arg(i % 10000, 4, 10, QChar('0'));
            birthdays << QDate(1950, 1, 1).addDays(i % 20000);
        }
        // The placeholders are filled by position, so this order must match the columns after
        // churchcode in the INSERT. Each list supplies one column and all have kMembers entries.
        for (QVariantList *column : {&numbers, &names, &districts, &phones, &birthdays})
            q.addBindValue(*column);
        // The commit is reached only when the whole batch went in.
        const bool ok = q.execBatch() && db.connection().commit();
        return ok;
    }();
    if (!loaded) {
        state.SkipWithError("could not load the members");
        return;
    }
    // One dataset takes every copy, so from the second pass on the copy replaces records already
    // there.
    ClientDataset ds;
    for (auto _ : state) {
        // A forward-only result can be read just once, so each pass runs the query anew and its
        // execution is timed along with the copy.
        QSqlQuery q(db.connection());
        q.setForwardOnly(true);
        q.exec("SELECT NAME, NAME2, KYOGU, GUYUK, HOME_TEL, HAND_PHONE, EMAIL, DATE(REGISTDAY) AS REGISTDAY, "
               "DATE(BIRTHDAY) AS BIRTHDAY, SEX, PER_NUM, STATE, RecID, etc FROM Person WHERE churchcode = 'b_0001'");
        benchmark::DoNotOptimize(ds.copyFrom(q));
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_CopyFromQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to the global's own destructor, which runs after main() returns, the database would
    // outlive app.
    g_database.reset();
    return 0;
}
