#pragma once

#include <QCoro/QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace kelo::platform {

// Ownership of one scheduled callback. Dropping the handle, or cancel(), guarantees the
// callback never runs; a handle may be dropped from inside its own callback, and may
// outlive the clock that issued it.
class Timer {
public:
    // What a clock keeps per scheduled callback; destroying it must unschedule the callback.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual bool isPending() const = 0;
    };

    Timer() noexcept = default;
    explicit Timer(std::unique_ptr<Backend> backend) noexcept
        : m_backend(std::move(backend)) {}

    void cancel() noexcept { m_backend.reset(); }
    // False once the callback has started running or the timer was cancelled.
    bool isPending() const { return m_backend && m_backend->isPending(); }

private:
    std::unique_ptr<Backend> m_backend;
};

// The one source of time for the module, so that count-downs and delays can be driven by
// virtual time in tests. Times are monotonic milliseconds from an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;

    virtual std::int64_t now() const = 0;

    // Runs the callback once, on the clock's thread, no earlier than delayMs from now.
    // Negative delays count as 0; a 0 ms timer still runs later, never inside this call.
    [[nodiscard]] virtual Timer startTimer(std::int64_t delayMs, std::function<void()> callback) = 0;

    virtual QCoro::Task<> delay(std::int64_t ms) = 0;
};

} // namespace kelo::platform
