#pragma once

#include "kelo_sandbox/content.h"

#include <optional>
#include <string>
#include <vector>

namespace kelo::sandbox {

// The session builder's choices. A question the user left unanswered arrives as none and
// takes the first offered value, so a half-filled builder still gets a workout.
struct BuilderChoices {
    std::optional<int> duration; // minutes
    std::optional<std::string> areaOfBody;
    std::optional<std::string> modality;
    std::vector<int> equipment; // ids the user has
};

// `stamp` is the ISO-8601 time written as created_at and updated_at.
Json workoutFromTemplate(const Content& content, const WorkoutTemplatePlan& plan, int workoutId,
                         const std::string& stamp);

// Picks the main circuit from the catalogue: exercises of the chosen focus and body area
// that need no equipment beyond the user's, those using the user's equipment first.
// When too few fit, the focus is dropped first, then the body area.
Json workoutFromChoices(const Content& content, const BuilderChoices& choices, int workoutId,
                        const std::string& stamp);

} // namespace kelo::sandbox
