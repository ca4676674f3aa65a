/*
 * Tests the deliberate failures and the request log of the sandbox server. A rule text such as
 * "POST /api/v1/events=500" is parsed into method, pattern and outcome and then matched against
 * requests, and the command line collects such rules in SandboxOptions. The first groups check
 * parsing and matching without a server. The server groups restart the fixture with changed
 * options, or use it as it stands, and check what a client receives. The last one reads back
 * through a control endpoint what the server noted about earlier requests.
 */
#include "kelo_sandbox/fault_rule.h"
#include "kelo_sandbox/request_log.h"
#include "kelo_sandbox/sandbox_options.h"
#include "sandbox/sandbox_fixture.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using kelo::sandbox::FaultRule;
using kelo::sandbox::parseOptions;
using kelo::sandbox::SandboxOptions;
using kelo::sandbox::testing::kTestKey;
using kelo::sandbox::testing::SandboxTest;
using nlohmann::json;

// Uses EXPECT because ASSERT returns without a value and cannot stand in a function that has one
// to return. After a failure the test is marked and goes on with a default rule.
FaultRule rule(const std::string& text) {
    std::string error;
    const auto parsed = FaultRule::parse(text, &error);
    EXPECT_TRUE(parsed) << text << ": " << error;
    return parsed.value_or(FaultRule{});
}

TEST(FaultRuleTest, ParsesMethodPatternAndStatus) {
    struct Row {
        std::string text;
        std::optional<std::string> method;
        std::string pattern;
        int status;
        FaultRule::Kind kind = FaultRule::Kind::status;
    };
    // The text splits at its last equals sign, so /odd=name=429 has the pattern /odd=name and the
    // status 429. Without a leading method word the method stays empty. The named outcomes keep
    // status 200, since they break the answer and not its status.
    const std::vector<Row> rows = {
        {"/api/v1/events=500", std::nullopt, "/api/v1/events", 500},
        {"POST /api/v1/assessment_values=503", "POST", "/api/v1/assessment_values", 503},
        {"/api/*/score=200", std::nullopt, "/api/*/score", 200},
        {"*=404", std::nullopt, "*", 404},
        {"/odd=name=429", std::nullopt, "/odd=name", 429},
        {"/api/v1/assessments=malformed", std::nullopt, "/api/v1/assessments", 200, FaultRule::Kind::malformed},
        {"GET /api=cut-short", "GET", "/api", 200, FaultRule::Kind::cutShort},
        {"*=wrong-type", std::nullopt, "*", 200, FaultRule::Kind::wrongContentType},
        {"/a=silent=silent", std::nullopt, "/a=silent", 200, FaultRule::Kind::silent},
    };
    for (const auto& row : rows) {
        const FaultRule parsed = rule(row.text);
        EXPECT_EQ(parsed.method, row.method) << row.text;
        EXPECT_EQ(parsed.pattern, row.pattern) << row.text;
        EXPECT_EQ(parsed.status, row.status) << row.text;
        EXPECT_EQ(parsed.kind, row.kind) << row.text;
    }
}

TEST(FaultRuleTest, RefusesWhatIsNoRule) {
    // 99 and 600 fall outside the accepted statuses, and 500x shows that the whole value must be a
    // number. Spelling is exact, so post and Silent are refused, and api/v1 lacks its leading
    // slash.
    for (const std::string text : {"", "/api/v1/events", "/api=", "/api=abc", "/api=99", "/api=600",
                                   "/api=500x", "api/v1=500", "post /api=500", "/api=Silent", "/api=cut"}) {
        std::string error;
        EXPECT_FALSE(FaultRule::parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FaultRuleTest, PrefixesEndOnSegmentsAndGlobsCrossThem) {
    struct Row {
        std::string rule;
        std::string method;
        std::string path;
        bool matches;
    };
    // A pattern without wildcards covers its own path and what lies below it: assessments covers
    // assessments/3 but not assessments_dimensions. With * or ? it has to fit the path to its end.
    // A star may span slashes, here v1/workout_templates/3, while a question mark takes one
    // character, so info_pages/12 fails. The last row can place its three a's in very many ways
    // before finding no b, which is costly for a matcher that tries them all.
    const std::vector<Row> rows = {
        {"/api/v1/assessments=500", "GET", "/api/v1/assessments", true},
        {"/api/v1/assessments=500", "GET", "/api/v1/assessments/3", true},
        {"/api/v1/assessments=500", "GET", "/api/v1/assessments_dimensions", false},
        {"/api/v1/=500", "GET", "/api/v1/events", true},
        {"/api/v1/assessments*=500", "GET", "/api/v1/assessments_dimensions", true},
        {"/api/*/generate_workout=500", "GET", "/api/v1/workout_templates/3/generate_workout", true},
        {"/api/*/generate_workout=500", "GET", "/api/v1/workout_templates/generate_workout_from_attributes",
         false},
        {"/api/v1/info_pages/?=500", "GET", "/api/v1/info_pages/1", true},
        {"/api/v1/info_pages/?=500", "GET", "/api/v1/info_pages/12", false},
        {"/media/*.mp4=500", "GET", "/media/exercises/cat_cow.mp4", true},
        {"/media/*.mp4=500", "GET", "/media/exercises/cat_cow.jpg", false},
        {"POST /api/v1/assessment_values=500", "POST", "/api/v1/assessment_values", true},
        {"POST /api/v1/assessment_values=500", "GET", "/api/v1/assessment_values", false},
        {"*a*a*a*b=500", "GET", "/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(rule(row.rule).matches(row.method, row.path), row.matches)
            << row.rule << " on " << row.path;
}

TEST(SandboxOptionsTest, ParsesTheCommandLine) {
    const auto defaults = parseOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->host, "127.0.0.1");
    EXPECT_EQ(defaults.options->apiKey, SandboxOptions::defaultApiKey());
    EXPECT_TRUE(std::filesystem::is_directory(defaults.options->dataDir));
    EXPECT_TRUE(std::filesystem::is_directory(defaults.options->mediaDir));

    const auto parsed =
        parseOptions({"--host", "0.0.0.0", "--port", "0", "--api-key", "k", "--latency", "250", "--fail",
                      "/api/v1/events=500", "--fail", "GET /media/*=404", "--data", "/d", "--media", "/m",
                      "--public-url", "http://10.0.2.2:8787/", "--tls-cert", "c.pem", "--tls-key", "k.pem"});
    ASSERT_TRUE(parsed.options) << parsed.message;
    const SandboxOptions& options = *parsed.options;
    EXPECT_EQ(options.host, "0.0.0.0");
    // Port 0 is accepted and asks the system for a free port, as the fixture does.
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.apiKey, "k");
    EXPECT_EQ(options.latency, std::chrono::milliseconds(250));
    ASSERT_EQ(options.faults.size(), 2u);
    // Repeated --fail options add up in the order given, which matters because the first matching
    // rule wins.
    EXPECT_EQ(options.faults[1].method, "GET");
    EXPECT_EQ(options.dataDir, "/d");
    EXPECT_EQ(options.mediaDir, "/m");
    // The trailing slash of the argument is dropped.
    EXPECT_EQ(options.publicUrl, "http://10.0.2.2:8787");
    EXPECT_EQ(options.tlsCertificate, "c.pem");
    EXPECT_EQ(options.tlsKey, "k.pem");

    const auto help = parseOptions({"--help"});
    // Help yields no options and yet is no error, so a caller has to look at isError as well as at
    // the missing options.
    EXPECT_FALSE(help.options);
    EXPECT_FALSE(help.isError);
    EXPECT_NE(help.message.find("--fail"), std::string::npos);
}

TEST(SandboxOptionsTest, RefusesBadValuesWithoutRevealingTheDefaultKey) {
    // 65536 is one above the highest port, and 80a would pass a parser that stops at the first
    // letter. A certificate or a key alone is refused, though the pair is accepted above.
    const std::vector<std::vector<std::string>> rows = {
        {"--port"},           {"--port", "65536"},
        {"--port", "-1"},     {"--port", "80a"},
        {"--latency", "-5"},  {"--latency", "soon"},
        {"--fail", "/api"},   {"--public-url", "10.0.2.2:8787"},
        {"--verbose", "yes"}, {"stray"},
        {"--tls-cert", "c.pem"}, {"--tls-key", "k.pem"},
    };
    for (const auto& arguments : rows) {
        const auto parsed = parseOptions(arguments);
        EXPECT_FALSE(parsed.options) << arguments.front();
        EXPECT_TRUE(parsed.isError) << arguments.front();
        EXPECT_EQ(parsed.message.find(SandboxOptions::defaultApiKey()), std::string::npos);
    }
}

class SandboxFaultsTest : public SandboxTest {};

TEST_F(SandboxFaultsTest, InjectedFailuresAnswerInTheStyleOfTheirClient) {
    startWith([](SandboxOptions& options) {
        // Order counts: the assessments rule also covers assessments/1, so the 418 listed after it
        // is never reached.
        options.faults = {rule("POST /api/v1/assessment_values=503"), rule("/api/v1/movement_health=200"),
                          rule("/api/v1/workout_templates/list=500"), rule("/api/v1/assessments=500"),
                          rule("/api/v1/assessments_dimensions=404"), rule("/media/*.mp3=500"),
                          rule("/api/v1/assessments/1=418")};
    });
    struct Row {
        std::string method;
        std::string target;
        int status;
        bool envelope;
    };
    // The POST sends [], which the endpoint otherwise refuses with 400 as an empty array, so the
    // 503 shows that the fault comes before the body is judged. The GET on the same path passes
    // because the rule names POST.
    const std::vector<Row> rows = {
        {"POST", "/api/v1/assessment_values", 503, false},
        {"GET", "/api/v1/assessment_values?user_id=u", 200, false},
        {"GET", "/api/v1/movement_health/score?user_id=u", 200, true},
        {"GET", "/api/v1/workout_templates/list?user_id=u", 500, true},
        {"GET", "/api/v1/assessments", 500, false},
        {"GET", "/api/v1/assessments/1", 500, false}, // the first matching rule wins
        {"GET", "/api/v1/assessments_dimensions", 404, false},
        {"GET", "/media/exercises/cat_cow_name.mp3", 500, false},
        {"GET", "/media/exercises/cat_cow.mp4", 200, false},
    };
    for (const auto& row : rows) {
        const auto response = row.method == "POST" ? client->Post(row.target, "[]", "application/json")
                                                   : client->Get(row.target);
        ASSERT_TRUE(response) << row.target;
        EXPECT_EQ(response->status, row.status) << row.method << " " << row.target;
        // These rows were not failed, and the mp4 is no JSON, so parsing it would throw.
        if (row.status == 200 && !row.envelope)
            continue;
        const json answer = json::parse(response->body);
        if (row.envelope) {
            // A 200 with "success": false is how the second client's service says no.
            EXPECT_EQ(answer.at("success"), false) << row.target;
            EXPECT_EQ(answer.at("error_message"), "injected failure") << row.target;
        } else {
            EXPECT_EQ(answer.at("error"), "injected failure") << row.target;
        }
    }
    // The control endpoints stay reachable whatever is failed.
    startWith([](SandboxOptions& options) { options.faults = {rule("*=500")}; });
    EXPECT_EQ(client->Get("/_sandbox/requests")->status, 200);
    EXPECT_EQ(client->Get("/api/v1/assessments")->status, 500);
}

TEST_F(SandboxFaultsTest, BrokenAnswersLookAsTheNetworkWouldMakeThem) {
    startWith([](SandboxOptions& options) {
        options.faults = {rule("/api/v1/assessments=malformed"), rule("/api/v1/movement_health=wrong-type"),
                          rule("/api/v1/prescribed_exercises=cut-short"), rule("/api/v1/relief=silent")};
    });
    // Status and content type are those of a good answer; the body alone gives the fault away.
    // json::accept tests it without throwing.
    const auto malformed = client->Get("/api/v1/assessments");
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 200);
    EXPECT_EQ(malformed->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_FALSE(json::accept(malformed->body));

    const auto portal = client->Get("/api/v1/movement_health/score?user_id=u");
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->status, 200);
    EXPECT_EQ(portal->get_header_value("Content-Type"), "text/html; charset=utf-8");

    // Fewer bytes than announced: the client sees the connection end mid-body.
    EXPECT_FALSE(client->Get("/api/v1/prescribed_exercises?user_id=u"));

    // Gives up after 200,000 microseconds, a fifth of a second. The setting stays on the client,
    // so it comes after the requests that should keep the normal timeout.
    client->set_read_timeout(0, 200'000);
    EXPECT_FALSE(client->Get("/api/v1/relief/1?user_id=u")) << "a silent fault answered";
    // Stopping does not wait for the silent request's ten minutes.
    server->stop();
}

TEST_F(SandboxFaultsTest, LatencyDelaysButStillAnswers) {
    startWith([](SandboxOptions& options) { options.latency = std::chrono::milliseconds(1); });
    EXPECT_EQ(client->Get("/api/v1/assessments")->status, 200);
}

class SandboxRecordingTest : public SandboxTest {
protected:
    // Parsed keeping key order, since the order of a query is part of what is checked.
    nlohmann::ordered_json recorded() {
        // Reading the log is not recorded itself, so repeated calls do not change the result.
        const auto response = client->Get("/_sandbox/requests");
        EXPECT_TRUE(response && response->status == 200);
        return nlohmann::ordered_json::parse(response->body).at("result");
    }
};

TEST_F(SandboxRecordingTest, RecordsWhatWasSentButNeverTheKey) {
    // Starts from an empty log, so the positions used below match the order of sending.
    ASSERT_TRUE(client->Delete("/_sandbox/requests"));
    client->Get("/api/v1/workout_templates/list?user_id=r%C3%A9my%20o&tags=recommended");
    client->Post("/api/v1/events", R"({"user_id":"u","name":"workout_started"})", "application/json");
    httplib::Client other("127.0.0.1", server->port());
    other.Get("/api/v1/assessments", {{"authorization", "Apikey wrong"}});
    other.Get("/api/v1/assessments");
    other.Get("/media/exercises/cat_cow.mp4", {{"Range", "bytes=0-9"}});

    const auto requests = recorded();
    ASSERT_EQ(requests.size(), 5u) << "the control endpoints are not recorded";
    // Searches the whole log, so the key may not turn up in a target, query or body either.
    EXPECT_EQ(requests.dump().find(kTestKey), std::string::npos);
    for (const auto& request : requests) {
        for (const auto& [name, value] : request.at("headers").items())
            EXPECT_FALSE(kelo::sandbox::isAuthorizationHeader(name)) << name;
    }

    const auto& list = requests[0];
    EXPECT_EQ(list.at("method"), "GET");
    EXPECT_EQ(list.at("path"), "/api/v1/workout_templates/list");
    // %C3%A9 is é in UTF-8 and %20 a blank. A plain json object would sort its keys and put tags
    // before user_id, which would hide the order sent.
    EXPECT_EQ(list.at("query").dump(), R"({"user_id":"rémy o","tags":"recommended"})")
        << "decoded, in the order sent";
    EXPECT_EQ(list.at("target"), "/api/v1/workout_templates/list?user_id=r%C3%A9my%20o&tags=recommended");
    // In place of the header the log keeps a verdict: valid, wrong or missing.
    EXPECT_EQ(list.at("auth"), "valid");
    EXPECT_EQ(list.at("status"), 200);

    EXPECT_EQ(requests[1].at("body"), R"({"user_id":"u","name":"workout_started"})");
    EXPECT_EQ(requests[1].at("headers").at("Content-Type"), "application/json");
    EXPECT_EQ(requests[2].at("auth"), "wrong");
    EXPECT_EQ(requests[2].at("status"), 401);
    EXPECT_EQ(requests[3].at("auth"), "missing");
    // The Range header asked for the first ten bytes, hence 206 Partial Content, and media needs
    // no key.
    EXPECT_EQ(requests[4].at("status"), 206);

    ASSERT_TRUE(client->Delete("/_sandbox/requests"));
    EXPECT_TRUE(recorded().empty());
}

} // namespace
