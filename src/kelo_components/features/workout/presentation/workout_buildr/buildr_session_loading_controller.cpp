#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"

#include "kelo_components/features/workout/data/workout_repository.h"
#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_input_controller.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/platform_providers.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelo::workout {

namespace {

// A build that was superseded while it waited must not start the builder over or ask
// the service for a workout nobody will see.
struct Superseded : std::runtime_error {
    Superseded()
        : std::runtime_error("the workout build was superseded") {}
};

QCoro::Task<Workout> load(reactive::Ref ref) {
    const std::optional<int> templateId = ref.watch(components::selectedWorkoutIdProvider);

    // Only an open builder has answers; reading a closed one would create it and fetch
    // its questions for nothing.
    platform::QueryParams query;
    platform::QueryParams equipment;
    if (ref.exists(buildrSessionInputControllerProvider)) {
        const auto input = ref.notifier(buildrSessionInputControllerProvider);
        query = input->selected();
        equipment = input->selectedEquipment();
    }

    const std::string userId = components::watchUserId(ref);
    if (std::none_of(query.begin(), query.end(), [](const auto& entry) { return entry.first == "user_id"; }))
        query.emplace_back("user_id", userId);
    query.insert(query.end(), equipment.begin(), equipment.end());

    const auto repository = ref.watch(workoutRepositoryProvider);
    const auto clock = ref.read(components::clockProvider);
    co_await clock->delay(kBuildrSessionLoadingMs);
    if (!ref.mounted())
        throw Superseded();

    // The builder starts over, unanswered, the next time it shows.
    ref.invalidate(buildrSessionInputControllerProvider);
    ref.invalidate(validWorkoutBuildrProvider);

    if (!templateId)
        co_return co_await repository->getWorkoutFromAttributes(std::move(query));
    co_return co_await repository->getWorkout(userId, *templateId);
}

} // namespace

QCoro::Task<Workout> BuildrSessionLoadingController::build(reactive::Ref ref) {
    return load(std::move(ref));
}

const reactive::AsyncNotifierProvider<BuildrSessionLoadingController> buildrSessionLoadingControllerProvider(
    {.autoDispose = true, .name = "buildrSessionLoadingControllerProvider"});

const reactive::Provider<int> totalWorkoutExercisesCountProvider(
    [](reactive::Ref& ref) {
        const auto workout = ref.watch(buildrSessionLoadingControllerProvider);
        if (workout.isLoading() || workout.hasError() || !workout.hasValue())
            return 0;
        // Two blocks listing 3 and 4 exercises give 7.
        int count = 0;
        for (const WorkoutBlock& block : workout.value().workoutTemplateBody.workoutBlocks)
            count += static_cast<int>(block.workoutExercises.size());
        return count;
    },
    {.autoDispose = true, .name = "totalWorkoutExercisesCountProvider"});

} // namespace kelo::workout
