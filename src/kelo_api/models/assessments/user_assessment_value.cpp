/*
 * Converts a user's submitted assessment value between JSON and a C++ record, and prints it as
 * text. The ids are required, while the single value and the two side values are each optional.
 */
#include "kelo_api/models/assessments/user_assessment_value.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::api {

// No check ties the three values together: a record with none of them, or with all three, is
// accepted, so readers must test each before use. They are kept as text, and turning one into a
// number is left to the caller.
UserAssessmentValue UserAssessmentValue::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "UserAssessmentValue";
    return {
        .id = json::required<int>(j, "id", record),
        .userId = json::required<std::string>(j, "user_id", record),
        .keloUserId = json::required<int>(j, "kelo_user_id", record),
        .partnerId = json::required<int>(j, "partner_id", record),
        .assessmentId = json::required<int>(j, "assessment_id", record),
        .value = json::optionalValue<std::string>(j, "value", record),
        .leftValue = json::optionalValue<std::string>(j, "left_value", record),
        .rightValue = json::optionalValue<std::string>(j, "right_value", record),
    };
}

// The three value keys are written even when unset, so the object has the same eight keys for each
// record.
nlohmann::ordered_json toJson(const UserAssessmentValue& value) {
    return {
        {"id", value.id},
        {"user_id", value.userId},
        {"kelo_user_id", value.keloUserId},
        {"partner_id", value.partnerId},
        {"assessment_id", value.assessmentId},
        {"value", json::toJsonValue(value.value)},
        {"left_value", json::toJsonValue(value.leftValue)},
        {"right_value", json::toJsonValue(value.rightValue)},
    };
}

std::string toString(const UserAssessmentValue& value) {
    return TextForm("UserAssessmentValue")
        .field("id", value.id)
        .field("userId", value.userId)
        .field("keloUserId", value.keloUserId)
        .field("partnerId", value.partnerId)
        .field("assessmentId", value.assessmentId)
        .field("value", value.value)
        .field("leftValue", value.leftValue)
        .field("rightValue", value.rightValue)
        .text();
}

} // namespace kelo::api
