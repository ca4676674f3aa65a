#pragma once

#include "platform/http_client.h"
#include "platform/url.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>

namespace kelo::api {

// Address, key and transport of one KeloApi, shared by its resources. Requests are free
// coroutines taking the connection by value, so a request in flight keeps it alive even
// when its client is replaced (new module keys) before the answer arrives.
struct ServiceConnection {
    std::string apiKey;
    std::optional<platform::BaseUrl> baseUrl; // none when the configured address is unusable
    std::string baseUrlProblem;               // why, for the failure raised on each request
    std::shared_ptr<platform::HttpClient> http;
};

// Throw platform::UrlError when the base address is unusable, so the key never leaves
// for an address that is not http(s).
QCoro::Task<platform::HttpResponse> serviceGet(std::shared_ptr<const ServiceConnection> connection, std::string path,
                                               platform::QueryParams query);
QCoro::Task<platform::HttpResponse> servicePost(std::shared_ptr<const ServiceConnection> connection,
                                                std::string path, std::string jsonBody);

} // namespace kelo::api
