/*
 * Converts the nested workout records between JSON and C++ values, and gives each a text form and
 * a hash. Reading starts at Workout and goes down through the template body and its blocks to the
 * exercises and their exercise data; writing follows the same tree. The JSON uses snake_case wire
 * keys, while toString uses the C++ member names. Reading and writing must agree on the wire keys,
 * and each hash takes the same fields that the defaulted == compares.
 */
#include "kelo_components/features/workout/data/models/workout.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"
#include "kelo_components/features/workout/data/models/json_string_to_int.h"

namespace kelo::workout {

// C++ requires designated initializers to follow the declaration order of the members, so moving a
// field in the struct means moving its line here too. "exercise_id" is fetched raw because it may
// be a number or text: 12 and "12" both give 12, and "abc" gives 0 instead of an error. The record
// name and key are passed along so that a shape error can say where it arose.
WorkoutExercise WorkoutExercise::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "WorkoutExercise";
    return {
        .reps = json::required<int>(j, "reps", record),
        .rest = json::required<int>(j, "rest", record),
        .sets = json::required<int>(j, "sets", record),
        .duration = json::required<int>(j, "duration", record),
        .isAmrap = json::required<bool>(j, "is_amrap", record),
        .isTimed = json::required<bool>(j, "is_timed", record),
        .exerciseId =
            JsonStringToInt::fromJson(json::requiredValue(j, "exercise_id", record), record, "exercise_id"),
        .exerciseType = json::required<std::string>(j, "exercise_type", record),
        .exerciseData = json::required<ExerciseData>(j, "exercise_data", record),
        .blockName = json::optionalValue<std::string>(j, "block_name", record),
    };
}

nlohmann::ordered_json toJson(const WorkoutExercise& exercise) {
    // nlohmann builds an object from a braced list when each element is a pair that starts with a
    // string. An element of any other shape would turn the whole result into an array.
    // ordered_json keeps the keys in the order written here. "block_name" is listed even when the
    // optional is unset.
    return {
        {"reps", exercise.reps},
        {"rest", exercise.rest},
        {"sets", exercise.sets},
        {"duration", exercise.duration},
        {"is_amrap", exercise.isAmrap},
        {"is_timed", exercise.isTimed},
        {"exercise_id", JsonStringToInt::toJson(exercise.exerciseId)},
        {"exercise_type", exercise.exerciseType},
        {"exercise_data", toJson(exercise.exerciseData)},
        {"block_name", json::toJsonValue(exercise.blockName)},
    };
}

// Labels are the member names, such as "isAmrap", not the wire keys, so this text cannot be read
// back by fromJson.
std::string toString(const WorkoutExercise& exercise) {
    return TextForm("WorkoutExercise")
        .field("reps", exercise.reps)
        .field("rest", exercise.rest)
        .field("sets", exercise.sets)
        .field("duration", exercise.duration)
        .field("isAmrap", exercise.isAmrap)
        .field("isTimed", exercise.isTimed)
        .field("exerciseId", exercise.exerciseId)
        .field("exerciseType", exercise.exerciseType)
        .field("exerciseData", exercise.exerciseData)
        .field("blockName", exercise.blockName)
        .text();
}

// "exercises" and "block_description" have fallbacks, an empty list and an empty string; the block
// name and the repetition count have none.
WorkoutBlock WorkoutBlock::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "WorkoutBlock";
    return {
        .workoutExercises = json::optional<std::vector<WorkoutExercise>>(j, "exercises", {}, record),
        .blockName = json::required<std::string>(j, "block_name", record),
        .numberOfRepetitions = json::required<int>(j, "number_of_repetitions", record),
        .blockDescription = json::optional<std::string>(j, "block_description", "", record),
    };
}

// Writes the fallback values as well, so a block read without "block_description" is written with
// an empty one.
nlohmann::ordered_json toJson(const WorkoutBlock& block) {
    return {
        {"exercises", json::toJsonValue(block.workoutExercises)},
        {"block_name", block.blockName},
        {"number_of_repetitions", block.numberOfRepetitions},
        {"block_description", block.blockDescription},
    };
}

// The exercise list is labelled workoutExercises here, although its wire key is "exercises".
std::string toString(const WorkoutBlock& block) {
    return TextForm("WorkoutBlock")
        .field("workoutExercises", block.workoutExercises)
        .field("blockName", block.blockName)
        .field("numberOfRepetitions", block.numberOfRepetitions)
        .field("blockDescription", block.blockDescription)
        .text();
}

// "required_equipment_labels" is the one key with a fallback, an empty list. "workout_blocks" is
// required, so a body with no blocks still has to carry the key, unlike a block with no exercises.
WorkoutTemplateBody WorkoutTemplateBody::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "WorkoutTemplateBody";
    return {
        .workoutName = json::required<std::string>(j, "workout_name", record),
        .workoutBlocks = json::required<std::vector<WorkoutBlock>>(j, "workout_blocks", record),
        .workoutDuration = json::required<int>(j, "workout_duration", record),
        .workoutModality = json::required<std::string>(j, "workout_modality", record),
        .workoutDescription = json::required<std::string>(j, "workout_description", record),
        .workoutAreaOfBody = json::required<std::string>(j, "workout_area_of_body", record),
        .requiredEquipmentLabels =
            json::optional<std::vector<std::string>>(j, "required_equipment_labels", {}, record),
    };
}

// Blocks and labels go through json::toJsonValue because they are vectors; the remaining fields
// convert directly.
nlohmann::ordered_json toJson(const WorkoutTemplateBody& body) {
    return {
        {"workout_name", body.workoutName},
        {"workout_blocks", json::toJsonValue(body.workoutBlocks)},
        {"workout_duration", body.workoutDuration},
        {"workout_modality", body.workoutModality},
        {"workout_description", body.workoutDescription},
        {"workout_area_of_body", body.workoutAreaOfBody},
        {"required_equipment_labels", json::toJsonValue(body.requiredEquipmentLabels)},
    };
}

std::string toString(const WorkoutTemplateBody& body) {
    return TextForm("WorkoutTemplateBody")
        .field("workoutName", body.workoutName)
        .field("workoutBlocks", body.workoutBlocks)
        .field("workoutDuration", body.workoutDuration)
        .field("workoutModality", body.workoutModality)
        .field("workoutDescription", body.workoutDescription)
        .field("workoutAreaOfBody", body.workoutAreaOfBody)
        .field("requiredEquipmentLabels", body.requiredEquipmentLabels)
        .text();
}

// The two dates are read by requiredDateTime instead of json::required, and toJson writes them
// with toIsoString. The whole body is read as part of this call, so a shape error deep in one
// exercise means that no Workout is returned.
Workout Workout::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "Workout";
    return {
        .id = json::required<int>(j, "id", record),
        .workoutTemplateBody = json::required<WorkoutTemplateBody>(j, "workout_template_body", record),
        .partnerId = json::required<int>(j, "partner_id", record),
        .createdAt = requiredDateTime(j, "created_at", record),
        .updatedAt = requiredDateTime(j, "updated_at", record),
    };
}

nlohmann::ordered_json toJson(const Workout& workout) {
    return {
        {"id", workout.id},
        {"workout_template_body", toJson(workout.workoutTemplateBody)},
        {"partner_id", workout.partnerId},
        {"created_at", toIsoString(workout.createdAt)},
        {"updated_at", toIsoString(workout.updatedAt)},
    };
}

// The body is passed as one field, so the text of a workout takes in its blocks and their
// exercises and can be long.
std::string toString(const Workout& workout) {
    return TextForm("Workout")
        .field("id", workout.id)
        .field("workoutTemplateBody", workout.workoutTemplateBody)
        .field("partnerId", workout.partnerId)
        .field("createdAt", workout.createdAt)
        .field("updatedAt", workout.updatedAt)
        .text();
}

} // namespace kelo::workout

// Takes all ten fields that == compares. A field left out would only cause more collisions, but a
// value that == ignores would give equal exercises different hashes and break unordered
// containers. The operator is noexcept, so an exception thrown while hashing ends the program.
std::size_t std::hash<kelo::workout::WorkoutExercise>::operator()(
    const kelo::workout::WorkoutExercise& e) const noexcept {
    return kelo::hashValues(e.reps, e.rest, e.sets, e.duration, e.isAmrap, e.isTimed, e.exerciseId,
                            e.exerciseType, e.exerciseData, e.blockName);
}

// The exercises are part of the input, since two blocks that differ in one exercise are unequal.
std::size_t
std::hash<kelo::workout::WorkoutBlock>::operator()(const kelo::workout::WorkoutBlock& b) const noexcept {
    return kelo::hashValues(b.workoutExercises, b.blockName, b.numberOfRepetitions, b.blockDescription);
}

std::size_t std::hash<kelo::workout::WorkoutTemplateBody>::operator()(
    const kelo::workout::WorkoutTemplateBody& b) const noexcept {
    return kelo::hashValues(b.workoutName, b.workoutBlocks, b.workoutDuration, b.workoutModality,
                            b.workoutDescription, b.workoutAreaOfBody, b.requiredEquipmentLabels);
}

// The id alone does not identify a workout here: two with the same id but different updatedAt
// values are unequal, so the dates are hashed too.
std::size_t std::hash<kelo::workout::Workout>::operator()(const kelo::workout::Workout& w) const noexcept {
    return kelo::hashValues(w.id, w.workoutTemplateBody, w.partnerId, w.createdAt, w.updatedAt);
}
