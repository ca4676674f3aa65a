/*
 * Loads the minis with two requests in a row and turns the answers into one page state. Everything
 * the load depends on is taken from the ref before the first wait. The second answer is either
 * filed by shared tags under the host's categories or, when the host gave none, kept whole as a
 * plain list.
 */
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_controller.h"

#include "kelo_components/features/workout/data/workout_repository.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/utils/text_helpers.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelo::workout {

namespace {

std::optional<std::vector<nlohmann::json>> categoriesOf(const components::ModuleKeys& keys) {
    return keys.workoutCategories;
}

QCoro::Task<WorkoutPregeneratedState> load(reactive::Ref ref) {
    std::vector<WorkoutCategory> categories;
    // The selector ties this watch to the categories alone rather than to the whole of the module
    // keys. Absent categories are treated like an empty list.
    const auto given = ref.watch(components::moduleKeysManagerProvider.select(&categoriesOf));
    for (const nlohmann::json& category : given.value_or(std::vector<nlohmann::json>{}))
        categories.push_back(WorkoutCategory::fromJson(category));
    const std::string userId = components::watchUserId(ref);
    const auto repository = ref.watch(workoutRepositoryProvider);

    // The second request starts only after this one has succeeded; if either throws, no partial
    // state is returned.
    std::vector<WorkoutTemplate> recommended =
        co_await repository->getPregeneratedWorkouts(userId, "recommended");
    std::vector<WorkoutTemplate> all = co_await repository->getPregeneratedWorkouts(userId, std::nullopt);

    WorkoutPregeneratedState state{.recommendedWorkouts = std::move(recommended)};
    // The test is on what the host gave, not on what matched. With categories that match no mini,
    // both lists stay empty and only the recommended minis remain.
    if (categories.empty())
        state.workouts = std::move(all);
    else
        state.categoriesWithWorkouts = categoriesWithWorkouts(categories, all);
    co_return state;
}

} // namespace

std::vector<WorkoutCategory> categoriesWithWorkouts(const std::vector<WorkoutCategory>& categories,
                                                    const std::vector<WorkoutTemplate>& workouts) {
    std::vector<WorkoutCategory> filled;
    for (const WorkoutCategory& category : categories) {
        std::vector<WorkoutTemplate> matching;
        // Each category scans the full list, so a mini is copied into every category it shares a
        // tag with. A mini tagged "legs" lands in both {"legs"} and {"core", "legs"}, while one
        // that meets no category appears in none.
        for (const WorkoutTemplate& workout : workouts) {
            if (utils::elementsAppearInBothList(workout.tags, category.tags))
                matching.push_back(workout);
        }
        if (!matching.empty())
            filled.push_back(
                {.name = category.name, .tags = category.tags, .workoutTemplates = std::move(matching)});
    }
    return filled;
}

QCoro::Task<WorkoutPregeneratedState> WorkoutPregeneratedController::build(reactive::Ref ref) {
    return load(std::move(ref));
}

const reactive::AsyncNotifierProvider<WorkoutPregeneratedController> workoutPregeneratedControllerProvider(
    {.autoDispose = true, .name = "workoutPregeneratedControllerProvider"});

const reactive::Provider<WorkoutTemplate> currentMiniWorkoutProvider(
    [](reactive::Ref&) -> WorkoutTemplate {
        throw std::logic_error("currentMiniWorkoutProvider is not implemented outside a mini's own scope");
    },
    {.name = "currentMiniWorkoutProvider"});

} // namespace kelo::workout
