// Arbitrary bytes as a 200 answer to every KeloApi operation and to the envelope reader.
// The only failures allowed out are the documented ones (ApiClientError, EnvelopeError);
// their texts must be valid UTF-8 and name the operation, and lists read element by
// element must come out as reading the whole document would. Anything else aborts, as do
// the sanitizers on memory errors and undefined behaviour.
#include "fuzz_support.h"
#include "kelo_api/api_client_error.h"
#include "kelo_api/envelope.h"
#include "kelo_api/kelo_api.h"
#include "kelo_api/models/json.h"
#include "kelo_api/response_handling.h"

#include <QCoro/QCoroTask>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kelo;

using fuzz::CannedHttpClient;
using fuzz::fail;
using fuzz::requireUtf8;

void checkCause(std::string_view cause) {
    requireUtf8(cause);
    const bool named = cause.starts_with("GET ") || cause.starts_with("POST ");
    const bool explained = cause.find(" returned invalid response \"") != std::string_view::npos ||
                           cause.find(" returned status ") != std::string_view::npos;
    if (!named || !explained || !cause.ends_with('"'))
        fail("malformed cause", cause);
}

bool documented() {
    try {
        throw;
    } catch (const api::ApiClientError& error) {
        checkCause(error.cause);
        return true;
    } catch (const api::EnvelopeError& error) {
        requireUtf8(error.message);
        return true;
    } catch (...) {
        return false;
    }
}

template <typename T>
void check(QCoro::Task<T> task) {
    fuzz::check(std::move(task), documented);
}

// Lists are read element by element; the outcome must be the one of reading the whole
// document and converting its "result".
template <typename T>
void sameAsWholeDocument(const platform::HttpResponse& response) {
    constexpr std::string_view label = "GET /list";
    std::optional<std::vector<T>> streamed;
    std::optional<std::vector<T>> whole;
    std::string streamedFailure;
    std::string wholeFailure;
    try {
        streamed = api::decodeListResult<T>(label, response, "list");
    } catch (const api::ApiClientError& error) {
        streamedFailure = error.cause;
    }
    try {
        whole = api::decodeResult(
            label, response, [](const nlohmann::json& result) { return json::listOf<T>(result, "list"); });
    } catch (const api::ApiClientError& error) {
        wholeFailure = error.cause;
    }
    if (streamed != whole || streamedFailure != wholeFailure)
        fail("a list read element by element differs from the whole document", response.body);
}

std::vector<api::Assessment> assessmentsOf(const nlohmann::json& result) {
    return json::listOf<api::Assessment>(result, "assessments");
}

// Content types whose charsets the failure texts must decode.
constexpr std::array<std::string_view, 8> contentTypes = {
    "",
    "application/json",
    "application/json; charset=utf-8",
    "text/plain; charset=ISO-8859-1",
    "text/plain; charset=\"us-ascii\"",
    "text/plain; charset=utf-16",
    "text/plain; charset=shift_jis",
    "text/plain; charset=x-unknown",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    auto http = std::make_shared<CannedHttpClient>();
    http->response.status = 200;
    if (const std::string_view type = contentTypes[data[0] % contentTypes.size()]; !type.empty())
        http->response.headers = {{"Content-Type", std::string(type)}};
    http->response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    const api::KeloApi client("key", "https://api.example.test", http);
    check(client.assessmentsResource().getAssessments());
    check(client.assessmentsResource().getAssessment(12));
    check(client.assessmentsResource().getAssessmenstDimensions());
    check(client.assessmentsResource().getUserAssessmentsValues("user"));
    check(client.assessmentsResource().submitAssessmentValue({{"12", "3"}}, "user"));
    check(client.prescriptionsResource().getPrescribedExercise(5));
    check(client.prescriptionsResource().getBodySegmentExercises("user"));
    check(client.reliefResource().getInfoPage(9));
    check(client.reliefResource().nextPage(nlohmann::ordered_json::object(), 0, 4));
    check(client.configurationResource().getConfiguration());
    check(client.eventsResource().submitEvent({.userId = "user", .name = "workout_started"}));

    sameAsWholeDocument<api::Assessment>(http->response);
    sameAsWholeDocument<api::UserAssessmentValue>(http->response);
    sameAsWholeDocument<api::BodySegmentExercise>(http->response);

    const api::RestClient rest("https://api.example.test", {{"authorization", "Apikey key"}}, http);
    check(api::fetchEnvelope(rest, "/api/v1/x", {}, "Error getX", &assessmentsOf));
    return 0;
}
