#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>

namespace kelo::platform {

// Wall-clock implementation on the Qt event loop of the thread that uses it. Timers and
// delays are independent of the clock object, so either may outlive it.
class QtClock final : public Clock {
public:
    QtClock();

    std::int64_t now() const override;
    [[nodiscard]] Timer startTimer(std::int64_t delayMs, std::function<void()> callback) override;
    QCoro::Task<> delay(std::int64_t ms) override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace kelo::platform
