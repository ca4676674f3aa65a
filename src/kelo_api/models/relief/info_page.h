/*
 * A plain value record for one info page, compared field by field, in which an empty string also
 * stands for a text the JSON left out.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace kelo::api {

struct InfoPage {
    int id = 0;
    std::string headerText;
    std::string bodyText;
    std::string buttonLabel;
    std::string imageUrl;

    static InfoPage fromJson(const nlohmann::json& j);
    friend bool operator==(const InfoPage&, const InfoPage&) = default;
};

nlohmann::ordered_json toJson(const InfoPage& page);
std::string toString(const InfoPage& page);

} // namespace kelo::api
