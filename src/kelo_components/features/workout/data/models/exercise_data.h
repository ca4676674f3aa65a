#pragma once

#include "kelo_components/features/workout/data/models/date_time.h"
#include "kelo_components/features/workout/data/models/equipment.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kelo::workout {

// A written form tip of a workout exercise; not the service client's cue record, which
// has no dates.
struct ExerciseCue {
    int id = 0;
    int exerciseId = 0;
    std::string label;
    DateTime createdAt;
    DateTime updatedAt;

    static ExerciseCue fromJson(const nlohmann::json& j);
    friend bool operator==(const ExerciseCue&, const ExerciseCue&) = default;
};

nlohmann::ordered_json toJson(const ExerciseCue& cue);
std::string toString(const ExerciseCue& cue);

// Every field has a default, so an empty map reads.
struct ExerciseData {
    int id = 0;
    std::string name;
    bool isBilateral = false;
    std::vector<std::string> tags;
    int recommendedDuration = 0;
    std::string exerciseVideoUrl;
    std::string exerciseImageUrl;
    std::vector<Equipment> exerciseEquipment;
    std::vector<ExerciseCue> exerciseCues;
    std::string exerciseAudioCueUrl;
    std::string exerciseAudioNameUrl;

    static ExerciseData fromJson(const nlohmann::json& j);
    friend bool operator==(const ExerciseData&, const ExerciseData&) = default;
};

nlohmann::ordered_json toJson(const ExerciseData& data);
std::string toString(const ExerciseData& data);

// The form tips the exercise screen lists: each cue's label, in order.
std::vector<std::string> getExerciseCues(const ExerciseData& data);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::ExerciseCue> {
    std::size_t operator()(const kelo::workout::ExerciseCue& cue) const noexcept;
};

template <>
struct std::hash<kelo::workout::ExerciseData> {
    std::size_t operator()(const kelo::workout::ExerciseData& data) const noexcept;
};
