/*
 * Tests that providers fetch through a repository built for the current module keys, share one
 * fetch among listeners, and do not carry one user's data over to the next. A fake HTTP client,
 * put into the container through an override, holds scripted answers and a log of requests; the
 * tests judge by that log and by the providers' states. An answer must be scripted before its
 * request is answered, and a subscription must be held while a provider is under test. Work left
 * to the Qt event loop, such as dropping an unlistened provider, gets its turn when a test calls
 * processEvents.
 */
#include "kelo_components/features/health_score/provider/health_score_controller.h"
#include "kelo_components/features/relief/provider/relief_flow_controller.h"
#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_controller.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/services/repository_providers.h"
#include "support/fake_clock.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace kelo::components;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::reactive::Container;
using nlohmann::json;

// Scripted URLs and the apiBaseUrl in the module keys are both built from this, so that a request
// finds its scripted answer.
const std::string base = "https://api.example.test";

// Puts the value under "result" in a 200 answer, so an empty array still arrives as a well-formed
// envelope and not as an empty body.
HttpResponse result(json value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = json{{"result", value}}.dump()};
}

// The second client's envelope.
HttpResponse success(json value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = json{{"success", true}, {"result", value}}.dump()};
}

// The id goes into the label as well, so assessment(7) is named "Assessment 7". The other fields
// are the same for every id.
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
    // Both users are scripted up front because a test switches user in mid-run and expects the
    // refetch at once. The assessment and dimension URLs name no user, so the second pass scripts
    // the same answers again; the other two URLs differ by user_id.
    RepositoryProvidersTest() {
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
        // Nothing listens to a list yet, so setting the first keys sends no list request and the
        // log starts without one.
        setKeys("key-1", "user-1");
    }

    // Key and user change in one update, so a test that wants to vary just one of them must pass
    // the other unchanged.
    void setKeys(const std::string& apiKey, const std::string& userId) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base, .apiKey = apiKey, .userId = userId});
    }

    // "GET <url> [<Authorization header>]" for each request from `from` on.
    std::vector<std::string> requestsFrom(std::size_t from) const {
        // The header name must match exactly. A request without that header gives a line ending in
        // "[]", and a `from` at or past the end of the log gives an empty list.
        std::vector<std::string> lines;
        for (std::size_t i = from; i < http->requests().size(); ++i) {
            const auto& request = http->requests()[i];
            std::string authorization;
            for (const auto& [name, value] : request.headers) {
                if (name == "Authorization")
                    authorization = value;
            }
            lines.push_back(request.method + " " + request.url + " [" + authorization + "]");
        }
        return lines;
    }

    // Must stay above container: members are built in declaration order, and container's
    // initialiser copies this pointer.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    // The container gets the same object under its HttpClient interface, while the tests keep the
    // fake's own type for scripting answers and reading the log.
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http))}};
};

// Separates the two causes of a reload. Changing the key first, with the user kept, must send
// nothing; changing the user next must reload, and the Authorization header of that reload shows
// that the earlier key change was picked up all the same.
TEST_F(RepositoryProvidersTest, ListsRefetchWhenTheUserChangesButNotForANewKeyAlone) {
    struct Row {
        std::string what;
        std::function<kelo::reactive::Subscription()> listen;
        std::function<bool()> hasData;
        // Size of one full load; it serves both as the expected growth of the log and as the
        // offset at which the refetch begins.
        std::size_t requestsPerLoad;
        // Holds URL and header together, so a refetch sent with the old key fails even when its
        // URL is right.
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
        // The previous row ended on key-2 and user-2, so each row goes back to the same starting
        // keys before it counts.
        setKeys("key-1", "user-1");
        const std::size_t before = http->requests().size();
        // Held to the end of the row: the list has to be listened to for a user change to reload
        // it without another read.
        auto subscription = row.listen();
        ASSERT_TRUE(row.hasData());
        ASSERT_EQ(http->requests().size(), before + row.requestsPerLoad);

        setKeys("key-2", "user-1");
        EXPECT_EQ(http->requests().size(), before + row.requestsPerLoad)
            << "a new key alone refetched the list";
        EXPECT_TRUE(row.hasData());

        // The key stays at key-2, so the user is the one thing that differs from the step before.
        setKeys("key-2", "user-2");
        // For the assessments, with n requests logged before, the load ends at n + 4 and the
        // refetch at n + 8, so reading from n + 4 yields the four new lines.
        const auto refetch = requestsFrom(before + row.requestsPerLoad);
        ASSERT_EQ(refetch.size(), row.requestsPerLoad) << "a new user did not refetch the list";
        EXPECT_EQ(refetch.front(), row.firstRequestForUser2)
            << "the refetch must use the repository of the new keys";
    }
}

// A new key replaces both repositories even though, as the test above shows, it does not reload
// the lists that use them.
TEST_F(RepositoryProvidersTest, RepositoriesAreReplacedWithTheClient) {
    const auto assessments = container.read(assessmentsRepositoryProvider);
    const auto prescriptions = container.read(prescriptionsRepositoryProvider);
    // Control for the checks below: a provider that built a new repository on every read would
    // pass them without any change of keys.
    EXPECT_EQ(container.read(assessmentsRepositoryProvider), assessments);

    setKeys("key-2", "user-1");
    EXPECT_NE(container.read(assessmentsRepositoryProvider), assessments);
    EXPECT_NE(container.read(prescriptionsRepositoryProvider), prescriptions);
}

// The listener keeps the list alive throughout, so the second load comes from the invalidation and
// not from a list that was dropped and made again.
TEST_F(RepositoryProvidersTest, InvalidatingTheAssessmentListReloadsIt) {
    auto subscription = container.listen(assessmentsProvider, [](const auto&) {});
    const std::size_t loaded = http->requests().size();
    // The read that follows asks for the list again, so a rebuild left pending by the invalidation
    // has run before the requests are counted.
    container.invalidate(assessmentsProvider);
    (void)container.read(assessmentsProvider);
    // Doubling gives the right total because the log is empty before the first listen: a load of
    // four requests must end at eight.
    EXPECT_EQ(http->requests().size(), loaded * 2);
}

// The id is part of the provider's identity: two listeners on id 7 share one item and one request,
// and the item goes away once both have left.
TEST_F(RepositoryProvidersTest, SingleItemFamiliesFetchOncePerIdAndAreDroppedWhenUnused) {
    http->respond("GET", base + "/api/v1/assessments/7", result(assessment(7)));
    http->respond("GET", base + "/api/v1/partner_exercises/7", result(prescribedExercise(7)));
    struct Row {
        std::string what;
        std::function<kelo::reactive::Subscription()> listen;
        std::function<int()> loadedId;
        // Asks whether the item is there without reading it, since a read would create it again
        // and hide that it had been dropped.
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
            auto page = row.listen();
            // Both subscriptions live in the inner scope and end together, so the item has no
            // listener left when the scope closes.
            auto sameIdElsewhere = row.listen();
            EXPECT_EQ(row.loadedId(), 7);
            EXPECT_EQ(http->requests().size(), before + 1) << "two members with one id fetched twice";
        }
        // The item is dropped in a turn of the event loop, not at the moment the last subscription
        // ends, so the check has to wait for it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(row.exists()) << "a closed page left its item alive";
    }
}

// Listening and reading do not throw on a 404. The failure is kept in the state and surfaces when
// value() is called, as the repository's own exception type.
TEST_F(RepositoryProvidersTest, AMissingAssessmentIsAnErrorState) {
    http->respond("GET", base + "/api/v1/assessments/8", HttpResponse{.status = 404});
    auto subscription = container.listen(getAssessmentProvider(8), [](const auto&) {});
    const auto state = container.read(getAssessmentProvider(8));
    ASSERT_TRUE(state.hasError());
    EXPECT_THROW(state.value(), kelo::assessments_repository::GetAssessmentFailure);
}

// What a screen of a user-keyed provider has to draw: whether it loads, and whose data it
// holds (each fake answer names the user it was made for).
struct Shown {
    // Independent of user: a reload that still holds old data would be "loading with user-1",
    // which is just the state the test below rejects.
    bool loading = false;
    // Empty when the state has no data, which prints as "nothing".
    std::optional<std::string> user;

    friend bool operator==(const Shown&, const Shown&) = default;
    // Lets a failed comparison print both sides in words, such as "loading with nothing" against
    // "settled with user-3".
    friend std::ostream& operator<<(std::ostream& out, const Shown& shown) {
        return out << (shown.loading ? "loading" : "settled") << " with " << shown.user.value_or("nothing");
    }
};

// userOf runs only when there is data, so it may index into the value freely. The loading flag is
// taken separately, which keeps a reload over old data distinguishable from a first load.
template <typename T, typename F>
Shown shownBy(const kelo::reactive::AsyncValue<T>& state, F userOf) {
    const T* value = state.valueOrNull();
    return {state.isLoading(), value ? std::optional(userOf(*value)) : std::nullopt};
}

// Everything a user sees comes from one provider keyed by the user; the service answers
// slowly and a host switches users meanwhile.
class UserKeyedProvidersTest : public ::testing::Test {
protected:
    UserKeyedProvidersTest() { setUser("user-1"); }
    // Runs queued work while the client, the clock and the container still exist, since members
    // are destroyed after this body.
    ~UserKeyedProvidersTest() override { QCoreApplication::processEvents(); }

    // The API key stays the same, so whatever reloads does so because of the user.
    void setUser(const std::string& userId) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base, .apiKey = "key-1", .userId = userId});
        // Moving the clock here means that requests caused by the switch, the builder's included,
        // are in the log when setUser returns; the test below counts on that.
        letTheBuilderAsk();
    }
    // The workout builder waits before it asks for anything.
    void letTheBuilderAsk() {
        // Advances by the builder's own wait, so no real time passes and the test follows if the
        // constant changes. The event loop then runs what the timer set off.
        clock->advance(kelo::workout::kBuildrSessionLoadingMs);
        QCoreApplication::processEvents();
    }

    // The client and the clock come before container because its initialiser copies both pointers.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::shared_ptr<kelo::platform::FakeClock> clock = std::make_shared<kelo::platform::FakeClock>();
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http)),
                         clockProvider.overrideWithValue(std::shared_ptr<kelo::platform::Clock>(clock))}};
};

// Each row goes through the same steps: user-1's data is on screen, user-2's requests are held,
// user-3 takes over, user-2's answers come late, and user-3's come last. Between the first and the
// last step the screen must be loading and hold no data.
TEST_F(UserKeyedProvidersTest, ANewUserSeesLoadingAndNeverTheLastUsersData) {
    using namespace kelo::workout;
    using kelo::health_score::healthScoreControllerProvider;
    using kelo::health_score::HealthScoreState;
    // Also written out as the 7 in the scripted relief URL, so the two must change together.
    constexpr int kRelief = 7;
    // Gives answers that carry a number, not a name, a way to tell the user: "user-2" has its dash
    // at index 4, so the text from index 5 gives 2.
    const auto userNumber = [](const std::string& user) {
        return std::stoi(user.substr(user.find('-') + 1));
    };

    struct Row {
        std::string what;
        // The caller must hold the returned subscription, which stands for the open screen.
        std::function<kelo::reactive::Subscription()> open;
        // Scripts the service to answer every request of the row as this user's data.
        std::function<void(const std::string& user)> serve;
        // Reads the user's name back out of the provider's data, through the field that serve
        // filled in.
        std::function<Shown()> shown;
    };
    const std::vector<Row> rows = {
        {"assessments", [&] { return container.listen(assessmentsProvider, [](const auto&) {}); },
         [&](const std::string& user) {
             // This URL is the same for all users, so the label is what tells one user's answer
             // from another's; it comes back as the assessment's name.
             json named = assessment(1);
             named["label"] = user;
             http->respond("GET", base + "/api/v1/assessments", result(json::array({named})));
             http->respond("GET", base + "/api/v1/assessment_values?user_id=" + user, result(json::array()));
             http->respond(
                 "GET", base + "/api/v1/assessments_dimensions",
                 result({{"assessment_series", json::array()}, {"assessment_categories", json::array()}}));
         },
         [&] {
             return shownBy(container.read(assessmentsProvider), [](const auto& categories) {
                 return categories.at(0).assessmentInfos.at(0).name;
             });
         }},
        {"prescriptions", [&] { return container.listen(prescriptionsProvider, [](const auto&) {}); },
         [&](const std::string& user) {
             http->respond(
                 "GET",
                 base + "/api/v1/body_segments/body_segment_exercises?user_id=" + user +
                     "&exclude_all_equipment=true",
                 result(json::array({{{"body_segment_id", 1},
                                      {"status", "RED"},
                                      {"label", user},
                                      {"prescribed_execises", json::array({prescribedExercise(5)})}}})));
         },
         [&] {
             return shownBy(container.read(prescriptionsProvider),
                            [](const auto& segments) { return segments.at(0).label; });
         }},
        {"health score and flags",
         [&] { return container.listen(healthScoreControllerProvider, [](const auto&) {}); },
         [&](const std::string& user) {
             // The score and the flags come from separate requests, and each carries the user in
             // its own way, as a number here and as a label below.
             http->respond("GET", base + "/api/v1/movement_health/score?user_id=" + user,
                           success({{"movement_health_score", userNumber(user)}}));
             http->respond(
                 "GET", base + "/api/v1/body_segments/user_body_flags?user_id=" + user,
                 success(json::array({{{"body_segment_id", 1}, {"status", "RED"}, {"label", user}}})));
         },
         [&] {
             return shownBy(container.read(healthScoreControllerProvider), [](const HealthScoreState& state) {
                 // Both halves must name one user. A score of 2 next to a flag labelled "user-3"
                 // gives "a mix of users", which equals no expected name and so fails the row.
                 const std::string flagged = state.userBodyFlags.at(0).label;
                 return "user-" + std::to_string(state.score) == flagged ? flagged : "a mix of users";
             });
         }},
        {"workout lists",
         [&] { return container.listen(workoutPregeneratedControllerProvider, [](const auto&) {}); },
         [&](const std::string& user) {
             // Built by the module's own toJson, then dumped and parsed to get the json type that
             // success takes, whatever type toJson returns.
             const json list =
                 json::array({json::parse(toJson(WorkoutTemplate{.id = 1, .name = user}).dump())});
             http->respond("GET",
                           base + "/api/v1/workout_templates/list?user_id=" + user + "&tags=recommended",
                           success(list));
             http->respond("GET", base + "/api/v1/workout_templates/list?user_id=" + user, success(list));
         },
         [&] {
             return shownBy(container.read(workoutPregeneratedControllerProvider),
                            [](const WorkoutPregeneratedState& state) {
                                // The two lists are fetched separately, so their first names are
                                // compared to catch one list lagging a user behind.
                                const std::string recommended = state.recommendedWorkouts.at(0).name;
                                return recommended == state.workouts.at(0).name ? recommended
                                                                                : "a mix of users";
                            });
         }},
        {"built workout",
         [&] { return container.listen(buildrSessionLoadingControllerProvider, [](const auto&) {}); },
         [&](const std::string& user) {
             // The workout's name carries the user; all other fields keep their defaults.
             Workout workout;
             workout.workoutTemplateBody.workoutName = user;
             http->respond(
                 "GET", base + "/api/v1/workout_templates/generate_workout_from_attributes?user_id=" + user,
                 success(json::parse(toJson(workout).dump())));
         },
         [&] {
             return shownBy(container.read(buildrSessionLoadingControllerProvider),
                            [](const Workout& workout) { return workout.workoutTemplateBody.workoutName; });
         }},
        {"relief flow",
         [&] { return container.listen(reliefFlowControllerProvider(kRelief), [](const auto&) {}); },
         [&](const std::string& user) {
             // The flow's requests name no user: the page tells whose answer it was.
             http->respond(
                 "POST", base + "/api/v1/relief/7/next_page",
                 result({{"node_id", 1}, {"page", {{"type", "InfoPage"}, {"id", userNumber(user)}}}}));
         },
         [&] {
             return shownBy(container.read(reliefFlowControllerProvider(kRelief)),
                            [](const kelo::api::ReliefResponse& response) {
                                // Turns the page id back into a user, so an id of 3 reads as
                                // "user-3".
                                return "user-" + std::to_string(response.page.value().id);
                            });
         }},
    };

    const Shown loadingOnly{.loading = true};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row left user-3 in place. The answers are then scripted before the screen
        // opens, because requests are not being held at this point.
        setUser("user-1");
        row.serve("user-1");
        auto screen = row.open();
        // The builder's wait starts when its screen opens, after the clock was last moved, so the
        // clock has to move again.
        letTheBuilderAsk();
        // Without user-1's data on screen there would be nothing old to leak, and the checks below
        // would prove nothing.
        ASSERT_EQ(row.shown(), (Shown{.user = "user-1"}));

        // From here on requests are logged but left unanswered, which keeps both later users in
        // the loading state.
        http->holdAll(true);
        // The two counts bracket user-2's requests: with 4 logged before the switch and 6 after
        // it, indexes 4 and 5 are the ones to release late.
        const std::size_t user2From = http->requests().size();
        setUser("user-2");
        EXPECT_EQ(row.shown(), loadingOnly) << "user-1's data stood in for user-2's";
        const std::size_t user2To = http->requests().size();
        // If nothing had been asked for, the release loop would be empty and the late-answer check
        // would pass without testing anything.
        ASSERT_GT(user2To, user2From) << "user-2's data was never asked for";

        setUser("user-3");
        EXPECT_EQ(row.shown(), loadingOnly);
        // user-2's answers arrive late, after the host has moved on.
        row.serve("user-2");
        // New requests are answered at once again, while those already held keep waiting until
        // they are released, so user-3's stay open. A held request takes the answer scripted at
        // the time of its release, which is why user-2's data is served first.
        http->holdAll(false);
        for (std::size_t i = user2From; i < user2To; ++i)
            http->release(i);
        QCoreApplication::processEvents();
        EXPECT_EQ(row.shown(), loadingOnly) << "a late answer for user-2 was shown to user-3";

        // Scripted anew before the release, because some URLs are shared by all users and would
        // otherwise still answer with user-2's data.
        row.serve("user-3");
        http->releaseAll();
        QCoreApplication::processEvents();
        EXPECT_EQ(row.shown(), (Shown{.user = "user-3"}));
    }
}

} // namespace
