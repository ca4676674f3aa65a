#pragma once

#include "kelo_components/common_widgets/exercise_player/exercise_player.h"
#include "platform/countdown_timer.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

namespace kelo::workout {

// The count-down of the session's screens: N + 1 seconds, so that N shows almost at once
// and the end comes a second after 0 has shown. Not started.
std::unique_ptr<platform::CountdownTimer> makeSessionCountdown(platform::Clock& clock, int seconds,
                                                               std::function<void()> onEnded);

// One module sound a screen plays when it opens (the welcome of a phase, the fanfare of
// completion) on its own player: the audio session is set up for speech first, failures
// leave the screen silent, and the app going to the background stops it.
class ScreenSound : public QObject {
    Q_OBJECT

public:
    ScreenSound(const components::ExercisePlayerDevices& devices, std::string asset, QObject* parent = nullptr);
    ~ScreenSound() override;

private:
    static QCoro::Task<> start(QPointer<ScreenSound> self, std::shared_ptr<platform::AudioSession> session,
                               std::string asset);

    std::shared_ptr<platform::AudioPlayer> m_player;
    platform::AppLifecycle::Subscription m_lifecycle;
};

} // namespace kelo::workout
