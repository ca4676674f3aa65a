#include "platform/manual_clock.h"

#include <algorithm>
#include <coroutine>
#include <map>
#include <stdexcept>
#include <utility>

namespace kelo::platform {

struct ManualClock::State {
    // Keyed by (due time, start order) so the queue's order is the firing order.
    using Key = std::pair<std::int64_t, std::uint64_t>;

    std::int64_t now = 0;
    std::uint64_t nextSequence = 0;
    std::uint64_t fired = 0;
    bool clockAlive = true;
    std::map<Key, std::function<void()>> queue;
};

namespace {

// Far beyond any honest burst at one instant: timers that keep re-arming without time
// passing would otherwise hang the test instead of failing it.
constexpr std::uint64_t kMaxFiringsPerInstant = 100'000;

class ManualTimerBackend final : public Timer::Backend {
public:
    ManualTimerBackend(std::weak_ptr<ManualClock::State> state, ManualClock::State::Key key)
        : m_state(std::move(state))
        , m_key(key) {}

    ~ManualTimerBackend() override {
        if (const auto state = m_state.lock()) {
            state->queue.erase(m_key);
        }
    }

    bool isPending() const override {
        const auto state = m_state.lock();
        return state && state->queue.contains(m_key);
    }

private:
    std::weak_ptr<ManualClock::State> m_state;
    ManualClock::State::Key m_key;
};

class DelayAwaiter {
public:
    DelayAwaiter(Clock& clock, std::int64_t ms)
        : m_clock(clock)
        , m_ms(ms) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        m_timer = m_clock.startTimer(m_ms, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Clock& m_clock;
    std::int64_t m_ms;
    Timer m_timer;
};

} // namespace

ManualClock::ManualClock(std::int64_t startMs)
    : m_state(std::make_shared<State>()) {
    m_state->now = startMs;
}

ManualClock::~ManualClock() {
    m_state->clockAlive = false;
}

std::int64_t ManualClock::now() const {
    return m_state->now;
}

Timer ManualClock::startTimer(std::int64_t delayMs, std::function<void()> callback) {
    const State::Key key{m_state->now + std::max<std::int64_t>(delayMs, 0), m_state->nextSequence++};
    m_state->queue.emplace(key, std::move(callback));
    return Timer(std::make_unique<ManualTimerBackend>(m_state, key));
}

QCoro::Task<> ManualClock::delay(std::int64_t ms) {
    co_await DelayAwaiter(*this, ms);
}

void ManualClock::advance(std::int64_t ms) {
    // Held locally: a callback may destroy this clock, and then the remaining timers die
    // unrun with the state once this loop lets go of it.
    const auto state = m_state;
    const auto target = state->now + std::max<std::int64_t>(ms, 0);
    std::uint64_t firedThisInstant = 0;
    while (!state->queue.empty() && state->queue.begin()->first.first <= target) {
        auto due = state->queue.extract(state->queue.begin());
        firedThisInstant = due.key().first > state->now ? 1 : firedThisInstant + 1;
        if (firedThisInstant > kMaxFiringsPerInstant) {
            throw std::logic_error("ManualClock: timers keep re-arming without time passing");
        }
        state->now = std::max(state->now, due.key().first);
        ++state->fired;
        if (due.mapped()) {
            due.mapped()();
        }
        if (!state->clockAlive) {
            return;
        }
    }
    state->now = std::max(state->now, target);
}

std::size_t ManualClock::pendingTimers() const {
    return m_state->queue.size();
}

std::uint64_t ManualClock::firedCount() const {
    return m_state->fired;
}

} // namespace kelo::platform
