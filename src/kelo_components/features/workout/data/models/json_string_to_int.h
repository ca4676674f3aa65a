#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace kelo::workout {

// The service sends exercise ids sometimes as numbers and sometimes as text; the module
// writes them back as text.
struct JsonStringToInt {
    // A number gives its integer part (towards zero). A string is read as a decimal
    // integer, with surrounding white space, a sign and a "0x" hexadecimal prefix
    // allowed; a string that does not parse gives 0. Anything else, null included,
    // throws JsonShapeError naming `record` and `key`.
    static int fromJson(const nlohmann::json& value, std::string_view record = "JsonStringToInt",
                        std::string_view key = "");
    static nlohmann::ordered_json toJson(int value);
};

} // namespace kelo::workout
