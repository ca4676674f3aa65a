/*
 * Checks how a service answer of the form success, result and error_message is turned into a value
 * or a single kind of error. Each case scripts one reply on a fake HTTP client, reads it through a
 * RestClient and a converter, and compares the score or the error message as text. The final tests
 * look at the request that was sent, and at the raw envelope reader with the text forms of
 * exceptions.
 */
#include "kelo_api/envelope.h"
#include "kelo_api/models/json.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace kelo::api;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpHeaders;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;

HttpResponse answer(int status, std::string body) {
    return HttpResponse{.status = status, .headers = {}, .body = std::move(body)};
}

// Passed to fetchEnvelope as the converter. It throws when the score is missing or has the wrong
// type, which gives the table its conversion failures.
int scoreOf(const nlohmann::json& result) {
    return kelo::json::required<int>(result, "score", "HealthScore");
}

// http has to be declared before client, because the client's initializer copies the pointer.
struct Fixture {
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    RestClient client{"https://api.example.test", {{"authorization", "Apikey key-1"}}, http};

    // The score, or the message of the EnvelopeError the whole contract raised.
    std::string outcomeOf(const std::string& path = "/api/v1/movement_health/score") {
        try {
            // Any exception other than EnvelopeError escapes from here and fails the test, so
            // transport, status, parsing and conversion errors must all arrive converted.
            return std::to_string(runTask(
                fetchEnvelope(client, path, {{"user_id", "user-1"}}, "Error getUserHealthScore", &scoreOf)));
        } catch (const EnvelopeError& error) {
            // what() and the message member have to agree, so a caller may log either one.
            EXPECT_EQ(error.what(), error.message);
            return error.message;
        }
    }
};

TEST(EnvelopeTest, EveryFailureOnTheWayLeavesAsOneEnvelopeErrorWithTheCaughtText) {
    struct Row {
        std::string what;
        // Holds either a response or a transport error, so one table covers both kinds of reply.
        std::variant<HttpResponse, HttpTransportError> reply;
        std::string outcome;
    };
    // Refusals carry the prefix "Exception: " followed by the service's message, or by the
    // fallback text if the message is absent or null. A message that is not text is written out as
    // JSON. Only a boolean true counts as success, so "true" as text is a refusal. Failures of the
    // client or the converter keep their own text without the prefix.
    const std::vector<Row> rows = {
        {"success", answer(200, R"({"success":true,"result":{"score":87}})"), "87"},
        {"success with extra members", answer(200, R"({"result":{"score":3},"success":true,"x":1})"), "3"},
        {"refusal with a message", answer(200, R"({"success":false,"error_message":"No score yet"})"),
         "Exception: No score yet"},
        {"refusal without a message", answer(200, R"({"success":false})"),
         "Exception: Error getUserHealthScore"},
        {"refusal with a null message", answer(200, R"({"success":false,"error_message":null})"),
         "Exception: Error getUserHealthScore"},
        {"refusal with a non-text message", answer(200, R"({"success":false,"error_message":{"code":7}})"),
         R"(Exception: {"code":7})"},
        {"no success member", answer(200, R"({"result":{"score":1}})"),
         "Exception: Error getUserHealthScore"},
        {"success as text", answer(200, R"({"success":"true","result":{"score":1}})"),
         "Exception: Error getUserHealthScore"},
        {"answer that is not an object", answer(200, "[1,2]"), "Exception: Error getUserHealthScore"},
        {"empty answer", answer(200, ""), "Exception: Error getUserHealthScore"},
        {"404 with a body", answer(404, "no such user"),
         R"(GET /api/v1/movement_health/score returned status 404 with the following response: "no such user")"},
        {"500 with a body", answer(500, R"({"success":false,"error_message":"down"})"),
         R"(GET /api/v1/movement_health/score returned status 500 with the following response: )"
         R"("{"success":false,"error_message":"down"}")"},
        {"not JSON", answer(200, "<html>"),
         R"(GET /api/v1/movement_health/score returned invalid JSON "<html>")"},
        {"result that does not convert", answer(200, R"({"success":true,"result":{"score":"87"}})"),
         "HealthScore.score: expected an integer, got a string"},
        {"success without result", answer(200, R"({"success":true})"),
         "HealthScore: expected an object, got null"},
        {"transport failure", HttpTransportError("connection refused"), "connection refused"},
    };
    for (const auto& row : rows) {
        // A new client per row, so a reply left unread cannot reach the next row.
        Fixture fixture;
        std::visit([&](const auto& reply) { fixture.http->enqueue(reply); }, row.reply);
        EXPECT_EQ(fixture.outcomeOf(), row.outcome) << row.what;
    }
}

TEST(EnvelopeTest, ReadsThroughTheClientWithItsHeadersAndQuery) {
    Fixture fixture;
    fixture.http->enqueue(answer(200, R"({"success":true,"result":{"score":1}})"));
    (void)fixture.outcomeOf("/api/v1/movement_health/score");
    const auto& request = fixture.http->lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, "https://api.example.test/api/v1/movement_health/score?user_id=user-1");
    // Compares the complete header set, so a header added on the way would fail the test as well
    // as a missing one.
    EXPECT_EQ(request.headers, (HttpHeaders{{"authorization", "Apikey key-1"}}));
}

// envelopeResult raises the bare message, and textForm adds "Exception: " to an EnvelopeError.
// fetchEnvelope reports the prefixed form, as the table above shows.
TEST(EnvelopeTest, TheBareReaderRaisesTheMessageItselfAndTextFormsTellPlainFailuresApart) {
    Fixture fixture;
    fixture.http->enqueue(answer(200, R"({"success":false,"error_message":"No score yet"})"));
    try {
        runTask(envelopeResult(fixture.client, "/api/v1/x", {}, "Error getX"));
        // Unlike FAIL, this does not leave the test, so the textForm checks below still run.
        ADD_FAILURE() << "no failure";
    } catch (const EnvelopeError& error) {
        EXPECT_EQ(error.message, "No score yet");
        EXPECT_EQ(textForm(error), "Exception: No score yet");
    }
    // Other exception types give their text unchanged, without the prefix.
    EXPECT_EQ(textForm(std::runtime_error("plain")), "plain");
    EXPECT_EQ(textForm(RestClientError("GET /x returned status 500")), "GET /x returned status 500");
}

} // namespace
