/*
 * Converts a flag to and from JSON and gives it a text form and a hash; each function lists the
 * three fields by hand, so a new field has to be added to every one.
 */
#include "kelo_components/features/health_score/data/user_body_flag.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::health_score {

UserBodyFlag UserBodyFlag::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "UserBodyFlag";
    return {
        .bodySegmentId = json::required<int>(j, "body_segment_id", record),
        .status = json::required<std::string>(j, "status", record),
        .label = json::required<std::string>(j, "label", record),
    };
}

// Writes the keys fromJson reads, so the output can be parsed back; ordered_json keeps them in
// this order.
nlohmann::ordered_json toJson(const UserBodyFlag& flag) {
    return {
        {"body_segment_id", flag.bodySegmentId},
        {"status", flag.status},
        {"label", flag.label},
    };
}

std::string toString(const UserBodyFlag& flag) {
    return TextForm("UserBodyFlag")
        .field("bodySegmentId", flag.bodySegmentId)
        .field("status", flag.status)
        .field("label", flag.label)
        .text();
}

} // namespace kelo::health_score

// Hashes the fields the defaulted operator== compares, so equal flags hash alike.
std::size_t std::hash<kelo::health_score::UserBodyFlag>::operator()(
    const kelo::health_score::UserBodyFlag& flag) const noexcept {
    return kelo::hashValues(flag.bodySegmentId, flag.status, flag.label);
}
