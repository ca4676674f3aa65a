/*
 * Checks the FakeClock that the timer tests rely on: due timers fire inside advance(), by due time
 * and then by start order, each seeing now() equal to its own due time. A timer is held through a
 * handle, and cancelling, replacing or destroying the handle withdraws the callback, even from
 * within another callback. The later tests cover handles that outlive the clock, a clock destroyed
 * while advancing, and delay(), which suspends a coroutine until virtual time reaches its
 * deadline.
 */
#include "support/fake_clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FakeClockTest : public ::testing::Test {
protected:
    // Records "<name>@<virtual time>" when the timer fires.
    std::function<void()> note(std::string name) {
        return [this, name = std::move(name)] { fired.push_back(name + "@" + std::to_string(clock.now())); };
    }

    // Starting at 1000 keeps delays and points in time apart: a 10 ms timer fires at 1010.
    FakeClock clock{1000};
    std::vector<std::string> fired;
};

TEST_F(FakeClockTest, FiresDueTimersAtTheirDueTimeEarliestFirstAndTiesInStartOrder) {
    // The handle has to be kept, because dropping it cancels the timer.
    const auto late = clock.startTimer(30, note("late"));
    const auto firstTen = clock.startTimer(10, note("firstTen"));
    const auto twenty = clock.startTimer(20, note("twenty"));
    const auto secondTen = clock.startTimer(10, note("secondTen"));
    const auto immediate = clock.startTimer(0, note("immediate"));
    const auto negative = clock.startTimer(-5, note("negative"));
    EXPECT_THAT(fired, IsEmpty()) << "a timer never runs inside startTimer";

    clock.advance(25);

    EXPECT_THAT(fired, ElementsAre("immediate@1000", "negative@1000", "firstTen@1010", "secondTen@1010",
                                   "twenty@1020"));
    EXPECT_EQ(clock.now(), 1025);
    EXPECT_EQ(clock.pendingTimers(), 1u);
    EXPECT_TRUE(late.isPending());
    EXPECT_FALSE(twenty.isPending());

    clock.advance(5);
    EXPECT_EQ(fired.back(), "late@1030");
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_EQ(clock.firedCount(), 6u);
}

TEST_F(FakeClockTest, TimersStartedByCallbacksFireWithinTheSameAdvanceWhenDue) {
    // Keeps the chained handles alive past the callback; as locals in it they would cancel their
    // timers on return.
    std::vector<Timer> chained;
    const auto first = clock.startTimer(10, [&] {
        note("first")();
        chained.push_back(clock.startTimer(0, note("chainedNow")));
        chained.push_back(clock.startTimer(5, note("chainedLater")));
        chained.push_back(clock.startTimer(50, note("chainedBeyond")));
    });
    const auto sameTimeAsFirst = clock.startTimer(10, note("sameTimeAsFirst"));
    const auto between = clock.startTimer(12, note("between"));

    clock.advance(20);

    // chainedNow is due at 1010 like sameTimeAsFirst but was started later, so it comes after it;
    // chainedBeyond, due at 1060, stays pending when the clock stops at 1020.
    EXPECT_THAT(fired, ElementsAre("first@1010", "sameTimeAsFirst@1010", "chainedNow@1010", "between@1012",
                                   "chainedLater@1015"));
    EXPECT_EQ(clock.pendingTimers(), 1u);
    EXPECT_EQ(clock.now(), 1020);
}

TEST_F(FakeClockTest, CancelledOrDroppedTimersNeverFire) {
    auto cancelled = clock.startTimer(10, note("cancelled"));
    auto dropped = std::make_unique<Timer>(clock.startTimer(10, note("dropped")));
    auto replaced = clock.startTimer(10, note("replaced"));
    const auto kept = clock.startTimer(10, note("kept"));

    cancelled.cancel();
    dropped.reset();
    // Assigning over the handle cancels the old timer. The new one was started after kept, so it
    // fires after it.
    replaced = clock.startTimer(10, note("replacement"));
    EXPECT_FALSE(cancelled.isPending());
    EXPECT_EQ(clock.pendingTimers(), 2u);

    clock.advance(10);
    EXPECT_THAT(fired, ElementsAre("kept@1010", "replacement@1010"));
}

TEST_F(FakeClockTest, ACallbackMayDropItsOwnTimerAndOnesDueAtTheSameTime) {
    Timer self;
    Timer victim;
    self = clock.startTimer(10, [&] {
        EXPECT_FALSE(self.isPending()) << "a running timer no longer counts as pending";
        self.cancel();
        // victim is due at the same instant and next in line, so the clock must notice a
        // cancellation made while it is already working through that instant.
        victim.cancel();
    });
    victim = clock.startTimer(10, note("victim"));

    clock.advance(10);
    EXPECT_THAT(fired, IsEmpty());
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST(FakeClockLivelockTest, TimersReArmingForeverAtOneInstantFailInsteadOfHanging) {
    FakeClock clock;
    Timer timer;
    // Each firing starts another timer due at the same instant, so virtual time would never reach
    // 1 and advance() would never return.
    std::function<void()> rearm = [&] { timer = clock.startTimer(0, rearm); };
    rearm();
    EXPECT_THROW(clock.advance(1), std::logic_error);
}

TEST(FakeClockLifetimeTest, TimerHandlesMayOutliveTheClock) {
    auto clock = std::make_unique<FakeClock>();
    auto timer = clock->startTimer(10, [] { FAIL() << "must not run"; });
    clock.reset();
    EXPECT_FALSE(timer.isPending());
    timer.cancel();
}

TEST(FakeClockLifetimeTest, DestroyingTheClockInACallbackEndsTheAdvance) {
    auto clock = std::make_unique<FakeClock>();
    auto* raw = clock.get();
    bool laterRan = false;
    const auto destroyer = clock->startTimer(5, [&] { clock.reset(); });
    const auto later = clock->startTimer(6, [&] { laterRan = true; });

    // The callback destroys the clock whose advance() is running, so raw dangles after this call
    // and must not be used again.
    raw->advance(10);

    EXPECT_EQ(clock, nullptr);
    EXPECT_FALSE(laterRan);
}

// A QCoro task starts running at once, so the delay is registered before the call returns. clock
// and resumedAt are references and must outlive the coroutine.
QCoro::Task<> waitThenRecord(Clock& clock, std::int64_t ms, std::vector<std::int64_t>& resumedAt) {
    co_await clock.delay(ms);
    resumedAt.push_back(clock.now());
}

TEST_F(FakeClockTest, DelaysResumeTheirCoroutinesWhenVirtualTimeReachesThem) {
    std::vector<std::int64_t> resumedAt;
    (void)waitThenRecord(clock, 300, resumedAt);
    (void)waitThenRecord(clock, 100, resumedAt);
    (void)waitThenRecord(clock, 0, resumedAt);
    EXPECT_THAT(resumedAt, IsEmpty()) << "even a 0 ms delay waits for the clock";
    EXPECT_EQ(clock.pendingTimers(), 3u);

    clock.advance(0);
    EXPECT_THAT(resumedAt, ElementsAre(1000));

    clock.advance(299);
    EXPECT_THAT(resumedAt, ElementsAre(1000, 1100));

    clock.advance(1);
    EXPECT_THAT(resumedAt, ElementsAre(1000, 1100, 1300));
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_EQ(clock.firedCount(), 3u);
}

QCoro::Task<> tickEvery(Clock& clock, std::int64_t ms, int times, std::vector<std::int64_t>& at) {
    for (int i = 0; i < times; ++i) {
        // Each delay counts from the moment the previous one resumed, so four of 250 ms end at
        // 1250, 1500, 1750 and 2000, the last exactly where advance(1000) stops.
        co_await clock.delay(ms);
        at.push_back(clock.now());
    }
}

TEST_F(FakeClockTest, ChainedDelaysAllRunWithinOneAdvance) {
    std::vector<std::int64_t> at;
    (void)tickEvery(clock, 250, 4, at);

    clock.advance(1000);

    EXPECT_THAT(at, ElementsAre(1250, 1500, 1750, 2000));
}

} // namespace
} // namespace kelo::platform
