#pragma once

#include "platform/http_client.h"
#include "platform/url.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelo::api {

// Raised by RestClient for an answer outside 200..299 or a body that is not JSON. Its text
// says what went wrong (status and body for a status). An unusable base address fails
// each request with platform::UrlError instead, before anything is sent.
class RestClientError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The general, configured client handed out by ApiClient::init: a base address that
// paths are appended to, default headers, JSON answers decoded, statuses outside
// 200..299 failing. Cheap to copy; copies share the transport.
class RestClient {
public:
    RestClient(std::string baseUrl, platform::HttpHeaders defaultHeaders,
               std::shared_ptr<platform::HttpClient> http);

    // GET of base address + path (appended: a path prefix of the base is kept).
    QCoro::Task<nlohmann::json> get(std::string path, platform::QueryParams query = {}) const;

    const platform::HttpHeaders& defaultHeaders() const { return m_state->headers; }

private:
    struct State {
        std::optional<platform::BaseUrl> baseUrl;
        std::string baseUrlProblem;
        platform::HttpHeaders headers;
        std::shared_ptr<platform::HttpClient> http;
    };
    std::shared_ptr<const State> m_state;
};

} // namespace kelo::api
