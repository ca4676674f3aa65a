#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kelo::api {

// A value the user submitted earlier: `value` for an assessment answered once, the two
// side values for one answered per side.
struct UserAssessmentValue {
    int id = 0;
    std::string userId;
    int keloUserId = 0;
    int partnerId = 0;
    int assessmentId = 0;
    std::optional<std::string> value;
    std::optional<std::string> leftValue;
    std::optional<std::string> rightValue;

    static UserAssessmentValue fromJson(const nlohmann::json& j);
    friend bool operator==(const UserAssessmentValue&, const UserAssessmentValue&) = default;
};

nlohmann::ordered_json toJson(const UserAssessmentValue& value);
std::string toString(const UserAssessmentValue& value);

} // namespace kelo::api
