#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::sandbox {

// One `--fail [METHOD ]PATTERN=FAULT` rule. A pattern with `*` or `?` is a glob over the
// whole path (`*` also crosses `/`); any other pattern is a prefix that ends on a segment
// border, so "/api/v1/assessments" takes "/api/v1/assessments/3" but not
// "/api/v1/assessments_dimensions". FAULT is an HTTP status or one of the kinds below.
struct FaultRule {
    enum class Kind {
        status,           // an error answer with `status`, in the client's own error style
        malformed,        // "malformed": 200, a JSON content type, a body that is not JSON
        cutShort,         // "cut-short": 200 announcing more bytes than it sends, then closed
        wrongContentType, // "wrong-type": 200 with an HTML page, as a captive portal answers
        silent,           // "silent": the request is read and never answered
    };

    std::optional<std::string> method; // none: every method
    std::string pattern;
    Kind kind = Kind::status;
    int status = 500;

    bool matches(std::string_view requestMethod, std::string_view path) const;

    // None with `error` set when the text is not a rule.
    static std::optional<FaultRule> parse(std::string_view text, std::string* error);
};

// The first rule that takes the request, in the order given on the command line.
const FaultRule* findFault(const std::vector<FaultRule>& rules, std::string_view method,
                           std::string_view path);

bool globMatches(std::string_view pattern, std::string_view text);

} // namespace kelo::sandbox
