#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelo::platform {

// Query parameters go out in the order given: the service contract fixes some orders
// ("user_id" before "tags"), so this is a list and not a map.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// A base address the module cannot talk to. The text names the problem but never echoes
// the whole address, which may carry user information.
class UrlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The service root every request is built from: an absolute http or https address,
// validated once when a client is made so that a bad configuration fails there and not
// on some later request.
class BaseUrl {
public:
    // Throws UrlError for anything but an absolute http(s) address with a host.
    static BaseUrl parse(std::string_view text);

    const std::string& scheme() const { return m_scheme; }
    const std::string& authority() const { return m_authority; }
    const std::string& path() const { return m_path; }   // encoded, possibly empty
    const std::string& query() const { return m_query; } // encoded, without '?'
    bool hasQuery() const { return m_hasQuery; }
    const std::string& fragment() const { return m_fragment; }
    bool hasFragment() const { return m_hasFragment; }
    const std::string& toString() const { return m_text; }

private:
    BaseUrl() = default;

    std::string m_text;
    std::string m_scheme;
    std::string m_authority;
    std::string m_path;
    std::string m_query;
    std::string m_fragment;
    bool m_hasQuery = false;
    bool m_hasFragment = false;
};

// The base with its path replaced by `path`; a non-empty `query` replaces the base's query,
// an empty one keeps it. A path prefix of the base is therefore dropped.
std::string withPath(const BaseUrl& base, std::string_view path, const QueryParams& query = {});

// The base with `path` appended to its own path (one '/' between them); a non-empty
// `query` is added after any query the base already has. A path prefix of the base is kept.
std::string appendPath(const BaseUrl& base, std::string_view path, const QueryParams& query = {});

// Percent-encodes UTF-8 text for a query key or value: only A-Z a-z 0-9 - . _ ~ stay as
// they are, every other byte becomes %XX (a blank is %20, never '+').
std::string encodeQueryComponent(std::string_view text);

// "k=v&k2=v2" in the given order, keys and values encoded with encodeQueryComponent.
std::string encodeQuery(const QueryParams& query);

} // namespace kelo::platform
