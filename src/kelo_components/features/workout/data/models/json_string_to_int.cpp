/*
 * Reads an int from a JSON value that may be text or a number, and writes an int back as text.
 * fromJson chooses by JSON type: text goes through parseInteger, floats are truncated, integers go
 * through json::readValue. Text that does not parse silently becomes 0, while an out-of-range
 * float or a value of another type throws.
 */
#include "kelo_components/features/workout/data/models/json_string_to_int.h"

#include "kelo_api/models/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace kelo::workout {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns nullopt for text that is not wholly one integer within int; fromJson turns that into 0.
std::optional<int> parseInteger(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The size test leaves a bare "0x" in base 10, where the unread 'x' makes it fail. "-0x1F"
    // gives -31, since the sign is already gone.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars would accept a second sign; the digits must start right here.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;

    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The end check refuses trailing characters, so "12abc" does not read as 12.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;

    // The negative range is one larger: "-2147483648" parses, "2147483648" does not.
    const auto limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + 1
                                : static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (magnitude > limit)
        return std::nullopt;
    // Negating in 64 bits keeps -2147483648 from overflowing on the way.
    const auto signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<int>(signedValue);
}

} // namespace

int JsonStringToInt::fromJson(const nlohmann::json& value, std::string_view record, std::string_view key) {
    if (value.is_string())
        return parseInteger(value.get_ref<const std::string&>()).value_or(0);
    // Must come before the is_number test, which is also true for floats.
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        if (truncated >= static_cast<double>(std::numeric_limits<int>::min()) &&
            truncated <= static_cast<double>(std::numeric_limits<int>::max()))
            return static_cast<int>(truncated);
        throw json::JsonShapeError(record, key, "number " + value.dump() + " is out of range");
    }
    if (value.is_number())
        return json::readValue<int>(value, record, key);
    throw json::typeMismatch(record, key, "a number or a string", value);
}

nlohmann::ordered_json JsonStringToInt::toJson(int value) {
    return std::to_string(value);
}

} // namespace kelo::workout
