/*
 * Validates a base address and builds request URLs from it. BaseUrl::parse lets QUrl judge the
 * whole text but cuts the parts out of the caller's own spelling, so nothing in the base is
 * normalised. withPath and appendPath encode only the path and parameters they are given, then
 * assemble() joins these with the base's parts. Encoding works byte by byte, so a UTF-8 character
 * becomes several escapes.
 */
#include "platform/url.h"

#include <QString>
#include <QUrl>
#include <algorithm>

namespace kelo::platform {

namespace {

// Plain comparisons, unlike std::isalpha, do not depend on the locale and accept negative char
// values.
bool isAsciiAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isUnreserved(char c) {
    return isAsciiAlpha(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Characters a path may carry literally: RFC 3986 pchar plus the segment separator.
bool isPathChar(char c) {
    // '?' and '#' are left out on purpose: in a path they become %3F and %23 and cannot start a
    // query or fragment.
    static constexpr std::string_view allowed = "!$&'()*+,;=:@/";
    return isUnreserved(c) || allowed.find(c) != std::string_view::npos;
}

std::string lowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

void appendPercentEncoded(std::string& out, char c) {
    static constexpr std::string_view hex = "0123456789ABCDEF";
    // char may be signed; without the cast a byte such as 0xC3 would be negative and index outside
    // the table. As unsigned it splits into 12 and 3, giving %C3.
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

// Callers write paths as plain text ("/api/v1/workout_templates/42/generate_workout");
// anything a path cannot hold literally is encoded, while escapes already present stay.
std::string encodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        // "a%20b" stays as it is, while "100%" becomes "100%25" and "%zz" becomes "%25zz". The
        // bound keeps the look-ahead inside the text. The two digits are copied by the next rounds
        // as ordinary path characters.
        if (c == '%' && i + 2 < path.size() && isHexDigit(path[i + 1]) && isHexDigit(path[i + 2])) {
            out += c;
        } else if (isPathChar(c)) {
            out += c;
        } else {
            appendPercentEncoded(out, c);
        }
    }
    return out;
}

std::string absolutePath(std::string_view path) {
    std::string encoded = encodePath(path);
    if (!encoded.empty() && encoded.front() != '/') {
        encoded.insert(encoded.begin(), '/');
    }
    return encoded;
}

// Expects a path that is empty or starts with '/', and a query already encoded. hasQuery is
// separate from the text so that a bare trailing '?' survives.
std::string assemble(const BaseUrl& base, const std::string& path, const std::string& query, bool hasQuery) {
    std::string out = base.scheme() + "://" + base.authority() + path;
    if (hasQuery) {
        out += '?';
        out += query;
    }
    if (base.hasFragment()) {
        out += '#';
        out += base.fragment();
    }
    return out;
}

} // namespace

BaseUrl BaseUrl::parse(std::string_view text) {
    if (text.empty()) {
        throw UrlError("The base address is empty");
    }

    const auto colon = text.find(':');
    const std::string_view scheme =
        colon == std::string_view::npos ? std::string_view{} : text.substr(0, colon);
    // A missing colon leaves the scheme empty and fails here, as does one that starts with a
    // digit.
    const bool schemeWellFormed =
        !scheme.empty() && isAsciiAlpha(scheme.front()) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
        });
    const std::string lowerScheme = lowerAscii(scheme);
    const bool isHttp = lowerScheme == "http" || lowerScheme == "https";
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    // "localhost:8080" parses as scheme "localhost"; calling that a missing scheme is the
    // more useful diagnosis.
    if (!schemeWellFormed || (!isHttp && rest.substr(0, 2) != "//")) {
        throw UrlError("The base address has no scheme; it must start with http:// or https://");
    }
    if (!isHttp) {
        // The scheme alone is safe to show; the rest of the address might hold credentials.
        throw UrlError("The base address uses the unsupported scheme \"" + std::string(scheme) +
                       "\"; only http and https are accepted");
    }

    // Reached by addresses such as "https:host".
    if (rest.substr(0, 2) != "//") {
        throw UrlError("The base address has no host; it must look like " + lowerScheme + "://host");
    }
    const std::string_view afterSlashes = rest.substr(2);
    const auto authorityEnd = afterSlashes.find_first_of("/?#");
    const std::string_view authority = afterSlashes.substr(0, authorityEnd);
    if (authority.empty()) {
        throw UrlError("The base address has no host; it must look like " + lowerScheme + "://host");
    }

    // QUrl does the fiddly part of the grammar (hosts, IPv6 literals, ports, characters
    // that need escaping); the pieces kept below are the caller's own text.
    const QUrl checked(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
    if (!checked.isValid()) {
        throw UrlError("The base address is not a valid URL");
    }
    // An authority can be non-empty and still name no host, for instance when it holds only user
    // information.
    if (checked.host().isEmpty()) {
        throw UrlError("The base address has no host; it must look like " + lowerScheme + "://host");
    }

    BaseUrl url;
    url.m_text = std::string(text);
    url.m_scheme = std::string(scheme);
    url.m_authority = std::string(authority);

    std::string_view remainder =
        authorityEnd == std::string_view::npos ? std::string_view{} : afterSlashes.substr(authorityEnd);
    // The fragment is cut off before the query because it may itself contain '?': "/p?a=1#x?y"
    // gives fragment "x?y", query "a=1" and path "/p".
    if (const auto hash = remainder.find('#'); hash != std::string_view::npos) {
        url.m_hasFragment = true;
        url.m_fragment = std::string(remainder.substr(hash + 1));
        remainder = remainder.substr(0, hash);
    }
    if (const auto question = remainder.find('?'); question != std::string_view::npos) {
        url.m_hasQuery = true;
        url.m_query = std::string(remainder.substr(question + 1));
        remainder = remainder.substr(0, question);
    }
    // What is left is empty or starts with '/', since the authority ended at '/', '?' or '#'.
    url.m_path = std::string(remainder);
    return url;
}

std::string withPath(const BaseUrl& base, std::string_view path, const QueryParams& query) {
    if (!query.empty()) {
        return assemble(base, absolutePath(path), encodeQuery(query), true);
    }
    return assemble(base, absolutePath(path), base.query(), base.hasQuery());
}

std::string appendPath(const BaseUrl& base, std::string_view path, const QueryParams& query) {
    std::string joined = base.path();
    const std::string tail = absolutePath(path);
    if (!tail.empty()) {
        // The tail brings its own leading slash, so the base's trailing ones must go. With an
        // empty tail they stay.
        while (!joined.empty() && joined.back() == '/') {
            joined.pop_back();
        }
        joined += tail;
    }

    std::string fullQuery = base.query();
    if (!query.empty()) {
        // A base that ends in a bare '?' has an empty query and must not gain a leading '&'.
        if (!fullQuery.empty()) {
            fullQuery += '&';
        }
        fullQuery += encodeQuery(query);
    }
    return assemble(base, joined, fullQuery, base.hasQuery() || !query.empty());
}

// Stricter than encodePath: '&', '=', '+' and '/' are escaped, a space becomes %20, and '%' is
// escaped every time. Pass raw text, because "%20" would come out as "%2520".
std::string encodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            appendPercentEncoded(out, c);
        }
    }
    return out;
}

std::string encodeQuery(const QueryParams& query) {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : query) {
        if (!first) {
            out += '&';
        }
        first = false;
        out += encodeQueryComponent(key);
        // Written for an empty value as well, so the key then appears as "key=".
        out += '=';
        out += encodeQueryComponent(value);
    }
    return out;
}

} // namespace kelo::platform
