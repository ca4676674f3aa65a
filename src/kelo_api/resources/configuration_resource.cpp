/*
 * Fetches the configuration as raw JSON, checking only that it is an object and leaving its keys
 * to the caller.
 */
#include "kelo_api/resources/configuration_resource.h"

#include "kelo_api/models/json.h"
#include "kelo_api/response_handling.h"

#include <utility>

namespace kelo::api {

namespace {

// The label is the configuration's old route, not the request path.
constexpr std::string_view configurationLabel = "GET /theme/";

QCoro::Task<std::optional<nlohmann::json>>
fetchConfiguration(std::shared_ptr<const ServiceConnection> connection) {
    const platform::HttpResponse response =
        co_await serviceGet(std::move(connection), "/api/v1/sdk_configuration", {});
    // Handled before decoding, so a 404 means no configuration rather than a response to decode.
    if (response.status == 404)
        co_return std::nullopt;
    // Taking the result by value lets the lambda move it into the returned optional.
    co_return decodeResult(configurationLabel, response, [](nlohmann::json result) {
        // A list here fails with "configuration: expected an object, got an array".
        if (!result.is_object())
            throw json::typeMismatch("configuration", "", "an object", result);
        return std::optional(std::move(result));
    });
}

} // namespace

QCoro::Task<std::optional<nlohmann::json>> ConfigurationResource::getConfiguration() const {
    return fetchConfiguration(m_connection);
}

} // namespace kelo::api
