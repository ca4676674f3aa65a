#pragma once

#include "kelo_components/features/workout/data/models/workout_template.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelo::workout {

// What the sessions page shows: the recommended minis, the host's categories that have
// minis, and the plain list of all minis when the host gave no categories.
struct WorkoutPregeneratedState {
    std::vector<WorkoutTemplate> recommendedWorkouts;
    std::vector<WorkoutCategory> categoriesWithWorkouts;
    std::vector<WorkoutTemplate> workouts; // empty whenever the host gave a category

    friend bool operator==(const WorkoutPregeneratedState&, const WorkoutPregeneratedState&) = default;
};

std::string toString(const WorkoutPregeneratedState& state);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::WorkoutPregeneratedState> {
    std::size_t operator()(const kelo::workout::WorkoutPregeneratedState& state) const noexcept;
};
