/*
 * Checks the health score feature below the screen: the flag and state values, the repository that
 * reads them from HTTP, and the controller that joins them. In the controller tests, serve()
 * registers the answers, openScreen() starts the build and setList() expands or collapses the
 * list. Changing the user runs the build again on the same controller. The subscription from
 * openScreen() has to be held while the controller is in use.
 */
#include "kelo_api/envelope.h"
#include "kelo_api/models/json.h"
#include "kelo_components/features/health_score/data/health_score_repository.h"
#include "kelo_components/features/health_score/data/user_body_flag.h"
#include "kelo_components/features/health_score/provider/health_score_controller.h"
#include "kelo_components/features/health_score/provider/health_score_state.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::health_score {

// GoogleTest finds this through the namespace of the argument, so it has to stand beside the type.
// A failed comparison then prints the fields instead of raw bytes.
void PrintTo(const UserBodyFlag& flag, std::ostream* out) {
    *out << toString(flag);
}

void PrintTo(const HealthScoreState& state, std::ostream* out) {
    *out << toString(state);
}

} // namespace kelo::health_score

namespace {

using namespace kelo::health_score;
using kelo::api::EnvelopeError;
using kelo::components::httpClientProvider;
using kelo::components::moduleKeysManagerProvider;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::platform::runTask;
using kelo::reactive::AsyncValue;
using kelo::reactive::Container;
using kelo::reactive::Subscription;
using nlohmann::json;

const std::string base = "https://api.example.test";

// The tests match on the full address, so a request for the wrong user would not find its answer.
std::string scoreUrl(const std::string& user) {
    return base + "/api/v1/movement_health/score?user_id=" + user;
}

std::string flagsUrl(const std::string& user) {
    return base + "/api/v1/body_segments/user_body_flags?user_id=" + user;
}

// Sends the body as given, with status 200 even when it says success is false. That is how the
// service's refusals are simulated.
HttpResponse envelope(json body) {
    return {.status = 200, .headers = {{"content-type", "application/json"}}, .body = body.dump()};
}

HttpResponse success(json result) {
    return envelope({{"success", true}, {"result", std::move(result)}});
}

// Status and label follow from the id, so two flags with the same id are equal and ids are enough
// to tell lists apart.
UserBodyFlag flag(int id) {
    return {.bodySegmentId = id, .status = "RED", .label = "Segment " + std::to_string(id)};
}

std::vector<UserBodyFlag> flags(int from, int count) {
    std::vector<UserBodyFlag> list;
    for (int id = from; id < from + count; ++id)
        list.push_back(flag(id));
    return list;
}

// Goes through text, so that whatever JSON type toJson() returns ends up in the plain array used
// here. It also sends the flags in the form that the code itself writes.
HttpResponse flagsAnswer(const std::vector<UserBodyFlag>& list) {
    json array = json::array();
    for (const auto& f : list)
        array.push_back(json::parse(toJson(f).dump()));
    return success(array);
}

// Reduces a list to its ids, which keeps the order and makes expected values short.
std::vector<int> ids(const std::vector<UserBodyFlag>& list) {
    std::vector<int> result;
    for (const auto& f : list)
        result.push_back(f.bodySegmentId);
    return result;
}

// Runs the task and gives the message of the EnvelopeError it ends with. A success gives a text
// that no expected message matches, and an exception of another type passes through and fails the
// test.
template <typename T>
std::string failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const EnvelopeError& error) {
        return error.message;
    }
    return "(no failure)";
}

TEST(UserBodyFlagTest, ReadsAndWritesItsThreeRequiredKeys) {
    const json wire = {{"body_segment_id", 4}, {"status", "YELLOW"}, {"label", "Left knee"}};
    const UserBodyFlag read = UserBodyFlag::fromJson(wire);
    EXPECT_EQ(read, (UserBodyFlag{.bodySegmentId = 4, .status = "YELLOW", .label = "Left knee"}));
    // Compared as text because the order of the keys matters here: a sorted JSON object would put
    // label before status.
    EXPECT_EQ(toJson(read).dump(), R"({"body_segment_id":4,"status":"YELLOW","label":"Left knee"})");
    EXPECT_EQ(toString(read), "UserBodyFlag(bodySegmentId: 4, status: YELLOW, label: Left knee)");

    // Pairs the key that must be blamed with a broken object: a missing id, an id sent as text, a
    // missing status and a null label. The two keys that are not at fault are valid in each row.
    const std::vector<std::pair<std::string, json>> broken = {
        {"body_segment_id", json::object({{"status", "RED"}, {"label", "Neck"}})},
        {"body_segment_id", json::object({{"body_segment_id", "4"}, {"status", "RED"}, {"label", "Neck"}})},
        {"status", json::object({{"body_segment_id", 4}, {"label", "Neck"}})},
        {"label", json::object({{"body_segment_id", 4}, {"status", "RED"}, {"label", nullptr}})},
    };
    for (const auto& [key, j] : broken) {
        try {
            (void)UserBodyFlag::fromJson(j);
            // Reached when the broken object was read without complaint.
            ADD_FAILURE() << "read " << j.dump();
        } catch (const kelo::json::JsonShapeError& error) {
            EXPECT_EQ(error.key, key) << j.dump();
        }
    }
}

TEST(UserBodyFlagTest, EqualityAndHashCoverEveryField) {
    const std::hash<UserBodyFlag> hash;
    const UserBodyFlag neck{.bodySegmentId = 1, .status = "RED", .label = "Neck"};
    EXPECT_EQ(hash(neck), hash(UserBodyFlag(neck)));
    // Each of these differs from neck in a single field, so leaving that field out of the
    // comparison or the hash would show up. Unequal hashes are not guaranteed for values in
    // general; the check holds for these three.
    for (const UserBodyFlag& other :
         {UserBodyFlag{2, "RED", "Neck"}, UserBodyFlag{1, "GREEN", "Neck"}, UserBodyFlag{1, "RED", "Back"}}) {
        EXPECT_NE(other, neck);
        EXPECT_NE(hash(other), hash(neck)) << toString(other);
    }
}

TEST(HealthScoreStateTest, ComparesListsInOrderAndHasATextForm) {
    // The total of 5 is larger than the two flags listed, as in a collapsed list, so the two must
    // be kept as separate values.
    const HealthScoreState state{.score = 72, .userBodyFlags = {flag(1), flag(2)}, .totalBodyFlags = 5};
    EXPECT_EQ(toString(state),
              "HealthScoreState(score: 72, userBodyFlags: [UserBodyFlag(bodySegmentId: 1, status: "
              "RED, label: Segment 1), UserBodyFlag(bodySegmentId: 2, status: RED, label: "
              "Segment 2)], totalBodyFlags: 5)");
    HealthScoreState reordered = state;
    // Same flags, same total, other order: the states must differ, because the order is what the
    // user sees.
    reordered.userBodyFlags = {flag(2), flag(1)};
    EXPECT_NE(reordered, state);
    EXPECT_EQ(std::hash<HealthScoreState>{}(HealthScoreState(state)), std::hash<HealthScoreState>{}(state));
}

class HealthScoreTest : public ::testing::Test {
protected:
    // Sets the keys once the container exists, so requests have an address, an API key and a user
    // from the start.
    HealthScoreTest() { setUser("user-1"); }

    void setUser(const std::string& userId) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base, .apiKey = "key-1", .userId = userId});
    }

    // Registers both answers that a build needs. Calling it again for the same user replaces them,
    // which the row-by-row test uses.
    void serve(const std::string& user, int score, const std::vector<UserBodyFlag>& list) {
        http->respond("GET", scoreUrl(user), success({{"movement_health_score", score}}));
        http->respond("GET", flagsUrl(user), flagsAnswer(list));
    }

    // Listening is what starts the build. The returned subscription stands for the open screen:
    // once it is dropped and events have run, the controller is removed, so the caller must keep
    // it in a variable.
    Subscription openScreen() {
        return container.listen(healthScoreControllerProvider, [](const auto&) {});
    }
    AsyncValue<HealthScoreState> state() { return container.read(healthScoreControllerProvider); }
    std::shared_ptr<HealthScoreController> controller() {
        return container.notifier(healthScoreControllerProvider);
    }

    // Comes before the container because the override below takes a copy of this pointer.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http))}};
};

TEST_F(HealthScoreTest, RepositoryReadsScoreAndFlagsForTheUser) {
    // Keeps the repository's provider in use for the whole test, as an open screen would.
    auto inUse = container.listen(healthScoreRepositoryProvider, [](const auto&) {});
    const auto repository = container.read(healthScoreRepositoryProvider);
    http->respond("GET", scoreUrl("user-1"), success({{"movement_health_score", 64}}));
    EXPECT_EQ(runTask(repository->getUserHealthScore("user-1")), 64);
    // Compares the complete set of headers, so nothing but the authorisation made from the API key
    // may be sent.
    EXPECT_EQ(http->lastRequest().headers, (kelo::platform::HttpHeaders{{"authorization", "Apikey key-1"}}));

    http->respond("GET", scoreUrl("user-1"), success(json::object()));
    EXPECT_EQ(runTask(repository->getUserHealthScore("user-1")), 0) << "an absent score counts as 0";

    // The ids are out of order on purpose: the repository must pass on the service's order and not
    // sort.
    http->respond("GET", flagsUrl("user-1"), flagsAnswer({flag(3), flag(1)}));
    EXPECT_EQ(runTask(repository->getUserBodyFlags("user-1")), (std::vector<UserBodyFlag>{flag(3), flag(1)}));
}

TEST_F(HealthScoreTest, RepositoryFailuresCarryTheTextFormOfTheCause) {
    auto inUse = container.listen(healthScoreRepositoryProvider, [](const auto&) {});
    const auto repository = container.read(healthScoreRepositoryProvider);
    // One refusal and the message each call must make of it. Without an error_message the text
    // names the call that failed; with one, both calls report the service's words after the same
    // prefix.
    struct Row {
        std::string what;
        HttpResponse answer;
        std::string score;
        std::string flags;
    };
    const std::vector<Row> rows = {
        {"refused without a message", envelope({{"success", false}}), "Exception: Error getUserHealthScore",
         "Exception: Error getUserBodyFlags"},
        {"refused with a message", envelope({{"success", false}, {"error_message", "Unknown user"}}),
         "Exception: Unknown user", "Exception: Unknown user"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        http->respond("GET", scoreUrl("user-1"), row.answer);
        http->respond("GET", flagsUrl("user-1"), row.answer);
        EXPECT_EQ(failureOf(repository->getUserHealthScore("user-1")), row.score);
        EXPECT_EQ(failureOf(repository->getUserBodyFlags("user-1")), row.flags);
    }
}

TEST_F(HealthScoreTest, MoreThanFourFlagsStartCollapsedToThree) {
    struct Row {
        int count;
        std::vector<int> shown;
    };
    // The edge lies between 4 and 5: four flags are shown whole, five drop to the first three. The
    // total keeps the full count in both cases.
    const std::vector<Row> rows = {
        {0, {}},
        {4, {1, 2, 3, 4}},
        {5, {1, 2, 3}},
        {7, {1, 2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.count) + " flags");
        serve("user-1", 81, flags(1, row.count));
        {
            // Lives in a block of its own, so that leaving it closes the screen before the next
            // row registers new answers.
            auto screen = openScreen();
            // The fake answers at once, so the build has finished by the time openScreen() returns
            // and no events need to run.
            ASSERT_TRUE(state().hasValue());
            EXPECT_EQ(state().value().score, 81);
            EXPECT_EQ(ids(state().value().userBodyFlags), row.shown);
            EXPECT_EQ(state().value().totalBodyFlags, row.count);
        }
        QCoreApplication::processEvents(); // the screen closed: the next row opens a new controller
        // Without this check a controller left over from the earlier row could answer for the next
        // one with old data.
        ASSERT_FALSE(container.exists(healthScoreControllerProvider));
    }
}

TEST_F(HealthScoreTest, ExpandingAndCollapsingNeedNoFetch) {
    serve("user-1", 50, flags(1, 5));
    auto screen = openScreen();
    const std::size_t fetched = http->requests().size();
    // One request for the score and one for the flags. This is the count that expanding must not
    // raise.
    ASSERT_EQ(fetched, 2u);

    controller()->setList(true);
    EXPECT_EQ(ids(state().value().userBodyFlags), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(state().isLoading());
    controller()->setList(false);
    // Collapsing cuts the full list that the controller keeps, so score and total come back
    // unchanged beside the first three flags.
    EXPECT_EQ(state().value(),
              (HealthScoreState{.score = 50, .userBodyFlags = flags(1, 3), .totalBodyFlags = 5}));
    EXPECT_EQ(http->requests().size(), fetched);
}

TEST_F(HealthScoreTest, ANewUserSeesOnlyTheirOwnFlags) {
    serve("user-1", 50, flags(1, 5));
    serve("user-2", 60, flags(11, 3));
    auto screen = openScreen();
    // Held across the change of user to show that the same object builds again. Lists kept from
    // the first build would then still be there unless the new build replaces them.
    const auto sameController = controller();
    sameController->setList(true);

    setUser("user-2");
    ASSERT_EQ(controller(), sameController);
    EXPECT_EQ(state().value(),
              (HealthScoreState{.score = 60, .userBodyFlags = flags(11, 3), .totalBodyFlags = 3}));
    // Expanding reveals the full list the controller holds. Had the first user's five flags stayed
    // in it, eight ids would appear here instead of three.
    sameController->setList(true);
    EXPECT_EQ(ids(state().value().userBodyFlags), (std::vector<int>{11, 12, 13}));

    // Back to a user with more than four: collapsed to that user's own first three.
    setUser("user-1");
    EXPECT_EQ(state().value(),
              (HealthScoreState{.score = 50, .userBodyFlags = flags(1, 3), .totalBodyFlags = 5}));
}

// The score is asked for first and the flags only once it has arrived, so a refused score leaves a
// single request.
TEST_F(HealthScoreTest, AFailedScoreFailsTheBuildWithoutAskingForFlags) {
    http->respond("GET", scoreUrl("user-1"), envelope({{"success", false}}));
    auto screen = openScreen();
    ASSERT_TRUE(state().hasError());
    EXPECT_EQ(http->requests().size(), 1u);
    EXPECT_THROW(controller()->setList(true), EnvelopeError) << "setList must rethrow the build's failure";
}

// The first user's build is still waiting for its score when the second user's build completes.
// When the old one wakes up it must not add its flags, or the list would hold ids 1 and 2 beside
// 11 and 12.
TEST_F(HealthScoreTest, AStaleBuildDoesNotGrowTheLists) {
    serve("user-1", 50, flags(1, 2));
    serve("user-2", 60, flags(11, 2));
    http->holdNext(1); // user-1's score
    auto screen = openScreen();
    setUser("user-2");
    http->release(0); // the superseded build now finishes

    // Looks at the full list as well as the shown one, since leftovers there would come to light
    // only on expanding.
    EXPECT_EQ(ids(controller()->originalUserBodyFlags()), (std::vector<int>{11, 12}));
    EXPECT_EQ(ids(state().value().userBodyFlags), (std::vector<int>{11, 12}));
}

} // namespace
