/*
 * Converts exercises and their cues to and from JSON, and gives both a text form and a hash. The
 * two readers differ in strictness: a cue must have all its fields, while an exercise takes a
 * default for each one that is absent. Cue dates pass through `DateTime` both ways, so they are
 * checked on reading and written in its normal form.
 */
#include "kelo_components/features/workout/data/models/exercise_data.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::workout {

// There is no partial cue: a missing field, or a date that cannot be parsed, makes the read throw.
ExerciseCue ExerciseCue::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "ExerciseCue";
    return {
        .id = json::required<int>(j, "id", record),
        .exerciseId = json::required<int>(j, "exercise_id", record),
        .label = json::required<std::string>(j, "label", record),
        .createdAt = requiredDateTime(j, "created_at", record),
        .updatedAt = requiredDateTime(j, "updated_at", record),
    };
}

nlohmann::ordered_json toJson(const ExerciseCue& cue) {
    // Dates may be written differently from how they were read: "2024-01-05T12:00:00+02:00" comes
    // out as "2024-01-05T10:00:00.000Z", the same moment.
    return {
        {"id", cue.id},
        {"exercise_id", cue.exerciseId},
        {"label", cue.label},
        {"created_at", toIsoString(cue.createdAt)},
        {"updated_at", toIsoString(cue.updatedAt)},
    };
}

std::string toString(const ExerciseCue& cue) {
    // The text form uses the C++ member names, such as `exerciseId`, where the JSON has
    // `exercise_id`.
    return TextForm("ExerciseCue")
        .field("id", cue.id)
        .field("exerciseId", cue.exerciseId)
        .field("label", cue.label)
        .field("createdAt", cue.createdAt)
        .field("updatedAt", cue.updatedAt)
        .text();
}

ExerciseData ExerciseData::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "ExerciseData";
    // An empty object gives id 0, empty texts and empty lists. Callers therefore cannot tell an
    // absent field from one sent with its default value, such as a duration of 0.
    return {
        .id = json::optional<int>(j, "id", 0, record),
        .name = json::optional<std::string>(j, "name", "", record),
        .isBilateral = json::optional<bool>(j, "is_bilateral", false, record),
        .tags = json::optional<std::vector<std::string>>(j, "tags", {}, record),
        .recommendedDuration = json::optional<int>(j, "recommended_duration", 0, record),
        .exerciseVideoUrl = json::optional<std::string>(j, "exercise_video_url", "", record),
        .exerciseImageUrl = json::optional<std::string>(j, "exercise_image_url", "", record),
        .exerciseEquipment = json::optional<std::vector<Equipment>>(j, "exercise_equipment", {}, record),
        .exerciseCues = json::optional<std::vector<ExerciseCue>>(j, "exercise_cues", {}, record),
        .exerciseAudioCueUrl = json::optional<std::string>(j, "exercise_audio_cue_url", "", record),
        .exerciseAudioNameUrl = json::optional<std::string>(j, "exercise_audio_name_url", "", record),
    };
}

nlohmann::ordered_json toJson(const ExerciseData& data) {
    // Writes every key, even for fields that were filled with defaults, so an exercise read from
    // an empty object comes out with all its keys present.
    return {
        {"id", data.id},
        {"name", data.name},
        {"is_bilateral", data.isBilateral},
        {"tags", json::toJsonValue(data.tags)},
        {"recommended_duration", data.recommendedDuration},
        {"exercise_video_url", data.exerciseVideoUrl},
        {"exercise_image_url", data.exerciseImageUrl},
        {"exercise_equipment", json::toJsonValue(data.exerciseEquipment)},
        {"exercise_cues", json::toJsonValue(data.exerciseCues)},
        {"exercise_audio_cue_url", data.exerciseAudioCueUrl},
        {"exercise_audio_name_url", data.exerciseAudioNameUrl},
    };
}

std::string toString(const ExerciseData& data) {
    return TextForm("ExerciseData")
        .field("id", data.id)
        .field("name", data.name)
        .field("isBilateral", data.isBilateral)
        .field("tags", data.tags)
        .field("recommendedDuration", data.recommendedDuration)
        .field("exerciseVideoUrl", data.exerciseVideoUrl)
        .field("exerciseImageUrl", data.exerciseImageUrl)
        .field("exerciseEquipment", data.exerciseEquipment)
        .field("exerciseCues", data.exerciseCues)
        .field("exerciseAudioCueUrl", data.exerciseAudioCueUrl)
        .field("exerciseAudioNameUrl", data.exerciseAudioNameUrl)
        .text();
}

// Copies the labels in cue order, keeping duplicates and empty labels, so the result does not
// depend on `data` staying alive. Without cues it is empty.
std::vector<std::string> getExerciseCues(const ExerciseData& data) {
    std::vector<std::string> labels;
    labels.reserve(data.exerciseCues.size());
    for (const auto& cue : data.exerciseCues)
        labels.push_back(cue.label);
    return labels;
}

} // namespace kelo::workout

std::size_t
std::hash<kelo::workout::ExerciseCue>::operator()(const kelo::workout::ExerciseCue& cue) const noexcept {
    // Both dates take part, so two cues with the same id and label but different update times
    // count as different inputs to the hash.
    return kelo::hashValues(cue.id, cue.exerciseId, cue.label, cue.createdAt, cue.updatedAt);
}

std::size_t
std::hash<kelo::workout::ExerciseData>::operator()(const kelo::workout::ExerciseData& d) const noexcept {
    // The equipment and cue lists are hashed as well, which makes this rely on the hashes of
    // `Equipment` and `ExerciseCue`. A field added to the record has to be added here if it is to
    // affect the hash.
    return kelo::hashValues(d.id, d.name, d.isBilateral, d.tags, d.recommendedDuration, d.exerciseVideoUrl,
                            d.exerciseImageUrl, d.exerciseEquipment, d.exerciseCues, d.exerciseAudioCueUrl,
                            d.exerciseAudioNameUrl);
}
