/*
 * Declares the value types of a playable workout: a Workout holds a template body, which holds
 * blocks, which hold exercises with their exercise data. Each level owns the one below by value,
 * so copying a Workout copies the whole tree. fromJson, toJson, toString and the hash list the
 * fields by hand, so a new field must be added to each of them, while the defaulted == picks it up
 * by itself.
 */
#pragma once

#include "kelo_components/features/workout/data/models/date_time.h"
#include "kelo_components/features/workout/data/models/exercise_data.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelo::workout {

// One exercise of a block with its prescription. "exercise_id" goes through
// JsonStringToInt in both directions, so it is written back as text.
struct WorkoutExercise {
    // The order of the members matters: fromJson uses designated initializers, which must follow
    // it.
    int reps = 0;
    int rest = 0;
    int sets = 0;
    int duration = 0; // seconds
    bool isAmrap = false;
    bool isTimed = false;
    // 0 is the default and also what unparsable text gives, so it does not prove that the service
    // sent 0.
    int exerciseId = 0;
    std::string exerciseType;
    ExerciseData exerciseData;
    // Unset differs from an empty string: two exercises that differ in just this way are unequal.
    std::optional<std::string> blockName;

    static WorkoutExercise fromJson(const nlohmann::json& j);
    friend bool operator==(const WorkoutExercise&, const WorkoutExercise&) = default;
};

nlohmann::ordered_json toJson(const WorkoutExercise& exercise);
std::string toString(const WorkoutExercise& exercise);

// One phase of a workout. Its exercises travel under the key "exercises".
struct WorkoutBlock {
    std::vector<WorkoutExercise> workoutExercises;
    std::string blockName;
    int numberOfRepetitions = 0;
    std::string blockDescription;

    static WorkoutBlock fromJson(const nlohmann::json& j);
    friend bool operator==(const WorkoutBlock&, const WorkoutBlock&) = default;
};

nlohmann::ordered_json toJson(const WorkoutBlock& block);
std::string toString(const WorkoutBlock& block);

// The content of a workout, without an id or dates of its own; those belong to the Workout around
// it.
struct WorkoutTemplateBody {
    std::string workoutName;
    std::vector<WorkoutBlock> workoutBlocks;
    int workoutDuration = 0; // minutes
    std::string workoutModality;
    std::string workoutDescription;
    std::string workoutAreaOfBody;
    std::vector<std::string> requiredEquipmentLabels;

    static WorkoutTemplateBody fromJson(const nlohmann::json& j);
    friend bool operator==(const WorkoutTemplateBody&, const WorkoutTemplateBody&) = default;
};

nlohmann::ordered_json toJson(const WorkoutTemplateBody& body);
std::string toString(const WorkoutTemplateBody& body);

// A workout the service generated for one user, ready to play.
struct Workout {
    int id = 0;
    WorkoutTemplateBody workoutTemplateBody;
    int partnerId = 0;
    DateTime createdAt;
    DateTime updatedAt;

    static Workout fromJson(const nlohmann::json& j);
    friend bool operator==(const Workout&, const Workout&) = default;
};

nlohmann::ordered_json toJson(const Workout& workout);
std::string toString(const Workout& workout);

} // namespace kelo::workout

// These specializations stand in the header so that code using the types as keys in unordered
// containers sees them before the primary std::hash template is instantiated.
template <>
struct std::hash<kelo::workout::WorkoutExercise> {
    std::size_t operator()(const kelo::workout::WorkoutExercise& exercise) const noexcept;
};

template <>
struct std::hash<kelo::workout::WorkoutBlock> {
    std::size_t operator()(const kelo::workout::WorkoutBlock& block) const noexcept;
};

template <>
struct std::hash<kelo::workout::WorkoutTemplateBody> {
    std::size_t operator()(const kelo::workout::WorkoutTemplateBody& body) const noexcept;
};

template <>
struct std::hash<kelo::workout::Workout> {
    std::size_t operator()(const kelo::workout::Workout& workout) const noexcept;
};
