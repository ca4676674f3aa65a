#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kelo::workout {

// A pre-generated workout ("mini") as the service lists it; playing one asks the service
// to generate a Workout from it.
struct WorkoutTemplate {
    int id = 0;
    std::string name;
    int numExercises = 0;
    std::string linkToImage;
    std::string modality;
    int duration = 0; // minutes
    std::string areaOfBody;
    std::vector<int> equipmentNeeded;
    std::vector<std::string> tags;
    std::string description;

    static WorkoutTemplate fromJson(const nlohmann::json& j);
    friend bool operator==(const WorkoutTemplate&, const WorkoutTemplate&) = default;
};

nlohmann::ordered_json toJson(const WorkoutTemplate& workoutTemplate);
std::string toString(const WorkoutTemplate& workoutTemplate);

// A named group of templates. The host sends the name and tags; the templates are filled
// in by matching tags.
struct WorkoutCategory {
    std::string name;
    std::vector<std::string> tags;
    std::vector<WorkoutTemplate> workoutTemplates;

    static WorkoutCategory fromJson(const nlohmann::json& j);
    friend bool operator==(const WorkoutCategory&, const WorkoutCategory&) = default;
};

nlohmann::ordered_json toJson(const WorkoutCategory& category);
std::string toString(const WorkoutCategory& category);

// The values the session builder offers. The wire keys are "Modality", "Duration" and
// "Area_of_body", capitalised exactly so.
struct TemplateAttributes {
    std::vector<std::string> modality;
    std::vector<int> duration; // minutes
    std::vector<std::string> areaOfBody;

    static TemplateAttributes fromJson(const nlohmann::json& j);
    friend bool operator==(const TemplateAttributes&, const TemplateAttributes&) = default;
};

nlohmann::ordered_json toJson(const TemplateAttributes& attributes);
std::string toString(const TemplateAttributes& attributes);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::WorkoutTemplate> {
    std::size_t operator()(const kelo::workout::WorkoutTemplate& workoutTemplate) const noexcept;
};

template <>
struct std::hash<kelo::workout::WorkoutCategory> {
    std::size_t operator()(const kelo::workout::WorkoutCategory& category) const noexcept;
};

template <>
struct std::hash<kelo::workout::TemplateAttributes> {
    std::size_t operator()(const kelo::workout::TemplateAttributes& attributes) const noexcept;
};
