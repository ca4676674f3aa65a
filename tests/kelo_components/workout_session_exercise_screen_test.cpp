/*
 * Runs the exercise screen's model against fake players, file cache and clock, and checks its
 * count-down, voice playlist and buttons. start() builds a container around a workout and starts
 * the session; a test then moves the controller to an exercise and calls openExercise(), which
 * attaches a fresh model and gets its media ready. From there advance() moves the fake clock and
 * runs the event loop, and the test reads the model's state, the audio player's playlist and the
 * session's state. The model has to be dropped before its container is replaced or destroyed.
 */
#include "kelo_components/common_widgets/exercise_player/exercise_player.h"
#include "kelo_components/features/workout/presentation/widgets/audio_settings_controller.h"
#include "loaded_workout.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_controller.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_show_exercise_screen_content_model.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_file_cache.h"
#include "support/fake_http_client.h"
#include "support/fake_video_player.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelo::workout;
using kelo::components::ExercisePlayer;
using kelo::components::Navigator;
namespace components = kelo::components;
namespace platform = kelo::platform;

constexpr const char* kNameUrl = "https://media.test/name.mp3";
constexpr const char* kTipUrl = "https://media.test/tip.mp3";
// The recordings play from the file cache.
const std::string kName = platform::FakeFileCache::localPath(kNameUrl);
// Expected playlists hold these cached paths, whereas the workout itself carries the URLs.
const std::string kTip = platform::FakeFileCache::localPath(kTipUrl);
constexpr const char* kHalf = ExercisePlayer::kHalfWaySound;
constexpr const char* kCount = ExercisePlayer::kCountdownSound;

// The second pass gives a turn to work that was queued while the first one was being handled.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

using kelo::testing_support::LoadedWorkout;

// All exercises share the two voice recordings, so one pair of expected paths fits every playlist.
// The clip addresses differ by exercise name.
WorkoutBlock block(const std::string& name, int repetitions, std::vector<std::pair<std::string, int>> exercises) {
    WorkoutBlock b{.blockName = name, .numberOfRepetitions = repetitions};
    for (const auto& [exerciseName, seconds] : exercises) {
        WorkoutExercise e;
        e.duration = seconds;
        e.exerciseData.name = exerciseName;
        e.exerciseData.exerciseVideoUrl = "https://media.test/" + exerciseName + ".mp4";
        e.exerciseData.exerciseAudioNameUrl = kNameUrl;
        e.exerciseData.exerciseAudioCueUrl = kTipUrl;
        b.workoutExercises.push_back(e);
    }
    return b;
}

// Leaves out totals and moves to go. Exercises with the same name therefore read alike, and a test
// that repeats one also has to check its number.
std::string screenOf(const WorkoutSessionState& state) {
    return state.when([](int, int block, int, const WorkoutBlock&) { return "phase " + std::to_string(block); },
                      [](int, const WorkoutExercise& e, const Workout&, int, int) { return "coming up " + e.exerciseData.name; },
                      [](const WorkoutExercise& e, const Workout&, int, int, int, const std::string&) {
                          return "exercise " + e.exerciseData.name;
                      },
                      [](int, const Workout&, int) { return std::string("complete"); });
}

// The session of one workout on fake devices, its exercise screens opened as the page does.
class ExerciseScreenTest : public ::testing::Test {
protected:
    // May be called again within one test, which replaces the container but keeps the same fakes.
    // The page of the previous round has to be gone by then.
    void start(std::vector<WorkoutBlock> blocks) {
        Workout workout;
        workout.workoutTemplateBody.workoutModality = "Strength";
        workout.workoutTemplateBody.workoutBlocks = std::move(blocks);
        container = std::make_unique<kelo::reactive::Container>(std::vector<kelo::reactive::Override>{
            components::httpClientProvider.overrideWithValue(std::shared_ptr<platform::HttpClient>(http)),
            components::clockProvider.overrideWithValue(std::shared_ptr<platform::Clock>(clock)),
            components::videoPlayerFactoryProvider.overrideWithValue(
                std::shared_ptr<platform::VideoPlayerFactory>(videos)),
            components::audioPlayerFactoryProvider.overrideWithValue(
                std::shared_ptr<platform::AudioPlayerFactory>(audios)),
            components::appLifecycleProvider.overrideWithValue(lifecycle),
            components::fileCacheProvider.overrideWithValue(std::shared_ptr<platform::FileCache>(files)),
            buildrSessionLoadingControllerProvider.overrideWith(
                [workout] { return std::make_shared<LoadedWorkout>(workout); })});
        // The workout is loaded and settled before the session is listened to, because the
        // controller builds its exercise sequence from it.
        loaded = container->listen(buildrSessionLoadingControllerProvider, [](const auto&) {});
        settle();
        session = container->listen(workoutSessionControllerProvider, [this](const auto&) { ++published; });
    }
    std::shared_ptr<WorkoutSessionController> controller() {
        return container->notifier(workoutSessionControllerProvider);
    }
    std::string screen() { return screenOf(container->read(workoutSessionControllerProvider)); }

    // Opens a fresh exercise screen for the current state and lets its clip and voice get ready.
    void openExercise() {
        // The old page goes first, and its remaining work is run off before a new one creates its
        // players.
        page.reset();
        settle();
        page = std::make_unique<WorkoutSessionShowExerciseScreenContentModel>();
        page->attach(*container, &navigator);
        // The clip's player exists only once attach() has run, so last() must come after it. The
        // count-down does not start until this initialization is finished.
        videos->last().finishInitialization();
        settle();
        // Moves no time, so the count-down still shows the full duration afterwards; the tests
        // count their milliseconds from here.
        clock->advance(0);
        settle();
    }
    // Moves the module clock by `ms`, letting awaited audio steps finish.
    void advance(std::int64_t ms) {
        clock->advance(ms);
        settle();
    }
    QString time() { return page->state().value("time").toString(); }
    // Refers to the newest player, so after another openExercise() it means the new screen's
    // player and not the earlier one.
    platform::FakeAudioPlayer& audio() { return audios->last(); }

    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<platform::FakeFileCache> files = std::make_shared<platform::FakeFileCache>();
    std::shared_ptr<platform::FakeVideoPlayerFactory> videos = std::make_shared<platform::FakeVideoPlayerFactory>();
    std::shared_ptr<platform::FakeAudioPlayerFactory> audios = std::make_shared<platform::FakeAudioPlayerFactory>();
    std::shared_ptr<platform::AppLifecycle> lifecycle = std::make_shared<platform::AppLifecycle>();
    std::unique_ptr<kelo::reactive::Container> container;
    kelo::reactive::Subscription loaded;
    kelo::reactive::Subscription session;
    Navigator navigator{components::routes::workoutSessionScreen()};
    // Declared after the container and the navigator it is attached to, so it is also the first of
    // them to be destroyed.
    std::unique_ptr<WorkoutSessionShowExerciseScreenContentModel> page;
    int published = 0;

    void TearDown() override {
        // Done here and not left to the destructors, so that work queued by the closing page still
        // runs while the container and the fakes exist.
        page.reset();
        settle();
    }
};

// The display shows N at once and each lower second down to 0; the end comes one second
// after 0 and moves the session on as the controller says.
TEST_F(ExerciseScreenTest, CountsNPlusOneSecondsThenMovesOn) {
    struct Row {
        int exerciseIndex;
        std::string after;
    };
    // The three ways an exercise can end: B follows in the same block, C opens a new block, and
    // after C nothing is left.
    const std::vector<Row> rows = {{0, "coming up B"}, {1, "phase 2"}, {2, "complete"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.exerciseIndex);
        start({block("W", 1, {{"A", 30}, {"B", 30}}), block("K", 1, {{"C", 30}})});
        for (int i = 0; i < row.exerciseIndex; ++i)
            controller()->setNextExercise();
        // Jumps straight to the exercise, past the phase or coming-up screen that the session is
        // on.
        controller()->showExercise();
        openExercise();
        EXPECT_EQ(time(), "0:30");
        EXPECT_TRUE(page->state().value("running").toBool());
        // With 30 s, the value 30 - k first shows at k * 1000 + 1 ms. So 1 appears at 29,001 and
        // still stands at 30,000, 0 appears at 30,001, and the end comes at 31,000.
        advance(30'000);
        EXPECT_EQ(time(), "0:01");
        advance(1);
        EXPECT_EQ(time(), "0:00");
        // While 0 shows, the session is still on the exercise; index 2 gives the letter C.
        EXPECT_EQ(screen(), "exercise " + std::string(1, 'A' + row.exerciseIndex));
        advance(999);
        EXPECT_EQ(screen(), row.after);
        // Only finishing the last exercise counts as a completed workout; moving on to a rest or a
        // phase leaves the count at 0.
        EXPECT_EQ(container->read(components::usageDataManagerProvider).workoutsCompleted,
                  row.after == "complete" ? 1 : 0);
        page.reset();
        settle();
    }
}

TEST_F(ExerciseScreenTest, NothingCountsUntilTheVoiceIsReady) {
    start({block("W", 1, {{"A", 30}})});
    controller()->showExercise();
    // Opened by hand because openExercise() would finish the clip's initialization. Without that,
    // 10 seconds on the clock leave the full duration showing.
    page = std::make_unique<WorkoutSessionShowExerciseScreenContentModel>();
    page->attach(*container, &navigator);
    advance(10'000);
    EXPECT_FALSE(page->state().value("running").toBool());
    EXPECT_EQ(time(), "0:30");
}

// Half of 1 is 0: the half-way cue falls due when 0 shows, and each cue stops the voice
// before it cuts in.
TEST_F(ExerciseScreenTest, AOneSecondExerciseSoundsItsHalfWayCueAtZero) {
    start({block("W", 1, {{"A", 1}})});
    controller()->showExercise();
    openExercise();
    EXPECT_EQ(time(), "0:01");
    EXPECT_EQ(audio().items(), (std::vector<std::string>{kName, kTip}));
    // Clears what opening the screen recorded, so the first entry checked below comes from the
    // cue.
    audio().takeOutput();
    advance(1'001);
    EXPECT_EQ(time(), "0:00");
    EXPECT_EQ(audio().items(), (std::vector<std::string>{kName, kTip, kHalf}));
    // Index 2 is the third item, the half-way sound just appended behind the name and the tip.
    EXPECT_EQ(audio().currentIndex(), 2u);
    EXPECT_TRUE(audio().isPlaying());
    const auto output = audio().output();
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.front(), "pause");
}

// A cue falls due when its second first shows; with both due at once the count-down cue
// takes over from the half-way one. With the timing cues off nothing is appended, but the
// voice is still stopped and played again at those seconds.
TEST_F(ExerciseScreenTest, CuesFallDueWhenTheirSecondFirstShows) {
    struct Row {
        const char* what;
        int duration;
        bool timingCues;
        std::vector<std::pair<int, std::vector<std::string>>> playlistAfterMs;
    };
    // Times are milliseconds since the screen opened. For 30 s, 15 first shows at 15,001 and 3 at
    // 27,001, each checked one millisecond early as well. For 6 s, half is 3, so both cues fall
    // due at 3,001.
    const std::vector<Row> rows = {
        {"30 s", 30, true,
         {{15'000, {kName, kTip}}, {15'001, {kName, kTip, kHalf}}, {27'000, {kName, kTip, kHalf}},
          {27'001, {kName, kTip, kHalf, kCount}}}},
        {"6 s, both at 3", 6, true, {{3'000, {kName, kTip}}, {3'001, {kName, kTip, kHalf, kCount}}}},
        {"cues off", 30, false, {{15'001, {kName, kTip}}, {27'001, {kName, kTip}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        start({block("W", 1, {{"A", row.duration}})});
        // The setter takes no value. Timing cues start switched on, as the other rows show, so one
        // call turns them off.
        if (!row.timingCues)
            container->notifier(audioSettingsControllerProvider)->setTimingCues();
        controller()->showExercise();
        openExercise();
        std::int64_t at = 0;
        for (const auto& [ms, playlist] : row.playlistAfterMs) {
            audio().takeOutput();
            // Converts the table's absolute times into a step: from 15,000 to 15,001 the clock
            // moves by 1.
            advance(ms - at);
            at = ms;
            EXPECT_EQ(audio().items(), playlist) << "after " << ms << " ms";
        }
        // The last step crossed a cue second: the voice was stopped, then played from the
        // newest cue (or on, when nothing was appended).
        const auto output = audio().output();
        ASSERT_FALSE(output.empty());
        EXPECT_EQ(output.front(), "pause");
        EXPECT_TRUE(audio().isPlaying());
        if (row.timingCues) {
            // The newest cue is the one playing. When both fall due together the list has 4 items
            // and index 3 plays, so the half-way sound is passed over.
            EXPECT_EQ(audio().currentIndex(), row.playlistAfterMs.back().second.size() - 1);
        }
        page.reset();
        settle();
    }
}

TEST_F(ExerciseScreenTest, RestartRebuildsTheStartUpPlaylist) {
    start({block("W", 1, {{"A", 30}})});
    controller()->showExercise();
    openExercise();
    // Past both cue times, 15,001 and 27,001, so the list has grown to four items before the
    // restart.
    advance(28'000);
    ASSERT_EQ(audio().items(), (std::vector<std::string>{kName, kTip, kHalf, kCount}));
    // Switches the form tips off during the exercise. The list rebuilt by the restart follows the
    // new setting and leaves out the tip as well as the two cues.
    container->notifier(audioSettingsControllerProvider)->setFormTips();
    page->tapPrevious();
    settle();
    EXPECT_EQ(audio().items(), (std::vector<std::string>{kName}));
    EXPECT_EQ(time(), "0:30");
    EXPECT_TRUE(page->state().value("running").toBool());
}

// Going back to the same exercise brings a new screen with its own players, at the full
// duration.
TEST_F(ExerciseScreenTest, GoingBackStartsThePreviousExerciseAfresh) {
    start({block("W", 2, {{"A", 30}})});
    // On to the second repetition, the last of two exercises, so that there is one to go back to.
    controller()->setNextExercise();
    controller()->showExercise();
    openExercise();
    EXPECT_TRUE(page->state().value("previousEnabled").toBool());
    EXPECT_EQ(page->state().value("move").toString(), "Last move");
    advance(12'000);
    const auto playersBefore = audios->players().size();
    page->doubleTapPrevious();
    EXPECT_EQ(screen(), "exercise A");
    // Both repetitions are called A, so only the number proves that the session moved back.
    EXPECT_EQ(controller()->currentNumberExercise(), 1);
    openExercise();
    // One more player than before: the new screen made its own and did not take over the one that
    // had already played for 12 seconds.
    EXPECT_EQ(audios->players().size(), playersBefore + 1);
    EXPECT_EQ(time(), "0:30");
    EXPECT_EQ(page->state().value("move").toString(), "Move 1 of 2");
    EXPECT_FALSE(page->state().value("previousEnabled").toBool());
    // At the first exercise a double tap has nowhere to go and leaves the position at 1.
    page->doubleTapPrevious();
    EXPECT_EQ(controller()->currentNumberExercise(), 1);
}

TEST_F(ExerciseScreenTest, TheBackgroundStopsTheVoiceAndPausesTheClipWhileTheCountDownRuns) {
    start({block("W", 1, {{"A", 30}})});
    controller()->showExercise();
    openExercise();
    lifecycle->setState(platform::AppLifecycleState::paused);
    EXPECT_FALSE(audio().isPlaying());
    EXPECT_FALSE(videos->last().isPlaying());
    // The clock goes on while the app is in the background: 20 first shows 10,001 ms after the
    // start, just as it would in the foreground.
    advance(10'001);
    EXPECT_EQ(time(), "0:20");
    lifecycle->setState(platform::AppLifecycleState::resumed);
    EXPECT_TRUE(videos->last().isPlaying());
}

} // namespace
