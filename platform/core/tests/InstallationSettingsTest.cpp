/*
 * Checks how settings are read and refused: a text goes into a temporary file,
 * InstallationSettings::loadFrom reads it, and DatabaseSettings::from takes the database values
 * out of it. A missing file fails in the first step, a missing or malformed key only in the
 * second. The last test fills the settings by hand and passes them straight to openDatabase, so no
 * running server is needed.
 */
#include "InstallationSettings.h"
#include "Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvela;

namespace
{
// Returns the path so the call can stand inside loadFrom. The QFile closes when the function
// returns, so the reader finds the whole text on disk.
QString writeSettings(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath("orvela.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
} // namespace

TEST(InstallationSettings, MissingFileNamesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nowhere.ini");
    try {
        InstallationSettings::loadFrom(path);
        FAIL() << "no error for a missing settings file";
    } catch (const SettingsError &error) {
        EXPECT_TRUE(error.text().contains(path));
    }
}

TEST(InstallationSettings, MissingRequiredKeyNamesFileSectionAndKey)
{
    QTemporaryDir dir;
    const QString path = writeSettings(dir, "[database]\nhost=127.0.0.1\n");
    // Stays outside the try block: loadFrom has to accept an incomplete file, and an error thrown
    // here must not pass for the expected one.
    const auto settings = InstallationSettings::loadFrom(path);
    try {
        DatabaseSettings::from(settings);
        FAIL() << "no error for a missing database user";
    } catch (const SettingsError &error) {
        EXPECT_TRUE(error.text().contains(path));
        EXPECT_TRUE(error.text().contains("[database]"));
        EXPECT_TRUE(error.text().contains("user"));
    }
}

TEST(InstallationSettings, DatabaseDefaultsAndValues)
{
    QTemporaryDir dir;
    // Host and name are left out to show their defaults, and [Database] and USER are written in
    // other case than usual. The password line is split at its first equals sign only and trimmed,
    // so " p=w " gives "p=w".
    const auto settings = InstallationSettings::loadFrom(
        writeSettings(dir, "[Database]\nUSER=desk\npassword= p=w \nport=3399\nsocket=/tmp/x.sock\n"));
    const auto db = DatabaseSettings::from(settings);
    EXPECT_EQ(db.host, "127.0.0.1");
    EXPECT_EQ(db.name, "db_orvela");
    EXPECT_EQ(db.port, 3399);
    EXPECT_EQ(db.user, "desk");
    EXPECT_EQ(db.password, "p=w");
    EXPECT_EQ(db.socket, "/tmp/x.sock");
}

TEST(InstallationSettings, BadPortIsRefused)
{
    QTemporaryDir dir;
    const auto settings = InstallationSettings::loadFrom(writeSettings(dir, "[database]\nuser=u\nport=abc\n"));
    // The required user is present, which leaves "abc" as the only reason for the error.
    EXPECT_THROW(DatabaseSettings::from(settings), SettingsError);
}

TEST(Database, ServerThatDoesNotAnswerGivesAClearError)
{
    DatabaseSettings settings;
    settings.host = "127.0.0.1";
    settings.port = 1; // nothing listens there
    settings.user = "nobody";
    try {
        openDatabase(settings, "unreachable");
        FAIL() << "connected to a closed port";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.text().contains("데이터베이스에 연결할 수 없습니다"));
        EXPECT_TRUE(error.text().contains("127.0.0.1:1"));
    }
}
