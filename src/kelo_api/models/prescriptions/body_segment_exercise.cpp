/*
 * Reads, writes and prints one body segment with its list of exercises, leaving each element to
 * PrescribedExercise's own functions. The text form uses the C++ member names, while the JSON uses
 * the wire keys.
 */
#include "kelo_api/models/prescriptions/body_segment_exercise.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::api {

// Each field is required, so one bad exercise fails the whole segment. The error then names
// PrescribedExercise and its key, since the list position is not handed on to its fromJson.
BodySegmentExercise BodySegmentExercise::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "BodySegmentExercise";
    return {
        .bodySegmentId = json::required<int>(j, "body_segment_id", record),
        .status = json::required<std::string>(j, "status", record),
        .label = json::required<std::string>(j, "label", record),
        .prescribedExercises =
            json::required<std::vector<PrescribedExercise>>(j, "prescribed_execises", record),
    };
}

nlohmann::ordered_json toJson(const BodySegmentExercise& segment) {
    return {
        {"body_segment_id", segment.bodySegmentId},
        {"status", segment.status},
        {"label", segment.label},
        {"prescribed_execises", json::toJsonValue(segment.prescribedExercises)},
    };
}

std::string toString(const BodySegmentExercise& segment) {
    return TextForm("BodySegmentExercise")
        .field("bodySegmentId", segment.bodySegmentId)
        .field("status", segment.status)
        .field("label", segment.label)
        .field("prescribedExercises", segment.prescribedExercises)
        .text();
}

} // namespace kelo::api
