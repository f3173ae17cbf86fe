// The update store as the updater uses it: HEAD lengths it adds up for its gauges, the files it
// downloads by the names its lists give, the list names its forced update spells in other case, and
// names that try to leave the store.
#include "ServiceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orvela::service::testing;

namespace
{

// Fills the store's folder once for the suite, then asks the running server for its contents with
// HEAD and GET and compares the answers with the bytes written. The setup keeps the names and
// contents of the ordinary files in a shared list, from which the length and letter case tests
// take their expected values. Beside them it lays a file outside the store, one in a subfolder and
// a link, which the last test must not be able to fetch.
class UpdateStoreTest : public ServiceSuite<UpdateStoreTest>
{
public:
    static constexpr const char *kDatabase = "service_update_store";

    static void SetUpTestSuite()
    {
        ServiceSuite::SetUpTestSuite();
        if (!fixture->ready())
            return;
        // A list long enough that a server willing to compress text would do it.
        QByteArray list = "[KZQ 2.0.1.5]\r\n";
        for (int i = 0; i < 200; ++i)
            list += "orvela-member-part" + QByteArray::number(i) +
                    ".dll,2.0.1.5,9f86d081884c7d659a2feaa0c55ad015,12345\r\n";
        QByteArray program;
        // The bytes run from 0 to 250: i = 0 gives 0, i = 7 gives (217 + 1) % 251 = 218. Zero
        // bytes and bytes above 127 would show an answer that was cut at a NUL or converted as
        // text.
        for (int i = 0; i < 300000; ++i)
            program += static_cast<char>((i * 31 + i / 7) % 251);
        files = {{"Update.txt", list},
                 {"UpdateQJV.txt", "[QJV 1.0.0.1]\r\norvela-finance.exe,1.0.0.1\r\n"},
                 {"Update.txt.sig", QByteArray(64, '\x5a')},
                 {"orvela-member.exe", program},
                 {"readme_KZQ.txt", "새 기능 안내\r\n"},
                 {"empty.dat", QByteArray()}};
        for (const auto &[name, content] : files)
            write(store() + '/' + name, content);
        // The file lies one level above the store, where "../secret.txt" would reach it. The link
        // gives the same file a plain name inside the store, so checking the name alone does not
        // keep it in.
        write(QFileInfo(store()).absolutePath() + "/secret.txt", "outside the store");
        write(store() + "/sub/inner.txt", "in a folder of the store");
        QFile::link(QFileInfo(store()).absolutePath() + "/secret.txt", store() + "/link.txt");
    }

protected:
    static QString store() { return fixture->server().settings().storeRoot; }
    // Creates missing folders first, which "sub/inner.txt" needs, and replaces an existing file. A
    // failed open is not reported here; it shows later as a wrong status or content.
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }

    static inline std::vector<std::pair<QString, QByteArray>> files;
};

TEST_F(UpdateStoreTest, HeadAnnouncesExactlyTheLengthGetDelivers)
{
    for (const auto &[name, content] : files) {
        const QString path = "/update/" + name;
        // The client offers compression; the store must not take it up (the lengths would differ).
        const ServiceFixture::ExtraHeaders offer = {{"Accept-Encoding", "gzip, deflate, br"}};
        const Reply head = fixture->headPath(path, {}, offer);
        const Reply get = fixture->getPath(path, {}, offer);
        ASSERT_EQ(head.status, 200) << name.toStdString();
        ASSERT_EQ(get.status, 200) << name.toStdString();
        // Both lengths are compared with the written size, not with each other, so that two
        // equally wrong answers fail. For empty.dat the header must be there and say 0.
        EXPECT_EQ(head.headers.value("content-length"), QByteArray::number(content.size())) << name.toStdString();
        EXPECT_EQ(get.headers.value("content-length"), QByteArray::number(content.size())) << name.toStdString();
        EXPECT_EQ(get.bytes, content) << name.toStdString();
        EXPECT_TRUE(head.bytes.isEmpty()) << name.toStdString();
        for (const Reply &r : {head, get}) {
            EXPECT_FALSE(r.headers.contains("content-encoding")) << name.toStdString();
            EXPECT_FALSE(r.headers.contains("transfer-encoding")) << name.toStdString();
            EXPECT_EQ(r.headers.value("x-content-type-options"), "nosniff") << name.toStdString();
        }
    }
}

TEST_F(UpdateStoreTest, ListsAreNeverTakenFromACache)
{
    for (const char *name : {"Update.txt", "UpdateQJV.txt", "Update.txt.sig"}) {
        const Reply r = fixture->getPath(QString("/update/") + name);
        EXPECT_EQ(r.headers.value("cache-control"), "no-cache") << name;
    }
}

TEST_F(UpdateStoreTest, ListNamesAreFoundInAnyLetterCaseButExactNamesComeFirst)
{
    // Compares names exactly, and gives empty bytes for a name that is not in the list.
    const auto contentOf = [](const QString &name) {
        for (const auto &[n, c] : files)
            if (n == name)
                return c;
        return QByteArray();
    };
    for (const auto &[asked, stored] : std::vector<std::pair<QString, QString>>{
             {"update.txt", "Update.txt"}, {"updateQJV.txt", "UpdateQJV.txt"}, {"UPDATE.TXT", "Update.txt"}}) {
        EXPECT_EQ(fixture->getPath("/update/" + asked).bytes, contentOf(stored)) << asked.toStdString();
        EXPECT_EQ(fixture->headPath("/update/" + asked).headers.value("content-length"),
                  QByteArray::number(contentOf(stored).size()))
            << asked.toStdString();
    }

    // Two names that differ only in case need a file system that tells them apart; elsewhere the
    // second write would replace the first.
    write(store() + "/Notes.txt", "upper");
    write(store() + "/notes.txt", "lower");
    EXPECT_EQ(fixture->getPath("/update/Notes.txt").body, "upper");
    EXPECT_EQ(fixture->getPath("/update/notes.txt").body, "lower");
}

TEST_F(UpdateStoreTest, NamesThatLeaveTheStoreOrNameNoFileAreNotFound)
{
    // %2F is a slash, %5C a backslash, %2e a dot and %00 a NUL, so the names only take their shape
    // after decoding. A file in a subfolder is refused too, although it lies within the store.
    for (const char *path : {"/update/..%2Fsecret.txt", "/update/..%5Csecret.txt", "/update/%2e%2e", "/update/..",
                             "/update/.", "/update/sub", "/update/sub%2Finner.txt", "/update/link.txt",
                             "/update/Update.txt%00.exe", "/update/missing.txt", "/update/"}) {
        const Reply r = fixture->getPath(path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_FALSE(r.body.contains("outside the store")) << path;
        EXPECT_FALSE(r.body.contains("in a folder of the store")) << path;
        EXPECT_EQ(fixture->headPath(path).status, 404) << path;
    }
}

} // namespace
