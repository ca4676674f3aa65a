/*
 * Converts usage events between JSON and C++ records and prints them as text. User and name are
 * required; the reference fields and the properties payload are optional.
 */
#include "kelo_api/models/events/user_event.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::api {

namespace {

// Accepts a missing payload but rejects one that is an array, string or number. j.at cannot fail
// in the error path, because a value was just read from that key.
std::optional<nlohmann::ordered_json> readProperties(const nlohmann::json& j, std::string_view record) {
    auto properties = json::optionalValue<nlohmann::ordered_json>(j, "properties", record);
    if (properties && !properties->is_object())
        throw json::typeMismatch(record, "properties", "an object", j.at("properties"));
    return properties;
}

} // namespace

UserEvent UserEvent::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "UserEvent";
    return {
        .userId = json::required<std::string>(j, "user_id", record),
        .name = json::required<std::string>(j, "name", record),
        .refType = json::optionalValue<std::string>(j, "ref_type", record),
        .refId = json::optionalValue<std::string>(j, "ref_id", record),
        .properties = readProperties(j, record),
    };
}

// properties is written here although event equality ignores it, so two equal events can produce
// different JSON.
nlohmann::ordered_json toJson(const UserEvent& event) {
    return {
        {"user_id", event.userId},
        {"name", event.name},
        {"ref_type", json::toJsonValue(event.refType)},
        {"ref_id", json::toJsonValue(event.refId)},
        {"properties", json::toJsonValue(event.properties)},
    };
}

std::string toString(const UserEvent& event) {
    return TextForm("UserEvent")
        .field("userId", event.userId)
        .field("name", event.name)
        .field("refType", event.refType)
        .field("refId", event.refId)
        .field("properties", event.properties)
        .text();
}

} // namespace kelo::api
