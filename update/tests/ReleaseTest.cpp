// The release side: keys, signatures, and publishing a build folder into a store folder.
#include "ReleaseKey.h"
#include "ReleasePublisher.h"
#include "TestFiles.h"
#include "UpdateList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela::update;

using namespace orvela::update::testing;

// Checks the release side from key pair to finished store, with fresh keys and throwaway folders
// in each test that needs them. The publishing tests write a build folder, call publishRelease,
// and read the store back through the functions that verify, split and parse a list, so the
// written format and its readers are tested against each other. One test publishes twice into the
// same store, because which lines change depends on the list already there. The others cover
// refused input and the secret key file.
TEST(ReleaseKeyTest, OnlyTheUnchangedListWithTheRightKeyVerifies)
{
    const ReleaseKeyPair pair = generateReleaseKeyPair();
    const ReleaseKeyPair other = generateReleaseKeyPair();
    const QByteArray list = "[KZQ 1]\r\na,1\r\n";
    const QByteArray signature = signDetached(list, pair.secretKey);
    ASSERT_EQ(signature.size(), 64);
    EXPECT_TRUE(verifyDetached(list, signature, pair.publicKey));

    QByteArray flipped = signature;
    // XOR with 1 is certain to change the byte while the length stays 64, so the refusal must come
    // from the signature's content and not from its size.
    flipped[10] = char(flipped[10] ^ 1);
    // Each row departs from the accepted call above in a single argument, so a row that verifies
    // points at the one check that failed. The short key is 31 bytes instead of 32.
    const struct {
        const char *what;
        QByteArray list, signature, key;
    } refused[] = {
        {"changed list", "[KZQ 1]\r\na,2\r\n", signature, pair.publicKey},
        {"changed signature", list, flipped, pair.publicKey},
        {"other key", list, signature, other.publicKey},
        {"no signature", list, {}, pair.publicKey},
        {"short key", list, signature, pair.publicKey.left(31)},
        {"compiled-in default key", list, signature, keyFromBase64(kDefaultPublicKeyBase64, 32)},
    };
    for (const auto &c : refused)
        EXPECT_FALSE(verifyDetached(c.list, c.signature, c.key)) << c.what;
}

TEST(ReleaseKeyTest, KeysAreReadFromBase64OfTheExactLength)
{
    EXPECT_EQ(keyFromBase64(kDefaultPublicKeyBase64, 32).size(), 32);
    // Blanks and a line end around the text are tolerated, as when a key is pasted or read from a
    // file. The same text asked for as 64 bytes below gives an empty array, not a padded or cut
    // key.
    EXPECT_EQ(keyFromBase64(QString("  ") + kDefaultPublicKeyBase64 + "\n", 32).size(), 32);
    EXPECT_TRUE(keyFromBase64(kDefaultPublicKeyBase64, 64).isEmpty());
    EXPECT_TRUE(keyFromBase64("not base64 at all!", 32).isEmpty());
    EXPECT_TRUE(keyFromBase64("", 32).isEmpty());
}

TEST(ReleasePublisherTest, PublishesEveryFileWithASignedListOfSizesAndHashes)
{
    QTemporaryDir temp;
    const QString build = temp.filePath("build"), store = temp.filePath("store");
    write(build + "/tamriskorbit", QByteArray(100000, 'p'));
    write(build + "/readme_KZQ.txt", "안내\r\n");
    write(build + "/empty.dat", {});
    write(build + "/sub/ignored.txt", "folders are not published");
    // A store may already hold a list that has no signature and no valid lines. Publishing must
    // still succeed and replace it.
    write(store + "/Update.txt", "old list");
    const ReleaseKeyPair pair = generateReleaseKeyPair();

    const PublishResult result = publishRelease({"KZQ", build, store, "2.0.1", pair.secretKey});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.published, (QStringList{"empty.dat", "readme_KZQ.txt", "tamriskorbit"}));

    const QByteArray list = read(store + "/Update.txt");
    EXPECT_TRUE(verifyDetached(list, read(store + "/Update.txt.sig"), pair.publicKey));
    const QStringList lines = listLines(list);
    // One header line and three file lines; the file under sub adds none.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "[KZQ 2.0.1]");
    for (const QString &line : lines.mid(1)) {
        const ListEntry e = parseListLine(line);
        // read also gives nothing for a missing file, so for empty.dat this comparison is not
        // enough; the count of files at the end shows that it arrived.
        EXPECT_EQ(read(store + "/" + e.name), read(build + "/" + e.name)) << e.name.toStdString();
        EXPECT_EQ(e.size, QFileInfo(build + "/" + e.name).size()) << e.name.toStdString();
        EXPECT_EQ(e.sha256, fileSha256(build + "/" + e.name)) << e.name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(store + "/ignored.txt"));
    // KZQ's list is Update.txt and QJV's is UpdateQJV.txt, so publishing one product must not
    // create the other's list.
    EXPECT_FALSE(QFileInfo::exists(store + "/UpdateQJV.txt"));
    // No staging file is left in the store for anyone to download.
    EXPECT_EQ(QDir(store).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

// A new release number alone makes no file new: an installation of the previous release finds
// exactly the changed and added files new, and the unchanged ones keep their earlier lines.
TEST(ReleasePublisherTest, ANewReleaseMakesOnlyChangedAndAddedFilesNew)
{
    QTemporaryDir temp;
    const QString build = temp.filePath("build"), store = temp.filePath("store");
    write(build + "/TamriskContri", QByteArray(50000, 'f'));
    write(build + "/tamrisksms", QByteArray(40000, 's'));
    write(build + "/UpdateQJVus", QByteArray(30000, 'u'));
    write(build + "/readme_QJV.txt", "1.0\r\n");
    const ReleaseKeyPair pair = generateReleaseKeyPair();
    ASSERT_TRUE(publishRelease({"QJV", build, store, "1.0.0", pair.secretKey}).ok);
    // Taken before the second publish replaces the list in the store; it stands for what an
    // installation of 1.0.0 has.
    const QStringList installed = listLines(read(store + "/UpdateQJV.txt"));

    // The program grows by one byte, but the readme stays at five bytes ("1.0" becomes "1.1"), so
    // only its hash can show that it changed. tamrisksms and UpdateQJVus are left alone and must
    // not be fetched.
    write(build + "/TamriskContri", QByteArray(50001, 'f'));
    write(build + "/readme_QJV.txt", "1.1\r\n");
    write(build + "/libextra.so", "new");
    const PublishResult second = publishRelease({"QJV", build, store, "1.1.0", pair.secretKey});
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    const QByteArray list = read(store + "/UpdateQJV.txt");
    EXPECT_TRUE(verifyDetached(list, read(store + "/UpdateQJV.txt.sig"), pair.publicKey));

    QStringList fetched;
    for (const ListEntry &e : newEntries(listLines(list), installed)) {
        fetched << e.name;
        EXPECT_TRUE(e.line.contains(",1.1.0,")) << e.line.toStdString();
    }
    // The order is case-sensitive: capital T sorts before the small l and r.
    EXPECT_EQ(fetched.join(' ').toStdString(), "TamriskContri libextra.so readme_QJV.txt");
    EXPECT_EQ(listLines(list).value(0), "[QJV 1.1.0]");
}

TEST(ReleasePublisherTest, RefusesWhatTheUpdaterCouldNotInstall)
{
    const ReleaseKeyPair pair = generateReleaseKeyPair();
    // A comma separates the fields of a list line and brackets enclose the header, so either one
    // inside a value would blur the format: "1[2]" would give "[QJV 1[2]]". Temp is the folder
    // that downloads are staged in within the program folder.
    const struct {
        const char *what;
        QString fileName;
        QString version;
        QByteArray key;
    } cases[] = {
        {"blank in a name", "my file.dll", "1", pair.secretKey},
        {"comma in a name", "a,b.dll", "1", pair.secretKey},
        {"the work folder's name", "Temp", "1", pair.secretKey},
        {"bracket in the version", "a.dll", "1[2]", pair.secretKey},
        {"no key", "a.dll", "1", {}},
    };
    for (const auto &c : cases) {
        QTemporaryDir temp;
        write(temp.filePath("build/") + c.fileName, "x");
        const PublishResult result =
            publishRelease({"QJV", temp.filePath("build"), temp.filePath("store"), c.version, c.key});
        EXPECT_FALSE(result.ok) << c.what;
        // A refusal must also leave the store without a list, so that no installation is offered a
        // release that failed.
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("store/UpdateQJV.txt"))) << c.what;
    }
}

TEST(ReleasePublisherTest, SecretKeyFileIsOwnerOnlyAndReadsBack)
{
    QTemporaryDir temp;
    const ReleaseKeyPair pair = generateReleaseKeyPair();
    QString error;
    ASSERT_TRUE(writeSecretKeyFile(temp.filePath("release.key"), pair.secretKey, &error)) << error.toStdString();
    EXPECT_EQ(QFile::permissions(temp.filePath("release.key")) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(readSecretKeyFile(temp.filePath("release.key"), &error), pair.secretKey);
    // Five base64 characters carry at most three bytes, far from the 64 of a secret key. The empty
    // result is what the release tool tests for.
    write(temp.filePath("bad.key"), "short");
    EXPECT_TRUE(readSecretKeyFile(temp.filePath("bad.key"), &error).isEmpty());
}
