/*
 * Turns a clock's timers into a countdown that wakes when its whole seconds change or its time
 * runs out. start() records the clock's time and schedules a tick; a tick works out the remaining
 * time afresh, publishes changed seconds, then schedules the next wake-up or ends the run.
 * Callbacks may re-enter or destroy the timer, so code that continues after one checks m_alive
 * first, then m_generation or m_reports against the value saved earlier.
 */
#include "platform/countdown_timer.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace kelo::platform {

struct CountdownTimer::Subscription::Registry {
    std::uint64_t nextId = 1;
    // shared_ptr so that a listener survives unsubscribing itself while it runs.
    std::map<std::uint64_t, std::shared_ptr<const SecondsCallback>> listeners;
};

namespace {

// Whole seconds are reported as int; a longer preset than that holds is not meaningful.
constexpr std::int64_t kMaxPresetMs = std::int64_t{std::numeric_limits<int>::max()} * 1000;

int wholeSeconds(std::int64_t remainingMs) {
    return static_cast<int>(remainingMs / 1000);
}

// Running time until the whole seconds next drop, or until the end once they are 0.
std::int64_t untilNextChange(std::int64_t remainingMs) {
    // The extra millisecond carries the count past the boundary: from 2500 the wait is 501,
    // landing on 1999, which reads as 1 second, while a wait of 500 would land on 2000 and still
    // read as 2.
    return remainingMs >= 1000 ? remainingMs % 1000 + 1 : remainingMs;
}

} // namespace

CountdownTimer::Subscription& CountdownTimer::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Unregisters the listener held so far, which would otherwise stay registered with no
        // handle left to remove it.
        cancel();
        m_registry = std::move(other.m_registry);
        m_id = other.m_id;
    }
    return *this;
}

CountdownTimer::Subscription::~Subscription() {
    cancel();
}

void CountdownTimer::Subscription::cancel() noexcept {
    if (const auto registry = m_registry.lock()) {
        registry->listeners.erase(m_id);
    }
    m_registry.reset();
}

CountdownTimer::CountdownTimer(Clock& clock, std::int64_t presetMs, SecondsCallback onSeconds,
                               EndCallback onEnded)
    : m_clock(clock)
    , m_presetMs(std::clamp<std::int64_t>(presetMs, 0, kMaxPresetMs))
    , m_callbacks(std::make_shared<const Callbacks>(Callbacks{std::move(onSeconds), std::move(onEnded)}))
    , m_registry(std::make_shared<Subscription::Registry>())
    , m_seconds(wholeSeconds(m_presetMs)) {}

CountdownTimer::~CountdownTimer() = default;

void CountdownTimer::start() {
    if (m_running) {
        return;
    }
    ++m_generation;
    m_running = true;
    m_runStartedAt = m_clock.now();
    // Not ticked inside start(): the tick's callbacks would run inside the caller's code.
    schedule(0);
}

void CountdownTimer::stop() {
    if (!m_running) {
        return;
    }
    ++m_generation;
    // Must come before m_running is cleared, because spentMs() counts the current run only while
    // running.
    m_spentBeforeRunMs = spentMs();
    m_running = false;
    m_tick.cancel();
}

void CountdownTimer::reset() {
    stop();
    ++m_generation;
    m_spentBeforeRunMs = 0;
    m_firstTickPending = true;
    // Comes last because a callback run from here may destroy the timer.
    publish(wholeSeconds(m_presetMs));
}

std::int64_t CountdownTimer::remainingMs() const {
    return std::max<std::int64_t>(m_presetMs - spentMs(), 0);
}

CountdownTimer::Subscription CountdownTimer::subscribe(SecondsCallback listener) {
    const auto id = m_registry->nextId++;
    m_registry->listeners.emplace(id, std::make_shared<const SecondsCallback>(std::move(listener)));
    return Subscription(m_registry, id);
}

std::int64_t CountdownTimer::spentMs() const {
    return m_running ? m_spentBeforeRunMs + (m_clock.now() - m_runStartedAt) : m_spentBeforeRunMs;
}

void CountdownTimer::schedule(std::int64_t delayMs) {
    m_tick = m_clock.startTimer(delayMs, [this] { tick(); });
}

void CountdownTimer::tick() {
    const std::weak_ptr<char> alive = m_alive;
    const auto generation = m_generation;
    const auto remaining = remainingMs();
    const auto seconds = wholeSeconds(remaining);

    if (seconds != m_seconds || m_firstTickPending) {
        m_firstTickPending = false;
        publish(seconds);
        // After a stop, reset or restart by the callback this tick is out of date, and going on
        // could re-arm a stopped timer.
        if (alive.expired() || generation != m_generation) {
            return;
        }
    }

    if (remaining > 0) {
        // A wake-up that came early finds nothing changed and simply waits for the rest.
        schedule(untilNextChange(remaining));
        return;
    }

    // Stopped first so that onEnded finds the timer at rest and can start it again; the local copy
    // keeps the function alive if it destroys the timer.
    stop();
    const auto callbacks = m_callbacks;
    if (callbacks->onEnded) {
        callbacks->onEnded();
    }
}

void CountdownTimer::publish(int seconds) {
    m_seconds = seconds;
    const auto report = ++m_reports;
    const std::weak_ptr<char> alive = m_alive;
    // A nested reset() publishes a newer value; going on would hand the remaining listeners the
    // older one after it.
    const auto superseded = [&] { return alive.expired() || report != m_reports; };

    const auto callbacks = m_callbacks;
    if (callbacks->onSeconds) {
        callbacks->onSeconds(seconds);
        if (superseded()) {
            return;
        }
    }

    const auto registry = m_registry;
    // A snapshot, so callbacks can subscribe or unsubscribe during the loop; a listener added now
    // waits for the next report.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const SecondsCallback>>> listeners(
        registry->listeners.begin(), registry->listeners.end());
    for (const auto& [id, listener] : listeners) {
        // Skips listeners unsubscribed by an earlier one during this report.
        if (!registry->listeners.contains(id) || !*listener) {
            continue;
        }
        (*listener)(seconds);
        if (superseded()) {
            return;
        }
    }
}

} // namespace kelo::platform
