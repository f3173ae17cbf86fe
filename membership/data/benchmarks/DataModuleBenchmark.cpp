// Speed of the two bulk paths of the data module: loading a large member answer into a dataset
// (beside a raw QXmlStreamReader pass over the same text),
// and the quick name search over the all-members cache.
#include "ClientDataset.h"
#include "DataModule.h"
#include "LoginState.h"
#include "MemberColumns.h"
#include "RowDocument.h"
#include "RowReader.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

using namespace orvela;
using namespace orvela::common;
using namespace orvela::membership;

namespace
{

const QStringList familyNames = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임"};
const QStringList givenNames = {"성호", "선영", "민준", "서연", "하은", "준영", "지혜", "수진", "동건", "예린"};

// The name parts repeat every 100 members and the number keeps each name distinct: member 12 is
// "박선영12".
QString memberName(int i)
{
    return familyNames[i % 10] + givenNames[(i / 10) % 10] + QString::number(i);
}

QString memberAnswer(int rows)
{
    QString text = QStringLiteral("<?xml version='1.0' encoding='euc-kr'?><result>");
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("<row>");
        for (const QString &tag : memberTags()) {
            // Other columns hold the lower-case tag and the row number, so KYOGU in row 5 is
            // "kyogu5". The address is in URL form, with "+" for blanks and %2C for the comma.
            QString value = tag == QLatin1String("NAME") ? memberName(i) : tag.toLower() + QString::number(i);
            if (tag == QLatin1String("ADDRESS"))
                value = QStringLiteral("3700+Wilshire+Blvd%2C+Los+Angeles");
            text += QStringLiteral("<%1>%2</%1>").arg(tag, value);
        }
        text += QStringLiteral("</row>");
    }
    return text + QStringLiteral("</result>");
}

void BM_ReadMemberAnswerIntoDataset(benchmark::State &state)
{
    // The answer is built once, outside the timed loop, so making the text does not count.
    const QString answer = memberAnswer(int(state.range(0)));
    NamedRead read;
    read.tags = memberTags();
    read.cipherKey = QStringLiteral("demo_7351");
    ClientDataset cds;
    cds.setFields(memberDatasetLayout());
    for (auto _ : state) {
        RowDocument doc;
        doc.load(answer);
        // Each pass starts from an empty dataset, so the time does not depend on the passes before
        // it. The emptying itself is part of the measured time, as is the parsing above.
        emptyQuietly(cds);
        benchmark::DoNotOptimize(fillByName(doc, cds, read));
    }
    // One item is one member row, which makes the rates of the three sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadMemberAnswerIntoDataset)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The raw baseline: the same answer through QXmlStreamReader alone, every token visited and every
// column text taken, nothing stored.
void BM_RawStreamParseOfMemberAnswer(benchmark::State &state)
{
    const QString answer = memberAnswer(int(state.range(0)));
    for (auto _ : state) {
        QXmlStreamReader reader(answer);
        qsizetype characters = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::Characters)
                characters += reader.text().size();
        // Using the total keeps the compiler from dropping the loop that produced it.
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawStreamParseOfMemberAnswer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The row document's own share: the answer parsed into rows, no dataset.
void BM_LoadMemberAnswerDocument(benchmark::State &state)
{
    const QString answer = memberAnswer(int(state.range(0)));
    for (auto _ : state) {
        // A new document for each pass, so no rows or buffers are taken over from the last one.
        // The gap between this time and that of the dataset benchmark is roughly the cost of
        // emptying and filling the dataset.
        RowDocument doc;
        doc.load(answer);
        benchmark::DoNotOptimize(doc.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadMemberAnswerDocument)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Fills the dataset by field number, so the numbers must follow memberDatasetLayout(): 0 is NAME,
// 16 ADDRESS, 17 PER_NUM and 20 STATE. Every seventh member, beginning with the first, gets a
// state other than "교인", so a search for active members has rows to leave out.
void fillCache(ClientDataset &cache, int members)
{
    cache.setFields(memberDatasetLayout());
    ControlsDisabled quiet(cache);
    for (int i = 0; i < members; ++i) {
        cache.append();
        cache.setValue(0, memberName(i));
        cache.setValue(17, QString::number(i + 1));
        cache.setValue(20, i % 7 == 0 ? QStringLiteral("이사") : QStringLiteral("교인"));
        cache.setValue(16, QStringLiteral("3700 Wilshire Blvd, Los Angeles"));
    }
    // Completes the last record; the ones before it rely on the next append().
    cache.post();
}

void BM_NameSearchOverAllMembersCache(benchmark::State &state)
{
    glbChurchCode = QStringLiteral("demo_7351");
    TDM dm;
    // The filling happens before the timed loop, which measures the search calls alone.
    fillCache(dm.QueryAll, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(dm.db_mysql_getPersonInfobyName(QStringLiteral("김성"), 1, dm.cdPersonAll));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NameSearchOverAllMembersCache)->Arg(50000)->Unit(benchmark::kMillisecond);

// The filter alone, on a copy already made: what a second keystroke costs.
void BM_PrefixFilterOnly(benchmark::State &state)
{
    ClientDataset cache;
    fillCache(cache, int(state.range(0)));
    for (auto _ : state) {
        cache.setPrefixFilter(QStringLiteral("NAME"), QStringLiteral("김성"), Qt::CaseInsensitive);
        // Asking for the count while the filter is on includes any work the dataset puts off until
        // its records are counted.
        benchmark::DoNotOptimize(cache.recordCount());
        // Without this the next pass would begin with the filter already set, not with the full
        // list.
        cache.clearFilter();
    }
}
BENCHMARK(BM_PrefixFilterOnly)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark library's own options out of the arguments before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
