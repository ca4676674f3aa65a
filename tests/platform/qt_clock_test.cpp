/*
 * Runs the Qt clock, and a countdown built on it, in real time on a live event loop. The tests
 * start timers or a delay, let the loop turn until a callback or coroutine has set a flag, and
 * then check what ran. Together they fix the lifetime rules: giving up or replacing a Timer handle
 * cancels its callback, while destroying the clock cancels nothing.
 */
#include "platform/countdown_timer.h"
#include "platform/qt/qt_clock.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kelo::platform {
namespace {

// Spins the event loop until done() holds; the limit only keeps a broken build from hanging.
bool spinUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    limit.start(10'000);
    poll.start(1);
    // Checking first spares a condition that already holds the wait. Both timers leave the loop
    // through quit(), so only the last done() tells success from the 10 s limit.
    if (!done()) {
        loop.exec();
    }
    return done();
}

TEST(QtClockTest, TimersRunFromTheEventLoopAndStopBeingPending) {
    QtClock clock;
    bool ran = false;
    const auto timer = clock.startTimer(0, [&] { ran = true; });
    // Even a delay of 0 goes through the event loop: startTimer() must return before the callback
    // runs.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(timer.isPending());

    ASSERT_TRUE(spinUntil([&] { return ran; }));
    EXPECT_FALSE(timer.isPending());
}

TEST(QtClockTest, CancelledDroppedOrReplacedTimersNeverRun) {
    QtClock clock;
    int strayRuns = 0;
    bool markerRan = false;
    auto cancelled = clock.startTimer(1, [&] { ++strayRuns; });
    auto dropped = std::make_unique<Timer>(clock.startTimer(1, [&] { ++strayRuns; }));
    auto replaced = clock.startTimer(1, [&] { ++strayRuns; });
    cancelled.cancel();
    dropped.reset();
    // The assignment drops the 1 ms timer held until now. The marker is due at 50 ms, well after
    // the three strays would have fired.
    replaced = clock.startTimer(50, [&] { markerRan = true; });

    ASSERT_TRUE(spinUntil([&] { return markerRan; }));
    EXPECT_EQ(strayRuns, 0);
}

TEST(QtClockTest, ACallbackMayDropItsOwnTimerAndAnotherDueOne) {
    QtClock clock;
    Timer self;
    Timer other;
    bool otherRan = false;
    bool done = false;
    // Cancels its own timer while that timer's callback is still running, then one due at the same
    // moment that must no longer fire.
    self = clock.startTimer(1, [&] {
        self.cancel();
        other.cancel();
    });
    other = clock.startTimer(1, [&] { otherRan = true; });
    const auto marker = clock.startTimer(50, [&] { done = true; });

    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(otherRan);
}

TEST(QtClockTest, DelayResumesAfterAtLeastItsDurationOnAMonotonicClock) {
    QtClock clock;
    const auto before = clock.now();
    QCoro::waitFor(clock.delay(20));
    const auto after = clock.now();
    EXPECT_GE(after - before, 20) << "now() and delay() must agree on milliseconds";
}

// The clock is needed only to start the delay. After resuming, the coroutine touches just flag,
// which the caller must keep alive until then.
QCoro::Task<> waitThenSet(Clock& clock, std::int64_t ms, bool& flag) {
    co_await clock.delay(ms);
    flag = true;
}

TEST(QtClockTest, TimersAndDelaysMayOutliveTheClock) {
    auto clock = std::make_unique<QtClock>();
    bool delayResumed = false;
    bool timerRan = false;
    (void)waitThenSet(*clock, 5, delayResumed);
    auto timer = clock->startTimer(5, [&] { timerRan = true; });
    // Both waits are still pending here, and each must finish without the clock that started it.
    clock.reset();

    ASSERT_TRUE(spinUntil([&] { return delayResumed && timerRan; }));
    timer.cancel();
}

TEST(CountdownTimerOnQtClockTest, CountsDownInRealTimeAndMayBeDestroyedByItsEndCallback) {
    QtClock clock;
    std::vector<int> reported;
    int ends = 0;
    std::unique_ptr<CountdownTimer> timer;
    timer = std::make_unique<CountdownTimer>(
        clock, 1200, [&](int seconds) { reported.push_back(seconds); },
        [&] {
            // Counts before the reset, because the reset destroys the countdown whose callback
            // this is.
            ++ends;
            timer = nullptr;
        });
    timer->start();

    ASSERT_TRUE(spinUntil([&] { return ends > 0; }));
    // A loaded machine may skip the first value, never the order or the end.
    EXPECT_THAT(reported, ::testing::AnyOf(::testing::ElementsAre(1, 0), ::testing::ElementsAre(0)));
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace kelo::platform
