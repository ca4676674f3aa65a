/*
 * Holds the timer and the sound that the session's screens share. The sound starts in a coroutine
 * launched from the constructor and may still be setting up when its screen closes, so the
 * coroutine tracks the owner through a QPointer.
 */
#include "kelo_components/features/workout/presentation/workout_session/session_screen_parts.h"

#include "platform/async.h"

#include <utility>

namespace kelo::workout {

std::unique_ptr<platform::CountdownTimer> makeSessionCountdown(platform::Clock& clock, int seconds,
                                                               std::function<void()> onEnded) {
    // For 5 seconds the timer runs (5 + 1) * 1000 = 6000 ms. Widening to 64 bits before the
    // arithmetic keeps large values from overflowing int.
    return std::make_unique<platform::CountdownTimer>(clock, (std::int64_t{seconds} + 1) * 1000,
                                                      platform::CountdownTimer::SecondsCallback{},
                                                      std::move(onEnded));
}

ScreenSound::ScreenSound(const components::ExercisePlayerDevices& devices, std::string asset, QObject* parent)
    : QObject(parent)
    , m_player(devices.audioPlayers->create()) {
    m_lifecycle = devices.lifecycle->listen([this](platform::AppLifecycleState state) {
        if (state == platform::AppLifecycleState::paused)
            m_player->stop();
    });
    platform::fireAndForget(start(this, devices.audioSession, std::move(asset)));
}

ScreenSound::~ScreenSound() {
    // The start coroutine may still share the player, so releasing the pointer alone might not
    // silence it.
    m_lifecycle.cancel();
    m_player->stop();
}

QCoro::Task<> ScreenSound::start(QPointer<ScreenSound> self, std::shared_ptr<platform::AudioSession> session,
                                 std::string asset) {
    // A copy of the shared pointer keeps the player alive through the awaits, even if the owner is
    // destroyed meanwhile.
    const auto player = self->m_player;
    try {
        co_await session->configure(platform::AudioSessionConfiguration::speech());
        // The owner may have gone during the await; each step checks again before it touches the
        // player.
        if (!self)
            co_return;
        co_await player->append(std::move(asset));
        if (!self)
            co_return;
        player->play();
    } catch (...) {
        // The screen goes on without its sound.
    }
}

} // namespace kelo::workout
