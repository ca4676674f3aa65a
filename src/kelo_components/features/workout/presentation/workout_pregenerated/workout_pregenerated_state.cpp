/*
 * Gives the state its text form and its hash, both built from the same three lists.
 */
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_state.h"

#include "kelo_api/models/record.h"

namespace kelo::workout {

std::string toString(const WorkoutPregeneratedState& state) {
    return TextForm("WorkoutPregeneratedState")
        .field("recommendedWorkouts", state.recommendedWorkouts)
        .field("categoriesWithWorkouts", state.categoriesWithWorkouts)
        .field("workouts", state.workouts)
        .text();
}

} // namespace kelo::workout

// The defaulted equality compares all the fields, so the hash may use only fields that are part of
// it; otherwise equal states could hash differently.
std::size_t std::hash<kelo::workout::WorkoutPregeneratedState>::operator()(
    const kelo::workout::WorkoutPregeneratedState& state) const noexcept {
    return kelo::hashValues(state.recommendedWorkouts, state.categoriesWithWorkouts, state.workouts);
}
