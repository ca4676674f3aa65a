/*
 * Checks that a usage counter rises at once, whatever becomes of the event posted for it, and that
 * API clients carry the module keys they were built from. A reactive container holds the providers
 * under test, with a scripted fake in place of the network. Tests that use the fixture set the
 * keys first, then trigger an increment or a request, and read the outcome from provider state and
 * the fake's request log.
 */
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelo::components {

// GoogleTest finds this through the argument's namespace, so it has to stay beside UsageData,
// outside the unnamed namespace below.
void PrintTo(const UsageData& data, std::ostream* os) {
    *os << toString(data);
}

namespace {

using kelo::platform::FakeHttpClient;
using kelo::platform::HttpHeaders;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;
using kelo::reactive::Container;

constexpr const char* eventsUrl = "https://api.example.test/api/v1/events";

HttpResponse answer(int status, std::string body = "") {
    return HttpResponse{.status = status, .headers = {}, .body = std::move(body)};
}

// The container's initializer reads http, so http must be declared first. Test and providers share
// the one fake, and a new fixture starts with zero counts and an empty request log.
struct Fixture {
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    Container container{{httpClientProvider.overrideWithValue(http)}};

    void configure(std::string baseUrl, std::string apiKey, std::string userId) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys(
                {.apiBaseUrl = std::move(baseUrl), .apiKey = std::move(apiKey), .userId = std::move(userId)});
    }
    std::shared_ptr<UsageDataManager> usage() { return container.notifier(usageDataManagerProvider); }
    // The dump is compared as text, so the order of the keys counts as well as their values.
    std::string report() { return toJson(container.read(usageDataManagerProvider)).dump(); }
};

// Joins the parts without JSON escaping, so the arguments must hold no quotes or backslashes. The
// three unused fields are expected as explicit nulls: leaving one out of the body would fail the
// comparison.
std::string eventBody(const std::string& userId, const std::string& name) {
    return R"({"user_id":")" + userId + R"(","name":")" + name +
           R"(","ref_type":null,"ref_id":null,"properties":null})";
}

TEST(UsageDataTest, ThreeStartedAssessmentsAreReportedAndEachPostsItsEvent) {
    Fixture fixture;
    fixture.configure("https://api.example.test", "key-1", "user-7");
    fixture.http->respond("POST", eventsUrl, answer(200));

    for (int i = 0; i < 3; ++i)
        fixture.usage()->incrementAssessmentsStarted();

    EXPECT_EQ(fixture.report(), R"({"assessmentsStarted":3,"assessmentsSubmitted":0,"exercisesViewed":0,)"
                                R"("workoutsStarted":0,"workoutsCompleted":0})");
    // Asserted before the loop, because a loop over an empty log would pass without checking
    // anything.
    ASSERT_EQ(fixture.http->requests().size(), 3u);
    for (const auto& request : fixture.http->requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.url, eventsUrl);
        EXPECT_EQ(request.headers,
                  (HttpHeaders{{"Authorization", "Apikey key-1"}, {"content-type", "application/json"}}));
        EXPECT_EQ(request.body, eventBody("user-7", "assessment_started"));
    }
}

TEST(UsageDataTest, EachIncrementCountsItsOwnCounterAndNamesItsEvent) {
    struct Row {
        std::function<void(UsageDataManager&)> increment;
        // Names one counter and leaves the rest at their defaults, so an increment that also
        // touched another compared counter would fail.
        UsageData expected;
        std::string event;
    };
    const std::vector<Row> rows = {
        {&UsageDataManager::incrementAssessmentsStarted, {.assessmentsStarted = 1}, "assessment_started"},
        {&UsageDataManager::incrementAssessmentsSubmitted,
         {.assessmentsSubmitted = 1},
         "assessment_submitted"},
        {&UsageDataManager::incrementWorkoutsStarted, {.workoutsStarted = 1}, "workout_started"},
        {&UsageDataManager::incrementWorkoutsCompleted, {.workoutsCompleted = 1}, "workout_completed"},
    };
    for (const auto& row : rows) {
        // A fresh fixture for each row keeps the expected count at 1 and the log at one request.
        Fixture fixture;
        fixture.configure("https://api.example.test", "key-1", "user-7");
        fixture.http->respond("POST", eventsUrl, answer(200));
        row.increment(*fixture.usage());
        EXPECT_EQ(fixture.container.read(usageDataManagerProvider), row.expected) << row.event;
        ASSERT_EQ(fixture.http->requests().size(), 1u) << row.event;
        EXPECT_EQ(fixture.http->lastRequest().body, eventBody("user-7", row.event));
    }
}

TEST(UsageDataTest, CountsStandWhateverBecomesOfTheEventRequest) {
    struct Row {
        std::string what;
        std::string baseUrl;
        std::function<void(FakeHttpClient&)> script;
        // Two increments run per row. Both are posted even when the first post fails, hence 2; an
        // empty base address sends nothing, hence 0, yet the counts still rise.
        std::size_t requestsSent;
    };
    const std::vector<Row> rows = {
        {"unreachable service", "https://api.example.test",
         [](FakeHttpClient& http) {
             http.respond("POST", eventsUrl, HttpTransportError("connection refused"));
         },
         2},
        {"rejected event", "https://api.example.test",
         [](FakeHttpClient& http) { http.respond("POST", eventsUrl, answer(500, "down")); }, 2},
        {"no service address yet", "", [](FakeHttpClient&) {}, 0},
    };
    for (const auto& row : rows) {
        Fixture fixture;
        fixture.configure(row.baseUrl, "key-1", "user-7");
        row.script(*fixture.http);
        fixture.usage()->incrementWorkoutsStarted();
        fixture.usage()->incrementWorkoutsCompleted();
        // Gives queued work a turn before the checks, so that a late effect of a failed post on
        // the counts would show.
        QCoreApplication::processEvents();
        EXPECT_EQ(fixture.container.read(usageDataManagerProvider),
                  (UsageData{.workoutsStarted = 1, .workoutsCompleted = 1}))
            << row.what;
        EXPECT_EQ(fixture.http->requests().size(), row.requestsSent) << row.what;
    }
}

TEST(UsageDataTest, AnIncrementDoesNotWaitForItsEvent) {
    Fixture fixture;
    fixture.configure("https://api.example.test", "key-1", "user-7");
    fixture.http->holdAll(true);
    fixture.usage()->incrementAssessmentsSubmitted();
    // The post is still held here, so a count of 1 shows that the state changes without an answer.
    EXPECT_EQ(fixture.container.read(usageDataManagerProvider).assessmentsSubmitted, 1);
    EXPECT_EQ(fixture.http->heldCount(), 1u);

    // Set up before the release so that the held post can end in a rejection, which must not take
    // the count back to 0.
    fixture.http->respond("POST", eventsUrl, answer(500));
    fixture.http->releaseAll();
    EXPECT_EQ(fixture.container.read(usageDataManagerProvider).assessmentsSubmitted, 1);
}

TEST(UsageDataTest, ValueEqualityCopyAndTextFormLeaveExercisesViewedOut) {
    const UsageData counted{
        .assessmentsStarted = 1, .assessmentsSubmitted = 2, .workoutsStarted = 3, .workoutsCompleted = 4};
    UsageData viewed = counted;
    viewed.exercisesViewed = 9;
    EXPECT_EQ(counted, viewed);
    EXPECT_EQ(std::hash<UsageData>{}(counted), std::hash<UsageData>{}(viewed));
    EXPECT_NE(counted, counted.copyWith({.workoutsCompleted = 5}));
    // Five values go in and four remain, since viewed equals counted. The three copies each differ
    // in one counter; together with the check above, all four compared counters are shown to
    // matter.
    const std::unordered_set<UsageData> distinct = {counted, counted.copyWith({.assessmentsStarted = 2}),
                                                    counted.copyWith({.assessmentsSubmitted = 3}),
                                                    counted.copyWith({.workoutsStarted = 4}), viewed};
    EXPECT_EQ(distinct.size(), 4u);

    const UsageData copy = viewed.copyWith({.assessmentsSubmitted = 7});
    // Counters not passed to copyWith keep their values, 1, 3 and 4. The exception is
    // exercisesViewed, which reads 0 here although viewed holds 9.
    EXPECT_EQ(toString(copy), "UsageData(assessmentsStarted: 1, assessmentsSubmitted: 7, exercisesViewed: 0, "
                              "workoutsStarted: 3, workoutsCompleted: 4)");
    // JSON does carry exercisesViewed, so two values that compare equal can still give different
    // reports.
    EXPECT_EQ(toJson(viewed).dump(),
              R"({"assessmentsStarted":1,"assessmentsSubmitted":2,"exercisesViewed":9,)"
              R"("workoutsStarted":3,"workoutsCompleted":4})");
}

TEST(ApiProvidersTest, NewKeysMakeANewClientWhileAnOldResourceKeepsItsAddressAndKey) {
    Fixture fixture;
    fixture.configure("https://old.example.test", "old-key", "user-1");
    const std::shared_ptr<api::KeloApi> first = fixture.container.read(apiClientProvider);
    EXPECT_EQ(fixture.container.read(apiClientProvider), first);

    fixture.configure("https://new.example.test", "new-key", "user-1");
    const std::shared_ptr<api::KeloApi> second = fixture.container.read(apiClientProvider);
    EXPECT_NE(second, first);

    // This answer is queued without an address, so the target of the call is checked from the
    // request log instead.
    fixture.http->enqueue(answer(200));
    runTask(first->eventsResource().submitEvent({.userId = "user-1", .name = "workout_started"}));
    EXPECT_EQ(fixture.http->lastRequest().url, "https://old.example.test/api/v1/events");
    EXPECT_EQ(fixture.http->lastRequest().headers.front().second, "Apikey old-key");

    fixture.http->enqueue(answer(200));
    runTask(second->eventsResource().submitEvent({.userId = "user-1", .name = "workout_started"}));
    EXPECT_EQ(fixture.http->lastRequest().url, "https://new.example.test/api/v1/events");
    EXPECT_EQ(fixture.http->lastRequest().headers.front().second, "Apikey new-key");
}

TEST(ApiProvidersTest, TheRestClientTakesTheKeysCurrentWhenItIsMade) {
    Fixture fixture;
    fixture.configure("https://api.example.test/root", "", "user-1");
    const api::RestClient client = fixture.container.read(restClientProvider);
    // An empty key does not drop the header: the prefix is sent with its trailing space and
    // nothing after it.
    EXPECT_EQ(client.defaultHeaders(), (HttpHeaders{{"authorization", "Apikey "}}));

    fixture.http->enqueue(answer(200, "{}"));
    runTask(client.get("/api/v1/equipment"));
    // The path of the base address is kept: /root is followed by the request path.
    EXPECT_EQ(fixture.http->lastRequest().url, "https://api.example.test/root/api/v1/equipment");

    // A client in use is not swapped under its user by new keys...
    {
        int rebuilds = 0;
        // This subscription is what counts as use. It ends with the block, so the variable must
        // stay alive until the checks inside have run.
        const auto inUse =
            fixture.container.listen(restClientProvider, [&](const api::RestClient&) { ++rebuilds; });
        fixture.configure("https://api.example.test", "key-2", "user-1");
        EXPECT_EQ(rebuilds, 0);
        EXPECT_EQ(fixture.container.read(restClientProvider).defaultHeaders(),
                  (HttpHeaders{{"authorization", "Apikey "}}));
    }
    // ...but once nothing uses it, the next use builds one from the keys of that moment.
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.container.read(restClientProvider).defaultHeaders(),
              (HttpHeaders{{"authorization", "Apikey key-2"}}));
}

TEST(ApiProvidersTest, WithoutATransportTheClientsSayWhatIsMissing) {
    Container container;
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { (void)container.read(apiClientProvider); },
             [&] { (void)container.read(restClientProvider); },
         }) {
        try {
            read();
            // Reached only if the read returns normally; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "no HTTP client: override httpClientProvider");
        }
    }
}

} // namespace
} // namespace kelo::components
