#pragma once

#include "kelo_components/common_widgets/exercise_player/exercise_content_model.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_state.h"

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kelo::workout {

// The session counts a second more than it shows, waits for its voice before counting,
// lets each cue cut in, and replays name and tips afresh on a restart.
inline constexpr components::ExercisePlayerOptions kSessionPlayerOptions{.extraSecond = true,
                                                                         .awaitAudioSetUp = true,
                                                                         .stopAudioBeforeCue = true,
                                                                         .rebuildPlaylistOnRestart = true};

// WorkoutSessionShowExerciseScreenContent: the session's current exercise on the shared
// player, counting N + 1 seconds and starting only once its spoken audio is ready. The
// exercise is the controller's state when the screen opens; a new state brings a new
// screen, so it never changes under a running player.
//
// state: {name, blockName (upper case), time ("0:30"), running, initialized, aspectRatio,
//         showCues, cues (labels), modality, move ("Move 2 of 7" / "Last move"),
//         previousEnabled}
class WorkoutSessionShowExerciseScreenContentModel : public components::ExerciseContentModel {
    Q_OBJECT
    QML_ELEMENT
    // Extra arguments of the leave confirmation, such as its colours.
    Q_PROPERTY(QVariantMap leaveDialogArguments MEMBER m_leaveDialogArguments)

public:
    using ExerciseContentModel::ExerciseContentModel;

    // Previous, double tap: back to the exercise before, on a screen of its own.
    Q_INVOKABLE void doubleTapPrevious();
    Q_INVOKABLE void tapForward();

protected:
    void onAttached() override;
    QVariantMap buildState() override;
    QString audioSettingsContent() const override;
    QVariantMap leaveDialogArguments() const override { return m_leaveDialogArguments; }

private:
    void moveOn();

    std::optional<WorkoutSessionState::ShowExercise> m_exercise;
    QVariantMap m_leaveDialogArguments;
    // Set once this screen has moved the session on: a forward tap racing the end of the
    // count-down must not skip an exercise.
    bool m_movedOn = false;
};

} // namespace kelo::workout
