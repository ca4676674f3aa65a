#pragma once

#include "kelo_components/features/workout/data/models/workout_template.h"
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_state.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <vector>

namespace kelo::workout {

// The host's categories with the templates whose tags meet theirs (exact, case-sensitive
// tags), in the host's order, each with its templates in the service's order; categories
// that meet none are left out. Templates the host sent with a category are replaced.
std::vector<WorkoutCategory> categoriesWithWorkouts(const std::vector<WorkoutCategory>& categories,
                                                    const std::vector<WorkoutTemplate>& workouts);

// Fetches the recommended minis and then all minis of the user, and sorts them into the
// host's categories.
class WorkoutPregeneratedController : public reactive::AsyncNotifier<WorkoutPregeneratedState> {
public:
    QCoro::Task<WorkoutPregeneratedState> build(reactive::Ref ref) override;
};

extern const reactive::AsyncNotifierProvider<WorkoutPregeneratedController>
    workoutPregeneratedControllerProvider;

// The mini that one list item shows and opens. It has no value of its own: each item
// overrides it in its own scope, and a read anywhere else fails.
extern const reactive::Provider<WorkoutTemplate> currentMiniWorkoutProvider;

} // namespace kelo::workout
