/*
 * Converts the template list, its categories and the session builder's attribute lists between
 * JSON and C++ values, with a text form and a hash for each. A category nests whole templates, so
 * its conversions take in those of WorkoutTemplate, while TemplateAttributes stands apart.
 * Optional keys have empty fallbacks, which writing puts out like ordinary values. The wire keys
 * appear once in fromJson and once in toJson and must be changed together.
 */
#include "kelo_components/features/workout/data/models/workout_template.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::workout {

// Id, name, number of exercises, modality and duration are required. The other five fall back to
// an empty string or list, so code that uses the image link or the area of the body must cope with
// empty ones. The initializers must stay in the declaration order of the struct.
WorkoutTemplate WorkoutTemplate::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "WorkoutTemplate";
    return {
        .id = json::required<int>(j, "id", record),
        .name = json::required<std::string>(j, "name", record),
        .numExercises = json::required<int>(j, "num_exercises", record),
        .linkToImage = json::optional<std::string>(j, "link_to_image", "", record),
        .modality = json::required<std::string>(j, "modality", record),
        .duration = json::required<int>(j, "duration", record),
        .areaOfBody = json::optional<std::string>(j, "area_of_body", "", record),
        .equipmentNeeded = json::optional<std::vector<int>>(j, "equipment_needed", {}, record),
        .tags = json::optional<std::vector<std::string>>(j, "tags", {}, record),
        .description = json::optional<std::string>(j, "description", "", record),
    };
}

// All ten keys are written, including those that may be absent on reading. A template read without
// "link_to_image" is written with an empty one, so the JSON need not match what was read.
nlohmann::ordered_json toJson(const WorkoutTemplate& t) {
    return {
        {"id", t.id},
        {"name", t.name},
        {"num_exercises", t.numExercises},
        {"link_to_image", t.linkToImage},
        {"modality", t.modality},
        {"duration", t.duration},
        {"area_of_body", t.areaOfBody},
        {"equipment_needed", json::toJsonValue(t.equipmentNeeded)},
        {"tags", json::toJsonValue(t.tags)},
        {"description", t.description},
    };
}

std::string toString(const WorkoutTemplate& t) {
    return TextForm("WorkoutTemplate")
        .field("id", t.id)
        .field("name", t.name)
        .field("numExercises", t.numExercises)
        .field("linkToImage", t.linkToImage)
        .field("modality", t.modality)
        .field("duration", t.duration)
        .field("areaOfBody", t.areaOfBody)
        .field("equipmentNeeded", t.equipmentNeeded)
        .field("tags", t.tags)
        .field("description", t.description)
        .text();
}

// Only the name is required, so a category that arrives without "workout_templates" starts with an
// empty list that can be filled later.
WorkoutCategory WorkoutCategory::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "WorkoutCategory";
    return {
        .name = json::required<std::string>(j, "name", record),
        .tags = json::optional<std::vector<std::string>>(j, "tags", {}, record),
        .workoutTemplates = json::optional<std::vector<WorkoutTemplate>>(j, "workout_templates", {}, record),
    };
}

nlohmann::ordered_json toJson(const WorkoutCategory& category) {
    return {
        {"name", category.name},
        {"tags", json::toJsonValue(category.tags)},
        {"workout_templates", json::toJsonValue(category.workoutTemplates)},
    };
}

// Takes in the full text of each template in the group, so the result grows with the list.
std::string toString(const WorkoutCategory& category) {
    return TextForm("WorkoutCategory")
        .field("name", category.name)
        .field("tags", category.tags)
        .field("workoutTemplates", category.workoutTemplates)
        .text();
}

// None of the three lists has a fallback: a choice with no values still needs its key. The keys
// must match in case, because JSON object lookup is case-sensitive.
TemplateAttributes TemplateAttributes::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "TemplateAttributes";
    return {
        .modality = json::required<std::vector<std::string>>(j, "Modality", record),
        .duration = json::required<std::vector<int>>(j, "Duration", record),
        .areaOfBody = json::required<std::vector<std::string>>(j, "Area_of_body", record),
    };
}

nlohmann::ordered_json toJson(const TemplateAttributes& attributes) {
    return {
        {"Modality", json::toJsonValue(attributes.modality)},
        {"Duration", json::toJsonValue(attributes.duration)},
        {"Area_of_body", json::toJsonValue(attributes.areaOfBody)},
    };
}

// Uses the lower-case member names, unlike the capitalised wire keys.
std::string toString(const TemplateAttributes& attributes) {
    return TextForm("TemplateAttributes")
        .field("modality", attributes.modality)
        .field("duration", attributes.duration)
        .field("areaOfBody", attributes.areaOfBody)
        .text();
}

} // namespace kelo::workout

// List order matters to ==, so templates with equipment [1, 2] and [2, 1] are unequal and may hash
// differently.
std::size_t std::hash<kelo::workout::WorkoutTemplate>::operator()(
    const kelo::workout::WorkoutTemplate& t) const noexcept {
    return kelo::hashValues(t.id, t.name, t.numExercises, t.linkToImage, t.modality, t.duration, t.areaOfBody,
                            t.equipmentNeeded, t.tags, t.description);
}

// Filling in the templates changes the hash, so a category should be complete before it becomes a
// key.
std::size_t std::hash<kelo::workout::WorkoutCategory>::operator()(
    const kelo::workout::WorkoutCategory& c) const noexcept {
    return kelo::hashValues(c.name, c.tags, c.workoutTemplates);
}

std::size_t std::hash<kelo::workout::TemplateAttributes>::operator()(
    const kelo::workout::TemplateAttributes& a) const noexcept {
    return kelo::hashValues(a.modality, a.duration, a.areaOfBody);
}
