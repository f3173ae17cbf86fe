/*
 * Tests the INI routines on real files in a temporary folder. The documents folder and the INI
 * file name are process-wide settings, so the fixture sets them before each test and resets them
 * afterwards. Results are checked in the file as well as in the return value, because reading can
 * write: a key that is missing or holds "Error" gets the default stored. Failures are expected as
 * an IniError whose text names the path.
 */
#include "IniSettings.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvela;

namespace
{

// A file that cannot be opened also gives an empty array, so compare the result with text that is
// not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns without a value, which is why this helper has to be void. The file is
    // closed on leaving, so the bytes are on disk for the next reader.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Looks through a separate IniFile, because ReadIniValue would itself store a default for a
// missing key and hide the gap. The marker text tells an absent key from one stored with an empty
// value.
QString storedValue(const QString &path, const QString &section, const QString &key)
{
    IniFile file(path);
    file.load();
    return file.contains(section, key) ? file.value(section, key) : QStringLiteral("<missing>");
}

// Points the routines at a fresh folder and puts the defaults back afterwards.
class IniSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so no test touches the
        // real documents folder.
        ASSERT_TRUE(m_dir.isValid());
        setDocumentsFolder(m_dir.path());
        setProgramIniFileName(QString::fromLatin1(kMembershipIniFileName));
    }
    void TearDown() override
    {
        // An empty folder means "not set", which makes the routines look at the environment again.
        setDocumentsFolder({});
        setProgramIniFileName(QString::fromLatin1(kMembershipIniFileName));
    }
    QString iniPath() const { return m_dir.filePath(QString::fromLatin1(kMembershipIniFileName)); }

    QTemporaryDir m_dir;
};

// Gives an empty text when nothing is thrown, so a contains(path) check on the result fails in
// that case too. Exceptions of other types pass through and fail the test.
template <typename Call> QString errorTextOf(Call call)
{
    try {
        call();
    } catch (const IniError &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

TEST_F(IniSettingsTest, ReadOfAMissingOrErrorKeyWritesAndReturnsTheDefault)
{
    struct Case {
        QByteArray fileBefore; // empty: no file at all
        QString defaultValue;
    };
    const Case cases[] = {
        {"", "FALSE"},
        {"", ""},
        {"[Person]\r\nOther=1\r\n", "TRUE"},
        {"[Person]\r\nApplyFamily=Error\r\n", "FALSE"},
        {"[Person]\r\nApplyFamily=Error\r\n", ""},
    };
    for (const Case &c : cases) {
        // The rows share one path, so each has to begin without the file left by the row before.
        QFile::remove(iniPath());
        if (!c.fileBefore.isEmpty())
            writeAll(iniPath(), c.fileBefore);
        EXPECT_EQ(ReadIniValue("Person", "ApplyFamily", c.defaultValue), c.defaultValue);
        EXPECT_EQ(storedValue(iniPath(), "Person", "ApplyFamily"), c.defaultValue) << c.fileBefore.constData();
        // The next read finds the stored default and leaves the file alone.
        const QByteArray after = readAll(iniPath());
        // A different default is passed on purpose: it would come back if the first read had not
        // stored its own.
        EXPECT_EQ(ReadIniValue("Person", "ApplyFamily", "other default"), c.defaultValue);
        EXPECT_EQ(readAll(iniPath()), after);
    }
}

TEST_F(IniSettingsTest, StoredValuesAreFoundWithoutRegardToCaseAndLeftAsTheyAre)
{
    const QByteArray text = "[systemlogin]\r\nissave=-1\r\nuserid=김목사\r\n[Main]\r\nImage=\r\n";
    writeAll(iniPath(), text);
    EXPECT_EQ(ReadIniValue("SYSTEMLOGIN", "ISSave", "FALSE"), "-1");
    EXPECT_EQ(ReadIniValue("SystemLogin", "USERID", "아이디"), "김목사");
    EXPECT_EQ(ReadIniValue("MAIN", "image", "x.jpg"), ""); // an empty value is a value
    EXPECT_EQ(ReadIniValue("Main", "Image", "Error"), "");
    EXPECT_EQ(readAll(iniPath()), text);

    // The write finds the existing entry despite the different case and replaces only the value;
    // the file's own spelling, order and line ends stay, and no second entry is added.
    WriteIniValue("SYSTEMLOGIN", "USERID", "demo1");
    EXPECT_EQ(readAll(iniPath()), QByteArray("[systemlogin]\r\nissave=-1\r\nuserid=demo1\r\n[Main]\r\nImage=\r\n"));
}

TEST_F(IniSettingsTest, EachProgramWritesItsOwnFileAndSeesOtherWritersAtOnce)
{
    setProgramIniFileName(QString::fromLatin1(kFinanceIniFileName));
    const QString financePath = m_dir.filePath(QString::fromLatin1(kFinanceIniFileName));
    EXPECT_EQ(programIniPath(), financePath);
    WriteIniValue("SetLocale", "ISUS", "-1");
    // Writing under the finance name must not create the membership file.
    EXPECT_FALSE(QFile::exists(iniPath()));

    // Another program (the message sender) changes the shared file: nothing is cached here.
    IniFile other(financePath);
    // Loading first keeps the SetLocale entry in memory, so save() writes it back together with
    // the new one.
    other.load();
    other.setValue("SYSTEMLOGIN", "USERID", "sender1");
    other.save();
    EXPECT_EQ(ReadIniValue("SYSTEMLOGIN", "USERID", "아이디"), "sender1");
    EXPECT_EQ(ReadIniValue("SetLocale", "ISUS", "FALSE"), "-1");
}

TEST_F(IniSettingsTest, FolderComesFromTheEnvironmentWhenNotSet)
{
    // The fixture's folder has to be cleared, or it would be used instead of the environment
    // variable.
    setDocumentsFolder({});
    const QByteArray saved = qgetenv("ORVELA_DOCUMENTS_DIR");
    qputenv("ORVELA_DOCUMENTS_DIR", m_dir.filePath("docs").toUtf8());
    EXPECT_EQ(programIniPath(), m_dir.filePath("docs/orvelaroll.INI"));
    WriteIniValue("Main", "Image", "a.jpg"); // a missing documents folder is made
    EXPECT_EQ(storedValue(m_dir.filePath("docs/orvelaroll.INI"), "Main", "Image"), "a.jpg");
    // A null array means the variable was not set, which differs from set but empty, so each state
    // is restored in its own way.
    if (saved.isNull())
        qunsetenv("ORVELA_DOCUMENTS_DIR");
    else
        qputenv("ORVELA_DOCUMENTS_DIR", saved);
}

TEST_F(IniSettingsTest, AFileThatCannotBeWrittenRaisesAnErrorNamingIt)
{
    // A regular file where the documents folder should be: no user, root included, can write there.
    writeAll(m_dir.filePath("blocked"), "not a folder");
    setDocumentsFolder(m_dir.filePath("blocked"));
    const QString path = programIniPath();
    EXPECT_TRUE(errorTextOf([] { WriteIniValue("SYSTEMLOGIN", "USERID", "demo1"); }).contains(path));
    // Reading raises too, rather than quietly returning the default it could not store.
    EXPECT_TRUE(errorTextOf([] { ReadIniValue("SYSTEMLOGIN", "ISSave", "FALSE"); }).contains(path));
}

TEST_F(IniSettingsTest, AReadOnlyFileRaisesAndKeepsItsText)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the root account";
    const QByteArray text = "[Person]\r\nApplyFamily=TRUE\r\n";
    writeAll(iniPath(), text);
    // The folder stays writable, so renaming a new file over this one would still work; the test
    // demands an error instead.
    QFile::setPermissions(iniPath(), QFile::ReadOwner);
    EXPECT_TRUE(errorTextOf([] { WriteIniValue("Person", "ApplyFamily", "FALSE"); }).contains(iniPath()));
    EXPECT_EQ(readAll(iniPath()), text);
}

TEST_F(IniSettingsTest, AFileThatCannotBeReadRaisesAndIsNotWrittenOver)
{
    // Where permissions bind, an unreadable file; for root, a folder standing in the file's place.
    const bool permissionsBind = geteuid() != 0;
    const QByteArray text = "[Person]\r\nApplyFamily=TRUE\r\nApplyPerNumber=FALSE\r\n";
    if (permissionsBind) {
        writeAll(iniPath(), text);
        // Write-only is the dangerous case: a routine that took the unreadable file for an empty
        // one could still save, and would lose both stored keys.
        QFile::setPermissions(iniPath(), QFile::WriteOwner);
    } else {
        ASSERT_TRUE(QDir().mkpath(iniPath()));
    }
    EXPECT_TRUE(errorTextOf([] { ReadIniValue("Person", "NewKey", "FALSE"); }).contains(iniPath()));
    EXPECT_TRUE(errorTextOf([] { WriteIniValue("Person", "ApplyFamily", "FALSE"); }).contains(iniPath()));
    if (permissionsBind) {
        // Reading has to be allowed again before the comparison, or readAll would return nothing.
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readAll(iniPath()), text);
    } else {
        EXPECT_TRUE(QFileInfo(iniPath()).isDir());
        EXPECT_TRUE(QDir(iniPath()).isEmpty());
    }
}
