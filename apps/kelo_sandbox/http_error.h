#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelo::sandbox {

// A refusal the client should see: the dispatcher turns it into the status and a JSON
// error in the style of the route's family.
class HttpError : public std::runtime_error {
public:
    HttpError(int statusCode, const std::string& message)
        : std::runtime_error(message)
        , status(statusCode) {}

    int status;
};

inline HttpError badRequest(const std::string& message) {
    return HttpError(400, message);
}

inline HttpError notFound(const std::string& message) {
    return HttpError(404, message);
}

// Readers for request bodies and query values: each refuses with 400 and says which
// field was wrong, so a fault in a client shows up in the answer it gets.
const nlohmann::ordered_json& requireMember(const nlohmann::ordered_json& object, std::string_view key,
                                            std::string_view where);
std::string requireString(const nlohmann::ordered_json& object, std::string_view key, std::string_view where);
long long requireInteger(const nlohmann::ordered_json& object, std::string_view key, std::string_view where);
std::string jsonTypeName(const nlohmann::ordered_json& value);

} // namespace kelo::sandbox
