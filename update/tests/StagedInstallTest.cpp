// Moving verified files into the program folder: all or nothing, list last, modes kept.
#include "StagedInstall.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela::update;

using namespace orvela::update::testing;

// Runs installStaged on a throwaway program folder whose Temp subfolder holds the downloads, then
// reads back contents, permissions and the folder's listing. Files are passed as pairs of source
// path and installed name, and the list goes in as a separate last argument. The first test covers
// a replaced file, a new program and a new plain file; the second makes the second of two files
// fail and expects the old state back.
TEST(StagedInstallTest, ReplacesFilesKeepsModesAndLeavesNoStagingFiles)
{
    QTemporaryDir temp;
    const QString app = temp.filePath("app"), work = temp.filePath("app/Temp");
    write(app + "/tamriskorbit", "old program");
    QFile::setPermissions(app + "/tamriskorbit", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write(app + "/Update.txt", "old list");
    write(work + "/tamriskorbit", "new program");
    // The literal is split because E is a hex digit: written in one piece, the escape would run on
    // as \x7fE.
    write(work + "/tool", "\x7f"
                          "ELF new tool");
    write(work + "/notes.txt", "plain");
    write(work + "/Update.txt", "new list");

    ASSERT_TRUE(installStaged(
        app, {{work + "/tamriskorbit", "tamriskorbit"}, {work + "/tool", "tool"}, {work + "/notes.txt", "notes.txt"}},
        {work + "/Update.txt", "Update.txt"}));
    EXPECT_EQ(read(app + "/tamriskorbit"), "new program");
    EXPECT_EQ(read(app + "/Update.txt"), "new list");
    // Both bits are masked so that the old file's owner-only mode is recognised: execute must
    // survive, and group read must not appear from a default mode.
    EXPECT_EQ(QFile::permissions(app + "/tamriskorbit") & (QFile::ExeOwner | QFile::ReadGroup), QFile::ExeOwner);
    // tool has no older copy to take a mode from, and its staged file was written without execute
    // permission. Its ELF opening sets it apart from notes.txt, which must stay plain.
    EXPECT_TRUE(QFile::permissions(app + "/tool") & QFile::ExeOwner);
    EXPECT_FALSE(QFile::permissions(app + "/notes.txt") & QFile::ExeOwner);
    EXPECT_EQ(QDir(app).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"notes.txt", "tamriskorbit", "tool", "Update.txt"}));
}

TEST(StagedInstallTest, AFailedStepLeavesTheOldInstallationWhole)
{
    const struct {
        const char *what;
        bool missingSource;
    } cases[] = {{"a download vanished before staging", true}, {"a destination cannot be replaced", false}};
    for (const auto &c : cases) {
        QTemporaryDir temp;
        const QString app = temp.filePath("app"), work = temp.filePath("app/Temp");
        write(app + "/a.dll", "old a");
        write(app + "/Update.txt", "old list");
        write(work + "/a.dll", "new a");
        write(work + "/Update.txt", "new list");
        if (c.missingSource) {
            write(app + "/b.dll", "old b");
        } else {
            // A folder where the file should go: the rename into place fails after a.dll was placed.
            write(app + "/b.dll/inside", "a folder in the way");
            write(work + "/b.dll", "new b");
        }
        // a.dll comes first and b.dll is the one that fails, so in the blocked case the old a.dll
        // has to be put back, not merely left alone.
        EXPECT_FALSE(installStaged(app, {{work + "/a.dll", "a.dll"}, {work + "/b.dll", "b.dll"}},
                                   {work + "/Update.txt", "Update.txt"}))
            << c.what;
        EXPECT_EQ(read(app + "/a.dll"), "old a") << c.what;
        EXPECT_EQ(read(app + "/Update.txt"), "old list") << c.what;
        // In the other case b.dll is a folder, so there is no old file to compare.
        if (c.missingSource)
            EXPECT_EQ(read(app + "/b.dll"), "old b") << c.what;
        // Hidden is needed because the staging names begin with a dot.
        const QStringList staging = QDir(app).entryList({".*update-*"}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(staging.isEmpty()) << c.what << ": " << staging.join(' ').toStdString();
    }
}
