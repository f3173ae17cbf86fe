/*
 * Tests hashing, verification, the rehash decision and the reading of the cost from settings. The
 * fixture lowers the process-wide cost around each of its tests, and some tests change it again
 * midway, so they rely on TearDown() to put the default back. The settings test stands outside the
 * fixture, since reading a cost does not change the one in force.
 */
#include "PasswordHash.h"
#include "InstallationSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace orvela;

namespace
{

// New hashes at the least cost libsodium allows, so the suite stays quick; the default comes back after.
class PasswordHashTest : public ::testing::Test
{
protected:
    void SetUp() override { setPasswordHashCost(PasswordHashCost::minimum()); }
    void TearDown() override { setPasswordHashCost(PasswordHashCost::interactive()); }
};

// Opening with WriteOnly truncates, so several calls on one folder each leave just their own text
// in the file.
InstallationSettings settingsWith(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath("orvela.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    return InstallationSettings::loadFrom(path);
}

} // namespace

TEST_F(PasswordHashTest, HashVerifiesOnlyItsOwnPassword)
{
    // The null QString hashes like an empty password, and its wrong guesses become "x" and "A".
    for (const QString &password : {QString("orvela7351"), QString("비밀번호 한글"), QString(" "), QString()}) {
        const QString stored = hashPassword(password);
        EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
        EXPECT_TRUE(verifyPassword(password, stored));
        EXPECT_FALSE(verifyPassword(password + "x", stored));
        EXPECT_FALSE(verifyPassword(password.toUpper() + "A", stored));
        // A fresh salt each time: the same password never gives the same text twice.
        EXPECT_NE(hashPassword(password), stored);
    }
    // The two differ in a single vowel. A lossy conversion to "?" would turn both into the same
    // bytes and let this pass.
    EXPECT_FALSE(verifyPassword("비밀번호 한굴", hashPassword("비밀번호 한글")));
}

TEST_F(PasswordHashTest, DemoAccountHashFromTheInstallationVerifies)
{
    // The text carries m=65536 (KiB, so 64 MiB) and t=2, not the minimum cost the fixture sets. It
    // verifies because the cost comes from the text itself.
    const QString demo =
        "$argon2id$v=19$m=65536,t=2,p=1$yMdKU691rmYp7cp57fto3g$Ylmj46gM81rWU9IyoHR2eYMIJMDl3D3HAI32P2rDmFs";
    EXPECT_TRUE(verifyPassword("orvela7351", demo));
    EXPECT_FALSE(verifyPassword("orvela7352", demo));
}

TEST_F(PasswordHashTest, MalformedStoredTextsAreRefusedQuietly)
{
    const QString good = hashPassword("orvela7351");
    // The overlong text, the Hangul syllable and the embedded NUL are stopped by the length and
    // character checks. The clear password and the bare "$argon2id$" pass those and are refused by
    // libsodium.
    const QString malformed[] = {
        "",
        "orvela7351", // a password stored in clear is not accepted as a hash
        "$argon2id$",
        good + QString(200, 'A'),
        QString(good).replace(good.size() - 3, 1, QString("가")),
        QString("$argon2id$v=19$m=65536,t=2,p=1$") + QChar(0) + "$x",
    };
    for (const QString &stored : malformed) {
        EXPECT_NO_THROW(EXPECT_FALSE(verifyPassword("orvela7351", stored)) << stored.toStdString());
        EXPECT_TRUE(needsRehash(stored)) << stored.toStdString();
    }
    // A cut-off hash may still parse (its parameters are intact), so only the verification is
    // certain to refuse it.
    EXPECT_FALSE(verifyPassword("orvela7351", good.left(good.size() - 5)));
}

TEST_F(PasswordHashTest, RehashIsAskedForWhenTheCostChanged)
{
    const QString cheap = hashPassword("orvela7351");
    EXPECT_FALSE(needsRehash(cheap));
    // One more pass with the memory unchanged is enough to make the older hash count as outdated.
    setPasswordHashCost({crypto_pwhash_OPSLIMIT_MIN + 1, crypto_pwhash_MEMLIMIT_MIN});
    EXPECT_TRUE(needsRehash(cheap));
    EXPECT_TRUE(verifyPassword("orvela7351", cheap)); // still good for this login
    EXPECT_FALSE(needsRehash(hashPassword("orvela7351")));
}

TEST_F(PasswordHashTest, CostOutsideTheLimitsIsRefusedAndKeepsTheOldOne)
{
    // Each call breaks one limit and keeps the other valid, so both lower bounds are tested on
    // their own.
    EXPECT_THROW(setPasswordHashCost({0, crypto_pwhash_MEMLIMIT_MIN}), std::invalid_argument);
    EXPECT_THROW(setPasswordHashCost({crypto_pwhash_OPSLIMIT_MIN, 1024}), std::invalid_argument);
    EXPECT_EQ(passwordHashCost(), PasswordHashCost::minimum());
}

TEST(PasswordHashCostSettings, ReadFromTheSecuritySection)
{
    QTemporaryDir dir;
    EXPECT_EQ(passwordHashCostFrom(settingsWith(dir, "[database]\nuser=x\n")), PasswordHashCost::interactive());
    // The capital letter in the section name must not matter. 8192 bytes is libsodium's least
    // memory, so this also shows that the bound itself is accepted.
    EXPECT_EQ(passwordHashCostFrom(settingsWith(dir, "[Security]\nhash_ops=3\nhash_mem=8192\n")),
              (PasswordHashCost{3, 8192}));
    EXPECT_EQ(passwordHashCostFrom(settingsWith(dir, "[security]\nhash_ops=4\n")).memLimit,
              PasswordHashCost::interactive().memLimit);
    // The first two values fail as numbers; 0 and 100 parse but lie below the limits, so both
    // places that throw are reached.
    for (const QByteArray &bad : {QByteArray("[security]\nhash_ops=lots\n"), QByteArray("[security]\nhash_mem=-5\n"),
                                  QByteArray("[security]\nhash_ops=0\n"), QByteArray("[security]\nhash_mem=100\n")}) {
        const auto settings = settingsWith(dir, bad);
        try {
            passwordHashCostFrom(settings);
            ADD_FAILURE() << "accepted " << bad.constData();
        } catch (const SettingsError &error) {
            EXPECT_TRUE(error.text().contains(settings.path())) << error.text().toStdString();
        }
    }
}
