#pragma once

#include <QCoro/QCoroTask>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelo::platform {

// Header names compare case-insensitively on the wire; requests keep the spelling and
// order the caller gave, which the service contract fixes ("Authorization" vs "authorization").
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method; // "GET", "POST", ...
    std::string url;    // absolute, already percent-encoded
    HttpHeaders headers;
    std::string body; // raw bytes
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body; // raw bytes, undecoded

    // First value of a header, matched case-insensitively; empty when absent.
    std::string header(std::string_view name) const;
};

// Raised when no HTTP answer arrived at all: refused connection, unknown host, bad URL.
// Any answer, whatever its status, is a response and not this failure.
class HttpTransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};

} // namespace kelo::platform
