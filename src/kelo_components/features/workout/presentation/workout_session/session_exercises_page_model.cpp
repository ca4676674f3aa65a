/*
 * Maps the session controller's current state to the name of the screen to show, plus the clip
 * address when that screen is an exercise. A listener set up on attaching counts the published
 * states, and each built map carries that count, so two exercise states in a row can still be told
 * apart.
 */
#include "kelo_components/features/workout/presentation/workout_session/session_exercises_page_model.h"

#include "kelo_components/features/workout/presentation/workout_session/workout_session_controller.h"
#include "kelo_components/services/platform_providers.h"

namespace kelo::workout {

void SessionExercisesPageModel::onAttached() {
    m_awake = read(components::keepAwakeProvider)->hold();
    listen(workoutSessionControllerProvider,
           [this](const WorkoutSessionState&, const WorkoutSessionState&) { ++m_generation; });
}

QVariantMap SessionExercisesPageModel::buildState() {
    // The watch belongs inside the try: the controller's build throws when there is nothing to
    // play, and that failure has to end as the error phase rather than leave this method.
    try {
        const WorkoutSessionState state = watch(workoutSessionControllerProvider);
        // Only the exercise handler fills this, so it stays empty on the other three screens.
        QString videoUrl;
        const QString screen = state.when(
            [](int, int, int, const WorkoutBlock&) { return QStringLiteral("phase"); },
            [](int, const WorkoutExercise&, const Workout&, int, int) { return QStringLiteral("comingUp"); },
            [&](const WorkoutExercise& exercise, const Workout&, int, int, int, const std::string&) {
                videoUrl = QString::fromStdString(exercise.exerciseData.exerciseVideoUrl);
                return QStringLiteral("exercise");
            },
            [](int, const Workout&, int) { return QStringLiteral("complete"); });
        return {{QStringLiteral("phase"), QStringLiteral("data")},
                {QStringLiteral("screen"), screen},
                {QStringLiteral("generation"), m_generation},
                {QStringLiteral("videoUrl"), videoUrl}};
    } catch (...) {
        // No workout loaded, or one with nothing to play.
        return {{QStringLiteral("phase"), QStringLiteral("error")}};
    }
}

} // namespace kelo::workout
