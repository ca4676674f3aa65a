#pragma once

#include "kelo_api/api_client_error.h"
#include "kelo_api/models/json.h"
#include "platform/http_client.h"

#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The answer handling every KeloApi resource operation shares: only 200 succeeds, the
// record sits under "result", and both failure texts quote the body as the service sent it.
namespace kelo::api {

// The body as text, decoded by the charset its content type names (Latin-1 when it names
// none or one nobody knows), as UTF-8. Bytes the charset cannot read become U+FFFD, so a
// failure text is always valid UTF-8 whatever came over the wire.
std::string responseText(const platform::HttpResponse& response);

// "LABEL returned status N with the following response: \"BODY\""
ApiClientError statusError(std::string_view label, const platform::HttpResponse& response);
// "LABEL returned invalid response \"BODY\""
ApiClientError invalidResponseError(std::string_view label, const platform::HttpResponse& response);

// Throws statusError for anything but 200.
void requireOk(std::string_view label, const platform::HttpResponse& response);

// The body as JSON: parsed from the bytes themselves unless the content type names
// another charset than UTF-8 that can be decoded. Throws nlohmann's parse failures.
nlohmann::json parseBody(const platform::HttpResponse& response);

// The member "result" of a body that must be a JSON object; throws nlohmann's or
// JsonShapeError's failures, which decodeResult turns into the invalid-response text.
nlohmann::json resultMember(const platform::HttpResponse& response);

// requireOk, then `convert` applied to "result". Any failure to read the answer, the
// conversion's own included, becomes invalidResponseError.
template <typename Convert>
auto decodeResult(std::string_view label, const platform::HttpResponse& response, Convert&& convert) {
    requireOk(label, response);
    try {
        return std::forward<Convert>(convert)(resultMember(response));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw invalidResponseError(label, response);
    }
}

// Reads the "result" array of a body element by element: each element is handed to
// `take` as soon as it is complete and dropped after, so a long list never exists as one
// document. `restart` runs when a further "result" member begins, whose list replaces
// the earlier one (the last duplicate wins, as in a parsed document). Throws, like
// resultMember, when the body is not JSON, not an object or has no "result" array, and
// rethrows what `take` threw for an element of the "result" that counts.
void readResultList(const platform::HttpResponse& response,
                    const std::function<void(const nlohmann::json&)>& take,
                    const std::function<void()>& restart);

// decodeResult with json::listOf<T> over "result", with exactly its outcomes, but read
// by readResultList: a large list costs little more than parsing its text.
template <typename T>
std::vector<T> decodeListResult(std::string_view label, const platform::HttpResponse& response,
                                std::string_view what) {
    requireOk(label, response);
    try {
        std::vector<T> records;
        readResultList(
            response,
            [&](const nlohmann::json& element) { records.push_back(json::readValue<T>(element, what, "")); },
            [&] { records.clear(); });
        return records;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw invalidResponseError(label, response);
    }
}

// Serialises a request body. Text that is not valid UTF-8 is sent with U+FFFD in place of
// the bad bytes rather than failing the request on the way out.
std::string requestBody(const nlohmann::ordered_json& body);

} // namespace kelo::api
