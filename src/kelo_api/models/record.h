/*
 * Templates that choose by type, at compile time, how a value is printed or hashed.
 * TextForm::field passes each value to textOf, which calls itself for optionals and list elements
 * and hands other records to their toString. hashValues runs hashOf on each argument and folds the
 * results with hashCombine, so fields must be given in the same order wherever equal records
 * should hash alike.
 */
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// What every immutable record of the module shares: a copy with some fields replaced,
// the text form `Name(field: value, ...)`, and a hash that agrees with value equality.
namespace kelo {

// Ends the recursion of the overload below once no field and value pairs are left.
template <class Record>
Record copyWith(Record record) {
    return record;
}

// copyWith(answer, &QuestionAnswer::selected, true, &QuestionAnswer::id, 4): fields not
// named keep their values.
template <class Record, class Field, class Value, class... Rest>
Record copyWith(Record record, Field Record::*field, Value&& value, Rest&&... rest) {
    // One pair is applied per call and the rest passed on, so if a field is named twice the later
    // value wins. The record was taken by value, so a caller's lvalue stays unchanged.
    record.*field = std::forward<Value>(value);
    return copyWith(std::move(record), std::forward<Rest>(rest)...);
}

namespace record_detail {

template <class T>
inline constexpr bool isList = false;
template <class U, class A>
inline constexpr bool isList<std::vector<U, A>> = true;

template <class T>
inline constexpr bool isMaybe = false;
template <class U>
inline constexpr bool isMaybe<std::optional<U>> = true;

template <class T>
inline constexpr bool isJson = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;

std::string doubleText(double value);

} // namespace record_detail

// Strings appear bare, absent optionals as null, lists as [a, b], records through their
// own toString (found next to the record's type).
template <class T>
std::string textOf(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool has to be caught before the integral branch, which would print it as 1 or 0.
        return value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return record_detail::doubleText(static_cast<double>(value));
    } else if constexpr (record_detail::isMaybe<T>) {
        return value ? textOf(*value) : std::string("null");
    } else if constexpr (record_detail::isList<T>) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += textOf(value[i]);
        }
        return text + "]";
    } else if constexpr (record_detail::isJson<T>) {
        return value.dump();
    } else {
        return toString(value);
    }
}

class TextForm {
public:
    explicit TextForm(std::string_view recordName)
        : text_(recordName) {
        text_ += '(';
    }

    template <class T>
    TextForm& field(std::string_view name, const T& value) {
        if (!first_)
            text_ += ", ";
        first_ = false;
        text_ += name;
        text_ += ": ";
        text_ += textOf(value);
        return *this;
    }

    // The closing bracket goes on a copy, so text_ stays open and more fields can still be added
    // after a call.
    std::string text() const { return text_ + ')'; }

private:
    std::string text_;
    bool first_ = true;
};

inline void hashCombine(std::size_t& seed, std::size_t hash) {
    seed ^= hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
std::size_t hashOf(const T& value) {
    if constexpr (record_detail::isMaybe<T>) {
        // A filled optional hashes like its content; an empty one gets a fixed number, whatever
        // its type.
        return value ? hashOf(*value) : std::size_t{0x6e756c6c};
    } else if constexpr (record_detail::isList<T>) {
        // Starting from the length gives an empty list the hash 0; elements are then mixed in by
        // position.
        std::size_t seed = value.size();
        for (const auto& element : value)
            hashCombine(seed, hashOf(element));
        return seed;
    } else {
        return std::hash<T>{}(value);
    }
}

template <class... T>
std::size_t hashValues(const T&... values) {
    std::size_t seed = 0;
    (hashCombine(seed, hashOf(values)), ...);
    return seed;
}

} // namespace kelo
