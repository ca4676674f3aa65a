// Wake-ups and CPU time of one 30 s count-down run to its end on virtual time: the
// CountdownTimer, which wakes only when the whole seconds change, against a stopwatch that
// ticks every millisecond and reports the same values.

#include "platform/countdown_timer.h"
#include "support/fake_clock.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using kelo::platform::Clock;
using kelo::platform::CountdownTimer;
using kelo::platform::FakeClock;
using kelo::platform::Timer;

// Both runs share this length, so their reports and end counts can be compared directly. Each
// builds its own fake clock, starts, then advances by exactly this much.
constexpr std::int64_t kPresetMs = 30'000;

struct Run {
    std::uint64_t wakeUps = 0;
    std::vector<int> reported;
    int ends = 0;
};

// The clock and the record are declared before the timer because the timer keeps references to
// both and must be destroyed first.
Run runCountdownTimer() {
    FakeClock clock;
    Run run;
    CountdownTimer timer(
        clock, kPresetMs, [&](int seconds) { run.reported.push_back(seconds); }, [&] { ++run.ends; });
    timer.start();
    clock.advance(kPresetMs);
    run.wakeUps = clock.firedCount();
    return run;
}

// The baseline: re-armed every millisecond of running time, recomputing the whole seconds
// at each tick and reporting them on change, first tick included.
class MillisecondStopwatch {
public:
    MillisecondStopwatch(Clock& clock, Run& run)
        : m_clock(clock)
        , m_run(run) {}

    void start() {
        // The zero delay makes the first tick due at time 0, so tick n falls at n ms and the last
        // one exactly at the preset.
        m_tick = m_clock.startTimer(0, [this] { tick(); });
    }

private:
    void tick() {
        // Whole seconds round down: 30000 ms left gives 30, 29999 gives 29, and 999 already gives
        // 0. The value 0 is thus reported before the end, which waits for remaining to reach 0.
        const auto remaining = std::max<std::int64_t>(kPresetMs - m_spentMs, 0);
        const auto seconds = static_cast<int>(remaining / 1000);
        // m_seconds starts at 0, so without m_first an opening value of 0 would go unreported.
        if (m_first || seconds != m_seconds) {
            m_first = false;
            m_seconds = seconds;
            m_run.reported.push_back(seconds);
        }
        if (remaining == 0) {
            ++m_run.ends;
            // Returning before the re-arm ends the chain of ticks, so the end is counted once.
            // Spent times 0 to 30000 make 30001 ticks.
            return;
        }
        ++m_spentMs;
        m_tick = m_clock.startTimer(1, [this] { tick(); });
    }

    Clock& m_clock;
    Run& m_run;
    Timer m_tick;
    std::int64_t m_spentMs = 0;
    int m_seconds = 0;
    bool m_first = true;
};

Run runMillisecondStopwatch() {
    FakeClock clock;
    Run run;
    MillisecondStopwatch stopwatch(clock, run);
    stopwatch.start();
    clock.advance(kPresetMs);
    run.wakeUps = clock.firedCount();
    return run;
}

template <Run (*runOnce)()>
void countDownThirtySeconds(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        run = runOnce();
        benchmark::DoNotOptimize(run);
    }
    // The counter shows the last iteration's run, which stands for all because virtual time makes
    // them repeat exactly.
    state.counters["wake_ups"] = static_cast<double>(run.wakeUps);
}

BENCHMARK_TEMPLATE(countDownThirtySeconds, runCountdownTimer)->Name("CountdownTimer/30s");
BENCHMARK_TEMPLATE(countDownThirtySeconds, runMillisecondStopwatch)->Name("MillisecondStopwatch/30s");

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }

    const auto countdown = runCountdownTimer();
    const auto stopwatch = runMillisecondStopwatch();
    // Wake-ups are left out of the comparison, since they are meant to differ.
    const bool sameReports = countdown.reported == stopwatch.reported && countdown.ends == stopwatch.ends;
    std::printf("30 s count-down wake-ups: CountdownTimer %llu, 1 ms stopwatch %llu, ratio %.1fx; "
                "same values reported: %s\n",
                static_cast<unsigned long long>(countdown.wakeUps),
                static_cast<unsigned long long>(stopwatch.wakeUps),
                static_cast<double>(stopwatch.wakeUps) / static_cast<double>(countdown.wakeUps),
                sameReports ? "yes" : "NO");
    // Flushed so that this line precedes the benchmark table when output is redirected.
    std::fflush(stdout);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sameReports ? 0 : 1;
}
