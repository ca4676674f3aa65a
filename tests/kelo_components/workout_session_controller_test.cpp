/*
 * Plays workouts through the session controller and checks the screens, positions and side effects
 * that follow, first on the controller itself and then through the page model. Session sets up a
 * container with a fake HTTP client and an already loaded workout; open() then starts the
 * controller by listening to it. States are turned into short strings by describe, so a whole run
 * can be compared as a list, and playThrough produces such a run. The page model tests skip
 * open(), because attaching the page to the container does the listening.
 */
#include "loaded_workout.h"
#include "kelo_components/features/workout/presentation/workout_session/session_exercises_page_model.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_controller.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelo::components::moduleKeysManagerProvider;
using kelo::components::usageDataManagerProvider;
using kelo::components::httpClientProvider;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::reactive::Container;
using kelo::platform::FakeHttpClient;
using namespace kelo::workout;

// Must match the apiBaseUrl set in Session, as it is used both to script the answer and to find
// the events that were sent.
constexpr const char* eventsUrl = "https://api.example.test/api/v1/events";

using kelo::testing_support::LoadedWorkout;

// The block name set here is a marker: the controller must replace it with the name of the
// enclosing block, and a test would show it if it survived.
WorkoutExercise exercise(const std::string& name, int duration = 30) {
    WorkoutExercise e;
    e.duration = duration;
    e.exerciseData.name = name;
    e.blockName = "from the service";
    return e;
}

// Repetitions are passed on unchecked, so tests can build blocks that repeat zero or a negative
// number of times.
WorkoutBlock block(const std::string& name, int repetitions, std::vector<std::string> names) {
    WorkoutBlock b{.blockName = name, .numberOfRepetitions = repetitions};
    for (const auto& n : names)
        b.workoutExercises.push_back(exercise(n));
    return b;
}

Workout workoutOf(std::vector<WorkoutBlock> blocks) {
    Workout w;
    w.workoutTemplateBody.workoutName = "test workout";
    w.workoutTemplateBody.workoutBlocks = std::move(blocks);
    return w;
}

// Three blocks: W (A, B once), M (C, D twice), K (E once).
Workout threeBlocks() {
    // Plays as 2 + 2 * 2 + 1 = 7 exercises, in the order A B C D C D E.
    return workoutOf({block("W", 1, {"A", "B"}), block("M", 2, {"C", "D"}), block("K", 1, {"E"})});
}

struct Session {
    // The http member has its default initialiser and is declared before container, so it is ready
    // when the override copies it. The workout is captured by value, which lets the loading
    // controller be created again later.
    explicit Session(Workout workout)
        : container({httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http)),
                     buildrSessionLoadingControllerProvider.overrideWith(
                         [workout] { return std::make_shared<LoadedWorkout>(workout); })}) {
        // Keys come before the first listen, so whatever is built from then on sees the scripted
        // base URL and user.
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = "https://api.example.test", .apiKey = "key", .userId = "user-1"});
        http->respond("POST", eventsUrl, HttpResponse{.status = 200, .headers = {}, .body = "{}"});
        // Keeps the loaded workout alive for the whole Session, even while the session controller
        // is closed and reopened. The event loop then runs, so that loading has finished before
        // open().
        loaded = container.listen(buildrSessionLoadingControllerProvider, [](const auto&) {});
        QCoreApplication::processEvents();
    }

    // Starts the session the way the page does: by watching the controller.
    void open() {
        // The callback holds `this`, so a Session must not be moved or copied once it is open.
        session = container.listen(workoutSessionControllerProvider, [this](const auto&) { ++published; });
    }
    // Looked up on each call, so after a reopening it gives the new controller and not the one
    // that was dropped.
    std::shared_ptr<WorkoutSessionController> controller() {
        return container.notifier(workoutSessionControllerProvider);
    }
    WorkoutSessionState state() { return container.read(workoutSessionControllerProvider); }

    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    Container container;
    // Both subscriptions are declared after container and are therefore destroyed before it.
    kelo::reactive::Subscription loaded;
    kelo::reactive::Subscription session;
    // Tests compare this with a value taken after open(), so it does not matter whether listening
    // itself counts.
    int published = 0;
};

// What each screen would show, in a short form that reads like the session plays.
std::string describe(const WorkoutSessionState& state) {
    // The handlers stand in the order phase, coming up, exercise, complete, and the one for the
    // current variant runs.
    return state.when(
        [](int, int block, int total, const WorkoutBlock& b) {
            return "phase " + std::to_string(block) + "/" + std::to_string(total) + " " + b.blockName;
        },
        [](int, const WorkoutExercise&, const Workout&, int number, int) {
            // Before exercise 1 there is nothing to rest from, so the same kind of state reads
            // "get ready" there and "rest" for later numbers.
            return std::string(number == 1 ? "get ready" : "rest");
        },
        [](const WorkoutExercise& e, const Workout&, int movesToGo, int number, int total, const std::string& bloc) {
            // The second exercise of seven reads "B 2/7 to go 5 in W": number and movesToGo add up
            // to the total.
            return e.exerciseData.name + " " + std::to_string(number) + "/" + std::to_string(total) + " to go " +
                   std::to_string(movesToGo) + " in " + bloc;
        },
        [](int, const Workout&, int total) { return "complete " + std::to_string(total); });
}

// Drives the controller as the screens' count-downs do when nobody touches anything.
std::vector<std::string> playThrough(Session& s) {
    std::vector<std::string> seen{describe(s.state())};
    // The limit ends the loop if the controller never completes, so the test fails on a long list
    // and does not hang. The longest run here takes 17 steps.
    for (int step = 0; step < 100; ++step) {
        const auto state = s.state();
        if (state.as<WorkoutSessionState::SessionComplete>())
            break;
        // A phase leads to coming up and that to the exercise. The last exercise needs
        // showSuccess, because setNextExercise does nothing once movesToGo is 0 and the loop would
        // stay where it is.
        if (state.as<WorkoutSessionState::ShowPhase>())
            s.controller()->showComingUp();
        else if (state.as<WorkoutSessionState::ComingUp>())
            s.controller()->showExercise();
        else if (state.as<WorkoutSessionState::ShowExercise>()->movesToGo != 0)
            s.controller()->setNextExercise();
        else
            s.controller()->showSuccess();
        seen.push_back(describe(s.state()));
    }
    return seen;
}

TEST(WorkoutSessionControllerTest, ExpandsBlocksAndRepetitionsIntoOneSequence) {
    struct Row {
        const char* what;
        Workout workout;
        std::vector<std::string> sequence; // exercise@block
    };
    // A block is repeated as a whole, so M with C and D twice gives C D C D, not C C D D. Counts
    // of 0 and -2 add nothing, which leaves just the three C's of K in the second row.
    const std::vector<Row> rows = {
        {"blocks repeated", threeBlocks(), {"A@W", "B@W", "C@M", "D@M", "C@M", "D@M", "E@K"}},
        {"no or negative repetitions play nothing",
         workoutOf({block("W", 0, {"A"}), block("M", -2, {"B"}), block("K", 3, {"C"})}),
         {"C@K", "C@K", "C@K"}},
        {"the block's name replaces the exercise's", workoutOf({block("Warm", 1, {"A"})}), {"A@Warm"}},
    };
    for (const auto& row : rows) {
        Session s(row.workout);
        s.open();
        std::vector<std::string> sequence;
        for (const auto& e : s.controller()->workoutExercises())
            sequence.push_back(e.exerciseData.name + "@" + e.blockName.value_or("?"));
        EXPECT_EQ(sequence, row.sequence) << row.what;
        EXPECT_EQ(s.controller()->totalExercises(), static_cast<int>(row.sequence.size())) << row.what;
        // The current exercise is not counted: at the first of 7, 6 are left.
        EXPECT_EQ(s.controller()->movesToGo(), static_cast<int>(row.sequence.size()) - 1) << row.what;
    }
}

// Three ways to end up with an empty sequence: no blocks, a repeated block without exercises, and
// an exercise in a block that plays zero times.
TEST(WorkoutSessionControllerTest, AWorkoutWithNothingToPlayCannotBeBuilt) {
    const std::vector<Workout> rows = {workoutOf({}), workoutOf({block("W", 2, {})}),
                                       workoutOf({block("W", 0, {"A"})})};
    for (const auto& workout : rows) {
        Session s(workout);
        // Listening goes through even though the build fails; the error comes out when the state
        // is read.
        s.open();
        EXPECT_ANY_THROW(s.state()) << toString(workout);
    }
}

TEST(WorkoutSessionControllerTest, PlaysPhasesOnlyWhenTheBlockChanges) {
    struct Row {
        const char* what;
        Workout workout;
        std::vector<std::string> screens;
    };
    // In the second row the adjoining W blocks share one phase screen, yet blocks are still
    // counted singly, so K is announced as 3/3 and no 2/3 is shown.
    const std::vector<Row> rows = {
        {"three blocks",
         threeBlocks(),
         {"phase 1/3 W", "get ready", "A 1/7 to go 6 in W", "rest", "B 2/7 to go 5 in W", "phase 2/3 M", "rest",
          "C 3/7 to go 4 in M", "rest", "D 4/7 to go 3 in M", "rest", "C 5/7 to go 2 in M", "rest",
          "D 6/7 to go 1 in M", "phase 3/3 K", "rest", "E 7/7 to go 0 in K", "complete 7"}},
        {"two blocks sharing a name are one phase",
         workoutOf({block("W", 1, {"A"}), block("W", 1, {"B"}), block("K", 1, {"C"})}),
         {"phase 1/3 W", "get ready", "A 1/3 to go 2 in W", "rest", "B 2/3 to go 1 in W", "phase 3/3 K", "rest",
          "C 3/3 to go 0 in K", "complete 3"}},
    };
    for (const auto& row : rows) {
        Session s(row.workout);
        s.open();
        EXPECT_EQ(playThrough(s), row.screens) << row.what;
    }
}

TEST(WorkoutSessionControllerTest, GoingBackShowsThePreviousExerciseAndForwardRestoresThePosition) {
    Session s(threeBlocks());
    s.open();
    const auto controller = s.controller();
    // Moves from A to B although the phase is still on screen: a move does not need the screens in
    // between.
    controller->setNextExercise();
    controller->setNextExercise(); // the first C, the first exercise of block 2
    ASSERT_EQ(describe(s.state()), "phase 2/3 M");
    ASSERT_EQ(controller->currentNumberBlock(), 2);

    // Going back lands straight on the exercise, with no phase or rest before it, even though it
    // crosses from block 2 to block 1.
    controller->setPreviousExercise();
    EXPECT_EQ(describe(s.state()), "B 2/7 to go 5 in W");
    EXPECT_EQ(controller->currentNumberBlock(), 1);

    // Crossing into M again announces its phase again; the position returns to the third of 7.
    controller->setNextExercise();
    EXPECT_EQ(describe(s.state()), "phase 2/3 M");
    controller->showExercise();
    EXPECT_EQ(describe(s.state()), "C 3/7 to go 4 in M");
}

// W played twice gives the sequence A, A, so the single setNextExercise below already reaches the
// end.
TEST(WorkoutSessionControllerTest, DoesNothingPastEitherEnd) {
    Session s(workoutOf({block("W", 2, {"A"})}));
    s.open();
    const auto controller = s.controller();
    const int before = s.published;
    controller->setPreviousExercise();
    // The count shows that the call published nothing, which the unchanged state alone would not
    // prove.
    EXPECT_EQ(s.published, before);
    EXPECT_EQ(describe(s.state()), "phase 1/1 W");

    controller->setNextExercise();
    const int atLast = s.published;
    controller->setNextExercise();
    EXPECT_EQ(s.published, atLast);
    EXPECT_EQ(controller->currentNumberExercise(), 2);
    EXPECT_EQ(controller->movesToGo(), 0);
}

// Equal states are not filtered out. The page model needs this, as it numbers each published state
// as a new screen.
TEST(WorkoutSessionControllerTest, EveryShowPublishesAfreshEvenWhenUnchanged) {
    Session s(threeBlocks());
    s.open();
    const int before = s.published;
    s.controller()->showExercise();
    s.controller()->showExercise();
    EXPECT_EQ(s.published, before + 2);
}

TEST(WorkoutSessionControllerTest, CompletionCountsOneWorkoutAndSendsItsEventOnce) {
    Session s(workoutOf({block("W", 1, {"A"})}));
    s.open();
    playThrough(s);
    // Gives work queued by the completion its turn before the count and the requests are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.container.read(usageDataManagerProvider).workoutsCompleted, 1);
    int events = 0;
    // Filters by event name as well as URL, so other events sent to the same address do not count.
    for (const auto& request : s.http->requests())
        if (request.url == eventsUrl && request.body.find("\"workout_completed\"") != std::string::npos)
            ++events;
    EXPECT_EQ(events, 1);
}

TEST(WorkoutSessionControllerTest, ReopeningStartsAgainAtBlockOne) {
    Session s(threeBlocks());
    s.open();
    s.controller()->setNextExercise();
    s.controller()->setNextExercise();
    // Ends the one subscription to the controller; it is dropped in the event loop turn that
    // follows. If it were still there, open() would pick up the old position at C.
    s.session = {};
    QCoreApplication::processEvents();
    ASSERT_FALSE(s.container.exists(workoutSessionControllerProvider));
    s.open();
    EXPECT_EQ(describe(s.state()), "phase 1/3 W");
    EXPECT_EQ(s.controller()->currentNumberExercise(), 1);
}

TEST(WorkoutSessionStateTest, TextFormNamesTheVariant) {
    const WorkoutSessionState state = WorkoutSessionState::SessionComplete{5, Workout{}, 3};
    // An rfind that starts at 0 can match only at the beginning, so a result of 0 means the text
    // starts with this prefix.
    EXPECT_EQ(toString(state).rfind("WorkoutSessionState.sessionComplete(seconds: 5, workout: Workout(", 0), 0u);
    // The two states differ in the last field alone, 3 against 4, so equality has to take the
    // total into account.
    EXPECT_NE(state, WorkoutSessionState(WorkoutSessionState::SessionComplete{5, Workout{}, 4}));
}

using kelo::workout::SessionExercisesPageModel;

// The page brings its state up to date in the event loop, so reading it without this turn could
// show the previous screen.
QVariantMap shownAfter(SessionExercisesPageModel& page) {
    QCoreApplication::processEvents();
    return page.state();
}

// Going back from B to A publishes a state of the same kind: it is still a new screen.
TEST(SessionExercisesPageModelTest, EveryPublishedStateIsANewScreen) {
    Session s(threeBlocks());
    // Declared after the Session, so the page is destroyed while the container it is attached to
    // still exists.
    SessionExercisesPageModel page;
    page.attach(s.container);
    struct Step {
        std::function<void()> action;
        QString screen;
        // Starts at 0 for the screen shown on attaching and goes up by one for each published
        // state.
        int generation;
    };
    // Order matters, as each action starts from the state left by the one before. B follows A
    // within block W, so setNextExercise leads to "comingUp" and not to a phase; showSuccess
    // completes the session even from A.
    const std::vector<Step> steps = {
        {[] {}, "phase", 0},
        {[&] { s.controller()->showComingUp(); }, "comingUp", 1},
        {[&] { s.controller()->showExercise(); }, "exercise", 2},
        {[&] { s.controller()->setNextExercise(); }, "comingUp", 3},
        {[&] { s.controller()->showExercise(); }, "exercise", 4},
        {[&] { s.controller()->setPreviousExercise(); }, "exercise", 5},
        {[&] { s.controller()->showSuccess(); }, "complete", 6},
    };
    for (const auto& step : steps) {
        step.action();
        const QVariantMap shown = shownAfter(page);
        EXPECT_EQ(shown.value("screen").toString(), step.screen) << step.generation;
        EXPECT_EQ(shown.value("generation").toInt(), step.generation);
    }
}

TEST(SessionExercisesPageModelTest, TheDisplayStaysOnThroughEveryScreenWhileThePageIsUp) {
    Session s(threeBlocks());
    // Read before the page exists, so the same object can be asked before, during and after the
    // page's life.
    const auto keepAwake = s.container.read(kelo::components::keepAwakeProvider);
    // Held by pointer so that the test can destroy the page while the container lives on.
    auto page = std::make_unique<SessionExercisesPageModel>();
    EXPECT_FALSE(keepAwake->isOn());
    page->attach(s.container);
    const std::vector<std::function<void()>> steps = {
        [] {},
        [&] { s.controller()->showComingUp(); },
        [&] { s.controller()->showExercise(); },
        [&] { s.controller()->showSuccess(); },
    };
    for (const auto& step : steps) {
        step();
        const QString screen = shownAfter(*page).value("screen").toString();
        EXPECT_TRUE(keepAwake->isOn()) << screen.toStdString();
    }
    // Destroying the page is what turns the display hold off; reaching the "complete" screen does
    // not.
    page.reset();
    EXPECT_FALSE(keepAwake->isOn());
}

TEST(SessionExercisesPageModelTest, AWorkoutWithNothingToPlayShowsTheErrorScreen) {
    Session s(workoutOf({block("W", 3, {})}));
    SessionExercisesPageModel page;
    page.attach(s.container);
    // This "phase" is a key of the page's state map and tells how loading went; it is not the
    // "phase" value that the "screen" key can hold.
    EXPECT_EQ(shownAfter(page).value("phase").toString(), "error");
}

} // namespace
