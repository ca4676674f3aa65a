/*
 * Unwraps the service's success/result/error_message answers and turns a failed one into an
 * EnvelopeError. Errors thrown by the client's get pass through envelopeResult unchanged.
 */
#include "kelo_api/envelope.h"

#include <utility>

namespace kelo::api {

std::string textForm(const std::exception& error) {
    if (const auto* plain = dynamic_cast<const EnvelopeError*>(&error))
        return "Exception: " + plain->message;
    return error.what();
}

QCoro::Task<nlohmann::json> envelopeResult(RestClient client, std::string path, platform::QueryParams query,
                                           std::string fallbackMessage) {
    nlohmann::json answer = co_await client.get(std::move(path), std::move(query));

    // Anything but an object carries neither "success" nor a message, so it fails with
    // the operation's own text.
    if (answer.is_object()) {
        const auto success = answer.find("success");
        // Only the JSON boolean true counts as success: 1 or "true" goes on to the failure path
        // below.
        if (success != answer.end() && success->is_boolean() && success->get<bool>()) {
            // A success without "result" yields JSON null, which the caller's conversion then has
            // to handle.
            const auto result = answer.find("result");
            co_return result == answer.end() ? nlohmann::json() : std::move(*result);
        }
        const auto message = answer.find("error_message");
        // A message of 42 becomes the text "42"; the replace handler keeps dump from throwing on
        // invalid UTF-8.
        if (message != answer.end() && !message->is_null())
            throw EnvelopeError(
                message->is_string()
                    ? message->get<std::string>()
                    : message->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    throw EnvelopeError(std::move(fallbackMessage));
}

} // namespace kelo::api
