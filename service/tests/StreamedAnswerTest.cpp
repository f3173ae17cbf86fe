// Lists as long as a whole church are read from the database as rows arrive and, past a megabyte,
// sent while the rest is read, what the client has not taken yet waiting in a temporary file: the
// client gets exactly the bytes of the document made from the rows Qt's driver stores, gzipped or
// plain, UTF-8 or CP949, and the whole of it.
#include "MemberGenerator.h"
#include "RowDocument.h"
#include "ServiceTestSupport.h"
#include "TextEncodings.h"

using namespace orvela::service;
using namespace orvela::service::testing;

namespace
{

class StreamedAnswerTest : public ServiceSuite<StreamedAnswerTest>
{
public:
    static constexpr const char *kDatabase = "service_streamed_answer";

    static void SetUpTestSuite()
    {
        ServiceSuite::SetUpTestSuite();
        if (!fixture->ready())
            return;
        // Enough generated members for a list well past what is kept in memory, and members whose
        // values take the rarer ways: texts longer than a first buffer, markup, characters CP949
        // lacks, NULLs, the smallest date, flags.
        generated = bench::addMembers(fixture->database().connection(), QStringLiteral("demo_7351"), 2500, 100000);
        const QString longNote = QStringLiteral("가&<나>'다\"").repeated(900) + QStringLiteral("😀끝");
        const struct {
            int number;
            QString name;
            QString note;
            QVariant birthday;
            int leader;
        } members[] = {
            {90001, QStringLiteral("김<&>'\"😀"), longNote, QStringLiteral("1999-12-31"), 1},
            {90002, QStringLiteral("이 빈칸"), QString(), QVariant(), 0},
            {90003, QStringLiteral("박첫날"), QStringLiteral("x").repeated(20000), QStringLiteral("0001-01-01"), 1},
            // Texts that Qt's decoder does not give back byte for byte (a leading byte order mark)
            // or that lie at the edges of the UTF-8 forms: the answer is written from the stored
            // bytes, and must still read as the document of Qt's values.
            {90004, QStringLiteral("\uFEFF최\uFEFF"),
             QStringLiteral("x\uFFFE\uFFFF\uFDD0\uFFC2y\u0080\u07FF\u0800\uD7FF\uE000\uFFFDé\u00A0") +
                 QString::fromUcs4(U"\U0001D11E\U0010FFFD"),
             QStringLiteral("9999-12-31"), -1},
            {90005, QStringLiteral("탭\t제어\u0001끝"),
             QString::fromUtf8("a\0b", 3) + QStringLiteral("&amp;").repeated(300), QStringLiteral("1000-01-01"), 127},
        };
        for (const auto &m : members) {
            QSqlQuery q(fixture->database().connection());
            q.prepare("INSERT INTO Person (churchcode, PER_NUM, NAME, KYOGU, etc, BIRTHDAY, IsKyoguLeader, lon, "
                      "REGISTDAY) VALUES ('demo_7351', ?, ?, '1교구', ?, ?, ?, '-118.30', '2020-02-29')");
            for (const QVariant &v : {QVariant(m.number), QVariant(m.name), m.note.isNull() ? QVariant() : m.note,
                                      m.birthday, QVariant(m.leader)})
                q.addBindValue(v);
            generated = q.exec() && generated;
        }
    }

protected:
    // Today's document of the same rows: Qt's driver stores them, the document is made of them.
    static QByteArray storedRowsDocument(const QStringList &tags, const QString &order, bool cp949)
    {
        QStringList columns;
        for (const QString &tag : tags)
            columns << QStringLiteral("p.") + tag; // column names match the tags but for case
        QSqlQuery q = adminQuery(QStringLiteral("SELECT %1 FROM Person p WHERE p.churchcode = ? ORDER BY %2")
                                     .arg(columns.join(QStringLiteral(", ")), order),
                                 {QStringLiteral("demo_7351")});
        RowDocument doc(RowLayout(tags, {QStringLiteral("PER_NUM"), QStringLiteral("RECID")}));
        doc.addRows(q);
        return doc.answer(cp949).body;
    }

    static inline bool generated = false;
};

TEST_F(StreamedAnswerTest, WholeChurchListsArriveAsTheDocumentOfStoredRowsInEveryForm)
{
    ASSERT_TRUE(generated);
    const QString token = tokenOf("demo1");
    const QString fieldSearch = QString::fromLatin1(
        encodeWholeAddress("/orvelacloudus/SearchPersonField.php?churchcode=demo_7351&keyword=&gbcode=99"));
    const QString nameSearch = QStringLiteral("/orvelacloudus/SearchPersonName.php");
    const QByteArray everyMemberByBirthday = storedRowsDocument(kMemberTags, "p.BIRTHDAY, p.PER_NUM", false);
    const QByteArray everyMemberByNameCp949 = storedRowsDocument(nameSearchTags(), "p.NAME, p.PER_NUM", true);
    ASSERT_GT(everyMemberByBirthday.size(), 2 * RowDocument::kSpillAboveBytes);
    ASSERT_GT(everyMemberByNameCp949.size(), 2 * RowDocument::kSpillAboveBytes);

    enum class Ask { Get, Head, FormPost };
    const struct {
        const char *what;
        Ask ask;
        QByteArray acceptEncoding;
        QByteArray expected;
        bool gzipped;
    } cases[] = {
        {"gzipped", Ask::Get, "gzip", everyMemberByBirthday, true},
        {"plain", Ask::Get, "identity", everyMemberByBirthday, false},
        {"head", Ask::Head, "gzip", everyMemberByBirthday, false},
        {"CP949 form post, gzipped", Ask::FormPost, "gzip", everyMemberByNameCp949, true},
        {"CP949 form post, plain", Ask::FormPost, "identity", everyMemberByNameCp949, false},
    };
    for (const auto &c : cases) {
        Reply r;
        if (c.ask == Ask::FormPost)
            r = fixture->post(nameSearch, "personname=&gbcode=0", "application/x-www-form-urlencoded", token,
                              {{"Accept-Encoding", c.acceptEncoding}});
        else if (c.ask == Ask::Head)
            r = fixture->headPath(fieldSearch, token, {{"Accept-Encoding", c.acceptEncoding}});
        else
            r = fixture->getPath(fieldSearch, token, {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_EQ(r.status, 200) << c.what;
        EXPECT_EQ(r.headers.value("content-encoding"), c.gzipped ? "gzip" : "") << c.what;
        EXPECT_EQ(r.headers.value("vary"), "Accept-Encoding") << c.what;
        if (c.ask == Ask::Head) {
            // What a GET without gzip would send.
            EXPECT_EQ(r.headers.value("content-length").toLongLong(), c.expected.size()) << c.what;
            continue;
        }
        EXPECT_EQ(r.headers.value("content-type"),
                  c.ask == Ask::FormPost ? "text/xml; charset=EUC-KR" : "text/xml; charset=UTF-8")
            << c.what;
        // The answer starts while its rows are still read, before its length is known.
        EXPECT_EQ(r.headers.value("transfer-encoding"), "chunked") << c.what;
        EXPECT_FALSE(r.headers.contains("content-length")) << c.what;
        EXPECT_EQ(r.bytes.size(), c.expected.size()) << c.what;
        EXPECT_TRUE(r.bytes == c.expected) << c.what;
    }

    // Every member is in the list, the long notes whole.
    const QString text = QString::fromUtf8(everyMemberByBirthday);
    EXPECT_EQ(rowTexts(text).size(), adminCount("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'"));
    EXPECT_TRUE(text.contains(QStringLiteral("가&amp;&lt;나&gt;&apos;다&quot;").repeated(900) + QStringLiteral("😀끝")));
    EXPECT_TRUE(text.contains(QStringLiteral("<BIRTHDAY>0001-01-01</BIRTHDAY>")));
}

TEST_F(StreamedAnswerTest, ShortListsAndTheNextRequestsOfTheSameWorkersStayAsBefore)
{
    ASSERT_TRUE(generated);
    // Whole lists and short ones in turn on every worker: a worker whose list was read unbuffered
    // serves its next statements, kept or unbuffered, as before.
    for (int round = 0; round < 8; ++round) {
        const Reply whole = getAs("demo1", "SearchPersonField.php", "churchcode=demo_7351&keyword=&gbcode=99");
        ASSERT_EQ(whole.status, 200) << round;
        EXPECT_TRUE(whole.body.endsWith("</row></result>")) << round;
        const Reply one = getAs("demo1", "SearchPersonNumber.php", "churchcode=demo_7351&personcode=90001");
        ASSERT_EQ(answerRows(one.body).size(), 1) << round;
        // A short answer keeps its length in the header.
        EXPECT_EQ(one.headers.value("content-length").toLongLong(), one.bytes.size()) << round;
        EXPECT_FALSE(one.headers.contains("transfer-encoding")) << round;
        EXPECT_EQ(answerRows(one.body)[0]["ISKYOGULEADER"], "1") << round;
        const Reply numbers = getAs("demo1", "getPernumList.php", "churchcode=demo_7351");
        EXPECT_EQ(column(numbers.body, "per_num").size(),
                  adminCount("SELECT COUNT(*) FROM Person WHERE churchcode = 'demo_7351'"))
            << round;
    }
}

} // namespace
