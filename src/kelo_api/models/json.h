#pragma once

#include <concepts>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Strict readers and ordered writers shared by every record that crosses the wire.
// A reader never coerces: 1.0 is not an integer, "1" is not a number, null is not a
// string. The caller decides what absent or null means by choosing required, optional
// or optionalValue.
namespace kelo::json {

class JsonShapeError : public std::runtime_error {
public:
    JsonShapeError(std::string_view record, std::string_view key, std::string_view problem);

    std::string record;
    std::string key; // "" when the record itself has the wrong shape
};

// "Record.key: expected an integer, got a string"
JsonShapeError typeMismatch(std::string_view record, std::string_view key, std::string_view expected,
                            const nlohmann::json& actual);

// Records opt in by having a static `T fromJson(const nlohmann::json&)`.
template <class T>
concept JsonRecord = requires(const nlohmann::json& j) {
    { T::fromJson(j) } -> std::same_as<T>;
};

namespace detail {

template <class T>
inline constexpr bool isVector = false;
template <class U, class A>
inline constexpr bool isVector<std::vector<U, A>> = true;

template <class T>
inline constexpr bool isOptional = false;
template <class U>
inline constexpr bool isOptional<std::optional<U>> = true;

template <class>
inline constexpr bool unsupported = false;

int readInt(const nlohmann::json& value, std::string_view record, std::string_view key);
std::string elementKey(std::string_view key, std::size_t index);

// nullptr when the key is absent; throws when `object` is not a JSON object.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key, std::string_view record);

} // namespace detail

template <class T>
T readValue(const nlohmann::json& value, std::string_view record, std::string_view key) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw typeMismatch(record, key, "a boolean", value);
        return value.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        return detail::readInt(value, record, key);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.is_number())
            throw typeMismatch(record, key, "a number", value);
        return value.get<double>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            throw typeMismatch(record, key, "a string", value);
        return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
        return nlohmann::ordered_json(value);
    } else if constexpr (detail::isVector<T>) {
        if (!value.is_array())
            throw typeMismatch(record, key, "an array", value);
        T list;
        list.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            list.push_back(readValue<typename T::value_type>(value[i], record, detail::elementKey(key, i)));
        return list;
    } else if constexpr (JsonRecord<T>) {
        return T::fromJson(value);
    } else {
        static_assert(detail::unsupported<T>, "no strict reader for this type");
    }
}

// The raw value under a key that must be present (null counts as present); for values
// that go through a converter of their own rather than a strict type.
const nlohmann::json& requiredValue(const nlohmann::json& object, std::string_view key,
                                    std::string_view record);

// Absent, null or of another type: all fail.
template <class T>
T required(const nlohmann::json& object, std::string_view key, std::string_view record) {
    return readValue<T>(requiredValue(object, key, record), record, key);
}

// Absent or null gives the fallback; a value of another type still fails.
template <class T>
T optional(const nlohmann::json& object, std::string_view key, std::type_identity_t<T> fallback,
           std::string_view record) {
    const nlohmann::json* value = detail::find(object, key, record);
    if (value == nullptr || value->is_null())
        return fallback;
    return readValue<T>(*value, record, key);
}

template <class T>
std::optional<T> optionalValue(const nlohmann::json& object, std::string_view key, std::string_view record) {
    const nlohmann::json* value = detail::find(object, key, record);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    return readValue<T>(*value, record, key);
}

// A JSON array read as a whole, such as an answer's "result" list; `what` names it in errors.
template <class T>
std::vector<T> listOf(const nlohmann::json& array, std::string_view what) {
    return readValue<std::vector<T>>(array, what, "");
}

// Records and enumerations provide `nlohmann::ordered_json toJson(const T&)` next to the type.
template <class T>
nlohmann::ordered_json toJsonValue(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, nlohmann::ordered_json>) {
        return value;
    } else if constexpr (detail::isVector<T>) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& element : value)
            array.push_back(toJsonValue(element));
        return array;
    } else if constexpr (detail::isOptional<T>) {
        return value ? toJsonValue(*value) : nlohmann::ordered_json(nullptr);
    } else {
        return toJson(value);
    }
}

} // namespace kelo::json
