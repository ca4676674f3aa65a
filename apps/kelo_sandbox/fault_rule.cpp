/*
 * Parses fault rules from text and finds the one that applies to a request. FaultRule::parse
 * splits the text into an optional method, a pattern and a fault, and returns either a finished
 * rule or nothing plus a message. Later, findFault asks the rules in turn through
 * FaultRule::matches, which compares the method and then hands the path to the glob or the prefix
 * matcher. No state is shared between calls.
 */
#include "kelo_sandbox/fault_rule.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>

namespace kelo::sandbox {

namespace {

bool isGlob(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// The size test comes before the index, so path[prefix.size()] is read only when the path is
// longer than the prefix. A prefix ending in '/' already sits on a border: "/api/" takes
// "/api/v1".
bool prefixMatches(std::string_view prefix, std::string_view path) {
    if (!path.starts_with(prefix))
        return false;
    return path.size() == prefix.size() || prefix.ends_with('/') || path[prefix.size()] == '/';
}

bool isMethodName(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

} // namespace

bool globMatches(std::string_view pattern, std::string_view text) {
    // Iterative matcher with one back-tracking point: linear enough for paths and free
    // of the recursion blow-up of patterns such as "*a*a*a*b".
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch the latest '*' swallows one more character and matching restarts
            // behind it. With "/a*c" and "/abcbc", the first 'c' matches too early, so the star
            // grows until the last 'c' ends both.
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so "/a*" also takes "/a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool FaultRule::matches(std::string_view requestMethod, std::string_view path) const {
    if (method && *method != requestMethod)
        return false;
    return isGlob(pattern) ? globMatches(pattern, path) : prefixMatches(pattern, path);
}

std::optional<FaultRule> FaultRule::parse(std::string_view text, std::string* error) {
    const auto fail = [error](std::string message) -> std::optional<FaultRule> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    // The fault follows the last '=', so a pattern may itself hold one.
    const auto equals = text.rfind('=');
    // "GET /api/x=503" becomes method GET, pattern "/api/x" and status 503.
    if (equals == std::string_view::npos)
        return fail("expected [METHOD ]PATTERN=FAULT");
    std::string_view selector = text.substr(0, equals);
    const std::string_view faultText = text.substr(equals + 1);

    FaultRule rule;
    static constexpr std::pair<std::string_view, Kind> kinds[] = {
        {"malformed", Kind::malformed},
        {"cut-short", Kind::cutShort},
        {"wrong-type", Kind::wrongContentType},
        {"silent", Kind::silent},
    };
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                   [&](const auto& entry) { return entry.first == faultText; });
    if (kind != std::end(kinds)) {
        rule.kind = kind->second;
        rule.status = 200;
    } else {
        int status = 0;
        const auto [end, problem] =
            std::from_chars(faultText.data(), faultText.data() + faultText.size(), status);
        // The end check refuses trailing text such as "404x", which from_chars would otherwise
        // accept as 404.
        if (problem != std::errc() || end != faultText.data() + faultText.size() || status < 100 ||
            status > 599)
            return fail("the fault must be a status from 100 to 599 or one of malformed, cut-short, "
                        "wrong-type, silent");
        rule.status = status;
    }

    // A blank splits off a method only after an all-capitals word; in "/a b=500" it stays in the
    // pattern.
    if (const auto blank = selector.find(' ');
        blank != std::string_view::npos && isMethodName(selector.substr(0, blank))) {
        rule.method = std::string(selector.substr(0, blank));
        selector = selector.substr(blank + 1);
    }
    if (!selector.starts_with('/') && !selector.starts_with('*'))
        return fail("the pattern must start with '/' or '*'");
    rule.pattern = std::string(selector);
    return rule;
}

// The result points into `rules`, so it holds only while that vector is unchanged. A narrow rule
// must precede a wider one to take effect.
const FaultRule* findFault(const std::vector<FaultRule>& rules, std::string_view method,
                           std::string_view path) {
    for (const auto& rule : rules) {
        if (rule.matches(method, path))
            return &rule;
    }
    return nullptr;
}

} // namespace kelo::sandbox
