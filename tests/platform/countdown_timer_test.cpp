/*
 * Drives a CountdownTimer with a FakeClock and checks which reports it makes and at which virtual
 * millisecond. Time moves only through clock.advance(), which fires the timers that fall due on
 * the way, so a test reads as a script: build the timer, start it, advance, compare. The fixture's
 * recording callbacks append to one shared list of strings, so one comparison covers values, times
 * and order. The later tests stop, reset or destroy the timer from inside its own callbacks.
 */
#include "platform/countdown_timer.h"
#include "support/fake_clock.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Everything the timer reports, as "<seconds>@<clock ms>" and "end@<clock ms>".
class CountdownTimerTest : public ::testing::Test {
protected:
    // The callback reads the clock when it runs, so 15 reported after 14'001 ms is stored as
    // "15@14001". It captures the fixture, whose members outlive the timers local to a test body.
    CountdownTimer::SecondsCallback recordSeconds(std::string prefix = {}) {
        return [this, prefix = std::move(prefix)](int seconds) {
            events.push_back(prefix + std::to_string(seconds) + "@" + std::to_string(clock.now()));
        };
    }
    CountdownTimer::EndCallback recordEnd() {
        return [this] { events.push_back("end@" + std::to_string(clock.now())); };
    }
    long ends() const {
        return std::count_if(events.begin(), events.end(),
                             [](const auto& e) { return e.starts_with("end@"); });
    }

    FakeClock clock;
    std::vector<std::string> events;
};

TEST_F(CountdownTimerTest, ThirtySecondsReportEachWholeSecondOnceThenEndOnce) {
    std::vector<int> values;
    CountdownTimer timer(
        clock, 30'000,
        [&](int seconds) {
            values.push_back(seconds);
            recordSeconds()(seconds);
        },
        recordEnd());
    EXPECT_EQ(timer.seconds(), 30);
    EXPECT_FALSE(timer.isRunning());

    timer.start();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_THAT(events, IsEmpty()) << "the first tick comes from the event loop, not from start()";

    // Advancing by 0 moves no time but fires what is already due, here the first tick that start()
    // scheduled.
    clock.advance(0);
    EXPECT_THAT(events, ElementsAre("30@0"));

    // Seconds are rounded down: after 14'000 ms exactly 16'000 remain, which is still 16, and one
    // millisecond later 15'999 / 1000 gives 15.
    clock.advance(14'000);
    EXPECT_EQ(timer.remainingMs(), 16'000);
    EXPECT_EQ(timer.seconds(), 16);
    clock.advance(1);
    EXPECT_EQ(events.back(), "15@14001");

    // The clock reaches 29'001, leaving 999 ms. That already shows as 0, yet the timer runs on
    // until nothing remains.
    clock.advance(15'000);
    EXPECT_EQ(events.back(), "0@29001");
    EXPECT_TRUE(timer.isRunning());
    clock.advance(998);
    EXPECT_EQ(ends(), 0);
    EXPECT_EQ(timer.remainingMs(), 1);

    clock.advance(1);
    EXPECT_EQ(events.back(), "end@30000");
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.remainingMs(), 0);

    clock.advance(60'000);
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(clock.pendingTimers(), 0u);

    std::vector<int> everySecond(31);
    std::generate(everySecond.begin(), everySecond.end(), [n = 30]() mutable { return n--; });
    EXPECT_THAT(values, ElementsAreArray(everySecond));
    // One wake-up for each of the 31 values from 30 to 0 plus one for the end makes 32. Polling at
    // a finer interval would fail here.
    EXPECT_EQ(clock.firedCount(), values.size() + 1)
        << "woke up for something other than a change or the end";
}

struct ShortRun {
    std::int64_t presetMs;
    std::vector<std::string> events;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShortRun.
void PrintTo(const ShortRun& run, std::ostream* os) {
    *os << run.presetMs << " ms";
}

class CountdownTimerShortRunTest : public CountdownTimerTest,
                                   public ::testing::WithParamInterface<ShortRun> {};

TEST_P(CountdownTimerShortRunTest, ReportsRoundedDownSecondsAndEndsWhenNothingRemains) {
    CountdownTimer timer(clock, GetParam().presetMs, recordSeconds(), recordEnd());
    timer.start();
    clock.advance(10'000);
    EXPECT_EQ(events, GetParam().events);
}

// A value changes one millisecond after a whole number of seconds is left. For 2500 ms, 1 appears
// when 1999 ms remain, at 501, and 0 when 999 remain, at 1501. Zero and negative presets both
// report 0 and end on the first tick.
INSTANTIATE_TEST_SUITE_P(Presets, CountdownTimerShortRunTest,
                         ::testing::Values(ShortRun{0, {"0@0", "end@0"}}, ShortRun{-5, {"0@0", "end@0"}},
                                           ShortRun{500, {"0@0", "end@500"}},
                                           ShortRun{1000, {"1@0", "0@1", "end@1000"}},
                                           ShortRun{2500, {"2@0", "1@501", "0@1501", "end@2500"}},
                                           ShortRun{3001, {"3@0", "2@2", "1@1002", "0@2002", "end@3001"}}),
                         [](const auto& testParam) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // -5 has to become "minus5ms".
                             const auto ms = testParam.param.presetMs;
                             return (ms < 0 ? "minus" + std::to_string(-ms) : std::to_string(ms)) + "ms";
                         });

class CountdownTimerCountOfNTest : public CountdownTimerTest, public ::testing::WithParamInterface<int> {};

TEST_P(CountdownTimerCountOfNTest, ShowsNAlmostAtOnceAndEndsASecondAfterZero) {
    const int n = GetParam();
    // With n = 3 the preset is 4000 ms: 4 shows at 0, 3 from 1 ms on, 0 from 3001, and the end
    // comes at 4000.
    CountdownTimer timer(clock, (n + 1) * 1000, recordSeconds(), recordEnd());
    timer.start();

    clock.advance(1);
    EXPECT_EQ(timer.seconds(), n);

    clock.advance(n * 1000);
    EXPECT_EQ(events.back(), "0@" + std::to_string(n * 1000 + 1));
    clock.advance(998);
    EXPECT_EQ(ends(), 0);
    clock.advance(1);
    EXPECT_EQ(events.back(), "end@" + std::to_string((n + 1) * 1000));
}

INSTANTIATE_TEST_SUITE_P(Counts, CountdownTimerCountOfNTest, ::testing::Values(0, 3, 5, 10));

TEST_F(CountdownTimerTest, StopKeepsTheTimeSpentAndStartResumesFromIt) {
    CountdownTimer timer(clock, 10'000, recordSeconds(), recordEnd());
    timer.start();
    clock.advance(2500);
    EXPECT_EQ(events.back(), "7@2001");

    // The second stop() must change nothing, and the 60 seconds spent stopped must not count:
    // 10'000 - 2500 leaves 7500.
    timer.stop();
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(60'000);
    EXPECT_EQ(timer.remainingMs(), 7500);
    EXPECT_EQ(events.back(), "7@2001");

    timer.start();
    // A repeated start() must not disturb the run. Resumed at 62'500 with 7500 ms left, the value
    // turns 6 when 6999 remain, at 63'001, and the end falls at 70'000.
    timer.start();
    clock.advance(500);
    EXPECT_EQ(events.back(), "7@2001") << "resuming does not repeat an unchanged value";
    clock.advance(1);
    EXPECT_EQ(events.back(), "6@63001");

    clock.advance(7000);
    EXPECT_EQ(events.back(), "end@70000");
    EXPECT_EQ(ends(), 1);
}

TEST_F(CountdownTimerTest, ResetReportsThePresetAndTheNextFirstTickReportsAgain) {
    CountdownTimer timer(clock, 5000, recordSeconds(), recordEnd());
    timer.reset();
    EXPECT_THAT(events, ElementsAre("5@0")) << "reset reports even on a fresh timer";

    timer.start();
    clock.advance(2200);
    EXPECT_EQ(events.back(), "2@2001");

    timer.reset();
    EXPECT_EQ(events.back(), "5@2200");
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.remainingMs(), 5000);
    EXPECT_EQ(timer.seconds(), 5);
    clock.advance(10'000);
    EXPECT_EQ(events.back(), "5@2200") << "reset cancels the tick schedule";

    // Resuming after stop() leaves out an unchanged value, but after reset() the first tick
    // repeats the preset: 5 is reported at 12'200 although reset() already reported it at 2200.
    timer.start();
    clock.advance(1);
    EXPECT_THAT(std::vector(events.end() - 2, events.end()), ElementsAre("5@12200", "4@12201"));
}

TEST_F(CountdownTimerTest, ATimerStartedAtZeroEndsAgainOnItsFirstTick) {
    CountdownTimer timer(clock, 2000, recordSeconds(), recordEnd());
    timer.start();
    clock.advance(2000);
    EXPECT_EQ(events.back(), "end@2000");

    clock.advance(100);
    // With no time left, the first tick goes straight to the end and does not repeat the 0
    // reported at 1001.
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    clock.advance(0);

    EXPECT_THAT(events, ElementsAre("2@0", "1@1", "0@1001", "end@2000", "end@2100"));
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(CountdownTimerTest, StreamListenersFollowTheCallbackUntilUnsubscribed) {
    // The lambda names timer inside its own initializer, which works because the callback first
    // runs after construction, from advance().
    CountdownTimer timer(clock, 2000, [&](int seconds) {
        EXPECT_EQ(timer.seconds(), seconds) << "the stream's value is current during the callback";
        recordSeconds("cb:")(seconds);
    });
    auto first = timer.subscribe(recordSeconds("first:"));
    auto second = timer.subscribe(recordSeconds("second:"));
    timer.start();
    clock.advance(0);
    EXPECT_THAT(events, ElementsAre("cb:2@0", "first:2@0", "second:2@0"));

    events.clear();
    first.cancel();
    clock.advance(1);
    EXPECT_THAT(events, ElementsAre("cb:1@1", "second:1@1"));

    events.clear();
    // Assigning an empty Subscription over the old one unsubscribes it, just as cancel() does.
    second = CountdownTimer::Subscription();
    timer.reset();
    EXPECT_THAT(events, ElementsAre("cb:2@1"));
}

TEST_F(CountdownTimerTest, ListenersMayUnsubscribeThemselvesOrOthersWhileReporting) {
    CountdownTimer timer(clock, 3000);
    CountdownTimer::Subscription later;
    CountdownTimer::Subscription self;
    self = timer.subscribe([&](int seconds) {
        recordSeconds("self:")(seconds);
        self.cancel();
        later.cancel();
    });
    later = timer.subscribe(recordSeconds("later:"));
    const auto keeps = timer.subscribe(recordSeconds("keeps:"));

    timer.start();
    clock.advance(1);
    // later is cancelled in the middle of the report of 3 and must not receive even that one,
    // while keeps, subscribed after it, still does.
    EXPECT_THAT(events, ElementsAre("self:3@0", "keeps:3@0", "keeps:2@1"));
}

TEST_F(CountdownTimerTest, SubscriptionsMayOutliveTheTimer) {
    auto timer = std::make_unique<CountdownTimer>(clock, 1000);
    auto subscription = timer->subscribe(recordSeconds());
    timer = nullptr;
    subscription.cancel();
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(CountdownTimerTest, StopInsideTheSecondsCallbackHoldsTheReportedValue) {
    CountdownTimer timer(
        clock, 30'000,
        [&](int seconds) {
            recordSeconds()(seconds);
            if (seconds == 15) {
                // The value 15 first shows with 15'999 ms left, and stopping here must keep
                // exactly that. Started again at 60'000, the timer reports 14 once 14'999 remain,
                // 1000 ms later.
                timer.stop();
            }
        },
        recordEnd());
    timer.start();
    clock.advance(60'000);
    EXPECT_EQ(events.back(), "15@14001");
    EXPECT_EQ(timer.remainingMs(), 15'999);

    timer.start();
    clock.advance(1000);
    EXPECT_EQ(events.back(), "14@61000");
}

TEST_F(CountdownTimerTest, ResetInsideTheSecondsCallbackWinsOverTheTick) {
    CountdownTimer timer(
        clock, 3000,
        [&](int seconds) {
            recordSeconds()(seconds);
            if (seconds == 1) {
                // reset() reports 3 from inside the report of 1, so this callback is entered
                // again; 3 does not match the condition, which ends the nesting. The interrupted
                // tick must not schedule another one afterwards.
                timer.reset();
            }
        },
        recordEnd());
    timer.start();
    clock.advance(60'000);
    EXPECT_THAT(events, ElementsAre("3@0", "2@1", "1@1001", "3@1001"));
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(CountdownTimerTest, ResetAndStartInsideTheEndCallbackCountsDownAgain) {
    CountdownTimer timer(clock, 1000, recordSeconds(), [&] {
        recordEnd()();
        // recordEnd has already added this end, so the count is 1 only the first time and the
        // timer restarts once. The preset then appears twice at 1000, from reset() and from the
        // first tick after start().
        if (ends() == 1) {
            timer.reset();
            timer.start();
        }
    });
    timer.start();
    clock.advance(60'000);
    EXPECT_THAT(events, ElementsAre("1@0", "0@1", "end@1000", "1@1000", "1@1000", "0@1001", "end@2000"));
}

enum class Hook { SecondsCallback, FirstListener, EndCallback };

std::string hookName(Hook hook) {
    switch (hook) {
    case Hook::SecondsCallback:
        return "SecondsCallback";
    case Hook::FirstListener:
        return "FirstListener";
    case Hook::EndCallback:
        return "EndCallback";
    }
    return {};
}

struct DestroyCase {
    Hook hook;
    std::vector<std::string> events;
};

void PrintTo(const DestroyCase& destroyCase, std::ostream* os) {
    *os << hookName(destroyCase.hook);
}

class CountdownTimerDestroyedInsideTest : public CountdownTimerTest,
                                          public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(CountdownTimerDestroyedInsideTest, NothingRunsAfterTheOwnerIsGone) {
    const Hook hook = GetParam().hook;
    std::unique_ptr<CountdownTimer> timer;
    timer = std::make_unique<CountdownTimer>(
        clock, 2000,
        [&](int seconds) {
            recordSeconds("cb:")(seconds);
            if (hook == Hook::SecondsCallback && seconds == 1) {
                // Destroys the timer while it is calling this very lambda, so nothing captured may
                // be used after this line.
                timer = nullptr;
            }
        },
        [&] {
            recordEnd()();
            if (hook == Hook::EndCallback) {
                timer = nullptr;
            }
        });
    const auto first = timer->subscribe([&](int seconds) {
        recordSeconds("first:")(seconds);
        if (hook == Hook::FirstListener && seconds == 1) {
            timer = nullptr;
        }
    });
    const auto second = timer->subscribe(recordSeconds("second:"));

    timer->start();
    clock.advance(60'000);

    // A null pointer shows that the chosen hook was reached; otherwise the timer would still
    // exist.
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

// Each list stops at the report that destroyed the timer: when the callback does it at 1, both
// listeners miss that value; when first does it, only second misses it.
INSTANTIATE_TEST_SUITE_P(
    Hooks, CountdownTimerDestroyedInsideTest,
    ::testing::Values(DestroyCase{Hook::SecondsCallback, {"cb:2@0", "first:2@0", "second:2@0", "cb:1@1"}},
                      DestroyCase{Hook::FirstListener,
                                  {"cb:2@0", "first:2@0", "second:2@0", "cb:1@1", "first:1@1"}},
                      DestroyCase{Hook::EndCallback,
                                  {"cb:2@0", "first:2@0", "second:2@0", "cb:1@1", "first:1@1", "second:1@1",
                                   "cb:0@1001", "first:0@1001", "second:0@1001", "end@2000"}}),
    [](const auto& testParam) { return hookName(testParam.param.hook); });

} // namespace
} // namespace kelo::platform
