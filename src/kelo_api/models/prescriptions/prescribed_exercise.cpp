/*
 * Converts exercises and their cues between JSON, structs and a readable text form. Reading an
 * exercise calls ExerciseCue::fromJson for each list element through the vector branch of
 * readValue, and writing and printing go down into the cues the same way. A failure in a cue
 * passes up through the exercise, so no partly filled record is returned.
 */
#include "kelo_api/models/prescriptions/prescribed_exercise.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::api {

// Fields are read in the order written, so with several bad keys the error names the first of
// them: id, then exercise_id, then label.
ExerciseCue ExerciseCue::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "ExerciseCue";
    return {
        .id = json::required<int>(j, "id", record),
        .exerciseId = json::required<int>(j, "exercise_id", record),
        .label = json::required<std::string>(j, "label", record),
    };
}

nlohmann::ordered_json toJson(const ExerciseCue& cue) {
    return {
        {"id", cue.id},
        {"exercise_id", cue.exerciseId},
        {"label", cue.label},
    };
}

std::string toString(const ExerciseCue& cue) {
    return TextForm("ExerciseCue")
        .field("id", cue.id)
        .field("exerciseId", cue.exerciseId)
        .field("label", cue.label)
        .text();
}

// The media keys and recommended_duration may be absent or null and then become "" or 0, but a
// wrong type still fails: a duration of 30.0 is rejected because it is held as a float.
// exercise_cues must be present, though it may be an empty array.
PrescribedExercise PrescribedExercise::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "PrescribedExercise";
    return {
        .id = json::required<int>(j, "id", record),
        .name = json::required<std::string>(j, "name", record),
        .isBilateral = json::required<bool>(j, "is_bilateral", record),
        .recommendedDuration = json::optional<int>(j, "recommended_duration", 0, record),
        .exerciseVideo = json::optional<std::string>(j, "exercise_video", "", record),
        .exerciseImage = json::optional<std::string>(j, "exercise_image", "", record),
        .exerciseAudioCue = json::optional<std::string>(j, "exercise_audio_cue", "", record),
        .exerciseAudioName = json::optional<std::string>(j, "exercise_audio_name", "", record),
        .exerciseCues = json::required<std::vector<ExerciseCue>>(j, "exercise_cues", record),
    };
}

// Defaults are written out as values, so an exercise read without exercise_video is written back
// with that key set to "".
nlohmann::ordered_json toJson(const PrescribedExercise& exercise) {
    return {
        {"id", exercise.id},
        {"name", exercise.name},
        {"is_bilateral", exercise.isBilateral},
        {"recommended_duration", exercise.recommendedDuration},
        {"exercise_video", exercise.exerciseVideo},
        {"exercise_image", exercise.exerciseImage},
        {"exercise_audio_cue", exercise.exerciseAudioCue},
        {"exercise_audio_name", exercise.exerciseAudioName},
        {"exercise_cues", json::toJsonValue(exercise.exerciseCues)},
    };
}

std::string toString(const PrescribedExercise& exercise) {
    return TextForm("PrescribedExercise")
        .field("id", exercise.id)
        .field("name", exercise.name)
        .field("isBilateral", exercise.isBilateral)
        .field("recommendedDuration", exercise.recommendedDuration)
        .field("exerciseVideo", exercise.exerciseVideo)
        .field("exerciseImage", exercise.exerciseImage)
        .field("exerciseAudioCue", exercise.exerciseAudioCue)
        .field("exerciseAudioName", exercise.exerciseAudioName)
        .field("exerciseCues", exercise.exerciseCues)
        .text();
}

} // namespace kelo::api
