/*
 * Drives the controller of an assessment series from the first question to submission. The fixture
 * serves and loads the assessments list first, because a series is built from the loaded list and
 * never fetches it. Tests then open a series, answer and step through its notifier, and read the
 * resulting state. Submitting posts the answers together in one request, after which the list is
 * reloaded while the series on screen stays as it was.
 */
#include "assessment_fixture.h"
#include "kelo_components/features/assessment_series/provider/assessment_series.h"
#include "kelo_components/services/repository_providers.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::platform::HttpResponse;
using kelo::platform::runTask;
using kelo::testing_support::AssessmentFixture;
using kelo::testing_support::kBase;
using kelo::testing_support::wireAssessment;
using nlohmann::json;

// The id doubles as the order, so series sort the way they are numbered.
json series(int id, const std::string& name) {
    return {{"id", id}, {"name", name}, {"order", id}, {"description", "d"}, {"thumbnail_url", "/s.png"}};
}

// Series 1 holds assessments 5, 6 and 7; series 2 holds 8; series 3 holds none.
class AssessmentSeriesTest : public AssessmentFixture {
protected:
    // Assessment 8 of series 2 is placed between 6 and 7, so series 1 has to pick its members by
    // series id and still keep their order. Assessment 6 is two-sided, which matters for the shape
    // of the posted answers.
    AssessmentSeriesTest() {
        serveList(json::array({wireAssessment(5, false, 1), wireAssessment(6, true, 1),
                               wireAssessment(8, false, 2), wireAssessment(7, false, 1)}),
                  json::array({{{"id", 1},
                                {"name", "Screens"},
                                {"order", 1},
                                {"assessment_series", json::array({series(1, "Lower"), series(2, "Upper"),
                                                                   series(3, "Empty")})}}}));
        list = container.listen(assessmentsProvider, [](const auto&) {});
    }

    // Keeps the series alive in page, so its answers survive between reads. Opening another series
    // replaces the subscription.
    void open(int serieId) {
        page = container.listen(assessmentSeriesProvider(serieId), [](const auto&) {});
    }
    // This and the next helper are fixed to series 1. Tests of another series go to the container
    // directly.
    AssessmentSeriesState state() { return container.read(assessmentSeriesProvider(1)); }
    std::shared_ptr<AssessmentSeries> series1() { return container.notifier(assessmentSeriesProvider(1)); }

    // Stands for the list page behind the series. Letting go of it unloads the list, which one
    // test does on purpose.
    kelo::reactive::Subscription list;
    kelo::reactive::Subscription page;
};

// Answers a and b are each followed by a step. The third makes the state valid, so only c leads to
// a submission, and the single posted body holds all three picks in question order.
TEST_F(AssessmentSeriesTest, ASeriesOfThreeIsSentOnceWithEveryAnswerInOrder) {
    open(1);
    ASSERT_EQ(state().totalQuestions, 3);
    EXPECT_EQ(state().currentAssessment.id, 5);
    // Taken before the submission, so the later comparison counts only the reload that the
    // submission causes.
    const std::size_t listLoads = requestsTo("GET", "/api/v1/assessments_dimensions");

    auto controller = series1();
    const std::vector<std::string> picks = {"a", "b", "c"};
    for (std::size_t i = 0; i < picks.size(); ++i) {
        controller->addAnswer(picks[i]);
        if (state().isValid())
            runTask(controller->submitAnswers());
        else
            controller->setNextAssessment();
    }

    EXPECT_EQ(
        bodiesPostedTo("/api/v1/assessment_values"),
        std::vector<std::string>{R"([{"user_id":"user-1","assessment_values":{"5":"a","6":"b","7":"c"}}])"})
        << "a two-sided test inside a series takes one plain value";
    EXPECT_EQ(state().status, FormSubmissionStatus::success);
    EXPECT_EQ(submittedCount(), 1);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"assessment_submitted"});
    (void)container.read(assessmentsProvider);
    // The read just before makes sure the list is built again if the submission marked it as
    // outdated; exactly one more request must result.
    EXPECT_EQ(requestsTo("GET", "/api/v1/assessments_dimensions"), listLoads + 1)
        << "the list was not reloaded";
    EXPECT_EQ(state().currentNumberQuestion, 3) << "the reload must not change the series on screen";
}

// Stepping back from question 2 turns the answers from 5:a, 6:b into 5:a alone. The answer of the
// question returned to is kept and shown as the current one.
TEST_F(AssessmentSeriesTest, GoingBackDropsTheAnswerOfTheQuestionLeft) {
    open(1);
    auto controller = series1();
    controller->addAnswer("a");
    controller->setNextAssessment();
    // An unanswered question reads as an empty string, not as the answer of the question before.
    EXPECT_EQ(state().currentAnswerQuestion, "");
    controller->addAnswer("b");

    controller->setPreviousAssessment();
    EXPECT_EQ(state().currentNumberQuestion, 1);
    EXPECT_EQ(state().currentAnswerQuestion, "a");
    EXPECT_EQ(state().answers, (SeriesAnswers{{"5", "a"}}));

    controller->setNextAssessment();
    EXPECT_EQ(state().currentAssessment.id, 6);
    EXPECT_EQ(state().currentAnswerQuestion, "") << "question 2 must be answered again";

    // Leaving an unanswered question removes nothing.
    controller->setPreviousAssessment();
    EXPECT_EQ(state().answers, (SeriesAnswers{{"5", "a"}}));
    EXPECT_EQ(state().currentAnswerQuestion, "a");
}

// A step beyond either end must leave the whole state equal, not just the question number.
TEST_F(AssessmentSeriesTest, StepsStopAtBothEndsAndRepicksReplaceInPlace) {
    open(1);
    auto controller = series1();
    const auto first = state();
    controller->setPreviousAssessment();
    EXPECT_EQ(state(), first);

    controller->addAnswer("a");
    controller->setNextAssessment();
    controller->addAnswer("b");
    controller->setNextAssessment();
    controller->addAnswer("c");
    const auto last = state();
    controller->setNextAssessment();
    EXPECT_EQ(state(), last);

    // The new pick replaces c under the same key, so there are still three answers. The empty pick
    // that follows is ignored and does not erase d.
    controller->addAnswer("d");
    controller->addAnswer(std::nullopt);
    EXPECT_EQ(state().answers, (SeriesAnswers{{"5", "a"}, {"6", "b"}, {"7", "d"}}));
}

// A failed post keeps the answers and is not counted as submitted, so the same controller can send
// them again without the user starting over.
TEST_F(AssessmentSeriesTest, AFailedSubmissionKeepsEveryAnswerForARetry) {
    open(1);
    auto controller = series1();
    for (const char* pick : {"a", "b", "c"}) {
        controller->addAnswer(pick);
        // After the last answer this step has no effect, so the loop needs no special case for
        // question 3.
        controller->setNextAssessment();
    }
    // Covers one request only; the second submission gets the ordinary answer again.
    http->respondOnce("POST", kBase + "/api/v1/assessment_values", HttpResponse{.status = 500});
    runTask(controller->submitAnswers());
    EXPECT_EQ(state().status, FormSubmissionStatus::failure);
    EXPECT_EQ(state().answers.size(), 3u);
    EXPECT_EQ(submittedCount(), 0);

    runTask(controller->submitAnswers());
    EXPECT_EQ(state().status, FormSubmissionStatus::success);
    EXPECT_EQ(submittedCount(), 1);
}

// Series 2 holds just assessment 8, so one answer makes it valid without any step.
TEST_F(AssessmentSeriesTest, ASeriesOfOneIsCompleteOnItsOnlyQuestion) {
    open(2);
    auto controller = container.notifier(assessmentSeriesProvider(2));
    controller->addAnswer("x");
    EXPECT_TRUE(container.read(assessmentSeriesProvider(2)).isValid());
}

// Each case fails when the provider is read, with the same exception whether the id is unknown,
// the series is empty or there is no list to look in.
TEST_F(AssessmentSeriesTest, ASeriesWithoutQuestionsCannotBeOpened) {
    const struct {
        const char* what;
        int serieId;
        bool listLoaded;
    } rows[] = {
        {"unknown id", 99, true},
        {"series without assessments", 3, true},
        {"no list loaded", 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.listLoaded) {
            // The list is unloaded only once its last subscription is gone and the event loop has
            // run. This row must come last, since the list stays unloaded afterwards.
            list = {};
            QCoreApplication::processEvents();
        }
        const std::size_t requests = http->requests().size();
        EXPECT_THROW(container.read(assessmentSeriesProvider(row.serieId)), AssessmentSeriesUnavailable);
        EXPECT_EQ(http->requests().size(), requests) << "opening a series must not fetch the list";
    }
}

// The failed submission leaves both an answer and a failure status behind, so the test can see
// that the change of user resets the two of them.
TEST_F(AssessmentSeriesTest, ANewUserRestartsTheSeries) {
    open(1);
    auto controller = series1();
    controller->addAnswer("a");
    http->respondOnce("POST", kBase + "/api/v1/assessment_values", HttpResponse{.status = 500});
    runTask(controller->submitAnswers());
    // The new user's values must be served before the switch, because the list loads again for
    // that user.
    http->respond("GET", kBase + "/api/v1/assessment_values?user_id=user-2",
                  kelo::testing_support::okResult(json::array()));
    setUser("user-2");
    EXPECT_TRUE(state().answers.empty());
    EXPECT_EQ(state().status, FormSubmissionStatus::initial);
}

} // namespace
