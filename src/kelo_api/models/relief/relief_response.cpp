/*
 * Reads and writes the relief flow's answer, a node id and a page that may each be missing. One
 * table ties each page type to its wire text and its printed name: reading searches it by text,
 * writing and printing index it by enum value. A page's type is checked while the page is read, so
 * an unknown type fails the whole response instead of giving an empty page.
 */
#include "kelo_api/models/relief/relief_response.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

#include <array>
#include <cstddef>

namespace kelo::api {

namespace {

struct TypeName {
    PageType type;
    std::string_view wire;
    std::string_view name;
};

// Rows must stand in the order of the PageType enumerators, because entry uses the enum value as
// the index: infoPage is 3 and must be the fourth row. A new enumerator needs a row here and a
// larger array size.
constexpr std::array<TypeName, 4> typeNames{{
    {PageType::assessment, "Assessment", "assessment"},
    {PageType::prescription, "Prescription", "prescription"},
    {PageType::infographic, "Infographic", "infographic"},
    {PageType::infoPage, "InfoPage", "infoPage"},
}};

const TypeName& entry(PageType type) {
    // at() throws std::out_of_range for an enum value that has no row.
    return typeNames.at(static_cast<std::size_t>(type));
}

PageType readType(const nlohmann::json& j, std::string_view record) {
    const auto text = json::required<std::string>(j, "type", record);
    if (const auto type = pageTypeFromText(text))
        return *type;
    throw json::JsonShapeError(record, "type", "unknown page type \"" + text + '"');
}

} // namespace

std::optional<PageType> pageTypeFromText(std::string_view text) {
    for (const auto& candidate : typeNames) {
        // The match is exact and case-sensitive, so "infoPage" is not found although "InfoPage"
        // is.
        if (candidate.wire == text)
            return candidate.type;
    }
    return std::nullopt;
}

std::string_view wireText(PageType type) {
    return entry(type).wire;
}

nlohmann::ordered_json toJson(PageType type) {
    return std::string(wireText(type));
}

std::string toString(PageType type) {
    return "PageType." + std::string(entry(type).name);
}

Page Page::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "Page";
    return {
        .type = readType(j, record),
        .id = json::required<int>(j, "id", record),
    };
}

nlohmann::ordered_json toJson(const Page& page) {
    return {
        {"type", toJson(page.type)},
        {"id", page.id},
    };
}

std::string toString(const Page& page) {
    return TextForm("Page").field("type", page.type).field("id", page.id).text();
}

// Absent and null are treated alike and give none, but a value that is present must be well
// formed.
ReliefResponse ReliefResponse::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "ReliefResponse";
    return {
        .nodeId = json::optionalValue<int>(j, "node_id", record),
        .page = json::optionalValue<Page>(j, "page", record),
    };
}

// Both keys are written even when empty, so a default response becomes {"node_id": null, "page":
// null}.
nlohmann::ordered_json toJson(const ReliefResponse& response) {
    return {
        {"node_id", json::toJsonValue(response.nodeId)},
        {"page", json::toJsonValue(response.page)},
    };
}

std::string toString(const ReliefResponse& response) {
    return TextForm("ReliefResponse").field("nodeId", response.nodeId).field("page", response.page).text();
}

} // namespace kelo::api
