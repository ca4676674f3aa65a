/*
 * Follows a relief flow from its first request to its restart, first through the controller alone
 * and then through the page model that shows its steps. Each advance posts the current node and
 * the answers so far to next_page, and the response names the next node and page. A test therefore
 * queues the response with answerNext before the step that sends the request. The answers outlive
 * a flow that is left and started again, but not a change of user. Request bodies are compared as
 * text, so the order of the keys counts as well.
 */
#include "assessment_fixture.h"
#include "kelo_api/api_client_error.h"
#include "kelo_components/features/relief/provider/relief_flow_controller.h"
#include "kelo_components/features/relief/view/relief_flow_page_model.h"
#include "kelo_components/features/relief/view/relief_page_model.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/platform_providers.h"
#include "platform/async.h"
#include "support/fake_method_channel.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::api::ReliefResponse;
using kelo::platform::HttpResponse;
using kelo::platform::runTask;
using kelo::testing_support::kBase;
using kelo::testing_support::okResult;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr int kRelief = 7;
// The 7 is kRelief written out, so the two have to change together.
const std::string kNextPage = kBase + "/api/v1/relief/7/next_page";

// The node is the place in the flow and the id names the content shown there; they are separate
// numbers.
json pageAt(int node, const std::string& type, int id) {
    return {{"node_id", node}, {"page", {{"type", type}, {"id", id}}}};
}

// Runs two rounds, so that work queued during the first is delivered as well before a test looks
// at the state.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A module whose service is a FakeHttpClient and whose host is a FakeMethodChannel.
class ReliefFlowTest : public ::testing::Test {
protected:
    ReliefFlowTest() { configure({.apiBaseUrl = kBase, .apiKey = "key-1", .userId = "user-1"}); }
    // The derived fixture's navigator is gone by now, but the container and the fakes are still
    // there for any work left in the queue.
    ~ReliefFlowTest() override { settle(); }

    // A host configuration, as the host channel applies it.
    void configure(ModuleKeysUpdate keys) {
        container.notifier(moduleKeysManagerProvider)->updateModuleKeys(keys);
    }
    // Keeps the flow alive and watched, as the flow page does.
    void watchFlow() {
        // The first watcher is what makes the flow send its opening request, so the response to it
        // must be queued before this call.
        flowWatch = container.listen(reliefFlowControllerProvider(kRelief), [](const auto&) {});
        settle();
    }
    // Each queued response serves a single request, so a test queues one for every step it
    // expects.
    void answerNext(const json& response) { http->respondOnce("POST", kNextPage, okResult(response)); }
    std::shared_ptr<ReliefFlowController> flow() {
        return container.notifier(reliefFlowControllerProvider(kRelief));
    }
    kelo::reactive::AsyncValue<ReliefResponse> state() {
        return container.read(reliefFlowControllerProvider(kRelief));
    }
    // Looks at the value whatever the status, so while loading or after a failure it gives the
    // node still shown. It is empty when there is no value yet and when the response has a null
    // node.
    std::optional<int> shownNode() {
        const auto current = state();
        return current.valueOrNull() ? current.valueOrNull()->nodeId : std::nullopt;
    }
    // Leaves out requests to other addresses, so the size is the number of steps posted, the
    // opening one included, in the order they were sent.
    std::vector<std::string> nextPageBodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : http->requests()) {
            if (request.method == "POST" && request.url == kNextPage)
                bodies.push_back(request.body);
        }
        return bodies;
    }

    std::shared_ptr<kelo::platform::FakeHttpClient> http = std::make_shared<kelo::platform::FakeHttpClient>();
    std::shared_ptr<kelo::platform::FakeMethodChannel> channel =
        std::make_shared<kelo::platform::FakeMethodChannel>();
    kelo::reactive::Container container{
        {httpClientProvider.overrideWithValue(std::shared_ptr<kelo::platform::HttpClient>(http)),
         methodChannelProvider.overrideWithValue(std::shared_ptr<kelo::platform::MethodChannel>(channel))}};
    // Declared after the container, so the subscription ends before the container does.
    kelo::reactive::Subscription flowWatch;
};

TEST_F(ReliefFlowTest, FirstRequestStartsAtNodeZeroWithNoAnswers) {
    answerNext(pageAt(1, "InfoPage", 3));
    watchFlow();
    // With nothing answered yet the values are an empty object and not null.
    EXPECT_EQ(nextPageBodies(), std::vector<std::string>{R"({"current_node":0,"assessment_values":{}})"});
    ASSERT_TRUE(state().valueOrNull());
    EXPECT_EQ(*state().valueOrNull(),
              (ReliefResponse{.nodeId = 1, .page = kelo::api::Page{kelo::api::PageType::infoPage, 3}}));
}

TEST_F(ReliefFlowTest, EveryRequestCarriesEveryAnswerAsTextInTheOrderFirstGiven) {
    answerNext(pageAt(1, "Assessment", 12));
    watchFlow();
    struct Step {
        // Empty for a step that asks nothing. The ordered type keeps the keys in the order given,
        // where a plain json would sort them.
        std::optional<ordered_json> values;
        std::string body;
    };
    // Each body holds all earlier answers. The number 4 for 13 is sent as the text "4", and the
    // second answer to 12 replaces "5" by "7" without moving behind 13.
    const std::vector<Step> steps = {
        {ordered_json{{"12", "5"}}, R"({"current_node":1,"assessment_values":{"12":"5"}})"},
        {ordered_json{{"13", 4}}, R"({"current_node":2,"assessment_values":{"12":"5","13":"4"}})"},
        // The same assessment answered again keeps its first place and takes the new answer.
        {ordered_json{{"12", "7"}}, R"({"current_node":3,"assessment_values":{"12":"7","13":"4"}})"},
        {std::nullopt, R"({"current_node":4,"assessment_values":{"12":"7","13":"4"}})"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // The response moves the flow one node on: step 0 posts node 1 and receives node 2, which
        // step 1 then posts.
        answerNext(pageAt(static_cast<int>(i) + 2, "Assessment", 12));
        runTask(flow()->fetchNextPage(steps[i].values));
        EXPECT_EQ(nextPageBodies().back(), steps[i].body);
        EXPECT_EQ(shownNode(), static_cast<int>(i) + 2);
    }
}

TEST_F(ReliefFlowTest, WhileTheNextPageLoadsTheShownNodeIsKeptAndASecondAdvanceIsDropped) {
    answerNext(pageAt(1, "Prescription", 107));
    watchFlow();
    // Holds back the response to the next request, so the second advance below arrives while the
    // first is still under way.
    http->holdNext();
    answerNext(pageAt(2, "InfoPage", 2));
    // Started without waiting, because the task cannot finish before releaseAll.
    kelo::platform::fireAndForget(flow()->fetchNextPage());
    // The count-down ending while the user taps forward must not skip a page.
    kelo::platform::fireAndForget(flow()->fetchNextPage());

    EXPECT_TRUE(state().isLoading());
    EXPECT_EQ(shownNode(), 1);
    // The opening request and one advance. The count is the same after the release, so the second
    // advance was dropped and not put off.
    EXPECT_EQ(nextPageBodies().size(), 2u);
    EXPECT_EQ(nextPageBodies().back(), R"({"current_node":1,"assessment_values":{}})");

    http->releaseAll();
    settle();
    EXPECT_FALSE(state().isLoading());
    EXPECT_EQ(shownNode(), 2);
    EXPECT_EQ(nextPageBodies().size(), 2u);
}

TEST_F(ReliefFlowTest, AFailedRequestKeepsThePreviousResponseBehindTheError) {
    answerNext(pageAt(1, "Assessment", 12));
    watchFlow();
    http->respondOnce("POST", kNextPage, HttpResponse{.status = 500, .body = "down"});
    // Returns normally although the service fails: the failure is kept in the state and not thrown
    // at the caller.
    runTask(flow()->fetchNextPage(ordered_json{{"12", "5"}}));
    EXPECT_TRUE(state().hasError());
    EXPECT_EQ(shownNode(), 1);
}

TEST_F(ReliefFlowTest, StartingAgainAfterLeavingPostsNodeZeroWithTheEarlierAnswers) {
    answerNext(pageAt(1, "Assessment", 12));
    watchFlow();
    answerNext(pageAt(2, "Prescription", 107));
    runTask(flow()->fetchNextPage(ordered_json{{"12", "5"}}));

    // The watcher goes before the flow is left, because a flow that is still watched would begin
    // again at once.
    flowWatch.cancel();
    leaveReliefFlow(container);
    EXPECT_EQ(nextPageBodies().size(), 2u) << "nobody looks at the flow: nothing starts until someone does";

    answerNext(pageAt(1, "Assessment", 12));
    watchFlow();
    // The flow is back at node 0, yet the answer given before leaving is sent along.
    EXPECT_EQ(nextPageBodies().back(), R"({"current_node":0,"assessment_values":{"12":"5"}})");
    EXPECT_EQ(shownNode(), 1);
}

TEST_F(ReliefFlowTest, AHostConfigurationRestartsAnOpenFlowOnlyForAnotherServiceOrUser) {
    const ModuleKeysUpdate first{.apiBaseUrl = kBase, .apiKey = "key-1", .userId = "user-1"};
    // A flow in progress survives new colours, while another key or user makes it post node 0
    // again. Only the change of user drops the answer to 12.
    struct Case {
        std::string what;
        ModuleKeysUpdate next;
        // The request that starts the flow again; none when the flow stays where it is.
        std::optional<std::string> restartBody;
    };
    const std::vector<Case> cases = {
        {"the same configuration again", first, std::nullopt},
        {"new colours",
         {.apiBaseUrl = kBase,
          .apiKey = "key-1",
          .colorTheme = json{{"primary", "#112233"}},
          .userId = "user-1"},
         std::nullopt},
        {"another API key",
         {.apiBaseUrl = kBase, .apiKey = "key-2", .userId = "user-1"},
         R"({"current_node":0,"assessment_values":{"12":"5"}})"},
        // Another user's flow starts empty.
        {"another user",
         {.apiBaseUrl = kBase, .apiKey = "key-1", .userId = "user-2"},
         R"({"current_node":0,"assessment_values":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the shared container back to the first user at node 2, whatever the case before
        // has left. Cancelling first keeps the new keys and the leaving from posting anything
        // before a response is queued.
        flowWatch.cancel();
        configure(first);
        leaveReliefFlow(container);
        answerNext(pageAt(1, "Assessment", 12));
        watchFlow();
        answerNext(pageAt(2, "Prescription", 107));
        runTask(flow()->fetchNextPage(ordered_json{{"12", "5"}}));
        const std::size_t sent = nextPageBodies().size();

        // Queued before the change, since the open flow posts as soon as it restarts. Without a
        // restart the response would stay behind and be taken by a later request.
        if (c.restartBody)
            answerNext(pageAt(1, "Assessment", 12));
        configure(c.next);
        settle();
        if (!c.restartBody) {
            EXPECT_EQ(nextPageBodies().size(), sent);
            EXPECT_EQ(shownNode(), 2);
            continue;
        }
        EXPECT_EQ(nextPageBodies().back(), *c.restartBody);
        EXPECT_EQ(shownNode(), 1);

        // Nor do the first user's answers come back on a later start.
        flowWatch.cancel();
        leaveReliefFlow(container);
        answerNext(pageAt(1, "Assessment", 12));
        watchFlow();
        // The second start sends the same body: the answer is still there after a new key, and the
        // new user's flow is still empty.
        EXPECT_EQ(nextPageBodies().back(), *c.restartBody);
    }
}

TEST_F(ReliefFlowTest, InformationPageFailures) {
    http->respond("GET", kBase + "/api/v1/info_pages/4", HttpResponse{.status = 404});
    http->respond("GET", kBase + "/api/v1/info_pages/5", HttpResponse{.status = 500, .body = "down"});
    struct Case {
        int id;
        std::string message;
    };
    for (const Case& c : {Case{4, "InfoPage not found"}, Case{5, "returned status 500"}}) {
        SCOPED_TRACE(c.id);
        // Kept until the end of the case, so the failed load is still held when it is read below.
        auto page = container.listen(getInfoPageProvider(c.id), [](const auto&) {});
        settle();
        const auto loaded = container.read(getInfoPageProvider(c.id));
        ASSERT_TRUE(loaded.hasError());
        try {
            // Thrown again to learn its type: an ApiClientError fails the test, while another
            // exception passes if its text contains the expected words.
            std::rethrow_exception(loaded.error());
        } catch (const kelo::api::ApiClientError&) {
            ADD_FAILURE() << "the client's failure is carried, not passed on";
        } catch (const std::exception& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.message), std::string::npos) << failure.what();
        }
    }
}

// The flow page as QML makes it, on a stack where it is the only route.
class ReliefFlowPageTest : public ReliefFlowTest {
protected:
    // The id is set before attach, which starts the flow for it. The response must already be
    // queued, as for watchFlow.
    std::unique_ptr<ReliefFlowPageModel> openPage() {
        auto page = std::make_unique<ReliefFlowPageModel>();
        page->setProperty("reliefId", kRelief);
        page->attach(container, &navigator);
        settle();
        return page;
    }
    QString phase(const ReliefFlowPageModel& page) { return page.state().value("phase").toString(); }

    // The flow page is the only route, so there is nothing to go back to and leaving has to be
    // reported to the host.
    Navigator navigator{routes::reliefFlow(kRelief)};
};

TEST_F(ReliefFlowPageTest, ShowsTheStepTheAnswerCallsFor) {
    struct Case {
        json response;
        QString phase;
    };
    // A null node ends the flow, even if a page comes with it. A node without a page is an error,
    // because the flow goes on but has nothing to show.
    const std::vector<Case> cases = {
        {pageAt(1, "Assessment", 12), "assessment"},
        {pageAt(1, "Prescription", 107), "prescription"},
        {pageAt(1, "InfoPage", 2), "infoPage"},
        {pageAt(1, "Infographic", 1), "infographic"},
        {{{"node_id", nullptr}, {"page", {{"type", "Assessment"}, {"id", 12}}}}, "finished"},
        {{{"node_id", nullptr}, {"page", nullptr}}, "finished"},
        {{{"node_id", 4}, {"page", nullptr}}, "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response.dump());
        // The page of the row before is already destroyed, so leaving posts nothing and the next
        // page starts the flow afresh.
        leaveReliefFlow(container);
        answerNext(c.response);
        auto page = openPage();
        EXPECT_EQ(phase(*page), c.phase);
    }
}

TEST_F(ReliefFlowPageTest, LeavingFromTheBottomOfTheStackReportsAndDoesNotStartTheFlowAgain) {
    answerNext(pageAt(1, "Assessment", 12));
    auto page = openPage();
    ASSERT_EQ(phase(*page), "assessment");
    answerNext(pageAt(2, "InfoPage", 2));
    page->advance(QVariantMap{{"12", "3"}});
    settle();
    ASSERT_EQ(phase(*page), "infoPage");

    // With no route below, the page stays where it is and sends receiveResult over the channel. It
    // keeps showing its last step and must not react to the reset of the flow it is watching.
    page->leaveAndClose();
    settle();
    EXPECT_EQ(nextPageBodies().size(), 2u) << "the page on its way out posted node 0 again";
    ASSERT_EQ(channel->sent.size(), 1u);
    EXPECT_EQ(channel->sent[0].method, "receiveResult");
    EXPECT_EQ(phase(*page), "infoPage");

    // The next start begins at node 0 with the answer given before leaving.
    page.reset();
    // Only a new page sends the start request, so its response is queued after the old page has
    // gone.
    answerNext(pageAt(1, "Assessment", 12));
    auto again = openPage();
    EXPECT_EQ(nextPageBodies().back(), R"({"current_node":0,"assessment_values":{"12":"3"}})");
    EXPECT_EQ(phase(*again), "assessment");
}

TEST_F(ReliefFlowPageTest, APageLeftAtTheBottomStartsTheFlowAgainWhenTheHostShowsTheModuleAgain) {
    const ModuleKeysUpdate keys{.apiBaseUrl = kBase, .apiKey = "key-1", .userId = "user-1"};
    struct Case {
        std::string what;
        ModuleKeysUpdate again;
    };
    const std::vector<Case> cases = {
        {"the same configuration", keys},
        {"new colours",
         {.apiBaseUrl = kBase,
          .apiKey = "key-1",
          .colorTheme = json{{"primary", "#112233"}},
          .userId = "user-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        configure(keys);
        leaveReliefFlow(container);
        answerNext(pageAt(1, "Assessment", 12));
        auto page = openPage();
        answerNext(pageAt(2, "InfoPage", 2));
        page->advance(QVariantMap{{"12", "3"}});
        settle();
        page->leaveAndClose();
        settle();
        // Counted after leaving, so the one request expected below must come from the host's
        // configuration.
        const std::size_t sent = nextPageBodies().size();

        answerNext(pageAt(1, "Assessment", 12));
        // Even unchanged keys start the flow again here, unlike for a flow that is still open: the
        // page was left, and the configuration means that the host shows it once more.
        configure(c.again);
        settle();
        ASSERT_EQ(nextPageBodies().size(), sent + 1);
        EXPECT_EQ(nextPageBodies().back(), R"({"current_node":0,"assessment_values":{"12":"3"}})");
        EXPECT_EQ(phase(*page), "assessment");

        // Alive again: its step moves the flow on.
        answerNext(pageAt(2, "InfoPage", 2));
        // The page had ignored changes since it was left. This step shows that it follows the flow
        // again and can move it on.
        page->advance(QVariantMap{{"12", "4"}});
        settle();
        EXPECT_EQ(phase(*page), "infoPage");
    }
}

TEST_F(ReliefFlowPageTest, GetStartedReplacesTheIntroduction) {
    // A navigator of its own, with the introduction as its only route, in place of the fixture's,
    // which already stands on the flow.
    Navigator intro{routes::relief(kRelief)};
    ReliefPageModel model;
    model.setProperty("reliefId", kRelief);
    model.attach(container, &intro);
    model.getStarted();
    // A single name in the list shows that the introduction was replaced and not covered, so going
    // back cannot return to it.
    EXPECT_EQ(intro.routeNames(), QStringList{"relief-flow"});
    EXPECT_EQ(intro.top().arguments.value("reliefId").toInt(), kRelief);
}

} // namespace
