#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <memory>

namespace kelo::platform {

// Virtual time: nothing happens until advance() is called. Tests and benchmarks use it as
// FakeClock; the reference host runs the module on one in its virtual-time mode.
// Delays still pending when the clock is destroyed are abandoned, never resumed.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 0);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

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
