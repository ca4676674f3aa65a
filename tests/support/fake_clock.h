#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <memory>

namespace kelo::platform {

// Virtual time for tests and benchmarks: nothing happens until advance() is called.
// Delays still pending when the clock is destroyed are abandoned, never resumed.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t startMs = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t now() const override;
    [[nodiscard]] Timer startTimer(std::int64_t delayMs, std::function<void()> callback) override;
    QCoro::Task<> delay(std::int64_t ms) override;

    // Moves time forward by ms, running every timer that falls due on the way at its own
    // due time: earlier due times first, equal due times in the order they were started,
    // including timers started by those callbacks. advance(0) runs what is due now.
    void advance(std::int64_t ms);

    std::size_t pendingTimers() const;
    // Callbacks run since construction, delays included: the clock's wake-up count.
    std::uint64_t firedCount() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace kelo::platform
