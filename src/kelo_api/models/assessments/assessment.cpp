/*
 * Converts assessments, their selectable answers and their type between JSON, C++ values and text,
 * and hashes them for use as keys. Reading starts at Assessment::fromJson, which converts the type
 * through one lookup table and the answers through their own fromJson. The same table serves the
 * way back, so wire texts are spelled in a single place. hasUserData stands apart: it takes part
 * in equality, hashing and the text form, but JSON neither supplies nor receives it.
 */
#include "kelo_api/models/assessments/assessment.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

#include <array>
#include <utility>

namespace kelo::api {

namespace {

// One row per enumerator: wire is the exact text exchanged with the service, name the identifier
// used in the text form.
struct TypeName {
    AssessmentType type;
    std::string_view wire;
    std::string_view name;
};

// Row order must follow the enumerator order, because entry() uses the enumerator's number as the
// index. Swapping two rows would still compile but send the wrong wire text. The wire spellings
// are irregular ("Video-Slider" but "Discrete slider") and are compared exactly, so they must not
// be tidied up.
constexpr std::array<TypeName, 4> typeNames{{
    {AssessmentType::dropdown, "Drop-down", "dropdown"},
    {AssessmentType::videoSlider, "Video-Slider", "videoSlider"},
    {AssessmentType::multipleChoice, "Multiple Choice", "multipleChoice"},
    {AssessmentType::discreteSlider, "Discrete slider", "discreteSlider"},
}};

// multipleChoice has the value 2 and so picks the third row. An enumerator added without a row
// makes at() throw std::out_of_range instead of reading past the table.
const TypeName& entry(AssessmentType type) {
    return typeNames.at(static_cast<std::size_t>(type));
}

// Reads the type as text first, then looks it up, so a key that is not usable text and a text that
// is not a known type are reported as different errors.
AssessmentType readType(const nlohmann::json& j, std::string_view record) {
    const auto text = json::required<std::string>(j, "assessment_type", record);
    if (const auto type = assessmentTypeFromText(text))
        return *type;
    // There is no fallback type: a text such as "Dropdown" fails the conversion of the whole
    // assessment, and the message quotes the text received.
    throw json::JsonShapeError(record, "assessment_type", "unknown assessment type \"" + text + '"');
}

} // namespace

// Searches by wire text, so unlike entry() it does not depend on the row order. The match is
// case-sensitive and does no trimming: "Drop-down" gives dropdown, "drop-down" gives nothing.
std::optional<AssessmentType> assessmentTypeFromText(std::string_view text) {
    for (const auto& candidate : typeNames) {
        if (candidate.wire == text)
            return candidate.type;
    }
    return std::nullopt;
}

std::string_view wireText(AssessmentType type) {
    return entry(type).wire;
}

nlohmann::ordered_json toJson(AssessmentType type) {
    return std::string(wireText(type));
}

// Uses the identifier, not the wire text: dropdown prints as "AssessmentType.dropdown", never as
// "Drop-down". The result therefore cannot be fed back to assessmentTypeFromText.
std::string toString(AssessmentType type) {
    return "AssessmentType." + std::string(entry(type).name);
}

// The image is the one key read with a fallback, the empty string; the other four are required.
// The record name is passed along so that an error can say which record it came from.
AvailableAssessmentValue AvailableAssessmentValue::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "AvailableAssessmentValue";
    return {
        .id = json::required<int>(j, "id", record),
        .description = json::required<std::string>(j, "description", record),
        .assessmentId = json::required<int>(j, "assessment_id", record),
        .value = json::required<std::string>(j, "value", record),
        .assessmentValueImage = json::optional<std::string>(j, "assessment_value_image", "", record),
    };
}

// nlohmann turns a braced list into an object only if each element is a pair that starts with a
// string. An element of another shape would silently make the whole result an array. ordered_json
// keeps the keys in the order written here.
nlohmann::ordered_json toJson(const AvailableAssessmentValue& value) {
    return {
        {"id", value.id},
        {"description", value.description},
        {"assessment_id", value.assessmentId},
        {"value", value.value},
        {"assessment_value_image", value.assessmentValueImage},
    };
}

std::string toString(const AvailableAssessmentValue& value) {
    return TextForm("AvailableAssessmentValue")
        .field("id", value.id)
        .field("description", value.description)
        .field("assessmentId", value.assessmentId)
        .field("value", value.value)
        .field("assessmentValueImage", value.assessmentValueImage)
        .text();
}

// Three kinds of reading are mixed here. Required keys have no fallback, json::optional supplies
// "" or 0, and json::optionalValue fills a std::optional so that "no series" stays distinct from a
// series with id 0. With both "label" and "cues" malformed, the error names "label". hasUserData
// starts out false whatever the JSON holds.
Assessment Assessment::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "Assessment";
    // Designated initializers evaluate in order, so the first bad key in table order is the one reported.
    return {
        .id = json::required<int>(j, "id", record),
        .partnerId = json::required<int>(j, "partner_id", record),
        .label = json::required<std::string>(j, "label", record),
        .assessmentThumbnail = json::optional<std::string>(j, "assessment_thumbnail", "", record),
        .assessmentVideo = json::optional<std::string>(j, "assessment_video", "", record),
        .assessmentType = readType(j, record),
        .assessmentSeriesId = json::optionalValue<int>(j, "assessment_series_id", record),
        .assessmentCategoryId = json::optionalValue<int>(j, "assessment_category_id", record),
        .cues = json::required<std::vector<std::string>>(j, "cues", record),
        .description = json::required<std::string>(j, "description", record),
        .availableAssessmentValues =
            json::required<std::vector<AvailableAssessmentValue>>(j, "available_assessment_values", record),
        .isBilateral = json::required<bool>(j, "is_bilateral", record),
        .hasUserData = false,
        .assessmentQuestion = json::optional<std::string>(j, "assessment_question", "", record),
        .answeringDirections = json::optional<std::string>(j, "answering_directions", "", record),
        .subAssessmentOrder = json::optional<int>(j, "sub_assessment_order", 0, record),
        .primaryAssessmentId = json::optionalValue<int>(j, "primary_assessment_id", record),
    };
}

// Leaves out hasUserData, so an assessment with the flag set comes back from toJson and fromJson
// with it false and no longer equals the original. Fields that fell back to "" or 0 on reading are
// written with those values, not dropped.
nlohmann::ordered_json toJson(const Assessment& assessment) {
    return {
        {"id", assessment.id},
        {"partner_id", assessment.partnerId},
        {"label", assessment.label},
        {"assessment_thumbnail", assessment.assessmentThumbnail},
        {"assessment_video", assessment.assessmentVideo},
        {"assessment_type", toJson(assessment.assessmentType)},
        {"assessment_series_id", json::toJsonValue(assessment.assessmentSeriesId)},
        {"assessment_category_id", json::toJsonValue(assessment.assessmentCategoryId)},
        {"cues", json::toJsonValue(assessment.cues)},
        {"description", assessment.description},
        {"available_assessment_values", json::toJsonValue(assessment.availableAssessmentValues)},
        {"is_bilateral", assessment.isBilateral},
        {"assessment_question", assessment.assessmentQuestion},
        {"answering_directions", assessment.answeringDirections},
        {"sub_assessment_order", assessment.subAssessmentOrder},
        {"primary_assessment_id", json::toJsonValue(assessment.primaryAssessmentId)},
    };
}

// Prints C++ field names rather than wire keys and includes hasUserData, so this output shows
// state that the JSON form lacks.
std::string toString(const Assessment& assessment) {
    return TextForm("Assessment")
        .field("id", assessment.id)
        .field("partnerId", assessment.partnerId)
        .field("label", assessment.label)
        .field("assessmentThumbnail", assessment.assessmentThumbnail)
        .field("assessmentVideo", assessment.assessmentVideo)
        .field("assessmentType", assessment.assessmentType)
        .field("assessmentSeriesId", assessment.assessmentSeriesId)
        .field("assessmentCategoryId", assessment.assessmentCategoryId)
        .field("cues", assessment.cues)
        .field("description", assessment.description)
        .field("availableAssessmentValues", assessment.availableAssessmentValues)
        .field("isBilateral", assessment.isBilateral)
        .field("hasUserData", assessment.hasUserData)
        .field("assessmentQuestion", assessment.assessmentQuestion)
        .field("answeringDirections", assessment.answeringDirections)
        .field("subAssessmentOrder", assessment.subAssessmentOrder)
        .field("primaryAssessmentId", assessment.primaryAssessmentId)
        .text();
}

} // namespace kelo::api

// Covers all five fields, in line with the defaulted equality.
std::size_t std::hash<kelo::api::AvailableAssessmentValue>::operator()(
    const kelo::api::AvailableAssessmentValue& value) const noexcept {
    return kelo::hashValues(value.id, value.description, value.assessmentId, value.value,
                            value.assessmentValueImage);
}

// Equality is defaulted and picks up a new field by itself, but this list does not. Forgetting one
// here only causes more collisions, whereas hashing a field that equality ignores would give equal
// assessments different hashes. Because hasUserData counts in both, setting it turns an assessment
// into a different key.
std::size_t std::hash<kelo::api::Assessment>::operator()(const kelo::api::Assessment& a) const noexcept {
    return kelo::hashValues(a.id, a.partnerId, a.label, a.assessmentThumbnail, a.assessmentVideo,
                            a.assessmentType, a.assessmentSeriesId, a.assessmentCategoryId, a.cues,
                            a.description, a.availableAssessmentValues, a.isBilateral, a.hasUserData,
                            a.assessmentQuestion, a.answeringDirections, a.subAssessmentOrder,
                            a.primaryAssessmentId);
}
