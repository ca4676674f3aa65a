/*
 * Maps an info page to and from its JSON keys and gives it a text form built with TextForm.
 */
#include "kelo_api/models/relief/info_page.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::api {

// Only id must be present. A missing or null text becomes "", so {"id": 5} is accepted with four
// empty strings, while a number where text belongs still throws.
InfoPage InfoPage::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "InfoPage";
    return {
        .id = json::required<int>(j, "id", record),
        .headerText = json::optional<std::string>(j, "header_text", "", record),
        .bodyText = json::optional<std::string>(j, "body_text", "", record),
        .buttonLabel = json::optional<std::string>(j, "button_label", "", record),
        .imageUrl = json::optional<std::string>(j, "image_url", "", record),
    };
}

// Empty texts are written as "" rather than left out, so the output has the same keys for every
// page.
nlohmann::ordered_json toJson(const InfoPage& page) {
    return {
        {"id", page.id},
        {"header_text", page.headerText},
        {"body_text", page.bodyText},
        {"button_label", page.buttonLabel},
        {"image_url", page.imageUrl},
    };
}

std::string toString(const InfoPage& page) {
    return TextForm("InfoPage")
        .field("id", page.id)
        .field("headerText", page.headerText)
        .field("bodyText", page.bodyText)
        .field("buttonLabel", page.buttonLabel)
        .field("imageUrl", page.imageUrl)
        .text();
}

} // namespace kelo::api
