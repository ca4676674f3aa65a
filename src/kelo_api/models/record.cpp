#include "kelo_api/models/record.h"

#include <array>
#include <cmath>

namespace kelo::record_detail {

std::string doubleText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    // A whole number still reads as a decimal (2.0, not 2), so a double field never looks like an int.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace kelo::record_detail
