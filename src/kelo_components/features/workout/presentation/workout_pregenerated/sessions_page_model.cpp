/*
 * Turns the asynchronous result of workoutPregeneratedControllerProvider into the map that the
 * page draws from. Loading and failure return first, so the code after them can rely on a loaded
 * value. That value then selects one of three layouts, and the templates are wrapped one by one as
 * QVariants.
 */
#include "kelo_components/features/workout/presentation/workout_pregenerated/sessions_page_model.h"

#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_controller.h"

namespace kelo::workout {

namespace {

QVariantList minis(const std::vector<WorkoutTemplate>& templates) {
    QVariantList list;
    for (const WorkoutTemplate& workout : templates)
        list.append(QVariant::fromValue(workout));
    return list;
}

} // namespace

QVariantMap SessionsPageModel::buildState() {
    const auto loaded = watch(workoutPregeneratedControllerProvider);
    if (loaded.isLoading())
        return {{"phase", "loading"}};
    if (loaded.hasError() || !loaded.hasValue())
        return {{"phase", "error"}};

    const WorkoutPregeneratedState& state = loaded.value();
    // Recommended minis alone are enough to leave this branch: they lead to "sections" with an
    // empty "categories" list.
    if (state.recommendedWorkouts.empty() && state.categoriesWithWorkouts.empty() && state.workouts.empty())
        return {{"phase", "data"}, {"layout", "empty"}};
    // The plain list wins over the sections, and the recommended minis are not passed on here: 3
    // recommended and 10 workouts give a grid of 10.
    if (!state.workouts.empty())
        return {{"phase", "data"}, {"layout", "grid"}, {"workouts", minis(state.workouts)}};

    QVariantList categories;
    for (const WorkoutCategory& category : state.categoriesWithWorkouts) {
        categories.append(QVariantMap{{"name", QString::fromStdString(category.name)},
                                      {"workouts", minis(category.workoutTemplates)}});
    }
    return {{"phase", "data"},
            {"layout", "sections"},
            {"recommended", minis(state.recommendedWorkouts)},
            {"categories", categories}};
}

} // namespace kelo::workout
