#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kelo::api {

// The one failure the KeloApi resources raise themselves. Its text is exactly `cause`,
// e.g. "GET /assessments returned status 500 with the following response: \"...\"".
class ApiClientError : public std::runtime_error {
public:
    explicit ApiClientError(std::string text)
        : std::runtime_error(text)
        , cause(std::move(text)) {}

    const std::string cause;
};

} // namespace kelo::api
