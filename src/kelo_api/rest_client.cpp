#include "kelo_api/rest_client.h"

#include "kelo_api/response_handling.h"

#include <utility>

namespace kelo::api {

namespace {

// Takes copies of what it needs rather than the client: a request outlives the provider
// that handed the client out.
QCoro::Task<nlohmann::json> restGet(std::optional<platform::BaseUrl> baseUrl, std::string baseUrlProblem,
                                    platform::HttpHeaders headers, std::shared_ptr<platform::HttpClient> http,
                                    std::string path, platform::QueryParams query) {
    if (!baseUrl)
        throw platform::UrlError(baseUrlProblem);
    platform::HttpRequest request{
        .method = "GET",
        .url = platform::appendPath(*baseUrl, path, query),
        .headers = std::move(headers),
        .body = {},
    };
    const platform::HttpResponse response = co_await http->send(std::move(request));

    // The path, not the whole address, names the request: the address may carry
    // credentials of its own.
    if (response.status < 200 || response.status > 299) {
        throw RestClientError("GET " + path + " returned status " + std::to_string(response.status) +
                              " with the following response: \"" + responseText(response) + '"');
    }
    // An empty answer reads as null, as it does in clients that decode JSON by default.
    if (response.body.empty())
        co_return nlohmann::json();
    try {
        co_return parseBody(response);
    } catch (const nlohmann::json::exception&) {
        throw RestClientError("GET " + path + " returned invalid JSON \"" + responseText(response) + '"');
    }
}

} // namespace

RestClient::RestClient(std::string baseUrl, platform::HttpHeaders defaultHeaders,
                       std::shared_ptr<platform::HttpClient> http) {
    auto state = std::make_shared<State>();
    state->headers = std::move(defaultHeaders);
    state->http = std::move(http);
    try {
        state->baseUrl = platform::BaseUrl::parse(baseUrl);
    } catch (const platform::UrlError& error) {
        state->baseUrlProblem = error.what();
    }
    m_state = std::move(state);
}

QCoro::Task<nlohmann::json> RestClient::get(std::string path, platform::QueryParams query) const {
    return restGet(m_state->baseUrl, m_state->baseUrlProblem, m_state->headers, m_state->http,
                   std::move(path), std::move(query));
}

} // namespace kelo::api
