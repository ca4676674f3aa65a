/*
 * Records requests for later inspection and decodes the query strings that go with them. Callers
 * parse a raw query into ordered pairs, fill in a record and add it; the log strips the
 * authorization header, stores the record and drops the oldest beyond its capacity. One mutex
 * guards the stored requests, so adding, reading and clearing may happen on different threads.
 */
#include "kelo_sandbox/request_log.h"

#include <algorithm>
#include <cctype>

namespace kelo::sandbox {

namespace {

// Returns -1 for a character that is no hex digit, which percentDecode uses to leave a broken
// escape alone.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool isAuthorizationHeader(std::string_view name) {
    constexpr std::string_view authorization = "authorization";
    // The lengths must match first, since std::equal reads as many characters from the second
    // range as the first one has.
    return name.size() == authorization.size() &&
           std::equal(name.begin(), name.end(), authorization.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string percentDecode(std::string_view text, bool plusIsBlank) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two hex digits after it: "%41" becomes 4 * 16 + 1 = 65, the letter A. An
        // incomplete or invalid one such as "%4" or "%zz" is copied as it stands.
        if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusIsBlank) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    return decoded;
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view part = query.substr(start, end - start);
        if (!part.empty()) {
            // Split before decoding, so an encoded "%26" or "%3D" stays part of its text. Only the
            // first '=' separates: "a=b=c" gives "a" and "b=c", and a bare "a" gets an empty
            // value.
            const std::size_t equals = part.find('=');
            if (equals == std::string_view::npos)
                pairs.emplace_back(percentDecode(part, true), "");
            else
                pairs.emplace_back(percentDecode(part.substr(0, equals), true),
                                   percentDecode(part.substr(equals + 1), true));
        }
        start = end + 1;
    }
    return pairs;
}

void RequestLog::add(RecordedRequest request) {
    // Done before the lock, as the record still belongs to this call alone.
    std::erase_if(request.headers, [](const auto& header) { return isAuthorizationHeader(header.first); });
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    while (requests_.size() > capacity_)
        requests_.pop_front();
}

nlohmann::ordered_json RequestLog::toJson() const {
    std::lock_guard lock(mutex_);
    auto list = nlohmann::ordered_json::array();
    for (const auto& request : requests_) {
        auto query = nlohmann::ordered_json::object();
        // A repeated query name keeps its last value here, though the stored record still holds
        // all the pairs.
        for (const auto& [name, value] : request.query)
            query[name] = value;
        auto headers = nlohmann::ordered_json::object();
        for (const auto& [name, value] : request.headers) {
            // Repeated headers read as one, joined as HTTP allows.
            auto& slot = headers[name];
            slot = slot.is_null() ? value : slot.get<std::string>() + ", " + value;
        }
        list.push_back({{"method", request.method},
                        {"path", request.path},
                        {"target", request.target},
                        {"query", query},
                        {"headers", headers},
                        {"body", request.body},
                        {"status", request.status},
                        {"auth", request.auth}});
    }
    return list;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

} // namespace kelo::sandbox
