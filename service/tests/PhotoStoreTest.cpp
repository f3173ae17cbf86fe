// The member photo store over real HTTPS: which uploads are stored and which are refused, that a
// stored photo is always whole, that a delete touches only its own file, and who may read a photo.
#include "PhotoStore.h"
#include "ServiceTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>
#include <atomic>
#include <thread>

using namespace orvela::service::testing;

namespace
{

// The church whose folder, URLs and file names the tests use. The code is also written out in the
// SQL, the request bodies and the expected file names below, so changing it here alone would break
// them.
const QString kChurch = QStringLiteral("demo_7351");
// The query's imagefile stays empty on purpose: the name that the store judges and saves under
// travels as the file name of the multipart part, see upload().
const QString kUploadPath = QStringLiteral("/orvelacloudus/upload.php?imagefile=&churchcode=demo_7351");
const QString kUnlinkPath = QStringLiteral("/orvelacloudus/unlinkimage.php");

// Different fill characters give different pictures, so comparing bytes tells which upload a file
// came from. The cases at the size limit rely on the result being exactly size bytes long.
QByteArray jpeg(char fill, int size = 2000)
{
    return jpegPicture(fill, size);
}

QByteArray png()
{
    return pngPicture();
}
QByteArray gif()
{
    return gifPicture();
}

// The tests act through HTTPS requests and then look at the server's photo folder directly, or
// place files there first and request them. That folder outlives a single test, so each test
// begins by emptying it. Members come from the demo data by district, because the rights of some
// users depend on it.
class PhotoStoreTest : public ServiceSuite<PhotoStoreTest>
{
public:
    static constexpr const char *kDatabase = "service_photo_store";

protected:
    // Removes the church's folder only; files that tests put straight into the photo root, such as
    // outside.jpg and secret.txt, are not cleared here.
    void setUpReadyTest() override { QDir(churchFolder()).removeRecursively(); }

    static QString photoRoot() { return fixture->server().settings().photoRoot; }
    static QString churchFolder() { return photoRoot() + QLatin1Char('/') + kChurch; }
    static QString photoFile(const QString &name) { return churchFolder() + QLatin1Char('/') + name; }

    // A file that cannot be opened reads as empty. Callers compare with non-empty pictures, so a
    // missing file fails the comparison.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Puts a file in place without the service, so names that an upload would refuse can exist
    // too. The folder is created first because the set-up removed it. A failed ASSERT leaves only
    // this helper, not the calling test.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Every file below the fixture's temporary folder (photo root, store, certificates), so a
    // refused upload that still wrote something anywhere is seen.
    static QStringList allFiles()
    {
        // Sorted because the iterator promises no order and callers compare two lists for
        // equality. The list holds paths, not contents.
        QStringList files;
        // absolutePath() gives the parent of the photo root. Hidden files are included so that a
        // leftover temporary file with a leading dot counts too.
        QDirIterator it(QFileInfo(photoRoot()).absolutePath(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    // A member of the demo church inside (or outside) the district kyogu1 is bound to.
    static QString memberNumber(bool inKyogu1District)
    {
        // Ordering by number and taking the first row yields the same member on each call, so a
        // test can ask again and get the same file name.
        return scalar(QStringLiteral("SELECT PER_NUM FROM Person WHERE churchcode = 'demo_7351' AND KYOGU %1 '1교구' "
                                     "ORDER BY PER_NUM LIMIT 1")
                          .arg(inKyogu1District ? "=" : "<>"))
            .toString();
    }

    // The part is declared image/jpeg whatever it holds, PNG and GIF included, so acceptance
    // cannot depend on that header matching the content. An empty user sends the request without a
    // token.
    static Reply upload(const QByteArray &fileName, const QByteArray &content, const QString &user = "demo1")
    {
        return fixture->postMultipart(kUploadPath, {{"userfile", fileName, content, "image/jpeg"}},
                                      user.isEmpty() ? QString() : tokenOf(user));
    }
    static Reply unlink(const QString &imageFile, const QString &user = "demo1")
    {
        // Encoding keeps the name one form value: "../outside.jpg" travels as "..%2Foutside.jpg"
        // and reaches the script with its slash restored.
        const QByteArray body = "churchcode=demo_7351&imagefile=" + QUrl::toPercentEncoding(imageFile);
        return fixture->post(kUnlinkPath, body, "application/x-www-form-urlencoded; charset=UTF-8", tokenOf(user));
    }
};

TEST_F(PhotoStoreTest, UploadStoresOnlyCanonicalNamesWithMatchingPictures)
{
    const QByteArray member = memberNumber(true).toUtf8();
    const QByteArray canonical = "demo_7351_face" + member + ".jpg";
    // Taken from the running server, so the two boundary cases follow the setting: limit bytes are
    // stored, limit + 1 are refused.
    const qint64 limit = fixture->server().settings().maxPhotoBytes;
    struct Case {
        const char *what;
        QByteArray fileName;
        QByteArray content;
        QString storedAs; // empty: refused, nothing written anywhere
    };
    // A stored name is the church code, "_face", the number without leading zeros and the
    // extension in lower case. ".JPEG" becomes ".jpeg", not ".jpg", and "face0" plus the number
    // loses its zero. A client folder such as "C:\Photos\" is dropped, while names with "../" are
    // refused outright. The NUL is appended as a one-byte array because a plain string literal
    // would end there. Several refused cases have a good name, so only their content or size can
    // be the reason.
    const std::vector<Case> cases = {
        {"canonical", canonical, jpeg('a'), canonical},
        {"extension in capitals", "demo_7351_face" + member + ".JPEG", jpeg('b'), "demo_7351_face" + member + ".jpeg"},
        {"number with leading zeros", "demo_7351_face0" + member + ".jpg", jpeg('b'), canonical},
        {"png", "demo_7351_face" + member + ".png", png(), "demo_7351_face" + member + ".png"},
        {"folder of the client machine", "C:\\Photos\\" + canonical, jpeg('c'), canonical},
        {"exactly the size limit", canonical, jpeg('d', int(limit)), canonical},
        {"traversal", "../x.jpg", jpeg('e'), {}},
        {"traversal to a canonical name", "../demo_7351_face" + member + "/../../x.jpg", jpeg('e'), {}},
        {"other church's name", "test_0001_face1.jpg", jpeg('e'), {}},
        {"script extension", "demo_7351_face" + member + ".php", jpeg('e'), {}},
        {"no extension", "demo_7351_face" + member, jpeg('e'), {}},
        {"user's own name", "photo.gif", gif(), {}},
        {"placeholder name", "NoImage.jpg", jpeg('e'), {}},
        {"NUL byte", QByteArray("demo_7351_face" + member + QByteArray(1, '\0') + ".jpg"), jpeg('e'), {}},
        {"one byte over the limit", canonical, jpeg('e', int(limit) + 1), {}},
        {"6 MB", canonical, jpeg('e', 6 * 1024 * 1024), {}},
        {"HTML with a picture name", canonical, "<html><script>alert(1)</script></html>", {}},
        {"PNG content under .jpg", canonical, png(), {}},
        {"JPEG magic bytes, then a page and a script",
         canonical,
         QByteArray("\xFF\xD8\xFF\xE0", 4) + "<html><?php system($_GET['c']); ?></html>" + QByteArray(3000, ' '),
         {}},
        {"PNG signature, then text",
         "demo_7351_face" + member + ".png",
         QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(500, 'p'),
         {}},
        {"empty file", canonical, QByteArray(), {}},
        {"member that does not exist", "demo_7351_face987654.jpg", jpeg('e'), {}},
    };
    for (const Case &c : cases) {
        // Each case starts without the church's folder. Otherwise a refused upload that wrote over
        // the canonical file of an earlier case would leave the list of paths unchanged and go
        // unnoticed.
        QDir(churchFolder()).removeRecursively();
        const QStringList before = allFiles();
        const Reply r = upload(c.fileName, c.content);
        if (c.storedAs.isEmpty()) {
            // Any answer but OK will do here; what matters is that nothing was written.
            EXPECT_NE(r.body, "OK") << c.what;
            EXPECT_EQ(allFiles(), before) << c.what;
        } else {
            EXPECT_EQ(r.body, "OK") << c.what;
            EXPECT_EQ(readFile(photoFile(c.storedAs)), c.content) << c.what;
            // The whole folder is compared, hidden files included, so a second copy under the name
            // as sent or a leftover temporary file fails the case.
            EXPECT_EQ(QDir(churchFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{c.storedAs}) << c.what;
        }
    }
}

TEST_F(PhotoStoreTest, UploadNeedsASessionARightAndTheMembersDistrict)
{
    const QString inDistrict = memberNumber(true);
    const QString elsewhere = memberNumber(false);
    struct Case {
        QString user;
        QString member;
        int status;
        QString body;
    };
    // The three 403 answers have different grounds: guest3 lacks the right even for a member in
    // the district, kyogu1 has it but not for a member elsewhere, and test1 is signed in to a
    // church other than the one in the URL.
    const std::vector<Case> cases = {
        {"", inDistrict, 401, "ERROR AUTH"},
        {"guest3", inDistrict, 403, "ERROR DENIED"},
        {"kyogu1", elsewhere, 403, "ERROR DENIED"},
        {"kyogu1", inDistrict, 200, "OK"},
        {"test1", inDistrict, 403, "ERROR CHURCH_MISMATCH"}, // its session is of the other church
    };
    for (const Case &c : cases) {
        const Reply r = upload(("demo_7351_face" + c.member + ".jpg").toUtf8(), jpeg('k'), c.user);
        EXPECT_EQ(r.status, c.status) << c.user.toStdString();
        EXPECT_EQ(r.body, c.body) << c.user.toStdString();
        // The file must exist exactly when the answer was OK, so a refusal that still stored the
        // picture fails as well.
        EXPECT_EQ(QFile::exists(photoFile("demo_7351_face" + c.member + ".jpg")), c.body == "OK")
            << c.user.toStdString();
        // kyogu1's accepted upload and test1's refused one use the same member. Without this the
        // file of the first would look like one stored by the second.
        QDir(churchFolder()).removeRecursively();
    }
}

TEST_F(PhotoStoreTest, ReplacedPhotoIsAlwaysOneWholeVersion)
{
    const QString name = "demo_7351_face" + memberNumber(true) + ".jpg";
    // The sizes lie far apart so that a partial write, or a short picture written over a long one,
    // matches neither version.
    const QByteArray large = jpeg('L', 300000);
    const QByteArray small = jpeg('s', 1000);
    ASSERT_EQ(upload(name.toUtf8(), large).body, "OK");
    ASSERT_EQ(upload(name.toUtf8(), small).body, "OK");
    EXPECT_EQ(readFile(photoFile(name)), small); // nothing of the longer old file is left behind

    // Readers running while the photo is replaced over and over see one version or the other.
    std::atomic<bool> writing = true;
    // Written by the reader thread and read by the test after the join. Failures are counted there
    // and asserted here.
    std::atomic<int> torn = 0;
    std::atomic<int> reads = 0;
    const QString path = "/orvelacloudus/person/demo_7351/" + name;
    const QString reader = tokenOf("demo1");
    // The thread uses the test's locals by reference, so it must be joined before they go. Keep
    // fatal assertions out of the stretch up to join(): an early return would destroy a running
    // thread and end the process.
    std::thread readerThread([&] {
        while (writing && reads < 400) {
            const Reply r = fixture->getPath(path, reader);
            ++reads;
            // A status other than 200 counts as torn too, so a moment in which the old photo is
            // gone and the new one not yet there is also caught.
            if (r.status != 200 || (r.bytes != large && r.bytes != small))
                ++torn;
        }
    });
    // Starts with the large picture because the small one is in place, so each round changes the
    // content; the last round, 19, leaves the small one.
    for (int i = 0; i < 20; ++i)
        upload(name.toUtf8(), i % 2 ? small : large);
    writing = false;
    readerThread.join();
    // Without a single read the torn count would be zero and prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(QDir(churchFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{name}); // no temporary left
}

TEST_F(PhotoStoreTest, UnlinkDeletesOnlyTheNamedFile)
{
    const QString member = memberNumber(true);
    const QString base = "demo_7351_face" + member;
    // Near misses of the deleted name: the same member with another extension or none, a number
    // that merely begins with the same digits (for member 12 that is face121), and another member.
    const QStringList others = {base + ".png", base + "1.jpg", base, "demo_7351_face9.jpg"};
    for (const QString &name : others + QStringList{base + ".jpg"})
        writeFile(photoFile(name), jpeg('u'));
    // Lies one level above the church's folder, exactly where "../outside.jpg" leads, so a
    // traversal that worked would delete a real file.
    const QString outside = photoRoot() + "/outside.jpg";
    writeFile(outside, jpeg('o'));

    // Each name must be refused as a value, not quietly reduced to a valid one: "../" before the
    // existing photo's name must not delete that photo.
    for (const QString &refused :
         {QString("../outside.jpg"), QString("../" + base + ".jpg"), QString(base + ".jpg/../../outside.jpg"),
          QString("test_0001_face1.jpg"), QString(base + ".jpg.bak"), QString(base + ".php"), QString("")}) {
        const Reply r = unlink(refused);
        EXPECT_EQ(r.body, "ERROR BAD_VALUE") << refused.toStdString();
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(photoFile(base + ".jpg")));

    EXPECT_EQ(unlink(base + ".jpg").body, "OK");
    EXPECT_FALSE(QFile::exists(photoFile(base + ".jpg")));
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(photoFile(name))) << name.toStdString();
    EXPECT_EQ(unlink(base + ".jpg").body, "OK"); // already gone is fine
}

TEST_F(PhotoStoreTest, UnlinkNeedsTheDeleteRightAndTheMembersDistrict)
{
    const QString inDistrict = "demo_7351_face" + memberNumber(true) + ".jpg";
    const QString elsewhere = "demo_7351_face" + memberNumber(false) + ".jpg";
    writeFile(photoFile(inDistrict), jpeg('r'));
    writeFile(photoFile(elsewhere), jpeg('r'));
    // guest3 fails on the right and kyogu1 on the district. The permitted delete comes last
    // because the checks before it need both files in place.
    EXPECT_EQ(unlink(inDistrict, "guest3").body, "ERROR DENIED");
    EXPECT_EQ(unlink(elsewhere, "kyogu1").body, "ERROR DENIED");
    EXPECT_TRUE(QFile::exists(photoFile(inDistrict)));
    EXPECT_TRUE(QFile::exists(photoFile(elsewhere)));
    EXPECT_EQ(unlink(inDistrict, "kyogu1").body, "OK");
    EXPECT_FALSE(QFile::exists(photoFile(inDistrict)));
}

TEST_F(PhotoStoreTest, OtherSpellingsOfOnePhotoNameReplaceTheOneStoredPhoto)
{
    const QByteArray member = memberNumber(true).toUtf8();
    const QString canonical = "demo_7351_face" + member + ".jpg";
    QDir(churchFolder()).removeRecursively();
    // Each round uploads another spelling with another fill, so the content shows that the newest
    // upload replaced the photo, and the folder list shows that no second file appeared.
    for (const auto &[spelling, fill] :
         std::vector<std::pair<QByteArray, char>>{{"demo_7351_face" + member + ".jpg", 'a'},
                                                  {"demo_7351_face" + member + ".JPG", 'b'},
                                                  {"demo_7351_face00" + member + ".Jpg", 'c'}}) {
        ASSERT_EQ(upload(spelling, jpeg(fill)).body, "OK") << spelling.toStdString();
        EXPECT_EQ(QDir(churchFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{canonical})
            << spelling.toStdString();
        EXPECT_EQ(readFile(photoFile(canonical)), jpeg(fill)) << spelling.toStdString();
        // Reading maps the name as well: the request ends in ".JPG" while the file on disk ends in
        // ".jpg".
        EXPECT_EQ(fixture->getPath("/orvelacloudus/person/demo_7351/demo_7351_face" + member + ".JPG", tokenOf("demo1"))
                      .bytes,
                  jpeg(fill));
    }
    EXPECT_EQ(unlink("demo_7351_face" + member + ".JPG").body, "OK");
    EXPECT_TRUE(QDir(churchFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(PhotoStoreTest, AMemberKeepsOnePhotoWhateverPictureFormatIsUploaded)
{
    const QByteArray member = memberNumber(true).toUtf8();
    const QByteArray stem = "demo_7351_face" + member;
    QDir(churchFolder()).removeRecursively();
    // A file without an extension left from the old system, then one format after another.
    writeFile(photoFile(stem), jpeg('o'));
    // Each format must push out the one before it, and the first upload the file without
    // extension. Unlike an upload, unlinking leaves the member's files with other extensions
    // alone. The closing ".jpg" has a new fill, so the first one cannot pass for it.
    const struct {
        QByteArray extension;
        QByteArray content;
    } uploads[] = {{".jpg", jpeg('a')}, {".png", png()}, {".jpeg", jpeg('b')}, {".gif", gif()}, {".jpg", jpeg('c')}};
    for (const auto &u : uploads) {
        ASSERT_EQ(upload(stem + u.extension, u.content).body, "OK") << u.extension.toStdString();
        EXPECT_EQ(QDir(churchFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{stem + u.extension})
            << u.extension.toStdString();
        EXPECT_EQ(readFile(photoFile(stem + u.extension)), u.content) << u.extension.toStdString();
    }
}

TEST_F(PhotoStoreTest, PhotoFollowsTheDistrictBindingAndIsNoFinanceRead)
{
    const QString inside = "demo_7351_face" + memberNumber(true) + ".jpg";
    const QString outside = "demo_7351_face" + memberNumber(false) + ".jpg";
    writeFile(photoFile(inside), jpeg('h'));
    writeFile(photoFile(outside), jpeg('i'));
    const QString finance = tag(fixture->get("loginFin.php", "id1=fin1&passwd1=orvela7351").body, "token");
    // Stops here if the finance sign-in gave no token of the expected length; the 403 expected
    // below would otherwise say nothing about finance sessions.
    ASSERT_EQ(finance.size(), 43);
    struct Case {
        QString name;
        QString token;
        int status;
    };
    // demo1 gets the very photo that kyogu1 is refused, which shows that the 403 comes from the
    // district and not from the file.
    const std::vector<Case> cases = {
        {inside, tokenOf("kyogu1"), 200},
        {outside, tokenOf("kyogu1"), 403},
        {outside, tokenOf("demo1"), 200},
        {inside, finance, 403},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fixture->getPath("/orvelacloudus/person/demo_7351/" + c.name, c.token).status, c.status)
            << c.name.toStdString();
}

TEST_F(PhotoStoreTest, PhotoIsServedWholeToItsOwnChurchOnly)
{
    const QString name = "demo_7351_face" + memberNumber(true) + ".jpg";
    const QByteArray content = jpeg('g', 5000);
    writeFile(photoFile(name), content);
    // A real file one level above the church's folder, so the encoded "../" paths below have
    // something to reach if they were followed.
    writeFile(photoRoot() + "/secret.txt", "not a photo");
    const QString path = "/orvelacloudus/person/demo_7351/" + name;

    const Reply own = fixture->getPath(path, tokenOf("demo1"));
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(own.bytes, content);
    EXPECT_EQ(own.headers.value("content-type"), "image/jpeg");
    EXPECT_EQ(own.headers.value("content-length"), QByteArray::number(content.size()));
    EXPECT_EQ(own.headers.value("cache-control"), "private, no-cache");
    EXPECT_EQ(own.headers.value("x-content-type-options"), "nosniff");
    EXPECT_FALSE(own.headers.value("etag").isEmpty());
    EXPECT_TRUE(own.headers.value("last-modified").endsWith(" GMT"));
    // Sending the ETag back must save the transfer: 304 with no body as long as the file is
    // unchanged.
    const Reply unchanged = fixture->getPath(path, tokenOf("demo1"), {{"If-None-Match", own.headers.value("etag")}});
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_TRUE(unchanged.bytes.isEmpty());

    struct Case {
        QString path;
        QString user;
        int status;
    };
    // A wrong church answers 403 before any name matters, even for a name that exists elsewhere.
    // Names that are no photo of the church answer 404: "%2e%2e" is "..", "%2F" a slash, "%5C" a
    // backslash and "%00" a NUL, which must not cut the name short after ".jpg".
    const std::vector<Case> cases = {
        {path, "", 401},
        {path, "test1", 403}, // another church's session
        {"/orvelacloudus/person/test_0001/" + name, "demo1", 403},
        {"/orvelacloudus/person/demo_7351/demo_7351_face987654.jpg", "demo1", 404},
        {"/orvelacloudus/person/demo_7351/%2e%2e", "demo1", 404},
        {"/orvelacloudus/person/demo_7351/..%2Fsecret.txt", "demo1", 404},
        {"/orvelacloudus/person/demo_7351/..%5Csecret.txt", "demo1", 404},
        {"/orvelacloudus/person/demo_7351/" + name + "%00.txt", "demo1", 404},
    };
    for (const Case &c : cases) {
        const Reply r = fixture->getPath(c.path, c.user.isEmpty() ? QString() : tokenOf(c.user));
        EXPECT_EQ(r.status, c.status) << c.path.toStdString() << " " << c.user.toStdString();
        EXPECT_NE(r.bytes, content) << c.path.toStdString();
        EXPECT_FALSE(r.body.contains("not a photo")) << c.path.toStdString();
    }
}

TEST_F(PhotoStoreTest, PlaceholderIsPublicUnderBothSpellings)
{
    // No token is passed, so both spellings must work before anyone has signed in.
    for (const char *path : {"/orvelacloudus/person/noimage.jpg", "/orvelacloudus/person/NoImage.jpg"}) {
        const Reply r = fixture->getPath(path);
        ASSERT_EQ(r.status, 200) << path;
        // The type is judged from the bytes received, so a correct header over other content would
        // not pass.
        EXPECT_EQ(orvela::service::familyOfContent(r.bytes), orvela::service::ImageFamily::Jpeg) << path;
        EXPECT_EQ(r.headers.value("content-type"), "image/jpeg") << path;
    }
    // On disk the placeholder has the lower-case name, directly in the photo root and outside the
    // church folders.
    EXPECT_TRUE(QFile::exists(photoRoot() + "/noimage.jpg"));
    // Only the placeholder is public at this level; another name is answered as not found.
    EXPECT_EQ(fixture->getPath("/orvelacloudus/person/other.jpg").status, 404);
}

} // namespace
