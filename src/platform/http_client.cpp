/*
 * Looks up a response header by scanning the list in order and comparing names with only ASCII
 * letters folded, independent of the locale.
 */
#include "platform/http_client.h"

#include <algorithm>

namespace kelo::platform {

namespace {
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}
} // namespace

std::string HttpResponse::header(std::string_view name) const {
    const auto found = std::find_if(headers.begin(), headers.end(), [name](const auto& entry) {
        return equalsIgnoringCase(entry.first, name);
    });
    return found == headers.end() ? std::string{} : found->second;
}

} // namespace kelo::platform
