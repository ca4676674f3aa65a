/*
 * Runs one exercise of the session on the shared player and moves the session on when it ends or
 * the user skips. Attaching copies the exercise out of the controller's state and starts the
 * player with it; the displayed map is then built from that copy and the player's own state. The
 * end of the count-down and the forward tap both go through moveOn, and a flag shared with the
 * previous action lets a screen change the session only once.
 */
#include "kelo_components/features/workout/presentation/workout_session/workout_session_show_exercise_screen_content_model.h"

#include "kelo_components/features/workout/presentation/widgets/audio_settings_controller.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_controller.h"

#include <QString>

namespace kelo::workout {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void WorkoutSessionShowExerciseScreenContentModel::onAttached() {
    const WorkoutSessionState state = read(workoutSessionControllerProvider);
    const auto* shown = state.as<WorkoutSessionState::ShowExercise>();
    // With another kind of state no player is started here and m_exercise stays empty, which makes
    // buildState return an empty map and moveOn do nothing.
    if (!shown)
        return;
    // The pointer leads into the local state, so the exercise is copied into the member to outlive
    // this method.
    m_exercise = *shown;
    const ExerciseData& data = m_exercise->workoutExercise.exerciseData;
    components::ExerciseMedia media{.videoUrl = data.exerciseVideoUrl,
                                    .videoFile = components::cachedPathOf(file()),
                                    .durationSeconds = m_exercise->workoutExercise.duration,
                                    .nameRecording = data.exerciseAudioNameUrl,
                                    .tipRecording = data.exerciseAudioCueUrl};
    // The first callback reads the audio switches from the container whenever it is called, so it
    // returns their current values, not those from when the screen opened.
    auto* container = &this->container();
    startPlayer(
        std::move(media), kSessionPlayerOptions,
        [container] { return container->read(audioSettingsControllerProvider); }, [this] { moveOn(); });
}

QVariantMap WorkoutSessionShowExerciseScreenContentModel::buildState() {
    if (!m_exercise)
        return {};
    QVariantList cues;
    for (const auto& cue : getExerciseCues(m_exercise->workoutExercise.exerciseData))
        cues.append(qs(cue));
    // The label follows movesToGo, not the exercise number: the second of 7 reads "Move 2 of 7",
    // and 0 moves left reads "Last move".
    const QString move = m_exercise->movesToGo == 0
                             ? QStringLiteral("Last move")
                             : QStringLiteral("Move %1 of %2")
                                   .arg(m_exercise->currentNumberExercise)
                                   .arg(m_exercise->totalExercises);
    // The player's entries come first, and on an equal key the ones inserted here replace them.
    QVariantMap state = playerState();
    state.insert({{QStringLiteral("name"), qs(m_exercise->workoutExercise.exerciseData.name)},
                  {QStringLiteral("blockName"), qs(m_exercise->currentBlocName).toUpper()},
                  {QStringLiteral("cues"), cues},
                  {QStringLiteral("modality"), qs(m_exercise->workout.workoutTemplateBody.workoutModality)},
                  {QStringLiteral("move"), move},
                  {QStringLiteral("previousEnabled"), m_exercise->currentNumberExercise > 1}});
    return state;
}

QString WorkoutSessionShowExerciseScreenContentModel::audioSettingsContent() const {
    return QStringLiteral("AudioSettingsContent");
}

void WorkoutSessionShowExerciseScreenContentModel::moveOn() {
    if (!isAttached() || !m_exercise || m_movedOn)
        return;
    // Set before the controller is called, because that call changes the session's state and a
    // second call arriving here must already find the flag up.
    m_movedOn = true;
    const auto controller = container().notifier(workoutSessionControllerProvider);
    if (m_exercise->movesToGo != 0)
        controller->setNextExercise();
    else
        controller->showSuccess();
}

void WorkoutSessionShowExerciseScreenContentModel::doubleTapPrevious() {
    // The same limit as previousEnabled: the first exercise has none before it, so the tap is
    // ignored there.
    if (!player() || !m_exercise || m_exercise->currentNumberExercise <= 1 || m_movedOn)
        return;
    m_movedOn = true;
    player()->stopTimerVideo();
    container().notifier(workoutSessionControllerProvider)->setPreviousExercise();
}

void WorkoutSessionShowExerciseScreenContentModel::tapForward() {
    if (!player())
        return;
    // The player stops before the session changes. The flag is left to moveOn, which would return
    // early if it were already set here.
    player()->stopTimerVideo();
    moveOn();
}

} // namespace kelo::workout
