/*
 * Drives the assessment view models directly, with no screen drawn: a test sets a model's inputs,
 * attaches it to the fixture's container and a Navigator, calls an action, and then reads the
 * state map, the route stack or the posted requests. Inputs go in before attach, because several
 * tests read the state right after it. Lists are served on the fake HTTP client before a model
 * needs them, and settle() lets queued work run between an action and its checks. Models of one
 * test share the container, so the list and the usage counter carry over between them.
 */
#include "kelo_components/assessment_fixture.h"
#include "kelo_components/features/assessment/view/assessment_complete_dialog_model.h"
#include "kelo_components/features/assessment/view/assessment_content_model.h"
#include "kelo_components/features/assessment/view/assessment_page_model.h"
#include "kelo_components/features/assessment_series/view/assessment_series_page_model.h"
#include "kelo_components/features/assessments/view/assessments_page_model.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/services/repository_providers.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::api::Assessment;
using kelo::testing_support::AssessmentFixture;
using kelo::testing_support::kBase;
using kelo::testing_support::okResult;
using kelo::testing_support::wireAssessment;
using nlohmann::json;

// Runs the event queue twice, so that work queued while the first pass was handling events also
// gets its turn before a test reads the state.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Reads one state entry as text. A missing key gives an empty string, so a comparison with ""
// cannot tell an absent entry from an empty one.
QString text(const ViewModel& model, const char* key) {
    return model.state().value(key).toString();
}

class AssessmentViewModelsTest : public AssessmentFixture {
protected:
    // Replaces the whole set of module keys, so the address, key and user are repeated unchanged
    // and the starting page is all that differs between calls.
    void startOn(const std::string& startingPage) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys(
                {.apiBaseUrl = kBase, .apiKey = "key-1", .startingPage = startingPage, .userId = "user-1"});
    }

    // Category "Singles" lists 1, 2 and 3; category "Series" holds series 9 (assessments 4, 5).
    void serveTwoCategories() {
        // The series is listed by its category below, while its members are served in the same
        // flat array as the singles and point back to it by the id 9.
        json s9 = {{"id", 9},
                   {"name", "Lower Body"},
                   {"order", 1},
                   {"description", "d"},
                   {"thumbnail_url", "/s.png"}};
        // Series members carry no thumbnail, so the singles category leaves them out.
        json a4 = wireAssessment(4, false, 9);
        json a5 = wireAssessment(5, true, 9);
        a4["assessment_thumbnail"] = "";
        a5["assessment_thumbnail"] = "";
        serveList(
            json::array({wireAssessment(1), wireAssessment(2), wireAssessment(3), a4, a5}),
            json::array(
                {{{"id", 1}, {"name", "Singles"}, {"order", 1}, {"assessment_series", json::array()}},
                 {{"id", 2}, {"name", "Series"}, {"order", 2}, {"assessment_series", json::array({s9})}}}),
            {2});
    }

    // Each test gets its own fixture object and so a fresh stack. It starts on the list route,
    // which is why the expected route names begin with "assessments".
    Navigator navigator{routes::assessments()};
};

TEST_F(AssessmentViewModelsTest, TitleQuestionAndDirectionsFollowTheVideo) {
    // Without a video the title is the fixed "QUESTION" and the directions line repeats the
    // question, so "Reach slowly" is not shown. With one, the upper-cased label becomes the title
    // and the directions get their own line. When the question is empty the question line falls
    // back to the label, but the directions line stays empty and does not take the label too.
    const struct {
        const char* what;
        std::string video, question, directions;
        QString title, questionLine, directionsLine;
    } rows[] = {
        {"no video", "", "How far can you reach?", "Reach slowly", "QUESTION", "How far can you reach?",
         "How far can you reach?"},
        {"no video, no question", "", "", "Reach slowly", "QUESTION", "Shoulder reach", ""},
        {"video", "https://cdn.test/v.mp4", "How far can you reach?", "Reach slowly", "SHOULDER REACH",
         "How far can you reach?", "Reach slowly"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        AssessmentContentModel model;
        model.setAssessment(QVariant::fromValue(Assessment{.id = 3,
                                                           .label = "Shoulder reach",
                                                           .assessmentVideo = row.video,
                                                           .assessmentQuestion = row.question,
                                                           .answeringDirections = row.directions}));
        // The state is read straight after attach with no settle() in between, so these texts have
        // to be ready without a turn of the event loop.
        model.attach(container, &navigator);
        EXPECT_EQ(text(model, "title"), row.title);
        EXPECT_EQ(text(model, "question"), row.questionLine);
        EXPECT_EQ(text(model, "directions"), row.directionsLine);
        EXPECT_EQ(text(model, "actionText"), "Confirm");
    }
}

// The sheet opens half a second after the content appears, once, only for an assessment with
// a video, and never for content already gone.
TEST_F(AssessmentViewModelsTest, TheInformationSheetOpensByItselfOnTheModuleClock) {
    // The sheet's delay is measured on the container's clock, so the test has to move that very
    // object. The assertion stops the test if the container holds another kind of clock, where the
    // cast gives null.
    const auto clock = std::dynamic_pointer_cast<kelo::platform::FakeClock>(container.read(clockProvider));
    ASSERT_TRUE(clock);
    const struct {
        const char* what;
        std::string video;
        bool closedEarly;
        QStringList routesAfter;
    } rows[] = {
        {"video", "https://cdn.test/v.mp4", false, {"assessments", "AssessmenInfoDialog"}},
        {"no video", "", false, {"assessments"}},
        {"closed before the sheet is due", "https://cdn.test/v.mp4", true, {"assessments"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row has its own stack, so a sheet opened in one row cannot show up in the routes
        // of the next.
        Navigator stack{routes::assessments()};
        // Held by pointer so that a row can destroy the model while its delay is still running.
        auto model = std::make_unique<AssessmentContentModel>();
        model->setAssessment(QVariant::fromValue(Assessment{
            .id = 3, .label = "Shoulder reach", .assessmentVideo = row.video, .cues = {"Slowly"}}));
        model->attach(container, &stack);
        // 499 ms leaves the sheet one millisecond short. The single step further down reaches 500
        // exactly, which pins the delay from both sides.
        clock->advance(499);
        EXPECT_EQ(stack.routeNames(), QStringList{"assessments"}) << "not before 500 ms";
        if (row.closedEarly)
            model.reset();
        // In the early-close row the model is already destroyed here, so the moment the sheet
        // falls due must pass without touching it or the stack.
        clock->advance(1);
        EXPECT_EQ(stack.routeNames(), row.routesAfter);
        // Ten more delays' worth of time would reveal a timer that repeats.
        clock->advance(5000);
        EXPECT_EQ(stack.routeNames(), row.routesAfter) << "once only";
        // Only the first row leaves two routes. Its sheet must carry the assessment's cues as
        // route arguments.
        if (stack.count() > 1) {
            EXPECT_EQ(stack.top().kind, RouteKind::bottomSheet);
            EXPECT_EQ(stack.top().arguments.value("cues").toStringList(), QStringList{"Slowly"});
        }
    }
}

TEST_F(AssessmentViewModelsTest, TwoSidedQuestionNamesTheSideAndTheButtonFollowsThePick) {
    AssessmentContentModel model;
    model.setAssessment(QVariant::fromValue(Assessment{
        .id = 12, .label = "Twist", .isBilateral = true, .assessmentQuestion = "Turn to your {side} now"}));
    model.attach(container, &navigator);

    // The two spaces are intended: one stands before {side} in the question and the other belongs
    // to the inserted piece, whose text is " Left".
    EXPECT_EQ(text(model, "question"), "Turn to your  Left Side now");
    const auto pieces = model.state().value("questionPieces").toList();
    // The same line is also offered in pieces, with the side's name flagged. Piece 1 holds " Left"
    // and is marked, while piece 2 is already plain text again.
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[1].toMap().value("text").toString(), " Left");
    EXPECT_TRUE(pieces[1].toMap().value("side").toBool());
    EXPECT_FALSE(pieces[2].toMap().value("side").toBool());
    EXPECT_FALSE(model.state().value("actionVisible").toBool()) << "nothing picked yet";

    model.addAnswer("2");
    settle();
    EXPECT_TRUE(model.state().value("actionVisible").toBool());
    EXPECT_EQ(text(model, "actionText"), "Confirm Side");
    // Kept to compare with the right side's key. If both sides shared one key, an input bound to
    // it could go on showing the left answer.
    const QString leftKey = text(model, "inputKey");

    // Confirming the first side only moves on to the second. Nothing may be posted yet, which the
    // last check of the test confirms.
    model.act();
    settle();
    EXPECT_EQ(text(model, "question"), "Turn to your  Right Side now");
    EXPECT_EQ(text(model, "actionText"), "Confirm Values");
    EXPECT_FALSE(model.state().value("actionVisible").toBool()) << "the right side starts unanswered";
    EXPECT_NE(text(model, "inputKey"), leftKey) << "the input must be made afresh for the right side";
    EXPECT_TRUE(bodiesPostedTo("/api/v1/assessment_values").empty());
}

TEST_F(AssessmentViewModelsTest, CustomActionTakesTheValuesInsteadOfSubmitting) {
    AssessmentContentModel model;
    model.setProperty("customAction", true);
    model.setAssessment(QVariant::fromValue(Assessment{.id = 12, .label = "Twist", .isBilateral = true}));
    model.attach(container, &navigator);
    // The spy has to be connected before act(), since it records only signals sent after its
    // creation.
    QSignalSpy handed(&model, &AssessmentContentModel::customActionRequested);
    model.addAnswer("4");
    settle();
    EXPECT_EQ(text(model, "actionText"), "Confirm Side");
    // The assessment is two-sided, yet one confirm on the left side already hands the values over,
    // while the button still reads "Confirm Side".
    model.act();
    ASSERT_EQ(handed.count(), 1);
    // The map goes from assessment id to answer, both as text: id 12 answered with "4" gives
    // {"12": "4"}.
    EXPECT_EQ(handed.at(0).at(0).toMap(), (QVariantMap{{"12", "4"}}));
    EXPECT_TRUE(bodiesPostedTo("/api/v1/assessment_values").empty());
}

TEST_F(AssessmentViewModelsTest, CompletionDialogOffersAllDoneOnlyWhenOpenedOnTheAssessment) {
    serveTwoCategories();
    // Holding the subscription keeps the list in use for the whole test, as no list page is open
    // here to do it. The dialog looks up the next assessment in that list.
    auto list = container.listen(assessmentsProvider, [](const auto&) {});
    // The category holds 1, 2 and 3, so 1 leads to 2, while 3 gives -1 rather than running on into
    // the Series category. Opened directly on an assessment, the dialog offers "all done" and no
    // next one, even though 1 has a follower.
    const struct {
        std::string startingPage;
        int assessmentId;
        bool allDone;
        int next;
    } rows[] = {
        {"assessment", 1, true, -1},
        {"assessments", 1, false, 2},
        {"assessments", 3, false, -1}, // last of its category
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.startingPage + " " + std::to_string(row.assessmentId));
        // The keys change before the row's dialog is attached, so each new dialog sees its own
        // starting page.
        startOn(row.startingPage);
        AssessmentCompleteDialogModel dialog;
        dialog.setAssessment(QVariant::fromValue(Assessment{.id = row.assessmentId, .label = "Hinge"}));
        dialog.attach(container, &navigator);
        EXPECT_EQ(dialog.state().value("allDone").toBool(), row.allDone);
        EXPECT_EQ(dialog.state().value("nextAssessmentId").toInt(), row.next);
        EXPECT_EQ(text(dialog, "title"), "Question ");
    }
}

TEST_F(AssessmentViewModelsTest, SubmittingOpensTheDialogAndContinueReplacesThePage) {
    serveTwoCategories();
    // The page loads its assessment by id in a request of its own, so that answer is needed
    // besides the list.
    http->respond("GET", kBase + "/api/v1/assessments/1", okResult(wireAssessment(1)));
    AssessmentsPageModel listPage;
    listPage.attach(container, &navigator);
    // Category 0, entry 0 is assessment 1. Opening it pushes the page and counts the first start.
    listPage.openEntry(0, 0);

    AssessmentPageModel page;
    page.setProperty("assessmentId", 1);
    page.attach(container, &navigator);
    ASSERT_EQ(text(page, "phase"), "data");
    AssessmentContentModel content;
    // Passes on the assessment the page has loaded, so the content works on the same data as the
    // page model.
    content.setAssessment(page.state().value("assessment"));
    content.attach(container, &navigator);
    content.addAnswer("3");
    content.act();
    settle();
    EXPECT_EQ(navigator.routeNames(), (QStringList{"assessments", "assessment", "AssessmentCompleteDialog"}));

    // Built from the arguments of the route on top, so this also checks that submitting handed the
    // assessment to the dialog.
    AssessmentCompleteDialogModel dialog;
    dialog.setAssessment(navigator.top().arguments.value("assessment"));
    dialog.attach(container, &navigator);
    settle();
    ASSERT_EQ(dialog.state().value("nextAssessmentId").toInt(), 2);
    // Takes the dialog off and swaps the page below it for the next assessment. The stack keeps
    // its depth of two, and only the id argument shows the change from 1 to 2.
    dialog.continueToNext();
    EXPECT_EQ(navigator.routeNames(), (QStringList{"assessments", "assessment"}));
    EXPECT_EQ(navigator.top().arguments.value("assessmentId").toInt(), 2);
    // One start comes from openEntry and the other from continuing.
    EXPECT_EQ(container.read(usageDataManagerProvider).assessmentsStarted, 2);
}

TEST_F(AssessmentViewModelsTest, ListShowsCategoriesCounterAndOpensEntries) {
    serveTwoCategories();
    // Answers are held back before attach, otherwise the loading phase could be over before the
    // test looks.
    http->holdAll(true);
    AssessmentsPageModel model;
    model.attach(container, &navigator);
    EXPECT_EQ(text(model, "phase"), "loading");
    EXPECT_EQ(text(model, "counter"), "0/0 complete");
    http->holdAll(false);
    http->releaseAll();
    settle();
    ASSERT_EQ(text(model, "phase"), "data");
    // Five assessments are served but the total is 4, which fits three singles plus the series
    // taken as one entry.
    EXPECT_EQ(text(model, "counter"), "1/4 complete");
    const auto categories = model.state().value("categories").toList();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[1].toMap().value("name").toString(), "Series");
    EXPECT_EQ(categories[1].toMap().value("entries").toList()[0].toMap().value("title").toString(),
              "Lower Body");

    // The indexes are category first, then the entry within it. A series entry opens the series
    // route with the series id, not an assessment.
    model.openEntry(1, 0);
    EXPECT_EQ(navigator.top().name, "assessment-series");
    EXPECT_EQ(navigator.top().arguments.value("serieId").toInt(), 9);
    navigator.pop();
    model.openEntry(0, 2);
    EXPECT_EQ(navigator.top().name, "assessment");
    EXPECT_EQ(navigator.top().arguments.value("assessmentId").toInt(), 3);
    // Opening the series and opening the single each count as one start.
    EXPECT_EQ(container.read(usageDataManagerProvider).assessmentsStarted, 2);
}

TEST_F(AssessmentViewModelsTest, SeriesPageStepsThroughQuestions) {
    serveTwoCategories();
    auto list = container.listen(assessmentsProvider, [](const auto&) {});
    // The route is pushed by hand so that going back from the first question has a page to close.
    navigator.push(routes::assessmentSeries(9));
    AssessmentSeriesPageModel model;
    model.setProperty("serieId", 9);
    model.attach(container, &navigator);

    EXPECT_EQ(text(model, "title"), "QUESTION 1/2");
    EXPECT_EQ(text(model, "question"), "Assessment 4");
    EXPECT_EQ(text(model, "actionText"), "Continue");
    EXPECT_FALSE(model.state().value("actionVisible").toBool());
    // Answering makes the step possible. act() then moves to the next question instead of leaving,
    // because one of the two is still open.
    model.addAnswer("a");
    model.act();
    settle();
    EXPECT_EQ(text(model, "title"), "QUESTION 2/2");
    EXPECT_EQ(text(model, "actionText"), "Complete");
    // The input key is the id of the second assessment, so it changes with the question.
    EXPECT_EQ(text(model, "inputKey"), "5");

    // Going back inside the series changes the question, not the route, and the answer "a" given
    // earlier is selected again.
    model.back();
    settle();
    EXPECT_EQ(text(model, "title"), "QUESTION 1/2");
    EXPECT_EQ(text(model, "selectedValue"), "a");
    model.back();
    EXPECT_EQ(navigator.routeNames(), QStringList{"assessments"}) << "question 1 closes the page";

    // The list is loaded but has no series 404, so the page must report an error and not stay in
    // loading.
    AssessmentSeriesPageModel missing;
    missing.setProperty("serieId", 404);
    missing.attach(container, &navigator);
    EXPECT_EQ(text(missing, "phase"), "error");
}

} // namespace
