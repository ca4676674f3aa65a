#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::api {

// The enumerator order is the index the assessment screens use to pick the input kind.
enum class AssessmentType { dropdown, videoSlider, multipleChoice, discreteSlider };

// None for any text but the four wire texts; near misses such as "Dropdown" included.
std::optional<AssessmentType> assessmentTypeFromText(std::string_view text);
std::string_view wireText(AssessmentType type);
nlohmann::ordered_json toJson(AssessmentType type);
std::string toString(AssessmentType type);

struct AvailableAssessmentValue {
    int id = 0;
    std::string description;
    int assessmentId = 0;
    std::string value; // what is submitted when this answer is chosen
    std::string assessmentValueImage;

    static AvailableAssessmentValue fromJson(const nlohmann::json& j);
    friend bool operator==(const AvailableAssessmentValue&, const AvailableAssessmentValue&) = default;
};

nlohmann::ordered_json toJson(const AvailableAssessmentValue& value);
std::string toString(const AvailableAssessmentValue& value);

struct Assessment {
    int id = 0;
    int partnerId = 0;
    std::string label;
    std::string assessmentThumbnail;
    std::string assessmentVideo; // "" when the assessment has no video
    AssessmentType assessmentType = AssessmentType::dropdown;
    std::optional<int> assessmentSeriesId;
    std::optional<int> assessmentCategoryId;
    std::vector<std::string> cues;
    std::string description;
    std::vector<AvailableAssessmentValue> availableAssessmentValues;
    bool isBilateral = false; // answered once per side, left then right
    bool hasUserData = false; // never on the wire; the repository sets it
    std::string assessmentQuestion;
    std::string answeringDirections;
    int subAssessmentOrder = 0;
    std::optional<int> primaryAssessmentId;

    static Assessment fromJson(const nlohmann::json& j);
    friend bool operator==(const Assessment&, const Assessment&) = default;
};

nlohmann::ordered_json toJson(const Assessment& assessment);
std::string toString(const Assessment& assessment);

} // namespace kelo::api

// Assessments key provider families, so they hash over the same fields equality compares.
template <>
struct std::hash<kelo::api::AvailableAssessmentValue> {
    std::size_t operator()(const kelo::api::AvailableAssessmentValue& value) const noexcept;
};

template <>
struct std::hash<kelo::api::Assessment> {
    std::size_t operator()(const kelo::api::Assessment& assessment) const noexcept;
};
