/*
 * Checks how repositories and the lists built on them react to new module keys, judged by the
 * requests a fake HTTP client records. A change of keys replaces the repositories, but a list
 * loads again only when the user changes. Replies for two users are in place before the first keys
 * are set. Loads finish without the event loop, which is run only where an unused provider has to
 * be dropped. Request counts are taken relative to a starting point, since one client serves all
 * rows of a test.
 */
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/repository_providers.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelo::components;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::reactive::Container;
using nlohmann::json;

const std::string base = "https://api.example.test";

// Wraps the value under "result", the envelope successful replies have here. Failing replies are
// built directly from a status instead.
HttpResponse result(json value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = json{{"result", value}}.dump()};
}

// Serves both as a list entry and as the reply for a single assessment; only the id and the label
// made from it vary.
json assessment(int id) {
    return {{"id", id},
            {"partner_id", 1},
            {"label", "Assessment " + std::to_string(id)},
            {"assessment_thumbnail", "t.png"},
            {"assessment_type", "Drop-down"},
            {"cues", json::array()},
            {"description", ""},
            {"available_assessment_values", json::array()},
            {"is_bilateral", false}};
}

json prescribedExercise(int id) {
    return {{"id", id}, {"name", "Exercise"}, {"is_bilateral", false}, {"exercise_cues", json::array()}};
}

class RepositoryProvidersTest : public ::testing::Test {
protected:
    RepositoryProvidersTest() {
        // Two of the URLs name the user and need a reply for each one. The other two are the same
        // in both rounds and are simply set again.
        for (const std::string user : {"user-1", "user-2"}) {
            http->respond("GET", base + "/api/v1/assessments", result(json::array({assessment(1)})));
            http->respond("GET", base + "/api/v1/assessment_values?user_id=" + user, result(json::array()));
            http->respond(
                "GET", base + "/api/v1/assessments_dimensions",
                result({{"assessment_series", json::array()}, {"assessment_categories", json::array()}}));
            http->respond(
                "GET",
                base + "/api/v1/body_segments/body_segment_exercises?user_id=" + user +
                    "&exclude_all_equipment=true",
                result(json::array({{{"body_segment_id", 1},
                                     {"status", "RED"},
                                     {"label", "Neck"},
                                     {"prescribed_execises", json::array({prescribedExercise(5)})}}})));
        }
        // The keys come last, so that a load they lead to finds its replies ready.
        setKeys("key-1", "user-1");
    }

    // The base URL never varies, so a test changes the key, the user or both, and nothing else.
    void setKeys(const std::string& apiKey, const std::string& userId) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base, .apiKey = apiKey, .userId = userId});
    }

    // "GET <url> [<Authorization header>]" for each request from `from` on.
    std::vector<std::string> requestsFrom(std::size_t from) const {
        std::vector<std::string> lines;
        // A start at or past the end gives an empty list, which is how a refetch that did not
        // happen shows up.
        for (std::size_t i = from; i < http->requests().size(); ++i) {
            const auto& request = http->requests()[i];
            // Stays empty when the request has no such header, and the line then ends in "[]".
            std::string authorization;
            for (const auto& [name, value] : request.headers) {
                if (name == "Authorization")
                    authorization = value;
            }
            lines.push_back(request.method + " " + request.url + " [" + authorization + "]");
        }
        return lines;
    }

    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    // Declared after the client, which its initializer needs.
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http))}};
};

TEST_F(RepositoryProvidersTest, ListsRefetchWhenTheUserChangesButNotForANewKeyAlone) {
    // The providers have different types, so each row hides its own behind functions with a common
    // signature and one loop can serve both.
    struct Row {
        std::string what;
        std::function<kelo::reactive::Subscription()> listen;
        std::function<bool()> hasData;
        // One load of the assessments takes four requests and one load of the prescriptions takes
        // one.
        std::size_t requestsPerLoad;
        std::string firstRequestForUser2;
    };
    const std::vector<Row> rows = {
        {"assessments", [&] { return container.listen(assessmentsProvider, [](const auto&) {}); },
         [&] { return container.read(assessmentsProvider).hasValue(); }, 4,
         "GET " + base + "/api/v1/assessments [Apikey key-2]"},
        {"prescriptions", [&] { return container.listen(prescriptionsProvider, [](const auto&) {}); },
         [&] { return container.read(prescriptionsProvider).hasValue(); }, 1,
         "GET " + base +
             "/api/v1/body_segments/body_segment_exercises?user_id=user-2&exclude_all_equipment=true [Apikey "
             "key-2]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QCoreApplication::processEvents(); // drops the list of the row before
        // The row before ended with key-2 and user-2, so the starting keys have to be set again
        // before the list is listened to.
        setKeys("key-1", "user-1");
        const std::size_t before = http->requests().size();
        // Lives to the end of the round, so the list stays watched through both changes of keys.
        auto subscription = row.listen();
        ASSERT_TRUE(row.hasData());
        ASSERT_EQ(http->requests().size(), before + row.requestsPerLoad);

        // Only the key differs, so the count must stand still and the data already loaded must
        // remain.
        setKeys("key-2", "user-1");
        EXPECT_EQ(http->requests().size(), before + row.requestsPerLoad)
            << "a new key alone refetched the list";
        EXPECT_TRUE(row.hasData());

        // The key was changed one step earlier without a fetch. This refetch is the first to show
        // whether the list picked up the new repository: its header has to name key-2, not key-1.
        setKeys("key-2", "user-2");
        // Skips the requests of the first load, so what is left belongs to the refetch. A full
        // load is expected again, four requests or one.
        const auto refetch = requestsFrom(before + row.requestsPerLoad);
        ASSERT_EQ(refetch.size(), row.requestsPerLoad) << "a new user did not refetch the list";
        EXPECT_EQ(refetch.front(), row.firstRequestForUser2)
            << "the refetch must use the repository of the new keys";
    }
}

TEST_F(RepositoryProvidersTest, RepositoriesAreReplacedWithTheClient) {
    const auto assessments = container.read(assessmentsRepositoryProvider);
    const auto prescriptions = container.read(prescriptionsRepositoryProvider);
    // Reading twice under the same keys gives the same repository, so the difference seen below
    // comes from the new key.
    EXPECT_EQ(container.read(assessmentsRepositoryProvider), assessments);

    // The user stays the same, yet both repositories are replaced. This is the counterpart to the
    // lists, which keep their data in that case.
    setKeys("key-2", "user-1");
    EXPECT_NE(container.read(assessmentsRepositoryProvider), assessments);
    EXPECT_NE(container.read(prescriptionsRepositoryProvider), prescriptions);
}

TEST_F(RepositoryProvidersTest, InvalidatingTheAssessmentListReloadsIt) {
    auto subscription = container.listen(assessmentsProvider, [](const auto&) {});
    // The fixture is new for this test, so this counts the first load alone, and a complete reload
    // has to double it.
    const std::size_t loaded = http->requests().size();
    container.invalidate(assessmentsProvider);
    (void)container.read(assessmentsProvider);
    EXPECT_EQ(http->requests().size(), loaded * 2);
}

// Both kinds of item use id 7 but different URLs, so each row has its own first request to count.
TEST_F(RepositoryProvidersTest, SingleItemFamiliesFetchOncePerIdAndAreDroppedWhenUnused) {
    http->respond("GET", base + "/api/v1/assessments/7", result(assessment(7)));
    http->respond("GET", base + "/api/v1/partner_exercises/7", result(prescribedExercise(7)));
    struct Row {
        std::string what;
        std::function<kelo::reactive::Subscription()> listen;
        std::function<int()> loadedId;
        std::function<bool()> exists;
    };
    const std::vector<Row> rows = {
        {"assessment", [&] { return container.listen(getAssessmentProvider(7), [](const auto&) {}); },
         [&] { return container.read(getAssessmentProvider(7)).value().id; },
         [&] { return container.exists(getAssessmentProvider(7)); }},
        {"prescribed exercise",
         [&] { return container.listen(getPrescribedExerciseProvider(7), [](const auto&) {}); },
         [&] { return container.read(getPrescribedExerciseProvider(7)).value().id; },
         [&] { return container.exists(getPrescribedExerciseProvider(7)); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = http->requests().size();
        {
            // Two listeners on one id must share a single member, hence one request for both. They
            // go out of scope together at the end of the block, which leaves the item unused.
            auto page = row.listen();
            auto sameIdElsewhere = row.listen();
            EXPECT_EQ(row.loadedId(), 7);
            EXPECT_EQ(http->requests().size(), before + 1) << "two members with one id fetched twice";
        }
        // An unused item is dropped by the event loop and not at the moment its last listener
        // goes, so the loop has to run before the check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(row.exists()) << "a closed page left its item alive";
    }
}

TEST_F(RepositoryProvidersTest, AMissingAssessmentIsAnErrorState) {
    http->respond("GET", base + "/api/v1/assessments/8", HttpResponse{.status = 404});
    // Keeps the item alive, so the read below sees the failed request.
    auto subscription = container.listen(getAssessmentProvider(8), [](const auto&) {});
    const auto state = container.read(getAssessmentProvider(8));
    ASSERT_TRUE(state.hasError());
    // Asking for the value throws the repository's own failure type, so callers do not have to
    // know the client's errors.
    EXPECT_THROW(state.value(), kelo::assessments_repository::GetAssessmentFailure);
}

} // namespace
