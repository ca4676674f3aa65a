#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kelo::api {

// A spoken and written form tip of a prescribed exercise. The workout feature has a cue
// record of its own, with dates.
struct ExerciseCue {
    int id = 0;
    int exerciseId = 0;
    std::string label;

    static ExerciseCue fromJson(const nlohmann::json& j);
    friend bool operator==(const ExerciseCue&, const ExerciseCue&) = default;
};

nlohmann::ordered_json toJson(const ExerciseCue& cue);
std::string toString(const ExerciseCue& cue);

struct PrescribedExercise {
    int id = 0;
    std::string name;
    bool isBilateral = false;
    int recommendedDuration = 0; // seconds
    std::string exerciseVideo;
    std::string exerciseImage;
    std::string exerciseAudioCue;
    std::string exerciseAudioName;
    std::vector<ExerciseCue> exerciseCues;

    static PrescribedExercise fromJson(const nlohmann::json& j);
    friend bool operator==(const PrescribedExercise&, const PrescribedExercise&) = default;
};

nlohmann::ordered_json toJson(const PrescribedExercise& exercise);
std::string toString(const PrescribedExercise& exercise);

} // namespace kelo::api
