#pragma once

#include "kelo_components/features/workout/data/models/workout.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>

namespace kelo::workout {

// How long the loading page shows at least, on the module clock.
inline constexpr int kBuildrSessionLoadingMs = 2000;

// The workout to play: generated from the selected pre-generated workout when there is
// one, otherwise from the builder's answers as they were when the build began. Every
// page that shows or plays the workout reads it here.
class BuildrSessionLoadingController : public reactive::AsyncNotifier<Workout> {
public:
    QCoro::Task<Workout> build(reactive::Ref ref) override;
};

extern const reactive::AsyncNotifierProvider<BuildrSessionLoadingController>
    buildrSessionLoadingControllerProvider;

// The exercises of the loaded workout, each block's list counted once whatever its
// repetitions; 0 while loading or after a failure.
extern const reactive::Provider<int> totalWorkoutExercisesCountProvider;

} // namespace kelo::workout
