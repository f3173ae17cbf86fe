#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <deque>
#include <mutex>

namespace orvela::service
{

// Counts events per key within a sliding window (failed logins per ID and per address, checks and
// sign-ups per address), shared by all worker threads.
class Throttle
{
public:
    using Clock = std::chrono::steady_clock;

    // True while fewer than `limit` events of the key fall within the window.
    bool allows(const QString &key, int limit, std::chrono::seconds window);
    void record(const QString &key);
    // Records and tells whether the event was still within the limit.
    bool take(const QString &key, int limit, std::chrono::seconds window);
    void clear(const QString &key);

private:
    void prune(std::deque<Clock::time_point> &events, std::chrono::seconds window, Clock::time_point now);
    std::mutex m_mutex;
    QHash<QString, std::deque<Clock::time_point>> m_events;
};

} // namespace orvela::service
