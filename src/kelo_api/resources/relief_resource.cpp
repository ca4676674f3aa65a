/*
 * Fetches info pages and advances a relief flow by posting the current node together with
 * assessment values. The methods keep no flow state, so the caller passes the node and the flow id
 * each time. The work runs in free coroutines that own a copy of the connection, and answers are
 * converted from their "result" member.
 */
#include "kelo_api/resources/relief_resource.h"

#include "kelo_api/response_handling.h"

#include <utility>

namespace kelo::api {

namespace {

using Connection = std::shared_ptr<const ServiceConnection>;

// The label names the route, not the relief flow asked for.
constexpr std::string_view nextPageLabel = "POST /api/v1/relief/:reliefId/next_page";

QCoro::Task<std::optional<InfoPage>> fetchInfoPage(Connection connection, int id) {
    const std::string path = "/api/v1/info_pages/" + std::to_string(id);
    const platform::HttpResponse response = co_await serviceGet(std::move(connection), path, {});
    // Handled ahead of decodeResult because requireOk inside it throws for 404 too.
    if (response.status == 404)
        co_return std::nullopt;
    co_return decodeResult("GET " + path, response, [](const nlohmann::json& result) {
        return std::optional(InfoPage::fromJson(result));
    });
}

QCoro::Task<ReliefResponse> postNextPage(Connection connection, nlohmann::ordered_json values,
                                         int currentNodeId, int reliefId) {
    // An ordered object is written in insertion order, so current_node precedes assessment_values
    // and the keys inside values keep the caller's order.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["current_node"] = currentNodeId;
    body["assessment_values"] = std::move(values);
    const std::string path = "/api/v1/relief/" + std::to_string(reliefId) + "/next_page";
    const platform::HttpResponse response =
        co_await servicePost(std::move(connection), path, requestBody(body));
    // A 404 gets no special treatment here: it throws like other failure statuses.
    co_return decodeResult(nextPageLabel, response,
                           [](const nlohmann::json& result) { return ReliefResponse::fromJson(result); });
}

} // namespace

QCoro::Task<std::optional<InfoPage>> ReliefResource::getInfoPage(int id) const {
    return fetchInfoPage(m_connection, id);
}

QCoro::Task<ReliefResponse> ReliefResource::nextPage(nlohmann::ordered_json values, int currentNodeId,
                                                     int reliefId) const {
    return postNextPage(m_connection, std::move(values), currentNodeId, reliefId);
}

} // namespace kelo::api
