#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace orvela
{

class InstallationSettings;

// How much work one password hash costs (Argon2id): passes over memory and memory in bytes.
struct PasswordHashCost {
    std::uint64_t opsLimit;
    std::size_t memLimit;

    static PasswordHashCost interactive(); // libsodium's INTERACTIVE limits, the default
    static PasswordHashCost minimum();     // the least libsodium allows; for tests only
    bool operator==(const PasswordHashCost &) const = default;
};

// The cost new hashes are made with, for the whole process. Throws std::invalid_argument for a
// cost outside libsodium's limits.
void setPasswordHashCost(const PasswordHashCost &cost);
PasswordHashCost passwordHashCost();

// Section [security], keys hash_ops and hash_mem (bytes) of the installation settings; a missing
// key keeps the default. Throws SettingsError naming the file for a value that is not a number or
// lies outside libsodium's limits.
PasswordHashCost passwordHashCostFrom(const InstallationSettings &settings);

// The Argon2id hash text of a password (its UTF-8 bytes) with a fresh salt, in the
// "$argon2id$v=19$m=...,t=...,p=1$salt$hash" form. Throws std::runtime_error when it cannot be made
// (out of memory).
QString hashPassword(const QString &password);

// Whether the password matches a stored hash text. False for an empty or malformed stored text;
// never throws.
bool verifyPassword(const QString &password, const QString &stored);

// How many hash verifications this process has run: a sign-in must cost the same work whether
// or not its ID exists, and this is how that is seen from outside the routine.
std::uint64_t passwordVerificationCount();

// Whether a stored hash was made with another cost than the current one (or is not a hash at all),
// so it should be made again at the next successful login.
bool needsRehash(const QString &stored);

} // namespace orvela
