/*
 * Checks what KeloApi and RestClient put on the wire and how they turn answers into records,
 * absent values or errors, without a network. A test queues an answer or a transport error on a
 * FakeHttpClient, runs one coroutine to its end with runTask, then compares the recorded request,
 * the result or the error text. The fake is shared by pointer between the test and the client, so
 * an answer has to be queued, or the request held, before the operation is run. Many tests walk a
 * table of rows and build a new client for each row, which keeps queued answers and recorded
 * requests from leaking into the next one.
 */
#include "kelo_api/api_client_error.h"
#include "kelo_api/kelo_api.h"
#include "kelo_api/rest_client.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelo::api;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpHeaders;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;
using kelo::platform::UrlError;
using nlohmann::ordered_json;

constexpr const char* base = "https://api.example.test";

// Leaving out the headers means an answer without a Content-Type, which matters for decoding: such
// a body is quoted as Latin-1 in the charset table further down. The body is raw bytes, not text
// in a known encoding.
HttpResponse answer(int status, std::string body, HttpHeaders headers = {}) {
    return HttpResponse{.status = status, .headers = std::move(headers), .body = std::move(body)};
}

// Lets operations with different result types share the one Call signature. The task is taken by
// value, so this coroutine owns it until it finishes and callers can pass a temporary. An
// exception from the inner task comes out of the co_await and reaches whoever runs the outer task.
template <typename T>
QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

// One resource operation, called for its request or its failure; the result is dropped.
using Call = std::function<QCoro::Task<>(const KeloApi&)>;

// Holds enough members for Assessment::fromJson to accept it, so the tests use it as the good
// record in lists. Taking a required member away would turn the record counts expected below into
// failures.
const std::string minimalAssessment =
    R"({"id":12,"partner_id":3,"label":"Squat","assessment_type":"Drop-down","cues":["Feet apart"],)"
    R"("description":"How deep?","available_assessment_values":[{"id":1,"description":"Deep",)"
    R"("assessment_id":12,"value":"3"}],"is_bilateral":false})";

// Has no recommended_duration and is still accepted, so that member is optional. When it is
// present its type counts: the failure table has a row where 30.0 is refused.
const std::string minimalExercise = R"({"id":5,"name":"Bridge","is_bilateral":false,"exercise_cues":[]})";

struct Fixture {
    // Must stay declared above api: members are initialised in declaration order, and the
    // constructor hands this pointer to api.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    KeloApi api;

    explicit Fixture(std::string apiKey = "key-1", std::string baseUrl = base)
        : api(std::move(apiKey), std::move(baseUrl), http) {}

    // The cause of the ApiClientError the call raised, or a note that it raised none.
    std::string causeOf(const Call& call) {
        // Catches ApiClientError alone. A UrlError or HttpTransportError leaves this method and
        // fails the calling test, so a wrong kind of error cannot pass as a cause.
        try {
            runTask(call(api));
        } catch (const ApiClientError& error) {
            // Both ways of reading the message must agree, and this is checked for each failure
            // that passes through here.
            EXPECT_EQ(error.what(), error.cause);
            return error.cause;
        }
        // This text matches none of the expected causes, so a call that wrongly succeeds shows up
        // as a plain mismatch in the caller's comparison.
        return "(no failure)";
    }
};

// Compares method, URL, headers and body as whole values, so an additional header or a changed key
// order in the JSON body fails a row.
TEST(KeloApiRequests, EachOperationSendsItsExactRequest) {
    struct Row {
        std::string what;
        Call call;
        std::string method;
        std::string url;
        std::string body;
    };
    const std::vector<Row> rows = {
        {"assessments",
         [](const KeloApi& api) { return discard(api.assessmentsResource().getAssessments()); }, "GET",
         "https://api.example.test/api/v1/assessments", ""},
        {"one assessment",
         [](const KeloApi& api) { return discard(api.assessmentsResource().getAssessment(12)); }, "GET",
         "https://api.example.test/api/v1/assessments/12", ""},
        {"dimensions",
         [](const KeloApi& api) { return discard(api.assessmentsResource().getAssessmenstDimensions()); },
         "GET", "https://api.example.test/api/v1/assessments_dimensions", ""},
        {"user values, user id escaped",
         [](const KeloApi& api) {
             // The id is built from characters that would break a query if sent raw: an unescaped
             // & would start a second parameter named x. The space becomes %20, the í its two
             // UTF-8 bytes %C3%AD, the slash %2F, & %26, = %3D and + %2B.
             return discard(api.assessmentsResource().getUserAssessmentsValues("ana maría/1&x=y+z"));
         },
         "GET", "https://api.example.test/api/v1/assessment_values?user_id=ana%20mar%C3%ADa%2F1%26x%3Dy%2Bz",
         ""},
        {"submit one unilateral value",
         [](const KeloApi& api) {
             // The JSON library turns a list of pairs that each start with a string into an
             // object, so this argument is {"12":"3"} and not a nested array. The request wraps
             // it, together with the user id, in an array of one element.
             return discard(api.assessmentsResource().submitAssessmentValue({{"12", "3"}}, "user-1"));
         },
         "POST", "https://api.example.test/api/v1/assessment_values",
         R"([{"user_id":"user-1","assessment_values":{"12":"3"}}])"},
        {"submit a series in the controller's key order",
         [](const KeloApi& api) {
             // ordered_json keeps insertion order, so "7" stays ahead of "12". The plain
             // nlohmann::json sorts its keys as strings and would send "12" first, because '1'
             // sorts before '7'.
             ordered_json values;
             values["7"] = {{"left_value", "1"}, {"right_value", "2"}};
             values["12"] = "3";
             return discard(api.assessmentsResource().submitAssessmentValue(values, "user-1"));
         },
         "POST", "https://api.example.test/api/v1/assessment_values",
         R"([{"user_id":"user-1","assessment_values":{"7":{"left_value":"1","right_value":"2"},"12":"3"}}])"},
        {"prescribed exercise",
         [](const KeloApi& api) { return discard(api.prescriptionsResource().getPrescribedExercise(5)); },
         "GET", "https://api.example.test/api/v1/partner_exercises/5", ""},
        {"body segment exercises, query in its fixed order",
         [](const KeloApi& api) {
             return discard(api.prescriptionsResource().getBodySegmentExercises("user 1"));
         },
         "GET",
         "https://api.example.test/api/v1/body_segments/body_segment_exercises?user_id=user%201&"
         "exclude_all_equipment=true",
         ""},
        {"info page", [](const KeloApi& api) { return discard(api.reliefResource().getInfoPage(9)); }, "GET",
         "https://api.example.test/api/v1/info_pages/9", ""},
        {"first relief page",
         [](const KeloApi& api) {
             // The node comes second and the relief id third: 0 goes into the body as current_node
             // and 4 into the path. The values are an explicit empty object because a
             // default-constructed JSON value is null and would be written as null instead of {}.
             return discard(api.reliefResource().nextPage(ordered_json::object(), 0, 4));
         },
         "POST", "https://api.example.test/api/v1/relief/4/next_page",
         R"({"current_node":0,"assessment_values":{}})"},
        {"later relief page",
         [](const KeloApi& api) {
             // Node 17 and id 4 differ from each other, so swapping the two arguments would show
             // in both the URL and the body.
             return discard(api.reliefResource().nextPage({{"3", "a"}}, 17, 4));
         },
         "POST", "https://api.example.test/api/v1/relief/4/next_page",
         R"({"current_node":17,"assessment_values":{"3":"a"}})"},
        {"usage event with its nulls",
         [](const KeloApi& api) {
             // Fields left unset here must appear in the body as explicit nulls; leaving them out
             // would not match the expected text.
             return discard(
                 api.eventsResource().submitEvent({.userId = "user-1", .name = "workout_started"}));
         },
         "POST", "https://api.example.test/api/v1/events",
         R"({"user_id":"user-1","name":"workout_started","ref_type":null,"ref_id":null,"properties":null})"},
        {"configuration",
         [](const KeloApi& api) { return discard(api.configurationResource().getConfiguration()); }, "GET",
         "https://api.example.test/api/v1/sdk_configuration", ""},
        {"plain get keeps the given query order",
         [](const KeloApi& api) {
             // zeta is given before alpha to show that parameters are not sorted. The é is escaped
             // as UTF-8, %C3%A9, whereas in the plain post body below the same two bytes go out as
             // they are.
             return discard(api.get("/api/v1/things", {{"zeta", "1"}, {"alpha", "é"}}));
         },
         "GET", "https://api.example.test/api/v1/things?zeta=1&alpha=%C3%A9", ""},
        {"plain post", [](const KeloApi& api) { return discard(api.post("/api/v1/things", R"({"é":1})")); },
         "POST", "https://api.example.test/api/v1/things", "{\"\xC3\xA9\":1}"},
    };
    for (const auto& row : rows) {
        Fixture fixture;
        // A request is recorded whatever the answer is, so one failing answer serves all rows and
        // none needs a body that its operation can read. The resulting cause is thrown away.
        fixture.http->enqueue(answer(500, ""));
        (void)fixture.causeOf(row.call);

        // An ASSERT, because lastRequest below needs a recorded request. The exact count also
        // catches an operation that sends twice, and it relies on the fixture being new for each
        // row.
        ASSERT_EQ(fixture.http->requests().size(), 1u) << row.what;
        const auto& request = fixture.http->lastRequest();
        // A GET is expected to carry the authorization alone; a POST adds the content type after
        // it.
        HttpHeaders headers = {{"Authorization", "Apikey key-1"}};
        if (row.method == "POST")
            headers.emplace_back("content-type", "application/json");
        EXPECT_EQ(request.method, row.method) << row.what;
        EXPECT_EQ(request.url, row.url) << row.what;
        EXPECT_EQ(request.headers, headers) << row.what;
        EXPECT_EQ(request.body, row.body) << row.what;
    }
}

TEST(KeloApiRequests, AnEmptyKeyStillSendsTheSchemeWord) {
    Fixture fixture("");
    // The answer must be readable here: nothing catches around runTask, so a failed operation
    // would throw out of the test before the header check.
    fixture.http->enqueue(answer(200, R"({"result":[]})"));
    runTask(fixture.api.assessmentsResource().getAssessments());
    EXPECT_EQ(fixture.http->lastRequest().headers, (HttpHeaders{{"Authorization", "Apikey "}}));
}

TEST(KeloApiRequests, TheServiceRootReplacesTheBasePathWhileTheRestClientAppendsToIt) {
    Fixture fixture("key-1", "http://h/prefix");
    fixture.http->enqueue(answer(200, R"({"result":[]})"));
    runTask(fixture.api.assessmentsResource().getAssessments());
    EXPECT_EQ(fixture.http->lastRequest().url, "http://h/api/v1/assessments");

    const RestClient rest("http://h/prefix", {{"authorization", "Apikey key-1"}}, fixture.http);
    // A bare object is enough for RestClient, which returns the decoded document without looking
    // for a "result" member.
    fixture.http->enqueue(answer(200, "{}"));
    runTask(rest.get("/api/v1/assessments"));
    EXPECT_EQ(fixture.http->lastRequest().url, "http://h/prefix/api/v1/assessments");
}

TEST(KeloApiRequests, AnAddressThatIsNotHttpFailsEveryRequestAndSendsNothing) {
    const std::vector<std::string> bases = {
        "", "ftp://user:secret@h/", "file:///etc/passwd", "localhost:8080", "http://", "not an address"};
    const std::vector<Call> calls = {
        [](const KeloApi& api) { return discard(api.assessmentsResource().getAssessments()); },
        [](const KeloApi& api) {
            return discard(api.eventsResource().submitEvent({.userId = "u", .name = "n"}));
        },
        [](const KeloApi& api) { return discard(api.configurationResource().getConfiguration()); },
    };
    for (const auto& address : bases) {
        // Built outside the try block: a bad address must not make the constructor throw, but has
        // to surface as a UrlError when a request is made.
        Fixture fixture("key-1", address);
        for (const auto& call : calls) {
            try {
                runTask(call(fixture.api));
                ADD_FAILURE() << "no failure for \"" << address << '"';
            } catch (const UrlError& error) {
                // The ftp address contains a password, and the error text must not repeat it even
                // though it is about that address.
                EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
            }
        }
        const RestClient rest(address, {}, fixture.http);
        EXPECT_THROW(runTask(rest.get("/api/v1/x")), UrlError) << address;
        // RestClient uses the same fake, so this one check covers the requests of both clients.
        EXPECT_TRUE(fixture.http->requests().empty()) << address;
    }
}

// Two message forms are expected. A refused status gives the label, the status and the body; a 200
// whose body cannot be read gives the label and the body. Even 201 and 204 count as refused here,
// unlike in RestClient, which takes the whole 2xx range.
TEST(KeloApiResponses, OnlyStatus200SucceedsAndFailuresQuoteLabelStatusAndBody) {
    struct Row {
        std::string what;
        Call call;
        HttpResponse response;
        // The label in front is a fixed text per operation and not the requested URL, so it cannot
        // be derived from the request table. The configuration is fetched from
        // /api/v1/sdk_configuration but reported as GET /theme/, and the relief label keeps
        // :reliefId unfilled, while the single-item labels carry the actual id.
        std::string cause;
    };
    const Call assessments = [](const KeloApi& api) {
        return discard(api.assessmentsResource().getAssessments());
    };
    const Call assessment = [](const KeloApi& api) {
        return discard(api.assessmentsResource().getAssessment(12));
    };
    const Call dimensions = [](const KeloApi& api) {
        return discard(api.assessmentsResource().getAssessmenstDimensions());
    };
    const Call userValues = [](const KeloApi& api) {
        return discard(api.assessmentsResource().getUserAssessmentsValues("user-1"));
    };
    const Call submitValues = [](const KeloApi& api) {
        return discard(api.assessmentsResource().submitAssessmentValue({{"12", "3"}}, "user-1"));
    };
    const Call exercise = [](const KeloApi& api) {
        return discard(api.prescriptionsResource().getPrescribedExercise(5));
    };
    const Call segments = [](const KeloApi& api) {
        return discard(api.prescriptionsResource().getBodySegmentExercises("user-1"));
    };
    const Call infoPage = [](const KeloApi& api) { return discard(api.reliefResource().getInfoPage(9)); };
    const Call nextPage = [](const KeloApi& api) {
        return discard(api.reliefResource().nextPage(ordered_json::object(), 0, 4));
    };
    const Call event = [](const KeloApi& api) {
        return discard(api.eventsResource().submitEvent({.userId = "user-1", .name = "assessment_started"}));
    };
    const Call configuration = [](const KeloApi& api) {
        return discard(api.configurationResource().getConfiguration());
    };

    // Bodies are quoted as they came, without escaping, so their own quotation marks stand inside
    // the outer pair. One unreadable record refuses the whole list instead of being skipped. The
    // duration row fails because the JSON library keeps 30.0 as a floating-point number, distinct
    // from the integer 30. A 404 is a failure for lists and for the relief POST; single-item
    // fetches treat it differently and have their own test.
    const std::vector<Row> rows = {
        {"list on 500", assessments, answer(500, R"({"error":"boom"})"),
         R"(GET /assessments returned status 500 with the following response: "{"error":"boom"}")"},
        {"list on 404", assessments, answer(404, "Not Found"),
         R"(GET /assessments returned status 404 with the following response: "Not Found")"},
        {"list with one bad assessment", assessments,
         answer(200, R"({"result":[)" + minimalAssessment + R"(,{"id":1}]})"),
         R"(GET /assessments returned invalid response "{"result":[)" + minimalAssessment +
             R"(,{"id":1}]}")"},
        {"list that is not an array", assessments, answer(200, R"({"result":{}})"),
         R"(GET /assessments returned invalid response "{"result":{}}")"},
        {"answer without result", assessments, answer(200, R"({"results":[]})"),
         R"(GET /assessments returned invalid response "{"results":[]}")"},
        {"answer that is not an object", assessments, answer(200, "[]"),
         R"(GET /assessments returned invalid response "[]")"},
        {"answer that is not JSON", assessments, answer(200, "<html>oops</html>"),
         R"(GET /assessments returned invalid response "<html>oops</html>")"},
        {"one assessment on 500", assessment, answer(500, "down"),
         R"(GET /assessments/12 returned status 500 with the following response: "down")"},
        {"one assessment as null", assessment, answer(200, R"({"result":null})"),
         R"(GET /assessments/12 returned invalid response "{"result":null}")"},
        {"dimensions on 503", dimensions, answer(503, ""),
         R"(GET /api/v1/assessments_dimensions returned status 503 with the following response: "")"},
        {"dimensions unreadable", dimensions, answer(200, R"({"result":{"assessment_series":1}})"),
         R"(GET /api/v1/assessments_dimensions returned invalid response "{"result":{"assessment_series":1}}")"},
        {"user values on 500", userValues, answer(500, "boom"),
         R"(GET /api/v1/assessment_values returned status 500 with the following response: "boom")"},
        {"user values unreadable", userValues, answer(200, R"({"result":[1]})"),
         R"(GET /api/v1/assessment_values returned invalid response "{"result":[1]}")"},
        {"values answered with 201", submitValues, answer(201, R"({"ok":true})"),
         R"(POST /api/v1/assessment_values returned status 201 with the following response: "{"ok":true}")"},
        {"exercise on 500", exercise, answer(500, "x"),
         R"(GET /api/v1/partner_exercises/5 returned status 500 with the following response: "x")"},
        {"exercise with a float duration", exercise,
         answer(200, R"({"result":{"id":5,"name":"Bridge","is_bilateral":false,"recommended_duration":30.0,)"
                     R"("exercise_cues":[]}})"),
         R"(GET /api/v1/partner_exercises/5 returned invalid response "{"result":{"id":5,"name":"Bridge",)"
         R"("is_bilateral":false,"recommended_duration":30.0,"exercise_cues":[]}}")"},
        {"segments on 404", segments, answer(404, "{}"),
         R"(GET /body_segments/body_segment_exercises returned status 404 with the following response: "{}")"},
        {"segments under the correctly spelled key", segments,
         answer(
             200,
             R"({"result":[{"body_segment_id":1,"status":"red","label":"Hip","prescribed_exercises":[]}]})"),
         R"(GET /body_segments/body_segment_exercises returned invalid response "{"result":[{"body_segment_id":1,)"
         R"("status":"red","label":"Hip","prescribed_exercises":[]}]}")"},
        {"info page not JSON", infoPage, answer(200, "not json"),
         R"(GET /api/v1/info_pages/9 returned invalid response "not json")"},
        {"info page on 500", infoPage, answer(500, "x"),
         R"(GET /api/v1/info_pages/9 returned status 500 with the following response: "x")"},
        {"relief on 404", nextPage, answer(404, "no flow"),
         R"(POST /api/v1/relief/:reliefId/next_page returned status 404 with the following response: "no flow")"},
        {"relief page of an unknown type", nextPage,
         answer(200, R"({"result":{"page":{"type":"Video","id":1}}})"),
         R"(POST /api/v1/relief/:reliefId/next_page returned invalid response )"
         R"("{"result":{"page":{"type":"Video","id":1}}}")"},
        {"event answered with 204", event, answer(204, ""),
         R"(POST /api/v1/events returned status 204 with the following response: "")"},
        {"event on 500", event, answer(500, "later"),
         R"(POST /api/v1/events returned status 500 with the following response: "later")"},
        {"configuration on 500", configuration, answer(500, "down"),
         R"(GET /theme/ returned status 500 with the following response: "down")"},
        {"configuration as null", configuration, answer(200, R"({"result":null})"),
         R"(GET /theme/ returned invalid response "{"result":null}")"},
        {"configuration as an array", configuration, answer(200, R"({"result":[]})"),
         R"(GET /theme/ returned invalid response "{"result":[]}")"},
        {"configuration without result", configuration, answer(200, "{}"),
         R"(GET /theme/ returned invalid response "{}")"},
    };
    for (const auto& row : rows) {
        Fixture fixture;
        fixture.http->enqueue(row.response);
        EXPECT_EQ(fixture.causeOf(row.call), row.cause) << row.what;
    }
}

// The four fetches of a single item report 404 as an empty result instead of throwing. The same
// status makes a list operation or nextPage fail.
TEST(KeloApiResponses, Only404OfASingleItemFetchMeansNone) {
    struct Row {
        std::string what;
        // The operations return different types, so each row reduces its result to one bool inside
        // its own coroutine. If an operation threw instead, the exception would pass through
        // runTask and fail the test.
        std::function<QCoro::Task<bool>(const KeloApi&)> isNone;
    };
    const std::vector<Row> rows = {
        {"assessment",
         [](const KeloApi& api) -> QCoro::Task<bool> {
             co_return !(co_await api.assessmentsResource().getAssessment(12));
         }},
        {"prescribed exercise",
         [](const KeloApi& api) -> QCoro::Task<bool> {
             co_return !(co_await api.prescriptionsResource().getPrescribedExercise(5));
         }},
        {"info page",
         [](const KeloApi& api) -> QCoro::Task<bool> {
             co_return !(co_await api.reliefResource().getInfoPage(9));
         }},
        {"configuration",
         [](const KeloApi& api) -> QCoro::Task<bool> {
             co_return !(co_await api.configurationResource().getConfiguration());
         }},
    };
    for (const auto& row : rows) {
        Fixture fixture;
        fixture.http->enqueue(answer(404, "Not Found"));
        EXPECT_TRUE(runTask(row.isNone(fixture.api))) << row.what;
    }
}

// Expected values are built with the same fromJson from the same text, so this proves order and
// complete passage through the client, not that each field is parsed correctly.
TEST(KeloApiResponses, RecordsComeBackInTheServiceOrder) {
    Fixture fixture;
    // Carries id 13 and is placed ahead of id 12 in the answer, so sorting by id would be noticed.
    const std::string second =
        R"({"id":13,"partner_id":3,"label":"Lunge","assessment_type":"Multiple Choice",)"
        R"("cues":[],"description":"","available_assessment_values":[],"is_bilateral":true})";
    fixture.http->enqueue(
        answer(200, R"({"success":true,"result":[)" + second + "," + minimalAssessment + "]}"));
    const auto assessments = runTask(fixture.api.assessmentsResource().getAssessments());
    ASSERT_EQ(assessments.size(), 2u);
    EXPECT_EQ(assessments[0], Assessment::fromJson(nlohmann::json::parse(second)));
    EXPECT_EQ(assessments[1], Assessment::fromJson(nlohmann::json::parse(minimalAssessment)));

    fixture.http->enqueue(answer(200, R"({"result":)" + minimalExercise + "}"));
    EXPECT_EQ(runTask(fixture.api.prescriptionsResource().getPrescribedExercise(5)),
              PrescribedExercise::fromJson(nlohmann::json::parse(minimalExercise)));

    // The reader wants the key spelled prescribed_execises, exactly as here. The failure table
    // sends the same kind of record with prescribed_exercises and expects it to be refused, so
    // correcting the spelling on one side breaks both tests.
    const std::string segment =
        R"({"body_segment_id":2,"status":"red","label":"Hip","prescribed_execises":[)" + minimalExercise +
        "]}";
    fixture.http->enqueue(answer(200, R"({"result":[)" + segment + "]}"));
    EXPECT_EQ(
        runTask(fixture.api.prescriptionsResource().getBodySegmentExercises("user-1")),
        std::vector<BodySegmentExercise>{BodySegmentExercise::fromJson(nlohmann::json::parse(segment))});

    const std::string value =
        R"({"id":1,"user_id":"user-1","kelo_user_id":2,"partner_id":3,"assessment_id":12,)"
        R"("left_value":"1","right_value":"2"})";
    fixture.http->enqueue(answer(200, R"({"result":[)" + value + "]}"));
    EXPECT_EQ(runTask(fixture.api.assessmentsResource().getUserAssessmentsValues("user-1")),
              std::vector<UserAssessmentValue>{UserAssessmentValue::fromJson(nlohmann::json::parse(value))});

    // A null page is a valid answer and becomes nullopt while node_id is still read. This differs
    // from a page of an unknown type, which is an error.
    fixture.http->enqueue(answer(200, R"({"result":{"node_id":5,"page":null}})"));
    EXPECT_EQ(runTask(fixture.api.reliefResource().nextPage(ordered_json::object(), 0, 4)),
              (ReliefResponse{.nodeId = 5, .page = std::nullopt}));
}

// Lists are read element by element rather than as one document; the outcome must still
// be the one of reading the whole document ("result" counts only at the top, the last of
// duplicate members wins, and the whole text must be one JSON object).
TEST(KeloApiResponses, ListsReadTheOneTopLevelResultOfAWellFormedObject) {
    const std::string& a = minimalAssessment;
    // Valid JSON but not a valid assessment. It shows whether a given array counted towards the
    // outcome: if it did, the list is refused.
    const std::string bad = R"({"id":1})";
    struct Row {
        std::string body;
        std::string outcome;
    };
    // A bad record under meta, or in an earlier duplicate of "result", must do no harm, so a
    // record error cannot be final until the document has ended. Likewise a later duplicate
    // replaces what was gathered: one good record followed by "result":[] gives 0 records, and
    // followed by {} or null gives a failure. Trailing text, a missing closing brace or a second
    // object refuses the list even after all its records were read.
    const std::vector<Row> rows = {
        {R"({"result":[]})", "0 records"},
        {R"({"success":true,"result":[)" + a + "," + a + R"(],"extra":[1,{"x":[2,{"result":[]}]}]})",
         "2 records"},
        {R"({"meta":{"result":[)" + bad + R"(]},"result":[)" + a + "]}", "1 records"},
        {R"({"result":[)" + bad + R"(],"result":[)" + a + "]}", "1 records"},
        {R"({"result":[)" + a + R"(],"result":[]})", "0 records"},
        {R"({"result":[)" + a + R"(],"result":{}})", "invalid"},
        {R"({"result":[)" + a + R"(],"result":null})", "invalid"},
        {R"({"result":[)" + a + "," + bad + "," + a + "]}", "invalid"},
        {R"({"result":[)" + a + ",null]}", "invalid"},
        {R"({"result":[[)" + a + "]]}", "invalid"},
        {R"({"result":[)" + a + "]} trailing", "invalid"},
        {R"({"result":[)" + a + "]", "invalid"},
        {R"({"result":[)" + a + R"(]}{"result":[]})", "invalid"},
        {R"({"results":[)" + a + "]}", "invalid"},
        {"[" + a + "]", "invalid"},
        {"\"result\"", "invalid"},
        {"", "invalid"},
    };
    for (const auto& row : rows) {
        Fixture fixture;
        fixture.http->enqueue(answer(200, row.body));
        std::string outcome;
        try {
            outcome = std::to_string(runTask(fixture.api.assessmentsResource().getAssessments()).size()) +
                      " records";
        } catch (const ApiClientError& error) {
            // The message must quote the complete body, including the part after the point where
            // reading failed.
            EXPECT_EQ(error.cause, "GET /assessments returned invalid response \"" + row.body + '"');
            outcome = "invalid";
        }
        EXPECT_EQ(outcome, row.outcome) << row.body;
    }
}

TEST(KeloApiResponses, ConfigurationComesBackUnchangedAndSubmissionsIgnoreTheAnswerBody) {
    Fixture fixture;
    // The unknown member and the nested null must survive, so the configuration is handed on as
    // JSON and not mapped to known fields.
    fixture.http->enqueue(answer(200, R"({"result":{"startingPage":"dashboard","unknown":[1,{"a":null}]}})"));
    EXPECT_EQ(runTask(fixture.api.configurationResource().getConfiguration()),
              nlohmann::json::parse(R"({"startingPage":"dashboard","unknown":[1,{"a":null}]})"));

    // An empty object is a valid configuration, while null and an array in the same place are
    // failures.
    fixture.http->enqueue(answer(200, R"({"result":{}})"));
    EXPECT_EQ(runTask(fixture.api.configurationResource().getConfiguration()), nlohmann::json::object());

    // For submissions the status 200 decides alone. Parsing the answer would make this text throw.
    fixture.http->enqueue(answer(200, "not json at all"));
    EXPECT_NO_THROW(runTask(fixture.api.assessmentsResource().submitAssessmentValue({{"12", "3"}}, "u")));
    fixture.http->enqueue(answer(200, ""));
    EXPECT_NO_THROW(runTask(fixture.api.eventsResource().submitEvent({.userId = "u", .name = "n"})));
}

TEST(KeloApiResponses, TransportFailuresPassThroughUnchanged) {
    Fixture fixture;
    // The queue takes an error in place of an answer, and the fake raises it for the next request.
    // Wrapping it in an ApiClientError would miss the catch below and fail the test.
    fixture.http->enqueue(HttpTransportError("connection refused"));
    try {
        runTask(fixture.api.assessmentsResource().getAssessment(1));
        ADD_FAILURE() << "no failure";
    } catch (const HttpTransportError& error) {
        EXPECT_STREQ(error.what(), "connection refused");
    }
}

TEST(KeloApiResponses, BodiesAreQuotedInTheCharsetTheirContentTypeNames) {
    struct Row {
        std::string contentType;
        // Raw bytes as received. The space in "\x80 5" also ends the hex escape, which would
        // otherwise take the 5 as a further digit.
        std::string body;
        std::string quoted; // UTF-8
    };
    // Without a usable charset the body is read as Latin-1, so byte E9 becomes C3 A9, and UTF-8
    // text sent as bare text/plain comes out doubled: C3 A9 turns into C3 83 C2 A9. The parameter
    // name may be in any case and its value quoted. A lone E9 under utf-8 is replaced by U+FFFD,
    // EF BF BD, instead of failing. Byte 80 is the euro sign in windows-1252 but a control
    // character in Latin-1, which tells those two apart.
    const std::vector<Row> rows = {
        {"", "caf\xE9", "caf\xC3\xA9"},
        {"text/plain", "caf\xC3\xA9", "caf\xC3\x83\xC2\xA9"},
        {"text/plain; charset=iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"text/plain;charset=latin1", "caf\xE9", "caf\xC3\xA9"},
        {"application/json; charset=utf-8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"application/json; Charset=\"UTF-8\"", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"application/json; charset=utf-8", "caf\xE9!", "caf\xEF\xBF\xBD!"},
        {"text/plain; charset=us-ascii", "cafe", "cafe"},
        {"text/html; charset=windows-1252", "\x80 5", "\xE2\x82\xAC 5"},
        {"text/plain; charset=x-no-such-charset", "caf\xE9", "caf\xC3\xA9"},
    };
    for (const auto& row : rows) {
        Fixture fixture;
        HttpHeaders headers;
        // The first row sends no Content-Type at all, which is a different case from sending one
        // without a charset.
        if (!row.contentType.empty())
            headers.emplace_back("Content-Type", row.contentType);
        fixture.http->enqueue(answer(500, row.body, headers));
        EXPECT_EQ(
            fixture.causeOf([](const KeloApi& api) { return discard(api.reliefResource().getInfoPage(9)); }),
            "GET /api/v1/info_pages/9 returned status 500 with the following response: \"" + row.quoted + '"')
            << row.contentType;
    }
}

// JSON without a named charset is taken as UTF-8, whereas text/plain without one is quoted as
// Latin-1 in the test above.
TEST(KeloApiResponses, JsonIsReadAsUtf8UnlessAnotherCharsetIsNamed) {
    Fixture fixture;
    fixture.http->enqueue(
        answer(200, "{\"result\":{\"name\":\"caf\xC3\xA9\"}}", {{"Content-Type", "application/json"}}));
    EXPECT_EQ(runTask(fixture.api.configurationResource().getConfiguration()),
              nlohmann::json::parse("{\"name\":\"caf\xC3\xA9\"}"));

    // The lone byte E9 is not valid UTF-8 and the JSON parser would reject it, so the body has to
    // be converted from the named charset before it is parsed.
    fixture.http->enqueue(answer(200, "{\"result\":{\"name\":\"caf\xE9\"}}",
                                 {{"Content-Type", "application/json; charset=ISO-8859-1"}}));
    EXPECT_EQ(runTask(fixture.api.configurationResource().getConfiguration()),
              nlohmann::json::parse("{\"name\":\"caf\xC3\xA9\"}"));
}

TEST(KeloApiLifetime, ResourcesAreKeptAndOutliveTheirClientMidRequest) {
    auto http = std::make_shared<FakeHttpClient>();
    auto api = std::make_unique<KeloApi>("key-1", base, http);
    // Comparing addresses shows that the getter returns one kept object and does not build a new
    // one per call.
    EXPECT_EQ(&api->assessmentsResource(), &api->assessmentsResource());
    EXPECT_EQ(&api->eventsResource(), &api->eventsResource());

    // Order matters from here on. The hold must be set before the call, because a QCoro task
    // starts running at once and sends its request. The client is then destroyed while the task is
    // suspended, and the answer is queued before the held request is released. The task must
    // finish with what it keeps alive itself, since nothing of KeloApi is left.
    http->holdNext();
    auto pending = api->assessmentsResource().getAssessments();
    api.reset();
    http->enqueue(answer(200, R"({"result":[)" + minimalAssessment + "]}"));
    http->release(0);
    EXPECT_EQ(runTask(std::move(pending)).size(), 1u);
}

TEST(RestClientTest, SendsTheDefaultHeadersToTheAppendedPathAndDecodesJson) {
    auto http = std::make_shared<FakeHttpClient>();
    // The base has a trailing slash and a query of its own. Joining must not double the slash, and
    // tenant=7 stays ahead of the parameters given with the call. The comma inside a value is
    // escaped as %2C.
    const RestClient client("https://api.example.test/root/?tenant=7", {{"authorization", "Apikey "}}, http);
    http->enqueue(answer(200, R"({"success":true,"result":[1,2]})"));
    EXPECT_EQ(runTask(client.get("/api/v1/workouts", {{"user_id", "u 1"}, {"tags", "a,b"}})),
              nlohmann::json::parse(R"({"success":true,"result":[1,2]})"));
    const auto& request = http->lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, "https://api.example.test/root/api/v1/workouts?tenant=7&user_id=u%201&tags=a%2Cb");
    EXPECT_EQ(request.headers, (HttpHeaders{{"authorization", "Apikey "}}));
    EXPECT_EQ(request.body, "");
}

// The rows sit on the edges of the accepted range: 200 and 299 pass, 199 and 300 fail. An empty
// 204 body yields JSON null instead of a parse error, while an unreadable 200 body gets the
// wording "invalid JSON", not the "invalid response" of the resource classes.
TEST(RestClientTest, AcceptsAny2xxAndFailsOtherwiseWithStatusAndBody) {
    struct Row {
        HttpResponse response;
        std::string outcome;
    };
    const std::vector<Row> rows = {
        {answer(200, R"({"a":1})"), R"({"a":1})"},
        {answer(201, "[]"), "[]"},
        {answer(299, "true"), "true"},
        {answer(204, ""), "null"},
        {answer(199, "early"), R"(GET /api/v1/x returned status 199 with the following response: "early")"},
        {answer(300, "moved"), R"(GET /api/v1/x returned status 300 with the following response: "moved")"},
        {answer(404, "caf\xE9"),
         "GET /api/v1/x returned status 404 with the following response: \"caf\xC3\xA9\""},
        {answer(500, R"({"success":false})"),
         R"(GET /api/v1/x returned status 500 with the following response: "{"success":false}")"},
        {answer(200, "<html>"), R"(GET /api/v1/x returned invalid JSON "<html>")"},
    };
    for (const auto& row : rows) {
        auto http = std::make_shared<FakeHttpClient>();
        const RestClient client(base, {}, http);
        http->enqueue(row.response);
        std::string outcome;
        try {
            // Writing the decoded value back as compact text lets successes and error messages
            // share one expected string per row.
            outcome = runTask(client.get("/api/v1/x")).dump();
        } catch (const RestClientError& error) {
            outcome = error.what();
        }
        EXPECT_EQ(outcome, row.outcome) << row.response.status;
    }
}

} // namespace
