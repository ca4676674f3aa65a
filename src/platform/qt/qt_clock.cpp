#include "platform/qt/qt_clock.h"

#include <QCoro/QCoroTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>

namespace kelo::platform {

namespace {

// QTimer takes an int interval; longer waits than ~24 days are not a use case here.
std::chrono::milliseconds qtInterval(std::int64_t ms) {
    return std::chrono::milliseconds(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max()));
}

// Coarse timers may fire up to 5% early, which would make a count-down's wake-up miss the
// whole-second change it was scheduled for.
void configure(QTimer& timer, std::int64_t delayMs) {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(qtInterval(delayMs));
}

class QtTimerBackend final : public Timer::Backend {
public:
    QtTimerBackend(std::int64_t delayMs, std::function<void()> callback)
        : m_callback(std::move(callback)) {
        configure(m_timer, delayMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
        m_timer.start();
    }

    bool isPending() const override { return m_timer.isActive(); }

private:
    void fire() {
        // The callback may destroy this backend (and the QTimer emitting right now), so
        // it runs from a local and nothing here is touched afterwards.
        const auto callback = std::move(m_callback);
        if (callback) {
            callback();
        }
    }

    QTimer m_timer;
    std::function<void()> m_callback;
};

QCoro::Task<> preciseSleep(std::int64_t ms) {
    QTimer timer;
    configure(timer, ms);
    timer.start();
    co_await timer;
}

} // namespace

QtClock::QtClock() {
    m_elapsed.start();
}

std::int64_t QtClock::now() const {
    return m_elapsed.elapsed();
}

Timer QtClock::startTimer(std::int64_t delayMs, std::function<void()> callback) {
    return Timer(std::make_unique<QtTimerBackend>(delayMs, std::move(callback)));
}

QCoro::Task<> QtClock::delay(std::int64_t ms) {
    return preciseSleep(ms);
}

} // namespace kelo::platform
