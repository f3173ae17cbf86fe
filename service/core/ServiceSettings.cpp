/*
 * Turns an installation settings file into the values the web service runs with. from() starts
 * from a default-constructed ServiceSettings and hands most of its members back as fallbacks, so
 * the defaults in the header hold for keys left out. Whole numbers go through number(), which
 * throws SettingsError rather than let a bad value through. maxPhotoBytes is not read and keeps
 * its default.
 */
#include "ServiceSettings.h"

namespace orvela::service
{

// A variable set to nothing counts as unset.
QString ServiceSettings::defaultPath()
{
    const QByteArray env = qgetenv("ORVELA_SERVICE_SETTINGS");
    return env.isEmpty() ? InstallationSettings::defaultPath() : QString::fromLocal8Bit(env);
}

namespace
{
// Empty text gives the fallback, which is not checked itself. "0" passes, while "-1", "12x" or a
// number too large for int throws.
int number(const InstallationSettings &file, const QString &key, int fallback)
{
    const QString text = file.value(QStringLiteral("service"), key);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0)
        throw SettingsError(
            QStringLiteral("설치 설정 파일 %1 의 [service] %2 값이 올바르지 않습니다: %3").arg(file.path(), key, text));
    return n;
}
} // namespace

ServiceSettings ServiceSettings::from(const InstallationSettings &file)
{
    ServiceSettings s;
    const QString section = QStringLiteral("service");
    s.database = DatabaseSettings::from(file);
    s.address = file.value(section, QStringLiteral("address"), s.address);
    s.port = number(file, QStringLiteral("port"), 0);
    s.certificateFile = file.required(section, QStringLiteral("certificate"));
    s.privateKeyFile = file.required(section, QStringLiteral("private_key"));
    s.photoRoot = file.required(section, QStringLiteral("photo_root"));
    s.storeRoot = file.required(section, QStringLiteral("store_root"));
    s.publicBase = file.value(section, QStringLiteral("public_base"));
    s.demoChurch = file.value(section, QStringLiteral("demo_church"), s.demoChurch);
    // number() lets 0 through, so the floor of 1 keeps at least one worker.
    s.threads = std::max(1, number(file, QStringLiteral("threads"), s.threads));
    // 0 turns the session cache off: remember() then stores nothing.
    s.sessions.cached = std::chrono::seconds(number(file, QStringLiteral("session_cache_seconds"), 10));
    s.sessions.idle = std::chrono::hours(number(file, QStringLiteral("session_idle_hours"), 24));
    // Days become hours because SessionStore binds the lifetime as an hour count: 30 days give
    // 720.
    s.sessions.absolute = std::chrono::hours(24 * number(file, QStringLiteral("session_max_days"), 30));
    s.loginFailuresPerId = number(file, QStringLiteral("login_failures_per_id"), s.loginFailuresPerId);
    s.loginFailuresPerAddress = number(file, QStringLiteral("login_failures_per_address"), s.loginFailuresPerAddress);
    s.checksPerAddressPerHour = number(file, QStringLiteral("checks_per_address_per_hour"), s.checksPerAddressPerHour);
    s.maxConnections = std::max(1, number(file, QStringLiteral("max_connections"), s.maxConnections));
    s.signupsPerAddressPerDay = number(file, QStringLiteral("signups_per_address_per_day"), s.signupsPerAddressPerDay);
    return s;
}

} // namespace orvela::service
