/*
 * Exercises the session builder from its question list to the started workout, using a fake HTTP
 * client and a fake clock. Pure tests first check how questions are built and toggled; the fixture
 * tests then run the controllers through a container, and the last ones drive page models and a
 * navigator. Answers given in the builder become query parameters once the loading wait has
 * passed, unless a selected workout id takes their place. Controllers live only as long as
 * something listens to them, so tests hold on to subscriptions, and they advance the clock before
 * processing events to let the delayed work run.
 */
#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_input_controller.h"
#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"
#include "kelo_components/features/workout/presentation/workout_buildr/session_builder_page_model.h"
#include "kelo_components/features/workout/presentation/workout_buildr/session_details_page_model.h"
#include "kelo_components/features/workout/presentation/workout_buildr/session_loading_page_model.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "support/fake_clock.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kelo::workout {

// Both printers have to be in the namespace of their types, where GoogleTest's argument-dependent
// lookup finds them when a comparison fails.
void PrintTo(const WorkoutQuestion& question, std::ostream* out) {
    *out << toString(question);
}

void PrintTo(const QuestionAnswer& answer, std::ostream* out) {
    *out << toString(answer);
}

} // namespace kelo::workout

namespace {

using namespace kelo::workout;
using kelo::components::clockProvider;
using kelo::components::httpClientProvider;
using kelo::components::moduleKeysManagerProvider;
using kelo::components::Navigator;
using kelo::components::usageDataManagerProvider;
namespace routes = kelo::components::routes;
using kelo::components::selectedWorkoutIdProvider;
using kelo::platform::FakeClock;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::platform::QueryParams;
using kelo::reactive::Container;
using kelo::reactive::Subscription;
using nlohmann::json;

const std::string base = "https://api.example.test";
const std::string attributesUrl = base + "/api/v1/workout_templates/attributes";
const std::string equipmentUrl = base + "/api/v1/exercises/equipment";
const std::string generateUrl = base + "/api/v1/workout_templates/generate_workout_from_attributes";

// Sends the body as it is, for refusals and for answers without a result; success below adds the
// flag and the result member.
HttpResponse envelope(json body) {
    return {.status = 200, .headers = {{"content-type", "application/json"}}, .body = body.dump()};
}

HttpResponse success(json result) {
    return envelope({{"success", true}, {"result", std::move(result)}});
}

// The order matters to the tests: answers to these questions are identified by position, so body
// area 1 is Full Body and time 1 is 20 minutes.
const json attributesJson = {
    {"Modality", {"Strength", "Mobility"}}, {"Duration", {10, 20}}, {"Area_of_body", {"Core", "Full Body"}}};
// The ids 3 and 7 differ from the positions 0 and 1, so code that confuses an equipment id with
// its index fails.
const json equipmentJson = {{{"id", 3}, {"label", "Bands"}}, {{"id", 7}, {"label", "Bench"}}};

// Writes the same id to the exercise reference and to the nested exercise data, which keeps the
// two consistent.
json exerciseJson(int id) {
    return {{"reps", 10},        {"rest", 20},           {"sets", 1},
            {"duration", 30},    {"is_amrap", false},    {"is_timed", true},
            {"exercise_id", id}, {"exercise_type", "x"}, {"exercise_data", {{"id", id}, {"name", "Move"}}}};
}

// Two blocks of three and two exercises, each repeated four times.
json workoutJson(const std::string& name) {
    // The repetitions are there to expose a wrong count: 3 + 2 exercises give 5, whereas
    // multiplying by the four repetitions would give 20.
    const auto block = [](const std::string& blockName, std::vector<int> ids) {
        json exercises = json::array();
        for (int id : ids)
            exercises.push_back(exerciseJson(id));
        return json{{"block_name", blockName}, {"number_of_repetitions", 4}, {"exercises", exercises}};
    };
    return {{"id", 99},
            {"workout_template_body",
             {{"workout_name", name},
              {"workout_blocks", {block("Warm-up", {1, 2, 3}), block("Main", {4, 5})}},
              {"workout_duration", 20},
              {"workout_modality", "Strength"},
              {"workout_description", "d"},
              {"workout_area_of_body", "Core"}}},
            {"partner_id", 3},
            {"created_at", "2024-01-05T10:00:00Z"},
            {"updated_at", "2024-01-05T10:00:00Z"}};
}

// Returns ids in the order of the answer list, not of the taps. Tapping 7 and then 3 therefore
// gives {3, 7}.
std::vector<int> selectedIds(const WorkoutQuestion& question) {
    std::vector<int> ids;
    for (const QuestionAnswer& answer : question.answers) {
        if (answer.selected)
            ids.push_back(answer.id);
    }
    return ids;
}

// A tap on an answer as the screen shows it.
std::vector<WorkoutQuestion> tap(const std::vector<WorkoutQuestion>& questions, int questionId,
                                 int answerId) {
    // Uses the question id as an index, which works because buildWorkoutQuestions numbers the
    // questions by position; at() throws for an id outside the list.
    const WorkoutQuestion& question = questions.at(static_cast<std::size_t>(questionId));
    const auto answer = std::find_if(question.answers.begin(), question.answers.end(),
                                     [answerId](const QuestionAnswer& a) { return a.id == answerId; });
    EXPECT_NE(answer, question.answers.end()) << "no answer " << answerId;
    // The toggle yields a new list and leaves its input as it was, so the caller has to keep the
    // return value to build up several taps.
    return toggledAnswer(questions, *answer, question.multipleChoice);
}

// Shared reference for an unanswered builder. It has to stay below the JSON constants, because
// globals within one source file are initialised in the order of their definitions. Tests that
// toggle answers work on a copy.
const std::vector<WorkoutQuestion> fresh =
    buildWorkoutQuestions(TemplateAttributes::fromJson(attributesJson),
                          {Equipment{.id = 3, .label = "Bands"}, Equipment{.id = 7, .label = "Bench"}});

// Fixes the numbering that the rest of the code indexes by: 0 time, 1 equipment, 2 body area, 3
// focus. Only equipment accepts several answers.
TEST(WorkoutQuestionsTest, AreBuiltFromTheAttributesAndTheEquipment) {
    // Stops the test here on a wrong size, since the lines below index four questions without a
    // bounds check.
    ASSERT_EQ(fresh.size(), 4u);
    const std::vector<std::string> types = {"Time", "Equipment", "Body Area", "Focus"};
    const std::vector<std::string> icons = {"assets/clock_icon.svg", "assets/weight_icon.svg",
                                            "assets/icon_body.svg", "assets/type_icon.svg"};
    for (int i = 0; i < 4; ++i) {
        const auto& question = fresh[static_cast<std::size_t>(i)];
        EXPECT_EQ(question.id, i);
        EXPECT_EQ(question.type, types[static_cast<std::size_t>(i)]);
        EXPECT_EQ(question.icon, icons[static_cast<std::size_t>(i)]);
        EXPECT_EQ(question.multipleChoice, i == kEquipmentQuestion);
        EXPECT_FALSE(question.expanded);
        EXPECT_EQ(question.answersSelected, "");
        for (const auto& answer : question.answers) {
            EXPECT_EQ(answer.questionId, i);
            EXPECT_FALSE(answer.selected);
        }
    }
    EXPECT_EQ(fresh[0].question, "Select the length of your session:");
    EXPECT_EQ(fresh[1].question, "Select the equipment available to you.");
    EXPECT_EQ(fresh[2].question, "Choose what area to work on this session:");
    EXPECT_EQ(fresh[3].question, fresh[2].question) << "focus shares the body area's question text";

    // An answer carries its own id, its question's id, the text shown and the value sent. For time
    // the last two differ: "10 min" is displayed, but "10" goes into the request.
    EXPECT_EQ(fresh[0].answers,
              (std::vector<QuestionAnswer>{{0, 0, "10 min", "10", false}, {1, 0, "20 min", "20", false}}));
    // Equipment answers keep the ids from the server. The additional None answer comes last, with
    // id -1 and an empty value.
    EXPECT_EQ(fresh[1].answers, (std::vector<QuestionAnswer>{{3, 1, "Bands", "Bands", false},
                                                             {7, 1, "Bench", "Bench", false},
                                                             {-1, 1, "None", "", false}}));
    EXPECT_EQ(fresh[2].answers, (std::vector<QuestionAnswer>{{0, 2, "Core", "Core", false},
                                                             {1, 2, "Full Body", "Full Body", false}}));
    EXPECT_EQ(fresh[3].answers[1], (QuestionAnswer{1, 3, "Mobility", "Mobility", false}));

    // Without equipment the question still offers None, so it can be answered and does not block
    // the builder.
    const auto noEquipment = buildWorkoutQuestions(TemplateAttributes::fromJson(attributesJson), {});
    EXPECT_EQ(noEquipment[1].answers, (std::vector<QuestionAnswer>{{-1, 1, "None", "", false}}));
}

// Each row plays a series of taps and checks both the selected ids and the summary text, which
// joins the labels of the selected answers with line breaks in list order.
TEST(WorkoutQuestionsTest, TogglingFollowsTheChoiceRules) {
    struct Row {
        std::string what;
        int question;
        std::vector<int> taps;
        std::vector<int> selected;
        std::string answersSelected;
    };
    // None is not symmetrical. Tapping it after 3 and 7 clears both and leaves {-1}, but tapping 3
    // after None adds to it and gives {3, -1}, with the summary "Bands" and "None".
    const std::vector<Row> rows = {
        {"a single choice replaces the earlier one", kTimeQuestion, {1, 0}, {0}, "10 min"},
        {"a second tap clears a single choice", kTimeQuestion, {0, 0}, {}, ""},
        {"several pieces of equipment, in list order", kEquipmentQuestion, {7, 3}, {3, 7}, "Bands\nBench"},
        {"None after equipment leaves only None", kEquipmentQuestion, {3, 7, -1}, {-1}, "None"},
        {"equipment after None keeps None", kEquipmentQuestion, {-1, 3}, {3, -1}, "Bands\nNone"},
        {"a second tap clears None", kEquipmentQuestion, {-1, -1}, {}, ""},
        {"a tap on a piece of equipment clears only it", kEquipmentQuestion, {3, 7, 3}, {7}, "Bench"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts each row from a copy, so taps from an earlier row have no effect on it.
        auto questions = fresh;
        for (int answer : row.taps)
            questions = tap(questions, row.question, answer);
        const auto& changed = questions[static_cast<std::size_t>(row.question)];
        EXPECT_EQ(selectedIds(changed), row.selected);
        EXPECT_EQ(changed.answersSelected, row.answersSelected);
        // Toggling changes flags and must not drop or add answers.
        EXPECT_EQ(changed.answers.size(), fresh[static_cast<std::size_t>(row.question)].answers.size());
        for (const auto& other : questions) {
            // Taps on one question must leave the other three exactly as they were, including
            // their summaries and expanded state.
            if (other.id != row.question) {
                EXPECT_EQ(other, fresh[static_cast<std::size_t>(other.id)]);
            }
        }
    }
}

// Registers standing answers for the two question requests, which can be served more than once;
// the builder depends on that when it fetches its questions again. Other addresses are registered
// by the tests that need them.
class SessionBuilderTest : public ::testing::Test {
protected:
    SessionBuilderTest() {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base, .apiKey = "key-1", .userId = "user-1"});
        http->respond("GET", attributesUrl, success(attributesJson));
        http->respond("GET", equipmentUrl, success(equipmentJson));
    }

    // The caller has to store the returned subscription. While it exists the builder counts as
    // open; once it is destroyed nothing here keeps the controller and its answers alive.
    Subscription openBuilder() {
        return container.listen(buildrSessionInputControllerProvider, [](const auto&) {});
    }
    // Opening also starts the wait, so a test has to call this before it advances the clock.
    Subscription openLoading() {
        return container.listen(buildrSessionLoadingControllerProvider, [](const auto&) {});
    }
    std::shared_ptr<BuildrSessionInputController> input() {
        return container.notifier(buildrSessionInputControllerProvider);
    }
    // Takes the loaded value directly and is therefore meant for the time after both requests have
    // been answered.
    std::vector<WorkoutQuestion> questions() {
        return container.read(buildrSessionInputControllerProvider).value();
    }
    bool valid() { return container.read(validWorkoutBuildrProvider); }

    void answer(int question, int answerId) {
        // Has to be a copy, because questions() returns a temporary list and a reference to its
        // element would dangle. The copy also stays stable while toggleAnswer replaces the
        // controller's state.
        const WorkoutQuestion shown = questions().at(static_cast<std::size_t>(question));
        for (const auto& a : shown.answers) {
            // An id that is not in the list matches nothing and leaves the state unchanged.
            if (a.id == answerId)
                input()->toggleAnswer(a, shown.multipleChoice);
        }
    }

    // Lists addresses in the order in which they were requested, so comparing the whole list also
    // checks sequence and number.
    std::vector<std::string> urls() const {
        std::vector<std::string> list;
        for (const auto& request : http->requests())
            list.push_back(request.url);
        return list;
    }

    // Client and clock come before the container because its initialiser copies both pointers, and
    // members are initialised in declaration order.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http)),
                         clockProvider.overrideWithValue(std::shared_ptr<kelo::platform::Clock>(clock))}};
};

// Opening the builder is enough to trigger both requests; the list comparison fails if they are
// swapped, repeated or joined by a third.
TEST_F(SessionBuilderTest, FetchesTheAttributesAndThenTheEquipment) {
    auto builder = openBuilder();
    EXPECT_EQ(urls(), (std::vector<std::string>{attributesUrl, equipmentUrl}));
    EXPECT_EQ(questions(), fresh);
}

TEST_F(SessionBuilderTest, AFailedEquipmentRequestFailsTheQuestions) {
    // Replaces the successful answer registered by the constructor and has to run before the
    // builder opens, as that is when the request goes out.
    http->respond("GET", equipmentUrl, envelope({{"success", false}}));
    auto builder = openBuilder();
    EXPECT_TRUE(container.read(buildrSessionInputControllerProvider).hasError());
    EXPECT_FALSE(valid());
}

// Validity depends on how many questions have an answer, not on how many answers are selected:
// time, two pieces of equipment and a body area make four selections but only three answered
// questions. None counts as an answer to the equipment question.
TEST_F(SessionBuilderTest, BuildingNeedsAnAnswerToEveryQuestion) {
    struct Row {
        std::string what;
        std::vector<std::pair<int, int>> taps;
        bool valid;
    };
    const std::vector<Row> rows = {
        {"nothing answered", {}, false},
        {"three of four", {{0, 0}, {1, 3}, {2, 0}}, false},
        {"several equipment answers with focus unanswered", {{0, 0}, {1, 3}, {1, 7}, {2, 1}}, false},
        {"four answers once the time is cleared again",
         {{0, 0}, {1, 3}, {1, 7}, {1, -1}, {2, 0}, {0, 0}},
         false},
        {"all four", {{0, 1}, {1, -1}, {2, 0}, {3, 0}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto builder = openBuilder();
        // Listening keeps the derived validity provider active during the taps, so the check sees
        // a value that has followed the changes.
        auto validity = container.listen(validWorkoutBuildrProvider, [](bool) {});
        for (const auto& [question, answerId] : row.taps)
            answer(question, answerId);
        EXPECT_EQ(valid(), row.valid);
        container.invalidate(buildrSessionInputControllerProvider); // the next row starts unanswered
    }
}

TEST_F(SessionBuilderTest, NeverValidWhileTheQuestionsLoad) {
    // Held requests stay unanswered, which keeps the controller in its loading state for the
    // checks below.
    http->holdAll(true);
    auto builder = openBuilder();
    EXPECT_TRUE(container.read(buildrSessionInputControllerProvider).isLoading());
    EXPECT_FALSE(valid());
}

// Follows the whole path: answers, wait, request, exercise count and the reset of the builder
// afterwards.
TEST_F(SessionBuilderTest, GeneratesFromTheAnswersAfterTwoSecondsAndStartsTheBuilderOver) {
    // The expected address lists the answers first, then the user, then one parameter per piece of
    // equipment. Id 3 comes before 7 although the test taps 7 first, since the list order decides.
    http->respond("GET",
                  generateUrl + "?duration=20&area_of_body=Full%20Body&modality=Strength&user_id=user-1"
                                "&available_equipment%5B3%5D=3&available_equipment%5B7%5D=7",
                  success(workoutJson("Built")));
    auto builder = openBuilder();
    answer(kTimeQuestion, 1);
    answer(kEquipmentQuestion, 7);
    answer(kEquipmentQuestion, 3);
    answer(kBodyAreaQuestion, 1);
    answer(kFocusQuestion, 0);
    ASSERT_TRUE(valid());
    // The chosen equipment is not part of selected(); it and the user id appear only in the final
    // request.
    EXPECT_EQ(input()->selected(),
              (QueryParams{{"duration", "20"}, {"area_of_body", "Full Body"}, {"modality", "Strength"}}));

    auto loading = openLoading();
    auto count = container.listen(totalWorkoutExercisesCountProvider, [](int) {});
    // Remembers the number of requests made for the questions, so the next check looks only at
    // what the loading controller adds.
    const std::size_t before = http->requests().size();
    // Stops one millisecond short of the limit; together with the single millisecond added later
    // this tests the exact boundary.
    clock->advance(kBuildrSessionLoadingMs - 1);
    // Moving the fake clock is followed by a pass through the Qt event loop, so that work queued
    // there can run before the state is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(http->requests().size(), before) << "nothing is asked for before two seconds have passed";
    EXPECT_TRUE(container.read(buildrSessionLoadingControllerProvider).isLoading());
    EXPECT_EQ(container.read(totalWorkoutExercisesCountProvider), 0);

    clock->advance(1);
    QCoreApplication::processEvents();
    const auto workout = container.read(buildrSessionLoadingControllerProvider);
    // Asks for a finished state as well as a value, so a controller that is still loading does not
    // pass.
    ASSERT_TRUE(workout.hasValue() && !workout.isLoading());
    EXPECT_EQ(workout.value().workoutTemplateBody.workoutName, "Built");
    EXPECT_EQ(container.read(totalWorkoutExercisesCountProvider), 5)
        << "blocks of 3 and 2, repetitions not counted";

    // The open builder fetched its questions again and shows them unanswered.
    const auto after = urls();
    // One request came from opening the builder and one from the restart after generation. The
    // subscription in this test is still held, which is why the questions load again at once.
    EXPECT_EQ(std::count(after.begin(), after.end(), attributesUrl), 2);
    EXPECT_EQ(std::count(after.begin(), after.end(), equipmentUrl), 2);
    EXPECT_EQ(questions(), fresh);
    EXPECT_FALSE(valid());
}

// Only the time has been answered, so the builder itself is not valid, yet the workout loads
// because the selected id 5 leads to its own address.
TEST_F(SessionBuilderTest, ASelectedWorkoutWinsOverTheAnswers) {
    http->respond("GET", base + "/api/v1/workout_templates/5/generate_workout?user_id=user-1",
                  success(workoutJson("Mini")));
    auto builder = openBuilder();
    answer(kTimeQuestion, 0);
    container.notifier(selectedWorkoutIdProvider)->set(5);

    auto loading = openLoading();
    clock->advance(kBuildrSessionLoadingMs);
    QCoreApplication::processEvents();
    ASSERT_TRUE(container.read(buildrSessionLoadingControllerProvider).hasValue());
    EXPECT_EQ(container.read(buildrSessionLoadingControllerProvider).value().workoutTemplateBody.workoutName,
              "Mini");
    // Checks every recorded address, so a generation request sent in addition to the selected
    // workout would be noticed too.
    for (const auto& url : urls())
        EXPECT_EQ(url.find(generateUrl), std::string::npos) << url;
}

// Looking up the answers must not create the input controller when nobody has opened it: that
// would send the two question requests, and the list below allows a single address.
TEST_F(SessionBuilderTest, WithoutAnOpenBuilderOnlyTheUserIsSentAndNoQuestionsAreFetched) {
    http->respond("GET", generateUrl + "?user_id=user-1", envelope({{"success", false}}));
    auto loading = openLoading();
    clock->advance(kBuildrSessionLoadingMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(urls(), (std::vector<std::string>{generateUrl + "?user_id=user-1"}));
    EXPECT_TRUE(container.read(buildrSessionLoadingControllerProvider).hasError());
    // A failed workout counts as zero exercises, so the count can be read without checking for an
    // error first.
    EXPECT_EQ(container.read(totalWorkoutExercisesCountProvider), 0);
}

// The subscription ends with the inner block, halfway through the wait. Closing the page has to
// cancel the rest, otherwise a request would go out for a result that nobody shows.
TEST_F(SessionBuilderTest, ALoadingPageClosedDuringTheWaitAsksForNothing) {
    {
        auto loading = openLoading();
        clock->advance(kBuildrSessionLoadingMs / 2);
    }
    // Gives a disposal waiting in the event loop the chance to run before the controller is
    // expected to be gone.
    QCoreApplication::processEvents();
    ASSERT_FALSE(container.exists(buildrSessionLoadingControllerProvider));
    // Advances by the full wait, more than the half that was left, so a timer that survived the
    // closing would fire here.
    clock->advance(kBuildrSessionLoadingMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(http->requests().empty());
}

// Reduces the page state to one flag per question tile, in display order, for comparison as a
// list.
QList<bool> tilesEnabled(const QVariantMap& state) {
    QList<bool> enabled;
    for (const QVariant& question : state.value("questions").toList())
        enabled.append(question.toMap().value("enabled").toBool());
    return enabled;
}

// A tile is enabled when the question directly before it has an answer, and the first one is open
// from the start. With time cleared but equipment still answered, the second tile closes while the
// third stays open, giving true, false, true, false.
TEST_F(SessionBuilderTest, TilesOpenInOrderAndBuildingStartsFromTheAnswersAlone) {
    // Declared before the page because the page receives its address; locals are destroyed in
    // reverse order, so the navigator outlives the page.
    Navigator navigator{routes::sessionBuilder()};
    SessionBuilderPageModel page;
    page.attach(container, &navigator);
    EXPECT_EQ(tilesEnabled(page.state()), (QList<bool>{true, false, false, false}));

    page.toggleAnswer(kTimeQuestion, 0);
    page.toggleAnswer(kEquipmentQuestion, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(tilesEnabled(page.state()), (QList<bool>{true, true, true, false}));

    // Clearing the only time shuts the equipment tile again; its answer stays.
    page.toggleAnswer(kTimeQuestion, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(tilesEnabled(page.state()), (QList<bool>{true, false, true, false}));
    EXPECT_EQ(selectedIds(questions()[kEquipmentQuestion]), std::vector<int>{3});

    page.buildSession();
    EXPECT_EQ(navigator.count(), 1) << "nothing is built without an answer to every question";

    // Prepares an id that would otherwise win over the answers in the loading controller.
    // buildSession has to clear it, or the user would get workout 5 instead of the one just put
    // together.
    container.notifier(selectedWorkoutIdProvider)->set(5);
    page.toggleAnswer(kTimeQuestion, 1);
    page.toggleAnswer(kBodyAreaQuestion, 0);
    page.toggleAnswer(kFocusQuestion, 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.state().value("buildEnabled").toBool());
    // The number in the key goes from 0 to 1 with the build, so a view that uses it as an identity
    // creates the list again.
    EXPECT_EQ(page.state().value("listKey"), "list-questions-0");
    page.buildSession();
    EXPECT_EQ(navigator.top(), routes::buildrSessionLoading());
    EXPECT_EQ(container.read(selectedWorkoutIdProvider), std::nullopt)
        << "a mini picked earlier no longer applies";
    EXPECT_EQ(page.state().value("listKey"), "list-questions-1")
        << "the list is drawn anew, every tile closed";
}

// Covers the handover between two pages that share one loaded workout, then the counting of
// starts.
TEST_F(SessionBuilderTest, TheLoadingPageMakesWayForTheOverviewWhichCountsEveryStart) {
    // The odd capitals and the double space are intended: the overview has to turn them into "Back
    // Care Basics".
    http->respond("GET", base + "/api/v1/workout_templates/8/generate_workout?user_id=user-1",
                  success(workoutJson("back  CARE basics")));
    http->respond("POST", base + "/api/v1/events", envelope({{"id", 1}}));
    container.notifier(selectedWorkoutIdProvider)->set(8);
    Navigator navigator{routes::minis()};
    navigator.push(routes::buildrSessionLoading());
    // Held by pointer so that the test can destroy it at a chosen moment, while the overview is
    // still in use.
    auto loadingPage = std::make_unique<SessionLoadingPageModel>();
    loadingPage->attach(container, &navigator);
    EXPECT_EQ(loadingPage->state().value("phase"), "loading");

    clock->advance(kBuildrSessionLoadingMs);
    QCoreApplication::processEvents();
    // The page replaces itself instead of pushing on top, so the stack stays at two entries and
    // going back leads to the minis, not to a finished loading page.
    ASSERT_EQ(navigator.top(), routes::buildrSessionOverview());
    EXPECT_EQ(navigator.count(), 2) << "the overview took the loading page's place";

    SessionDetailsPageModel overview;
    overview.attach(container, &navigator);
    // Released only after the overview has attached. In the opposite order the loading controller
    // could lose its last listener in between and the workout with it.
    loadingPage.reset();
    QCoreApplication::processEvents();
    const QVariantMap state = overview.state();
    ASSERT_EQ(state.value("phase"), "data");
    EXPECT_EQ(state.value("name"), "Back Care Basics");
    EXPECT_EQ(state.value("areaOfBody"), "Core");
    QStringList infos;
    for (const QVariant& box : state.value("infos").toList())
        infos.append(box.toMap().value("label").toString());
    EXPECT_EQ(infos, (QStringList{"20 minutes", "5 exercises", "Strength", "None"}));
    const QVariantList blocks = state.value("blocks").toList();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].toMap().value("exercises").toList().size(), 3) << "listed once, not per repetition";

    // Starts the workout twice, with a pop in between as if the user had come back. Each start has
    // to raise the counter and send its own event, even for the same workout.
    overview.getStarted();
    navigator.pop();
    overview.getStarted();
    EXPECT_EQ(navigator.top(), routes::workoutSessionScreen());
    EXPECT_EQ(container.read(usageDataManagerProvider).workoutsStarted, 2);
    EXPECT_EQ(std::count_if(http->requests().begin(), http->requests().end(),
                            [](const auto& request) { return request.method == "POST"; }),
              2);
    // Two events and one workout request make three. A fourth would mean that the controller was
    // rebuilt when the loading page went away.
    EXPECT_EQ(http->requests().size(), 3u) << "the overview kept the workout: nothing was generated again";
}

} // namespace
