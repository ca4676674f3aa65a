/*
 * Runs the prescriptions repository over a fake HTTP client and checks that it drops segments
 * without exercises, keeps exercises in order across segments, and reports failures in its own
 * types. A test registers an answer for a method and address, calls the repository and runs the
 * returned task to its end with runTask. The fixture puts KeloApi between the two, so answers
 * travel as JSON text and are parsed on the way. Small helpers build that JSON and reduce results
 * to strings or id lists that tables can compare.
 */
#include "kelo_api/api_client_error.h"
#include "prescriptions_repository/prescriptions_repository.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <exception>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace kelo::api {

// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads have
// to stay in kelo::api. Without them a failed comparison could print the objects as raw bytes.
void PrintTo(const BodySegmentExercise& segment, std::ostream* out) {
    *out << toString(segment);
}

void PrintTo(const PrescribedExercise& exercise, std::ostream* out) {
    *out << toString(exercise);
}

} // namespace kelo::api

namespace {

using namespace kelo::prescriptions_repository;
using kelo::api::ApiClientError;
using kelo::api::BodySegmentExercise;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;
using nlohmann::json;

const std::string base = "https://api.example.test";
// The %20 is the blank in "user 1", the id the tests pass, so the expected address includes its
// escaping.
const std::string segmentsUrl =
    base + "/api/v1/body_segments/body_segment_exercises?user_id=user%201&exclude_all_equipment=true";

// The double braces matter: the JSON library reads a list of pairs that start with a string as an
// object, which gives {"result": value}.
HttpResponse result(json value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = json{{"result", value}}.dump()};
}

HttpResponse status(int code) {
    return {.status = code, .headers = {}, .body = "{}"};
}

// The flag follows the parity of the id, so neighbours such as 21 and 22 differ in more than their
// id and name.
json exercise(int id) {
    return {{"id", id},
            {"name", "Exercise " + std::to_string(id)},
            {"is_bilateral", id % 2 == 0},
            {"exercise_cues", json::array()}};
}

json segment(int id, const std::vector<int>& exerciseIds) {
    // Starts as an explicit array because a default json value is null; a segment without ids
    // would otherwise send null instead of [].
    json exercises = json::array();
    for (const int exerciseId : exerciseIds)
        exercises.push_back(exercise(exerciseId));
    return {{"body_segment_id", id},
            {"status", "RED"},
            {"label", "Segment " + std::to_string(id)},
            {"prescribed_execises", exercises}};
}

// Adds the cause to the name if the failure carries a nested ApiClientError; without a nested
// exception, rethrow_if_nested simply returns. A nested exception of another type leaves this
// function, and the sibling handlers in outcome do not catch it, so the test fails.
std::string described(const std::exception& failure, const std::string& name) {
    try {
        std::rethrow_if_nested(failure);
    } catch (const ApiClientError&) {
        return name + " <- ApiClientError";
    }
    return name;
}

// Turns the end of a task into a string, so that success and each kind of failure fit one table
// column. Handlers are tried in order, so the one for std::exception has to stay last or it would
// hide the names of the specific failures.
template <typename T>
std::string outcome(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
        return "ok";
    } catch (const GetBodySegmentExercisesFailure& failure) {
        return described(failure, "GetBodySegmentExercisesFailure");
    } catch (const GetPrescribedExerciseFailure& failure) {
        return described(failure, "GetPrescribedExerciseFailure");
    } catch (const HttpTransportError&) {
        return "HttpTransportError";
    } catch (const std::exception& error) {
        return std::string("unexpected: ") + error.what();
    }
}

std::vector<int> segmentIds(const std::vector<BodySegmentExercise>& segments) {
    std::vector<int> ids;
    for (const auto& s : segments)
        ids.push_back(s.bodySegmentId);
    return ids;
}

// The position of an id in the result is the index its exercise gets in the flattened list.
std::vector<int> indexOrder(const std::vector<BodySegmentExercise>& segments) {
    std::vector<int> ids;
    for (const auto& e : flattenPrescriptions(segments))
        ids.push_back(e.id);
    return ids;
}

class PrescriptionsRepositoryTest : public ::testing::Test {
protected:
    // Declared before the repository, whose initialiser uses it. The shared pointer lets a test
    // register answers after the repository has been built.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    PrescriptionsRepository repository{std::make_shared<kelo::api::KeloApi>("key-1", base, http)};
};

TEST_F(PrescriptionsRepositoryTest, SegmentsWithoutExercisesAreDroppedAndTakeNoIndex) {
    struct Row {
        std::string what;
        json segments;
        std::vector<int> keptSegments;
        std::vector<int> exercisesByIndex;
    };
    // In the second row segments 1, 3 and 5 are empty, so 2 and 4 remain and exercises 21, 22 and
    // 41 get the indices 0, 1 and 2: a dropped segment leaves no gap.
    const std::vector<Row> rows = {
        {"indices run on across segment borders",
         json::array({segment(1, {11, 12}), segment(2, {21}), segment(3, {31, 32})}),
         {1, 2, 3},
         {11, 12, 21, 31, 32}},
        {"empty segments anywhere are left out",
         json::array(
             {segment(1, {}), segment(2, {21, 22}), segment(3, {}), segment(4, {41}), segment(5, {})}),
         {2, 4},
         {21, 22, 41}},
        {"nothing but empty segments gives an empty list",
         json::array({segment(1, {}), segment(2, {})}),
         {},
         {}},
        {"no segments", json::array(), {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        http->respondOnce("GET", segmentsUrl, result(row.segments));
        const auto segments = runTask(repository.getBodySegmentExercises("user 1"));
        EXPECT_EQ(segmentIds(segments), row.keptSegments);
        EXPECT_EQ(indexOrder(segments), row.exercisesByIndex);
    }
}

TEST_F(PrescriptionsRepositoryTest, KeptSegmentsAreReceivedFieldForField) {
    http->respond("GET", segmentsUrl, result(json::array({segment(1, {}), segment(2, {21, 22})})));
    const auto segments = runTask(repository.getBodySegmentExercises("user 1"));
    // Fatal on purpose, since reading segments[0] from an empty list would be undefined behaviour.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0], BodySegmentExercise::fromJson(segment(2, {21, 22})));
}

TEST_F(PrescriptionsRepositoryTest, FailuresAreTheRepositorysOwn) {
    using Answer = FakeHttpClient::Answer;
    struct Row {
        std::string what;
        Answer answer;
        std::string segments;
        std::string exercise;
    };
    // A 404 for a single exercise gives a failure with no cause attached, while the same status
    // for the list keeps its ApiClientError. An answer of status 200 without the expected content
    // counts as an API error too. Transport errors are not wrapped by either call.
    const std::vector<Row> rows = {
        {"404", status(404), "GetBodySegmentExercisesFailure <- ApiClientError",
         "GetPrescribedExerciseFailure"},
        {"500", status(500), "GetBodySegmentExercisesFailure <- ApiClientError",
         "GetPrescribedExerciseFailure <- ApiClientError"},
        {"malformed answer", result(json{{"unexpected", true}}),
         "GetBodySegmentExercisesFailure <- ApiClientError",
         "GetPrescribedExerciseFailure <- ApiClientError"},
        {"transport passes through", HttpTransportError("offline"), "HttpTransportError",
         "HttpTransportError"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The visit unpacks the variant, so respondOnce receives the response or the transport
        // error itself. The answer is passed on without being moved from, because the same row is
        // used again for the second call.
        std::visit([&](auto&& answer) { http->respondOnce("GET", segmentsUrl, answer); }, row.answer);
        EXPECT_EQ(outcome(repository.getBodySegmentExercises("user 1")), row.segments);
        std::visit(
            [&](auto&& answer) { http->respondOnce("GET", base + "/api/v1/partner_exercises/8", answer); },
            row.answer);
        EXPECT_EQ(outcome(repository.getPrescribedExercise(8)), row.exercise);
    }
}

TEST_F(PrescriptionsRepositoryTest, GetPrescribedExerciseReturnsTheExerciseAsReceived) {
    http->respond("GET", base + "/api/v1/partner_exercises/8", result(exercise(8)));
    EXPECT_EQ(runTask(repository.getPrescribedExercise(8)),
              kelo::api::PrescribedExercise::fromJson(exercise(8)));
}

} // namespace
