/*
 * Converts equipment to and from JSON and gives it a text form and a hash. Reading requires both
 * the id and the label, with no defaults to fall back on.
 */
#include "kelo_components/features/workout/data/models/equipment.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::workout {

Equipment Equipment::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "Equipment";
    return {
        .id = json::required<int>(j, "id", record),
        .label = json::required<std::string>(j, "label", record),
    };
}

nlohmann::ordered_json toJson(const Equipment& equipment) {
    // Each inner pair starts with a string, so the list becomes an object, with its keys kept in
    // this order.
    return {
        {"id", equipment.id},
        {"label", equipment.label},
    };
}

std::string toString(const Equipment& equipment) {
    return TextForm("Equipment").field("id", equipment.id).field("label", equipment.label).text();
}

} // namespace kelo::workout

std::size_t
std::hash<kelo::workout::Equipment>::operator()(const kelo::workout::Equipment& equipment) const noexcept {
    return kelo::hashValues(equipment.id, equipment.label);
}
