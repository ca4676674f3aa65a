#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace kelo::health_score {

// The user's flag for one body segment, as the service computes it.
struct UserBodyFlag {
    int bodySegmentId = 0;
    std::string status; // "RED", "YELLOW" or "GREEN"; the screen draws anything else black
    std::string label;

    // Every key is required.
    static UserBodyFlag fromJson(const nlohmann::json& j);
    friend bool operator==(const UserBodyFlag&, const UserBodyFlag&) = default;
};

nlohmann::ordered_json toJson(const UserBodyFlag& flag);
std::string toString(const UserBodyFlag& flag);

} // namespace kelo::health_score

template <>
struct std::hash<kelo::health_score::UserBodyFlag> {
    std::size_t operator()(const kelo::health_score::UserBodyFlag& flag) const noexcept;
};
