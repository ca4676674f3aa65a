/*
 * Tests the controller that collects answers for one assessment and submits them. Each test
 * listens to the provider as an open page would, adds answers through the notifier, confirms, and
 * then checks the state, the posted body, the submission counter and the reload of the list. A
 * one-sided assessment is sent on the first confirm; a two-sided one moves from left to right on
 * the first and is sent on the second. Later tests cover failure and retry, events during a
 * pending request, and which record or user a controller belongs to.
 */
#include "assessment_fixture.h"
#include "kelo_components/features/assessment/provider/assessment_input.h"
#include "kelo_components/services/repository_providers.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::api::Assessment;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;
using kelo::testing_support::AssessmentFixture;
using kelo::testing_support::kBase;
using Answers = std::vector<std::string>;

// Equal arguments give equal records, and the provider is keyed by the record, so separate calls
// can reach the same controller.
Assessment makeAssessment(int id, bool bilateral) {
    return Assessment{.id = id, .label = "Hip Hinge", .isBilateral = bilateral};
}

// Both helpers look the provider up on each call, so they show the current controller even after
// the old one was discarded.
class AssessmentInputTest : public AssessmentFixture {
protected:
    AssessmentInputState state(const Assessment& a) { return container.read(assessmentInputProvider(a)); }
    std::shared_ptr<AssessmentInput> input(const Assessment& a) {
        return container.notifier(assessmentInputProvider(a));
    }
};

// A second pick replaces the first, and an empty pick is ignored, so "2", "3" and nothing leave
// just "3".
TEST_F(AssessmentInputTest, OneSidedTestSendsTheLastPickedValue) {
    const Assessment hinge = makeAssessment(11, false);
    // The subscription stands in for the open page and keeps the controller, with its answers,
    // alive between the calls below.
    auto page = container.listen(assessmentInputProvider(hinge), [](const auto&) {});
    input(hinge)->addAnswer("2");
    input(hinge)->addAnswer("3");
    input(hinge)->addAnswer(std::nullopt);
    EXPECT_EQ(state(hinge).answers, Answers{"3"});
    EXPECT_EQ(presentationOf(state(hinge)).buttonLabel, "Confirm");
    EXPECT_EQ(presentationOf(state(hinge)).inputKey, "assesment");

    runTask(input(hinge)->confirmAnswer());

    // The body is a list with one entry per user, and the assessment id becomes a text key: id 11
    // with answer "3" gives {"11":"3"}.
    EXPECT_EQ(bodiesPostedTo("/api/v1/assessment_values"),
              std::vector<std::string>{R"([{"user_id":"user-1","assessment_values":{"11":"3"}}])"});
    EXPECT_EQ(state(hinge).status, FormSubmissionStatus::success);
    EXPECT_EQ(submittedCount(), 1);
}

// Walks through both sides with one controller; each step builds on the state the one before it
// left.
TEST_F(AssessmentInputTest, TwoSidedTestConfirmsLeftThenSendsBothSides) {
    const Assessment twist = makeAssessment(12, true);
    auto page = container.listen(assessmentInputProvider(twist), [](const auto&) {});
    auto controller = input(twist);
    // answers is the whole list so far, while answer is the value for the side on screen.
    struct Step {
        std::function<void()> act;
        Answers answers;
        std::string answer;
        AssessmentInputPresentation shown;
    };
    const AssessmentInputPresentation left{"Confirm Side", "Left", "assesment-left"};
    const AssessmentInputPresentation right{"Confirm Values", "Right", "assesment-right"};
    // The first confirm appends an empty entry for the right side and sends nothing, so {"L2"}
    // becomes {"L2", ""}. After that, picks change only the second entry.
    const std::vector<Step> steps = {
        {[&] { controller->addAnswer("L1"); }, {"L1"}, "L1", left},
        {[&] { controller->addAnswer("L2"); }, {"L2"}, "L2", left},
        {[&] { runTask(controller->confirmAnswer()); }, {"L2", ""}, "", right},
        {[&] { controller->addAnswer("R1"); }, {"L2", "R1"}, "R1", right},
        {[&] { controller->addAnswer("R2"); }, {"L2", "R2"}, "R2", right},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].act();
        const auto now = state(twist);
        EXPECT_EQ(now.answers, steps[i].answers);
        EXPECT_EQ(now.answer, steps[i].answer);
        // Right after the side changes the answer is empty, so the state is invalid although the
        // left side is filled in.
        EXPECT_EQ(now.isValid(), !steps[i].answer.empty())
            << "the button shows only with a value on this side";
        const auto shown = presentationOf(now);
        EXPECT_EQ(shown.buttonLabel, steps[i].shown.buttonLabel);
        EXPECT_EQ(shown.sideWord, steps[i].shown.sideWord);
        EXPECT_EQ(shown.inputKey, steps[i].shown.inputKey);
        EXPECT_TRUE(bodiesPostedTo("/api/v1/assessment_values").empty())
            << "sent before both sides were confirmed";
    }

    // The second confirm sends both sides in one body, with the first entry as left_value and the
    // second as right_value.
    runTask(controller->confirmAnswer());
    EXPECT_EQ(
        bodiesPostedTo("/api/v1/assessment_values"),
        std::vector<std::string>{
            R"([{"user_id":"user-1","assessment_values":{"12":{"left_value":"L2","right_value":"R2"}}}])"});
    EXPECT_EQ(submittedCount(), 1);
}

// Zero answers or more than two give an empty object, not an error.
TEST_F(AssessmentInputTest, MapValuesFollowsTheNumberOfAnswers) {
    const struct {
        Answers answers;
        std::string json;
    } rows[] = {
        {{}, "{}"},
        {{"4"}, R"({"7":"4"})"},
        {{"1", "2"}, R"({"7":{"left_value":"1","right_value":"2"}})"},
        {{"1", "2", "3"}, "{}"},
    };
    // The assessment is two-sided in each row, yet a single answer still gives the flat form: the
    // number of answers decides, not the flag.
    for (const auto& row : rows) {
        const AssessmentInputState s{.assessment = makeAssessment(7, true), .answers = row.answers};
        EXPECT_EQ(s.mapValues().dump(), row.json) << row.answers.size() << " answers";
    }
}

TEST_F(AssessmentInputTest, FailedSubmissionsKeepTheAnswersAndASuccessfulRetryCountsOnce) {
    // Served before anything listens, so the first load already finds its replies.
    serveList(nlohmann::json::array({kelo::testing_support::wireAssessment(11)}), nlohmann::json::array());
    auto list = container.listen(assessmentsProvider, [](const auto&) {});
    // Baseline taken after the first load; later checks look for a change from it.
    const std::size_t listLoads = requestsTo("GET", "/api/v1/assessments_dimensions");

    const Assessment hinge = makeAssessment(11, false);
    auto page = container.listen(assessmentInputProvider(hinge), [](const auto&) {});
    // The two one-time replies are used up in order: first a transport error, then a 503. The
    // third attempt falls through to the fixture's standing 200.
    http->respondOnce("POST", kBase + "/api/v1/assessment_values", HttpTransportError("offline"));
    http->respondOnce("POST", kBase + "/api/v1/assessment_values", HttpResponse{.status = 503});
    input(hinge)->addAnswer("5");

    // Both kinds of failure must end in the same state, with the answer kept for another try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        runTask(input(hinge)->confirmAnswer());
        EXPECT_EQ(state(hinge).status, FormSubmissionStatus::failure);
        EXPECT_EQ(state(hinge).answers, Answers{"5"});
        EXPECT_TRUE(state(hinge).isValid()) << "the button must come back for a retry";
    }
    // Counter, event and reload belong to success alone, so two failures leave no trace in any of
    // them.
    EXPECT_EQ(submittedCount(), 0);
    EXPECT_TRUE(bodiesPostedTo("/api/v1/events").empty());
    EXPECT_EQ(requestsTo("GET", "/api/v1/assessments_dimensions"), listLoads)
        << "a failure reloaded the list";

    // When the page hears of the success, the list has not been reloaded nor the count raised yet.
    std::vector<std::pair<int, std::size_t>> atSuccess;
    // Records the counter and the number of list loads at the very moment the page is told of
    // success.
    auto dialog = container.listen(assessmentInputProvider(hinge), [&](const AssessmentInputState& s) {
        if (s.status == FormSubmissionStatus::success)
            atSuccess.emplace_back(submittedCount(), requestsTo("GET", "/api/v1/assessments_dimensions"));
    });
    runTask(input(hinge)->confirmAnswer());
    // Exactly one entry, so success is announced once; its values are still the old ones, which
    // pins the order of announcement first, then reload and count.
    EXPECT_EQ(atSuccess, (std::vector<std::pair<int, std::size_t>>{{0, listLoads}}));
    EXPECT_EQ(submittedCount(), 1);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"assessment_submitted"});
    (void)container.read(assessmentsProvider);
    // One more load than the baseline: the two failures added none and the success added one.
    EXPECT_EQ(requestsTo("GET", "/api/v1/assessments_dimensions"), listLoads + 1)
        << "the list was not reloaded";
}

// A reply can arrive after the page has closed or the counters were reset; the submission must
// still be counted and the list reloaded.
TEST_F(AssessmentInputTest, WhatHappensDuringTheRequestLosesNeitherTheReloadNorTheCount) {
    serveList(nlohmann::json::array({kelo::testing_support::wireAssessment(11)}), nlohmann::json::array());
    auto list = container.listen(assessmentsProvider, [](const auto&) {});
    const struct {
        const char* what;
        bool pageClosed;
        bool countersReset;
    } rows[] = {
        {"nothing", false, false},
        {"the page closed", true, false},
        {"a new host configuration reset the counters", false, true},
    };
    const Assessment hinge = makeAssessment(11, false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Puts the counter back to zero, so each row can expect exactly 1 whatever the rows before
        // it did.
        container.invalidate(usageDataManagerProvider);
        const std::size_t listLoads = requestsTo("GET", "/api/v1/assessments_dimensions");
        // Held by pointer so that a row can end the subscription while the request is still
        // pending.
        auto page = std::make_unique<kelo::reactive::Subscription>(
            container.listen(assessmentInputProvider(hinge), [](const auto&) {}));
        input(hinge)->addAnswer("1");
        // Must come before the confirm, or the reply would arrive at once and there would be no
        // pending state to test.
        http->holdNext();
        auto sending = input(hinge)->confirmAnswer();
        EXPECT_EQ(state(hinge).status, FormSubmissionStatus::inProgress);

        // The controller goes away only once events are processed. The assertion proves that it is
        // gone; otherwise this row would test the same thing as the first.
        if (row.pageClosed) {
            page.reset();
            QCoreApplication::processEvents();
            ASSERT_FALSE(container.exists(assessmentInputProvider(hinge)));
        }
        // Done while the request is pending, so the count has to land in the counters that exist
        // when the reply arrives.
        if (row.countersReset)
            container.invalidate(usageDataManagerProvider); // as the host's "getResult" does
        // The held reply is delivered here, and the next check requires the task to finish within
        // this call.
        http->releaseAll();
        EXPECT_TRUE(sending.isReady());
        EXPECT_EQ(submittedCount(), 1);
        (void)container.read(assessmentsProvider);
        EXPECT_EQ(requestsTo("GET", "/api/v1/assessments_dimensions"), listLoads + 1)
            << "the list under the page was not reloaded";
        // Does nothing in the row that has already closed its page; in the others it ends the
        // subscription so the controller can go.
        page.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(state(hinge).status, FormSubmissionStatus::initial) << "a reopened page starts afresh";
    }
}

TEST_F(AssessmentInputTest, ControllersAreKeyedByTheWholeRecordAndResetForANewUser) {
    const Assessment hinge = makeAssessment(11, false);
    auto page = container.listen(assessmentInputProvider(hinge), [](const auto&) {});
    input(hinge)->addAnswer("1");
    // The record is built anew here, so the lookup works by value and not by object.
    EXPECT_EQ(state(makeAssessment(11, false)).answer, "1")
        << "an equal record must reach the same controller";
    // Same id but a different label: the whole record is the key, so this one gets a controller of
    // its own without answers.
    Assessment relabelled = hinge;
    relabelled.label = "Other";
    EXPECT_EQ(state(relabelled).answer, "");

    // A failed submission leaves an answer and a failure status behind, so the state clearly
    // differs from a fresh one before the user changes.
    http->respondOnce("POST", kBase + "/api/v1/assessment_values", HttpResponse{.status = 500});
    runTask(input(hinge)->confirmAnswer());
    setUser("user-2");
    // Compares the whole state, so the answers and the failure status must both be gone, although
    // the page is still listening.
    EXPECT_EQ(state(hinge), (AssessmentInputState{.assessment = hinge}))
        << "a new user must not inherit answers";
}

} // namespace
