/*
 * Declares equipment as a plain value that is equal only when both id and label match, along with
 * its JSON and text conversions and a hash for use in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace kelo::workout {

struct Equipment {
    int id = 0;
    std::string label;

    static Equipment fromJson(const nlohmann::json& j);
    friend bool operator==(const Equipment&, const Equipment&) = default;
};

nlohmann::ordered_json toJson(const Equipment& equipment);
std::string toString(const Equipment& equipment);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::Equipment> {
    std::size_t operator()(const kelo::workout::Equipment& equipment) const noexcept;
};
