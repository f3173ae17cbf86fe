/*
 * Keeps the times of recent events per key, oldest first, and counts those still inside the
 * caller's window, all under one mutex; allows() followed by record() locks twice, so other
 * threads can get in between, while take() checks and records under one lock.
 */
#include "Throttle.h"

namespace orvela::service
{

void Throttle::prune(std::deque<Clock::time_point> &events, std::chrono::seconds window, Clock::time_point now)
{
    while (!events.empty() && now - events.front() > window)
        events.pop_front();
}

bool Throttle::allows(const QString &key, int limit, std::chrono::seconds window)
{
    std::lock_guard lock(m_mutex);
    auto it = m_events.find(key);
    if (it == m_events.end())
        return true;
    prune(*it, window, Clock::now());
    return static_cast<int>(it->size()) < limit;
}

void Throttle::record(const QString &key)
{
    std::lock_guard lock(m_mutex);
    auto &events = m_events[key];
    events.push_back(Clock::now());
    if (events.size() > 10000) // bound the memory one key can take
        events.pop_front();
}

bool Throttle::take(const QString &key, int limit, std::chrono::seconds window)
{
    std::lock_guard lock(m_mutex);
    auto &events = m_events[key];
    const auto now = Clock::now();
    prune(events, window, now);
    // A refused event is not stored, so repeated tries do not prolong the wait.
    if (static_cast<int>(events.size()) >= limit)
        return false;
    events.push_back(now);
    return true;
}

void Throttle::clear(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_events.remove(key);
}

} // namespace orvela::service
