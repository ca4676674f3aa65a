#pragma once

#include "kelo_api/rest_client.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kelo::api {

// A plain failure with a message, as the envelope readers raise it. Its text form, which
// is what a caller wrapping it sees, is "Exception: " followed by the message.
class EnvelopeError : public std::runtime_error {
public:
    explicit EnvelopeError(std::string text)
        : std::runtime_error(text)
        , message(std::move(text)) {}

    const std::string message;
};

// "Exception: <message>" for an EnvelopeError, what() for anything else.
std::string textForm(const std::exception& error);

// GET through the client and read the "success"/"result"/"error_message" envelope:
// "result" when "success" is true; otherwise an EnvelopeError with "error_message" (any
// JSON value but null, as its text) or `fallbackMessage`. Not wrapped: see fetchEnvelope.
QCoro::Task<nlohmann::json> envelopeResult(RestClient client, std::string path, platform::QueryParams query,
                                           std::string fallbackMessage);

// The whole envelope contract of one operation: every failure on the way (transport,
// status, JSON, envelope, the conversion of "result") leaves as one EnvelopeError whose
// message is the text form of what was caught. `convert` must be a plain function or a
// captureless lambda: it is copied into the coroutine.
template <typename Convert>
auto fetchEnvelope(RestClient client, std::string path, platform::QueryParams query,
                   std::string fallbackMessage, Convert convert)
    -> QCoro::Task<std::invoke_result_t<Convert, const nlohmann::json&>> {
    try {
        const nlohmann::json result = co_await envelopeResult(std::move(client), std::move(path),
                                                              std::move(query), std::move(fallbackMessage));
        co_return convert(result);
    } catch (const std::exception& error) {
        throw EnvelopeError(textForm(error));
    }
}

} // namespace kelo::api
