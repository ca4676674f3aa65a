#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace kelo::platform {

// A stopwatch counting down from a preset, observed through its whole seconds: the
// remaining milliseconds divided by 1000, rounded down. It behaves as if it ticked every
// millisecond of running time, reporting the whole seconds whenever they change (and on
// the first tick after creation or reset regardless), yet it only wakes when they change
// or the time runs out. start() ticks once straight away, from the event loop.
//
// Every callback may stop, reset, start or destroy the timer. The clock must outlive it.
class CountdownTimer {
public:
    using SecondsCallback = std::function<void(int seconds)>;
    using EndCallback = std::function<void()>;

    // Keeps a listener registered; dropping it unregisters, even from inside the listener.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();

        void cancel() noexcept;

    private:
        friend class CountdownTimer;
        struct Registry;
        Subscription(std::weak_ptr<Registry> registry, std::uint64_t id)
            : m_registry(std::move(registry))
            , m_id(id) {}

        std::weak_ptr<Registry> m_registry;
        std::uint64_t m_id = 0;
    };

    CountdownTimer(Clock& clock, std::int64_t presetMs, SecondsCallback onSeconds = {},
                   EndCallback onEnded = {});
    ~CountdownTimer();
    CountdownTimer(const CountdownTimer&) = delete;
    CountdownTimer& operator=(const CountdownTimer&) = delete;

    // Resumes from the time already spent; no effect while running.
    void start();
    // Keeps the time spent.
    void stop();
    // Stops, returns to the full preset and reports the preset's whole seconds at once.
    void reset();

    // True from start() until stop(), reset() or the end.
    bool isRunning() const { return m_running; }
    std::int64_t presetMs() const { return m_presetMs; }
    std::int64_t remainingMs() const;
    // The last reported whole seconds; the preset's before the first tick.
    int seconds() const { return m_seconds; }

    // The whole-seconds stream: the listener gets every value reported from now on, after
    // the whole-seconds callback. It is not called with the current value on subscribing.
    [[nodiscard]] Subscription subscribe(SecondsCallback listener);

private:
    struct Callbacks {
        SecondsCallback onSeconds;
        EndCallback onEnded;
    };

    std::int64_t spentMs() const;
    void schedule(std::int64_t delayMs);
    void tick();
    void publish(int seconds);

    Clock& m_clock;
    const std::int64_t m_presetMs;
    const std::shared_ptr<const Callbacks> m_callbacks;
    const std::shared_ptr<Subscription::Registry> m_registry;

    std::int64_t m_spentBeforeRunMs = 0;
    std::int64_t m_runStartedAt = 0;
    bool m_running = false;
    bool m_firstTickPending = true;
    int m_seconds = 0;
    // Code resuming after a callback compares these to learn whether the callback started,
    // stopped or reset the timer, or caused a newer report, in the meantime.
    std::uint64_t m_generation = 0;
    std::uint64_t m_reports = 0;
    Timer m_tick;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace kelo::platform
