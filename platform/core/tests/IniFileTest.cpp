/*
 * Drives IniFile against real files in temporary folders: the tests write bytes, call load,
 * setValue or save, and check what value returns or what is on disk. Saved files are compared as
 * raw bytes, so line endings, comments and section order are part of the expected result. Failures
 * of load and save are expected as IniError.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using orvela::IniError;
using orvela::IniFile;

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCaseAndValuesStayVerbatim)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.INI");
    writeAll(path, "[SYSTEMLOGIN]\r\nISSave=TRUE\r\nUSERID=demo1\r\n\r\n[Person]\r\nApplyFamily=a,b \"c\"\r\n");
    IniFile ini(path);
    ini.load();
    EXPECT_EQ(ini.value("systemlogin", "issave"), "TRUE");
    EXPECT_EQ(ini.value("SystemLogin", "UserId"), "demo1");
    // QSettings would split this into a list and strip the quotes; we keep it as written.
    EXPECT_EQ(ini.value("person", "applyfamily"), "a,b \"c\"");
    EXPECT_FALSE(ini.contains("person", "ApplyPerNumber"));
    EXPECT_EQ(ini.value("nosection", "x", "fallback"), "fallback");
}

TEST(IniFile, SetValueReplacesInPlaceAndAppendsNewKeysToTheirSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    writeAll(path, "; kept comment\r\n[Main]\r\nImage=x.jpg\r\n\r\n[Person]\r\nApplyFamily=TRUE\r\n");
    IniFile ini(path);
    ini.load();
    // Both names differ in case from the file's [Main] and Image. The file's spelling has to
    // survive and only the text after the equals sign may change.
    ini.setValue("MAIN", "image", "y.png");
    // Extra has to land before the blank line that ends [Main], not at the end of the file.
    ini.setValue("main", "Extra", "1");
    ini.setValue("New", "Key", "한글 값");
    ini.save();
    EXPECT_EQ(readAll(path),
              QString("; kept comment\r\n[Main]\r\nImage=y.png\r\nExtra=1\r\n\r\n[Person]\r\nApplyFamily=TRUE\r\n"
                      "[New]\r\nKey=한글 값\r\n")
                  .toUtf8());
    // A second object reads from disk, so the Hangul value is proven to survive the bytes and not
    // just the first object's memory.
    IniFile again(path);
    again.load();
    EXPECT_EQ(again.value("new", "key"), "한글 값");
}

TEST(IniFile, MissingFileIsEmptyAndSaveCreatesFolderAndFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/folder/c.ini");
    IniFile ini(path);
    // Neither the file nor its folders exist yet, and load must accept that without throwing.
    ini.load();
    EXPECT_TRUE(ini.keys("any").isEmpty());
    // An empty value still counts as a key and is written as "K=".
    ini.setValue("S", "K", "");
    ini.save();
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nK=\r\n"));
}

TEST(IniFile, UnwritableFileRaisesAndKeepsTheOldContent)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("ro");
    QDir().mkpath(folder);
    const QString path = folder + "/d.ini";
    writeAll(path, "[S]\r\nK=old\r\n");
    // Only the folder loses its write permission, not d.ini: the save must fail although the old
    // file itself could be opened for writing.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (QFile(folder + "/probe").open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    IniFile ini(path);
    ini.load();
    ini.setValue("S", "K", "new");
    EXPECT_THROW(ini.save(), IniError);
    // With the write permission back, QTemporaryDir can delete the folder's content at the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nK=old\r\n"));
}

TEST(IniFile, UnreadableFileRaises)
{
    QTemporaryDir dir;
    // A folder where the file should be cannot be opened as a file, whatever our rights are.
    QDir().mkpath(dir.filePath("e.ini"));
    IniFile ini(dir.filePath("e.ini"));
    EXPECT_THROW(ini.load(), IniError);
}

TEST(IniFile, SaveBelowAFileRaisesEvenForRoot)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("plain"), "not a folder");
    IniFile ini(dir.filePath("plain/f.ini"));
    // No load comes first: values can be set on an object that has never read its file.
    ini.setValue("S", "K", "v");
    EXPECT_THROW(ini.save(), IniError);
}
