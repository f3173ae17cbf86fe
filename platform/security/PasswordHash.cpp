/*
 * Makes and checks Argon2id password hashes through libsodium, with one process-wide cost behind
 * them. A mutex guards that cost and an atomic counts the verifications. New hashes take the
 * current cost, while a verification reads cost and salt out of the stored text; needsRehash()
 * compares the two. passwordHashCostFrom() just reads and checks a cost, so it takes effect once
 * the caller hands it to setPasswordHashCost().
 */
#include "PasswordHash.h"

#include "InstallationSettings.h"

#include <QMutex>
#include <atomic>
#include <sodium.h>

#include <optional>
#include <stdexcept>
#include <type_traits>

namespace orvela
{

namespace
{

bool sodiumReady()
{
    // A function-local static is initialised once even when threads race to it.
    static const bool ready = sodium_init() >= 0;
    // sodium_init() answers 0 the first time and 1 when the library was already initialised, so
    // both count as ready. A failure is kept as well and not tried again.
    return ready;
}

struct CostSetting {
    QMutex mutex;
    PasswordHashCost cost = PasswordHashCost::interactive();
};

CostSetting &costSetting()
{
    static CostSetting instance;
    return instance;
}

bool withinLimits(const PasswordHashCost &cost)
{
    return cost.opsLimit >= crypto_pwhash_OPSLIMIT_MIN && cost.opsLimit <= crypto_pwhash_OPSLIMIT_MAX &&
           cost.memLimit >= crypto_pwhash_MEMLIMIT_MIN && cost.memLimit <= crypto_pwhash_MEMLIMIT_MAX;
}

// The bytes of a stored text libsodium may be given: it reads a NUL-terminated ASCII string of
// bounded length, so anything else is refused before it gets there.
std::optional<QByteArray> storedHashBytes(const QString &stored)
{
    // crypto_pwhash_STRBYTES counts the terminating NUL, so the longest text let through is one
    // character shorter.
    if (stored.isEmpty() || stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return std::nullopt;
    for (const QChar c : stored)
        if (c.unicode() == 0 || c.unicode() > 0x7E)
            return std::nullopt;
    // Every character is ASCII by now, so the conversion loses nothing.
    return stored.toLatin1();
}

} // namespace

PasswordHashCost PasswordHashCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::minimum()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void setPasswordHashCost(const PasswordHashCost &cost)
{
    // Checked before anything is assigned, so a refused cost leaves the old one in force.
    if (!withinLimits(cost))
        throw std::invalid_argument("password hash cost outside the limits of Argon2id");
    QMutexLocker lock(&costSetting().mutex);
    costSetting().cost = cost;
}

PasswordHashCost passwordHashCost()
{
    QMutexLocker lock(&costSetting().mutex);
    return costSetting().cost;
}

PasswordHashCost passwordHashCostFrom(const InstallationSettings &settings)
{
    PasswordHashCost cost = PasswordHashCost::interactive();
    const QString section = QStringLiteral("security");
    // An absent key leaves the target at its default. A sign makes the parse fail, so "-5" is
    // refused here, while "0" is a number and is caught by the range check below.
    const auto readNumber = [&](const QString &key, auto &target) {
        const QString text = settings.value(section, key);
        if (text.isEmpty())
            return;
        bool ok = false;
        const qulonglong number = text.toULongLong(&ok);
        if (!ok)
            throw SettingsError(QStringLiteral("설치 설정 파일 %1 의 [security] %2 값이 올바르지 않습니다: %3")
                                    .arg(settings.path(), key, text));
        target = static_cast<std::remove_reference_t<decltype(target)>>(number);
    };
    readNumber(QStringLiteral("hash_ops"), cost.opsLimit);
    readNumber(QStringLiteral("hash_mem"), cost.memLimit);
    if (!withinLimits(cost))
        throw SettingsError(
            QStringLiteral("설치 설정 파일 %1 의 [security] hash_ops/hash_mem 값이 허용 범위를 벗어났습니다.")
                .arg(settings.path()));
    return cost;
}

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        throw std::runtime_error("libsodium could not be initialised");
    // Works on a copy, so both limits belong to the same setting and the lock is not held during
    // the slow hashing.
    const PasswordHashCost cost = passwordHashCost();
    const QByteArray bytes = password.toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, bytes.constData(), static_cast<unsigned long long>(bytes.size()), cost.opsLimit,
                          cost.memLimit) != 0)
        throw std::runtime_error("password hash could not be made (out of memory)");
    return QString::fromLatin1(hashed);
}

namespace
{
std::atomic<std::uint64_t> verificationsRun{0};
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const std::optional<QByteArray> storedBytes = storedHashBytes(stored);
    if (!storedBytes || !sodiumReady())
        return false;
    // Counted just before the hashing, so a text refused above adds nothing. Relaxed order is
    // enough because the counter guards no other data.
    verificationsRun.fetch_add(1, std::memory_order_relaxed);
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(storedBytes->constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

std::uint64_t passwordVerificationCount()
{
    return verificationsRun.load(std::memory_order_relaxed);
}

bool needsRehash(const QString &stored)
{
    const std::optional<QByteArray> storedBytes = storedHashBytes(stored);
    if (!storedBytes || !sodiumReady())
        return true;
    const PasswordHashCost cost = passwordHashCost();
    // libsodium answers 1 for other parameters and -1 for a text it cannot parse; both ask for a
    // new hash.
    return crypto_pwhash_str_needs_rehash(storedBytes->constData(), cost.opsLimit, cost.memLimit) != 0;
}

} // namespace orvela
