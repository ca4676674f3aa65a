/*
 * Builds the errors for JSON of the wrong shape and does the key lookups and integer checks that
 * the reader templates call. A required read goes through requiredValue to find, which rejects a
 * non-object before looking for the key; the value found then goes to readValue, and from there to
 * readInt for int fields. Wrong types and missing keys both end in JsonShapeError, which keeps the
 * record and key beside the finished text.
 */
#include "kelo_api/models/json.h"

#include <cstdint>
#include <limits>

namespace kelo::json {

namespace {

std::string message(std::string_view record, std::string_view key, std::string_view problem) {
    std::string text(record);
    if (!key.empty()) {
        text += '.';
        text += key;
    }
    text += ": ";
    text += problem;
    return text;
}

std::string_view describe(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a floating-point number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

} // namespace

JsonShapeError::JsonShapeError(std::string_view recordName, std::string_view keyName,
                               std::string_view problem)
    : std::runtime_error(message(recordName, keyName, problem))
    , record(recordName)
    , key(keyName) {}

JsonShapeError typeMismatch(std::string_view record, std::string_view key, std::string_view expected,
                            const nlohmann::json& actual) {
    std::string problem = "expected ";
    problem += expected;
    problem += ", got ";
    problem += describe(actual);
    return JsonShapeError(record, key, problem);
}

namespace detail {

int readInt(const nlohmann::json& value, std::string_view record, std::string_view key) {
    constexpr auto maxInt = std::numeric_limits<int>::max();
    constexpr auto minInt = std::numeric_limits<int>::min();
    // Unsigned must be tested first because is_number_integer is also true for unsigned values,
    // and a number above the int64 range would turn negative if read as int64. Here 3000000000 is
    // compared unsigned with 2147483647 and falls through to the range error below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(maxInt))
            return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= minInt && number <= maxInt)
            return static_cast<int>(number);
    } else {
        throw typeMismatch(record, key, "an integer", value);
    }
    throw JsonShapeError(record, key, "integer " + value.dump() + " is out of range");
}

// Adds a position to the key, so a bad element 2 of a list "tags" is reported as "tags[2]"; nested
// lists add one bracket per level.
std::string elementKey(std::string_view key, std::size_t index) {
    return std::string(key) + '[' + std::to_string(index) + ']';
}

const nlohmann::json* find(const nlohmann::json& object, std::string_view key, std::string_view record) {
    if (!object.is_object())
        throw typeMismatch(record, "", "an object", object);
    const auto it = object.find(key);
    // The pointer refers into the caller's object, so it is valid only while that object lives and
    // the entry stays in place.
    return it == object.end() ? nullptr : &*it;
}

} // namespace detail

const nlohmann::json& requiredValue(const nlohmann::json& object, std::string_view key,
                                    std::string_view record) {
    const nlohmann::json* value = detail::find(object, key, record);
    if (value == nullptr)
        throw JsonShapeError(record, key, "missing");
    return *value;
}

} // namespace kelo::json
