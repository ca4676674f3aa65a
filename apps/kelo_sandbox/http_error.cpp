/*
 * Reads required fields out of JSON values and throws a 400 HttpError when one is absent or has
 * the wrong type. requireString and requireInteger both go through requireMember first, then check
 * the type of what it found and use jsonTypeName to word the refusal.
 */
#include "kelo_sandbox/http_error.h"

namespace kelo::sandbox {

// The names carry their article because they end sentences such as "must be a string, not an
// array".
std::string jsonTypeName(const nlohmann::ordered_json& value) {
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

// The returned reference points into `object`, which must outlive it. A member that is present but
// null counts as found; the typed readers then refuse it by type.
const nlohmann::ordered_json& requireMember(const nlohmann::ordered_json& object, std::string_view key,
                                            std::string_view where) {
    // Checked before the lookup, so a body that is an array is reported as the wrong type and not
    // as lacking the key.
    if (!object.is_object())
        throw badRequest(std::string(where) + " must be a JSON object, not " + jsonTypeName(object));
    const auto found = object.find(key);
    if (found == object.end())
        throw badRequest(std::string(where) + " lacks \"" + std::string(key) + "\"");
    return *found;
}

std::string requireString(const nlohmann::ordered_json& object, std::string_view key,
                          std::string_view where) {
    const auto& value = requireMember(object, key, where);
    if (!value.is_string())
        throw badRequest(std::string(where) + ": \"" + std::string(key) + "\" must be a string, not " +
                         jsonTypeName(value));
    return value.get<std::string>();
}

long long requireInteger(const nlohmann::ordered_json& object, std::string_view key, std::string_view where) {
    const auto& value = requireMember(object, key, where);
    // Tests the stored type, not the value: 3 passes, while 3.0 is refused as a floating-point
    // number.
    if (!value.is_number_integer())
        throw badRequest(std::string(where) + ": \"" + std::string(key) + "\" must be an integer, not " +
                         jsonTypeName(value));
    return value.get<long long>();
}

} // namespace kelo::sandbox
