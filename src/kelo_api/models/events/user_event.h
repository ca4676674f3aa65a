#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kelo::api {

// A usage event ("assessment_started", "workout_completed", ...). The module fills in only
// the user and the name; the other three go out as null.
struct UserEvent {
    std::string userId;
    std::string name;
    std::optional<std::string> refType;
    std::optional<std::string> refId;
    std::optional<nlohmann::ordered_json> properties; // a JSON object when present

    static UserEvent fromJson(const nlohmann::json& j);

    // `properties` is free-form payload, not part of an event's identity.
    friend bool operator==(const UserEvent& a, const UserEvent& b) {
        return a.userId == b.userId && a.name == b.name && a.refType == b.refType && a.refId == b.refId;
    }
};

nlohmann::ordered_json toJson(const UserEvent& event);
std::string toString(const UserEvent& event);

} // namespace kelo::api
