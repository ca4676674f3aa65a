#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelo::sandbox {

struct RecordedRequest {
    std::string method;
    std::string path;                                         // decoded
    std::string target;                                       // as it came off the wire, query included
    std::vector<std::pair<std::string, std::string>> query;   // decoded, in the order sent
    std::vector<std::pair<std::string, std::string>> headers; // the authorization header never enters
    std::string body;
    int status = 0;
    std::string auth; // "valid", "wrong" or "missing": whether the key matched, never the key
};

// What the service was asked, for tests that check what a client sent. Keeps the most
// recent `capacity` requests so a long demo session cannot grow it without bound.
class RequestLog {
public:
    explicit RequestLog(std::size_t capacity = 10000)
        : capacity_(capacity) {}

    void add(RecordedRequest request);
    nlohmann::ordered_json toJson() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<RecordedRequest> requests_;
    std::size_t capacity_;
};

bool isAuthorizationHeader(std::string_view name);

// "a=1&b=x%20y" as decoded pairs in order; '+' stands for a blank as in form encoding.
std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query);
std::string percentDecode(std::string_view text, bool plusIsBlank);

} // namespace kelo::sandbox
