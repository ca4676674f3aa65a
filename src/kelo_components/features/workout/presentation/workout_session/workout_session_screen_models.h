#pragma once

#include "kelo_components/features/workout/presentation/workout_session/session_screen_parts.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_state.h"
#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The session's screens around the exercises. Each takes the controller's state as it is
// when the screen opens: a new state brings a new screen, so it never changes under them.
// Once a screen has moved the session on it ignores its controls, so that a tap racing
// the end of its count-down cannot move the session twice.

namespace kelo::workout {

// WorkoutSessionShowPhaseScreen: announces a block with the welcome sound, then counts
// down to the block's first exercise.
//
// state: {time ("0:05"), phase ("Phase 2 / 3"), blockName (title case)}
class WorkoutSessionShowPhaseScreenModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr const char* kWelcomeSound = "assets/audio/audio-welcome.mp3";

    using ViewModel::ViewModel;
    ~WorkoutSessionShowPhaseScreenModel() override;

    Q_INVOKABLE void tapNext();
    // Leaves the session from its first block, otherwise goes back to the exercise before.
    Q_INVOKABLE void tapBack();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    std::optional<WorkoutSessionState::ShowPhase> m_phase;
    std::unique_ptr<ScreenSound> m_sound;
    std::unique_ptr<platform::CountdownTimer> m_timer;
    platform::CountdownTimer::Subscription m_seconds;
    bool m_movedOn = false;
};

// WorkoutSessionComingUpScreen: a pause before an exercise, previewing it.
//
// state: {time, title ("GET READY" before the first exercise, "TAKE A REST" after),
//         name, videoUrl}
class WorkoutSessionComingUpScreenModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    using ViewModel::ViewModel;
    ~WorkoutSessionComingUpScreenModel() override;

    Q_INVOKABLE void tapNext();
    // Back to the phase before the first exercise, otherwise to the exercise before.
    Q_INVOKABLE void tapBack();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    std::optional<WorkoutSessionState::ComingUp> m_comingUp;
    std::unique_ptr<platform::CountdownTimer> m_timer;
    platform::CountdownTimer::Subscription m_seconds;
    bool m_movedOn = false;
};

// WorkoutSessionCompleteScreen: the summary of the finished workout, with its fanfare.
//
// state: {workoutName (title case), time ("20 min", as planned), exercises, bodyArea, focus}
class WorkoutSessionCompleteScreenModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr const char* kCompleteSound = "assets/audio/audio-complete.mp3";

    using ViewModel::ViewModel;
    ~WorkoutSessionCompleteScreenModel() override;

    // Closes the session and the overview beneath it, back to where the workout was
    // chosen; leaves the module when the overview was its first screen.
    Q_INVOKABLE void tapClose();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    std::optional<WorkoutSessionState::SessionComplete> m_complete;
    std::unique_ptr<ScreenSound> m_sound;
};

} // namespace kelo::workout
