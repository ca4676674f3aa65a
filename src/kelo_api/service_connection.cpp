/*
 * Builds and sends the authorised GET and POST requests that the resources share. Each coroutine
 * owns its reference to the connection, takes address, key and transport from it, and returns the
 * response whatever its status, leaving the judgement to the caller.
 */
#include "kelo_api/service_connection.h"

#include <utility>

namespace kelo::api {

namespace {

// The reference points into the connection, so the caller must hold that while using it.
const platform::BaseUrl& usableBase(const ServiceConnection& connection) {
    if (!connection.baseUrl)
        throw platform::UrlError(connection.baseUrlProblem);
    return *connection.baseUrl;
}

platform::HttpHeaders authorization(const ServiceConnection& connection) {
    // An empty key still goes out as "Apikey ": the service, not the module, decides
    // what a missing key means.
    return {{"Authorization", "Apikey " + connection.apiKey}};
}

} // namespace

QCoro::Task<platform::HttpResponse> serviceGet(std::shared_ptr<const ServiceConnection> connection,
                                               std::string path, platform::QueryParams query) {
    // An unusable base throws while the request is being built, before send is reached; the
    // awaiting caller receives the exception.
    platform::HttpRequest request{
        .method = "GET",
        .url = platform::withPath(usableBase(*connection), path, query),
        .headers = authorization(*connection),
        .body = {},
    };
    co_return co_await connection->http->send(std::move(request));
}

QCoro::Task<platform::HttpResponse> servicePost(std::shared_ptr<const ServiceConnection> connection,
                                                std::string path, std::string jsonBody) {
    platform::HttpHeaders headers = authorization(*connection);
    headers.emplace_back("content-type", "application/json");
    platform::HttpRequest request{
        .method = "POST",
        .url = platform::withPath(usableBase(*connection), path),
        .headers = std::move(headers),
        .body = std::move(jsonBody),
    };
    // Awaiting here, rather than handing on the inner task, keeps the connection in this
    // coroutine's frame until the answer arrives.
    co_return co_await connection->http->send(std::move(request));
}

} // namespace kelo::api
