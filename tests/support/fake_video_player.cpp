/*
 * Stands in for a video player by keeping plain state and a call log, with no media behind it. An
 * initialize() call suspends on a shared gate until the test finishes or fails initialization, or
 * the player is disposed or destroyed. The first of these outcomes is final, and waiting
 * coroutines resume later from Qt's event loop, so a QCoreApplication must exist and its loop must
 * run.
 */
#include "support/fake_video_player.h"

#include <QCoreApplication>
#include <algorithm>
#include <sstream>

namespace kelo::platform {

struct FakeVideoPlayer::Gate {
    bool settled = false;
    std::optional<std::string> error;
    std::vector<std::coroutine_handle<>> waiters;

    // Plain pointer, awaited as a named variable: GCC 12 destroys co_await temporaries twice.
    struct Awaiter {
        Gate* gate;
        bool await_ready() const noexcept { return gate->settled; }
        void await_suspend(std::coroutine_handle<> handle) { gate->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    // Only the first outcome counts: disposing after a successful finish leaves `error` empty, so
    // a later initialize() still succeeds at once.
    void settle(std::optional<std::string> failure) {
        if (settled)
            return;
        settled = true;
        error = std::move(failure);
        // As a real player does: waiters hear of it from the event loop.
        for (auto handle : std::exchange(waiters, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }
};

FakeVideoPlayer::FakeVideoPlayer(VideoSource source, VideoPlayerOptions options)
    : m_source(std::move(source))
    , m_options(options)
    , m_gate(std::make_shared<Gate>()) {}

FakeVideoPlayer::~FakeVideoPlayer() {
    m_gate->settle("the player was destroyed");
}

void FakeVideoPlayer::finishInitialization(std::int64_t durationMs, double aspectRatio) {
    if (m_disposed || m_gate->settled)
        return;
    // State is set before the gate settles and changed() is emitted, so both listeners and resumed
    // waiters see the final values. Listeners run first, as the waiters are only queued here.
    m_initialized = true;
    m_durationMs = durationMs;
    m_aspectRatio = aspectRatio;
    m_gate->settle(std::nullopt);
    emit changed();
}

void FakeVideoPlayer::failInitialization(const std::string& reason) {
    if (m_disposed || m_gate->settled)
        return;
    m_error = reason;
    m_gate->settle(reason);
    emit changed();
}

QCoro::Task<> FakeVideoPlayer::initialize() {
    m_calls.emplace_back("initialize");
    // The coroutine's own reference keeps the gate alive if the player is destroyed during the
    // wait; after resuming, only the gate is read, not the player.
    std::shared_ptr<Gate> gate = m_gate;
    Gate::Awaiter settled{gate.get()};
    co_await settled;
    if (gate->error)
        throw VideoPlayerError(*gate->error);
}

void FakeVideoPlayer::play() {
    m_calls.emplace_back("play");
    m_playing = true;
    emit changed();
}

void FakeVideoPlayer::pause() {
    m_calls.emplace_back("pause");
    m_playing = false;
    emit changed();
}

void FakeVideoPlayer::setLooping(bool looping) {
    m_calls.emplace_back(looping ? "looping on" : "looping off");
    m_looping = looping;
    emit changed();
}

void FakeVideoPlayer::setVolume(double volume) {
    // A stream writes 1.0 as "volume 1", where std::to_string would give "volume 1.000000". The
    // log keeps the requested value and the state the clamped one: 1.5 logs "volume 1.5" but
    // volume() returns 1.0.
    std::ostringstream line;
    line << "volume " << volume;
    m_calls.push_back(line.str());
    m_volume = std::clamp(volume, 0.0, 1.0);
    emit changed();
}

void FakeVideoPlayer::seekTo(std::int64_t positionMs) {
    m_calls.push_back("seek " + std::to_string(positionMs));
    m_positionMs = positionMs;
    emit changed();
}

void FakeVideoPlayer::attachOutput(QObject* output) {
    if (std::find(m_outputs.begin(), m_outputs.end(), output) == m_outputs.end())
        m_outputs.push_back(output);
}

void FakeVideoPlayer::detachOutput(QObject* output) {
    std::erase(m_outputs, output);
}

void FakeVideoPlayer::dispose() {
    // Logged before the check, so repeated calls show up in calls() though only the first has an
    // effect.
    m_calls.emplace_back("dispose");
    if (m_disposed)
        return;
    m_disposed = true;
    m_playing = false;
    m_outputs.clear();
    // Fails a pending initialize(), while error() stays unset.
    m_gate->settle("the player was disposed");
    emit changed();
}

std::shared_ptr<VideoPlayer> FakeVideoPlayerFactory::create(VideoSource source, VideoPlayerOptions options) {
    m_players.push_back(std::make_shared<FakeVideoPlayer>(std::move(source), options));
    return m_players.back();
}

} // namespace kelo::platform
