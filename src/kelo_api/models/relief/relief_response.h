#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kelo::api {

enum class PageType { assessment, prescription, infographic, infoPage };

// None for any text but "Assessment", "Prescription", "Infographic" and "InfoPage".
std::optional<PageType> pageTypeFromText(std::string_view text);
std::string_view wireText(PageType type);
nlohmann::ordered_json toJson(PageType type);
std::string toString(PageType type);

// What the relief flow shows next; `id` names an assessment, prescribed exercise,
// infographic or info page according to `type`.
struct Page {
    PageType type = PageType::assessment;
    int id = 0;

    static Page fromJson(const nlohmann::json& j);
    friend bool operator==(const Page&, const Page&) = default;
};

nlohmann::ordered_json toJson(const Page& page);
std::string toString(const Page& page);

struct ReliefResponse {
    std::optional<int> nodeId;
    std::optional<Page> page; // none: the flow has no further page

    static ReliefResponse fromJson(const nlohmann::json& j);
    friend bool operator==(const ReliefResponse&, const ReliefResponse&) = default;
};

nlohmann::ordered_json toJson(const ReliefResponse& response);
std::string toString(const ReliefResponse& response);

} // namespace kelo::api
