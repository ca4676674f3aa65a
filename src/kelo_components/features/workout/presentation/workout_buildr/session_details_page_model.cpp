/*
 * Turns the loaded workout into nested maps for the details page and starts the guided session on
 * request. The exercise count comes from a provider derived from the same loaded workout, so the
 * two describe one result. Starting hands no workout over: it raises the usage count and pushes
 * the session route.
 */
#include "kelo_components/features/workout/presentation/workout_buildr/session_details_page_model.h"

#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/utils/text_helpers.h"

namespace kelo::workout {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The icon is read as Latin-1, which suits the plain ASCII asset paths passed below. Text from the
// workout goes through qs() instead, which reads it as UTF-8.
QVariantMap info(const char* icon, const QString& label) {
    return {{"icon", QString::fromLatin1(icon)}, {"label", label}};
}

} // namespace

QVariantMap SessionDetailsPageModel::buildState() {
    const auto workout = watch(buildrSessionLoadingControllerProvider);
    // Watched before the early return, so the subscription is made in every phase. Without a
    // loaded workout the count is 0 and goes unused.
    const int exerciseCount = watch(totalWorkoutExercisesCountProvider);
    // The value is tested first, so a workout that is present is shown whatever else the state
    // reports. Without one, a failure gives "error" and the rest "loading".
    if (!workout.hasValue())
        return {{"phase", workout.hasError() ? "error" : "loading"}};

    const WorkoutTemplateBody& body = workout.value().workoutTemplateBody;
    QVariantList blocks;
    for (const WorkoutBlock& block : body.workoutBlocks) {
        QVariantList exercises;
        for (const WorkoutExercise& exercise : block.workoutExercises) {
            exercises.append(QVariantMap{{"name", qs(exercise.exerciseData.name)},
                                         {"imageUrl", qs(exercise.exerciseData.exerciseImageUrl)},
                                         {"videoUrl", qs(exercise.exerciseData.exerciseVideoUrl)}});
        }
        blocks.append(QVariantMap{{"name", qs(block.blockName)}, {"exercises", exercises}});
    }
    return {
        {"phase", "data"},
        {"areaOfBody", qs(utils::toTitleCase(body.workoutAreaOfBody))},
        {"name", qs(utils::toTitleCase(body.workoutName))},
        {"infos",
         QVariantList{
             info("assets/clock_icon.svg", QString::number(body.workoutDuration) + " minutes"),
             info("assets/stat_icon.svg", QString::number(exerciseCount) + " exercises"),
             info("assets/type_icon.svg", qs(body.workoutModality)),
             info("assets/weight_icon.svg", qs(utils::addBreakLinesToList(body.requiredEquipmentLabels))),
         }},
        {"description", qs(body.workoutDescription)},
        {"blocks", blocks},
    };
}

void SessionDetailsPageModel::getStarted() {
    if (!isAttached())
        return;
    // Counted before navigation and independent of it, so a press counts even when there is no
    // navigator to open the session.
    notifier(components::usageDataManagerProvider)->incrementWorkoutsStarted();
    if (auto* stack = navigator())
        stack->push(components::routes::workoutSessionScreen());
}

} // namespace kelo::workout
