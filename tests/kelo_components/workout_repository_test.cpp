/*
 * Checks the workout repository from its provider down to the HTTP request, with a fake client
 * standing in for the network. The fixture stores module keys in a container, and each test queues
 * an answer in the fake, runs a repository task to its end, then looks at the recorded request,
 * the converted result or the failure text. The fake and the container are shared within a test,
 * so an answer has to be queued before the call that consumes it. Together the tests pin down
 * exact URLs, conversion, error wording and how the repository reacts to changed keys.
 */
#include "kelo_api/envelope.h"
#include "kelo_components/features/workout/data/workout_repository.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::workout {

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the namespace
// of Equipment and not in the anonymous one below. With it, a failed comparison prints readable
// text instead of raw bytes.
void PrintTo(const Equipment& equipment, std::ostream* out) {
    *out << toString(equipment);
}

} // namespace kelo::workout

namespace {

using namespace kelo::workout;
using kelo::api::EnvelopeError;
using kelo::components::httpClientProvider;
using kelo::components::moduleKeysManagerProvider;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;
using kelo::reactive::Container;
using nlohmann::json;

const std::string base = "https://api.example.test";

// Serialises the body exactly as given, so a test can send an envelope that lacks its flag or
// contradicts its status code.
HttpResponse answer(int status, json body) {
    return {.status = status, .headers = {{"content-type", "application/json"}}, .body = body.dump()};
}

// Wraps a result in the envelope of an accepted request: status 200 and a boolean success flag
// beside the result.
HttpResponse success(json result) {
    return answer(200, {{"success", true}, {"result", std::move(result)}});
}

// Serves both as the server's answer and as the input for the expected value, so the two cannot
// drift apart.
const json workoutJson = {{"id", 99},
                          {"workout_template_body",
                           {{"workout_name", "Core"},
                            {"workout_blocks", json::array()},
                            {"workout_duration", 20},
                            {"workout_modality", "Strength"},
                            {"workout_description", "d"},
                            {"workout_area_of_body", "Core"}}},
                          {"partner_id", 3},
                          {"created_at", "2024-01-05T10:00:00Z"},
                          {"updated_at", "2024-01-05T10:00:00Z"}};

// Gives tasks with different result types the one type QCoro::Task<>, so that a table row can hold
// any of the operations. The task is taken by value and therefore lives in the coroutine frame
// until the await has finished.
template <typename T>
QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

// The message of the EnvelopeError an operation failed with, or "(no failure)".
template <typename T>
std::string failureOf(QCoro::Task<T> task) {
    // Catches EnvelopeError alone. An exception of another type escapes and fails the test, which
    // is how the tests notice a transport or JSON error that was not converted.
    try {
        runTask(std::move(task));
    } catch (const EnvelopeError& error) {
        return error.message;
    }
    return "(no failure)";
}

// Gives each test its own fake client and container, with keys already stored, so no queued answer
// or cached provider carries over between tests.
class WorkoutRepositoryTest : public ::testing::Test {
protected:
    WorkoutRepositoryTest() { setKeys("key-1"); }

    // May be called again during a test to replace the stored keys. The key rotation test relies
    // on this, while the others keep the values set by the constructor.
    void setKeys(const std::string& apiKey, const std::string& baseUrl = base) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = baseUrl, .apiKey = apiKey, .userId = "user-1"});
    }

    // Reads the provider on each call instead of keeping the pointer, so a test can tell whether
    // the container still hands out the same instance.
    std::shared_ptr<const IWorkoutRepository> repository() {
        return container.read(workoutRepositoryProvider);
    }

    // Has to be declared before the container: members are initialised in declaration order, and
    // the container's override copies this pointer.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http))}};
};

// Compares whole URLs, which fixes the order of the query parameters and their percent encoding as
// well as the path. For example, available_equipment[3] has to arrive as
// available_equipment%5B3%5D, and the space in Full Body as %20.
TEST_F(WorkoutRepositoryTest, EachOperationSendsItsExactRequest) {
    using Call = std::function<QCoro::Task<>(const IWorkoutRepository&)>;
    struct Row {
        std::string what;
        Call call;
        std::string url;
    };
    const std::vector<Row> rows = {
        {"equipment", [](const IWorkoutRepository& r) { return discard(r.fetchEquipment()); },
         base + "/api/v1/exercises/equipment"},
        {"template attributes",
         [](const IWorkoutRepository& r) { return discard(r.fetchTemplateAttributes()); },
         base + "/api/v1/workout_templates/attributes"},
        {"workout from attributes, in the given order, brackets encoded",
         [](const IWorkoutRepository& r) {
             // The list is deliberately not alphabetical, and 3 comes before 12, so a container
             // that sorts its keys on the way to the URL would break the expected string.
             return discard(r.getWorkoutFromAttributes({{"duration", "15"},
                                                        {"area_of_body", "Full Body"},
                                                        {"modality", "Strength"},
                                                        {"user_id", "user-1"},
                                                        {"available_equipment[3]", "3"},
                                                        {"available_equipment[12]", "12"}}));
         },
         base +
             "/api/v1/workout_templates/generate_workout_from_attributes?duration=15&area_of_body=Full%20Body"
             "&modality=Strength&user_id=user-1&available_equipment%5B3%5D=3&available_equipment%5B12%5D=12"},
        {"pre-generated without tags sends only the user",
         [](const IWorkoutRepository& r) { return discard(r.getPregeneratedWorkouts("user-1")); },
         base + "/api/v1/workout_templates/list?user_id=user-1"},
        {"pre-generated with tags sends the user first",
         [](const IWorkoutRepository& r) {
             return discard(r.getPregeneratedWorkouts("user-1", "recommended"));
         },
         base + "/api/v1/workout_templates/list?user_id=user-1&tags=recommended"},
        {"one workout: the template id sits inside the path",
         [](const IWorkoutRepository& r) { return discard(r.getWorkout("user-1", 42)); },
         base + "/api/v1/workout_templates/42/generate_workout?user_id=user-1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A refusal suits every operation, whatever its result type, so no row needs a matching
        // body. The call then fails, but the request has been recorded by that time and the
        // failure text is dropped.
        http->enqueue(answer(200, {{"success", false}}));
        (void)failureOf(row.call(*repository()));
        const auto& request = http->lastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.url, row.url);
        // Equality on the full header collection means that an additional header fails the row
        // just as a missing one does.
        EXPECT_EQ(request.headers, (kelo::platform::HttpHeaders{{"authorization", "Apikey key-1"}}));
        EXPECT_EQ(request.body, "");
    }
}

// Covers lists, attributes and a single workout. An empty array is a valid result and gives an
// empty list, not a failure.
TEST_F(WorkoutRepositoryTest, SuccessfulAnswersConvertTheirResult) {
    http->enqueue(success(json::array({{{"id", 1}, {"label", "Band"}}, {{"id", 2}, {"label", "Mat"}}})));
    EXPECT_EQ(runTask(repository()->fetchEquipment()),
              (std::vector<Equipment>{{.id = 1, .label = "Band"}, {.id = 2, .label = "Mat"}}));

    http->enqueue(success(json::array()));
    EXPECT_TRUE(runTask(repository()->fetchEquipment()).empty());
    http->enqueue(success(json::array()));
    EXPECT_TRUE(runTask(repository()->getPregeneratedWorkouts("user-1", "recommended")).empty());

    http->enqueue(success({{"Modality", {"Strength"}}, {"Duration", {10, 20}}, {"Area_of_body", {"Core"}}}));
    EXPECT_EQ(runTask(repository()->fetchTemplateAttributes()).duration, (std::vector<int>{10, 20}));

    // Comparing with Workout::fromJson shows that the repository passes on the envelope's result
    // member unchanged. How the individual fields are parsed is not tested here.
    http->enqueue(success(workoutJson));
    EXPECT_EQ(runTask(repository()->getWorkout("user-1", 42)), Workout::fromJson(workoutJson));
}

// Calls the same operation for each kind of failure and expects an EnvelopeError every time, be it
// a refusal, an HTTP status, a conversion problem or a lost connection.
TEST_F(WorkoutRepositoryTest, EveryFailureLeavesAsOnePlainExceptionWithATextForm) {
    using Answer = FakeHttpClient::Answer;
    struct Row {
        std::string what;
        Answer answer;
        std::function<bool(const std::string&)> expected;
    };
    // The inner lambda captures the text by value because it outlives the parameter of the outer
    // one: it is stored in a row and called later.
    const auto is = [](std::string text) { return [text](const std::string& m) { return m == text; }; };
    const auto startsWith = [](std::string text) {
        return [text](const std::string& m) { return m.starts_with(text); };
    };
    // The rows show an order of precedence. A non-200 status wins over a body that claims success,
    // and the server's message replaces the default "Error getWorkout" only when it is present and
    // not null.
    const std::vector<Row> rows = {
        {"refused without a message", answer(200, {{"success", false}}), is("Exception: Error getWorkout")},
        {"refused with a null message", answer(200, {{"success", false}, {"error_message", nullptr}}),
         is("Exception: Error getWorkout")},
        {"refused with a message", answer(200, {{"success", false}, {"error_message", "No such template"}}),
         is("Exception: No such template")},
        {"no success flag, even with a result", answer(200, {{"result", workoutJson}}),
         startsWith("Exception: ")},
        {"success that is no boolean", answer(200, {{"success", "true"}, {"result", workoutJson}}),
         startsWith("Exception: ")},
        {"404 whatever the body says", answer(404, {{"success", true}, {"result", workoutJson}}),
         [](const std::string& m) { return m.find("404") != std::string::npos; }},
        {"500 whatever the body says", answer(500, {{"success", true}, {"result", workoutJson}}),
         [](const std::string& m) { return m.find("500") != std::string::npos; }},
        {"result that does not convert", success({{"id", "99"}}),
         [](const std::string& m) { return m.find("Workout") != std::string::npos; }},
        {"body that is not JSON", HttpResponse{.status = 200, .headers = {}, .body = "<html>"},
         [](const std::string& m) { return !m.empty(); }},
        {"no connection", HttpTransportError("connection refused"),
         [](const std::string& m) { return m.find("connection refused") != std::string::npos; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // An Answer holds either a response or a transport error. The visit passes the concrete
        // type to enqueue, so both kinds go through the same loop.
        std::visit([&](auto&& a) { http->enqueue(a); }, row.answer);
        const std::string message = failureOf(repository()->getWorkout("user-1", 42));
        EXPECT_TRUE(row.expected(message)) << message;
    }
}

// The repository has to look up the keys at the time of each request. If it copied them on
// creation, the instance obtained before the change would still send key-1 to the old address.
TEST_F(WorkoutRepositoryTest, OneRepositoryForTheContainerThatFollowsNewKeys) {
    const auto first = repository();
    setKeys("key-2", "https://other.example.test");
    // Compares the two shared pointers, hence the identity of the object and not its contents.
    EXPECT_EQ(repository(), first) << "the repository was rebuilt";

    http->enqueue(success(json::array()));
    // Uses the pointer taken before the keys changed, since a fresh read could hide a stale copy
    // inside the old object.
    runTask(first->fetchEquipment());
    EXPECT_EQ(http->lastRequest().url, "https://other.example.test/api/v1/exercises/equipment");
    EXPECT_EQ(http->lastRequest().headers, (kelo::platform::HttpHeaders{{"authorization", "Apikey key-2"}}));
}

} // namespace
