/*
 * Runs an ExercisePlayer on a hand-driven clock and fake video, audio, file cache and lifecycle,
 * and checks what it shows, queues, speaks and releases. Each player test calls open(), then
 * usually videoReady(), which starts the count-down, and then moves the clock to the moment of
 * interest. The playlist read back from the fake audio player shows which recordings and cues were
 * queued, while `ended` counts the calls of the end callback. Replacement devices and failures
 * have to be in place before the step that uses them. The wording of the spoken count-down is also
 * checked on its own, without a player.
 */
#include "kelo_components/common_widgets/exercise_player/exercise_player.h"
#include "kelo_components/features/prescription/view/prescription_content_model.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_show_exercise_screen_content_model.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_file_cache.h"
#include "support/fake_video_player.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>

namespace kelo::components {
namespace {

using platform::AppLifecycleState;

constexpr const char* kNameUrl = "https://media.test/name.mp3";
constexpr const char* kTipUrl = "https://media.test/tip.mp3";
// The recordings play from the file cache.
const std::string kName = platform::FakeFileCache::localPath(kNameUrl);
const std::string kTip = platform::FakeFileCache::localPath(kTipUrl);
constexpr const char* kHalf = ExercisePlayer::kHalfWaySound;
constexpr const char* kCount = ExercisePlayer::kCountdownSound;

// Stands in for an audio session whose set-up fails, for the test that makes the player wait for
// that set-up.
class RefusingAudioSession final : public platform::AudioSession {
public:
    QCoro::Task<> configure(platform::AudioSessionConfiguration) override {
        throw std::runtime_error("audio focus denied");
        // Never reached, but it makes this function a coroutine: the exception is kept in the
        // returned task and surfaces where that is awaited, instead of being thrown by the call
        // itself.
        co_return;
    }
};

// One player on fake devices. Time starts when the video is ready.
class ExercisePlayerTest : public ::testing::Test {
protected:
    // The player gets the device pointers the fixture holds at this moment, so a test that swaps
    // the clock, cache or session must do so before calling this. Settings go in as a callback
    // reading the fixture's member, which lets a test change them after the player is made.
    void open(int durationSeconds, ExercisePlayerOptions options = {}) {
        player = std::make_unique<ExercisePlayer>(
            ExercisePlayerDevices{clock, videos, audios, session, lifecycle, files, keepAwake},
            ExerciseMedia{"https://media.test/clip.mp4", std::nullopt, durationSeconds, kNameUrl, kTipUrl},
            options, [this] { return settings; }, [this] { ++ended; });
    }
    void videoReady() {
        videos->last().finishInitialization();
        QCoreApplication::processEvents();
        // Runs what is already due without moving the time. If nothing advanced the clock earlier,
        // the count-down therefore starts at 0 and at() can take the clock's reading as time since
        // then.
        clock->advance(0);
    }
    // Moves to `ms` after the video became ready.
    void at(std::int64_t ms) { clock->advance(ms - clock->now()); }

    platform::FakeAudioPlayer& audio() { return audios->last(); }
    platform::FakeVideoPlayer& video() { return videos->last(); }
    std::vector<std::string> playlist() { return audio().items(); }
    std::optional<std::size_t> current() { return audio().currentIndex(); }

    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<platform::FakeVideoPlayerFactory> videos =
        std::make_shared<platform::FakeVideoPlayerFactory>();
    std::shared_ptr<platform::FakeAudioPlayerFactory> audios =
        std::make_shared<platform::FakeAudioPlayerFactory>();
    std::shared_ptr<platform::AudioSession> session = std::make_shared<platform::FakeAudioSession>();
    std::shared_ptr<platform::AppLifecycle> lifecycle = std::make_shared<platform::AppLifecycle>();
    std::shared_ptr<platform::FakeFileCache> files = std::make_shared<platform::FakeFileCache>();
    std::shared_ptr<platform::KeepAwake> keepAwake = platform::KeepAwake::create();
    workout::AudioSettings settings;
    // A count rather than a flag, because one player can reach its end more than once.
    int ended = 0;
    // Declared last so that it is destroyed first: its callbacks use `settings` and `ended`, which
    // must still exist while it goes.
    std::unique_ptr<ExercisePlayer> player;
};

TEST_F(ExercisePlayerTest, NothingRunsUntilTheVideoIsInitialised) {
    open(30);
    // Ten seconds pass before the clip is ready, and none of them may be taken off the 30.
    clock->advance(10'000);
    EXPECT_FALSE(player->isRunning());
    EXPECT_EQ(player->seconds(), 30);
    EXPECT_FALSE(audio().isPlaying());
    EXPECT_EQ(audio().itemCount(), 0u);
    EXPECT_EQ(video().calls(), (std::vector<std::string>{"looping on", "initialize"}));

    videoReady();
    EXPECT_TRUE(player->isRunning());
    EXPECT_TRUE(video().isPlaying());
    EXPECT_TRUE(audio().isPlaying());
    // The unchecked cast holds only because this test keeps the fixture's own FakeAudioSession; it
    // would be wrong after a swap to RefusingAudioSession.
    const auto& configured = std::static_pointer_cast<platform::FakeAudioSession>(session)->configurations();
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0], platform::AudioSessionConfiguration::speech());
}

TEST_F(ExercisePlayerTest, AVideoThatFailsLeavesEverythingStill) {
    open(30);
    video().failInitialization();
    // Longer than the whole exercise, so a count-down that had started by mistake would have
    // reported its end by now.
    clock->advance(40'000);
    EXPECT_FALSE(player->isRunning());
    EXPECT_FALSE(audio().isPlaying());
    EXPECT_EQ(ended, 0);
}

TEST_F(ExercisePlayerTest, TheRecordingsAreFetchedAtOnceAndPlayFromTheCache) {
    open(30);
    // Asked for beside the clip, before it is even initialised.
    EXPECT_EQ(files->requested(),
              (std::vector<std::string>{kNameUrl, kTipUrl, "https://media.test/clip.mp4"}));
    videoReady();
    EXPECT_EQ(playlist(), (std::vector<std::string>{kName, kTip}));
}

// A recording the cache cannot get is left out; one still on its way holds up only what
// follows it at the start, and the timing cues come on time regardless.
TEST_F(ExercisePlayerTest, ARecordingThatCannotBeHadIsSkippedAndTheCuesGoOn) {
    struct Case {
        const char* name;
        bool nameFails;
        bool tipFails;
        std::vector<std::string> atStart;
    };
    for (const Case& c : std::vector<Case>{{"name fails", true, false, {kTip}},
                                           {"tip fails", false, true, {kName}},
                                           {"both fail", true, true, {}}}) {
        SCOPED_TRACE(c.name);
        // A fresh cache forgets the failures set for the previous case, and a fresh clock puts the
        // start back at 0 for at().
        files = std::make_shared<platform::FakeFileCache>();
        clock = std::make_shared<platform::FakeClock>();
        if (c.nameFails)
            files->fail(kNameUrl);
        if (c.tipFails)
            files->fail(kTipUrl);
        open(30);
        videoReady();
        EXPECT_EQ(playlist(), c.atStart);
        EXPECT_TRUE(audio().isPlaying());
        at(15'001);
        std::vector<std::string> withCue = c.atStart;
        withCue.push_back(kHalf);
        EXPECT_EQ(playlist(), withCue);
        // The cue becomes the current item wherever it lands: index 1 after one recording, index 0
        // when both failed and the list was empty.
        EXPECT_EQ(current(), withCue.size() - 1);
    }
}

TEST_F(ExercisePlayerTest, ASlowRecordingDoesNotHoldTheCountDown) {
    files->hold(kNameUrl);
    open(30);
    videoReady();
    EXPECT_TRUE(player->isRunning());
    // The tip is not held, yet it waits too: it follows the name, and queueing it first would swap
    // their order.
    EXPECT_EQ(playlist(), std::vector<std::string>{});
    at(10'000);
    EXPECT_EQ(player->seconds(), 20);
    files->release(kNameUrl);
    QCoreApplication::processEvents();
    EXPECT_EQ(playlist(), (std::vector<std::string>{kName, kTip}));
}

TEST_F(ExercisePlayerTest, ARebuildWhileARecordingIsOnItsWayReplacesTheEarlierBuild) {
    files->hold(kNameUrl);
    open(30, {.rebuildPlaylistOnRestart = true});
    videoReady();
    player->restartExercise(); // a second build waits for the same recording
    // One release answers both waiting builds. Exactly one name and one tip may follow; four items
    // would mean that the replaced build still added its own.
    files->release(kNameUrl);
    QCoreApplication::processEvents();
    EXPECT_EQ(playlist(), (std::vector<std::string>{kName, kTip}));
}

// A 30-second exercise with every switch on: name, tip, half-way when 0:15 first shows,
// count-down when 0:03 first shows, the end at 0:00.
TEST_F(ExercisePlayerTest, ThirtySecondsPlayNameTipAndBothCuesOnTime) {
    open(30);
    videoReady();
    EXPECT_EQ(playlist(), (std::vector<std::string>{kName, kTip}));
    EXPECT_EQ(current(), 0u);

    struct Step {
        std::int64_t atMs;
        int seconds;
        std::vector<std::string> playlist;
        std::optional<std::size_t> current;
        int ended;
    };
    // The display drops the fraction of the time left. At 14'000 ms exactly 16 s remain and 16
    // shows; one millisecond later 15.999 s remain and 15 shows, which queues the half-way cue. In
    // the same way 3 first shows at 26'001. At 29'999 the display already reads 0, but the end is
    // reported only at 30'000. The rows must stay in ascending time, since at() moves one clock
    // onwards.
    const std::vector<Step> steps{
        {14'000, 16, {kName, kTip}, 0u, 0},
        {14'001, 15, {kName, kTip, kHalf}, 2u, 0},
        {26'000, 4, {kName, kTip, kHalf}, 2u, 0},
        {26'001, 3, {kName, kTip, kHalf, kCount}, 3u, 0},
        {29'999, 0, {kName, kTip, kHalf, kCount}, 3u, 0},
        {30'000, 0, {kName, kTip, kHalf, kCount}, 3u, 1},
    };
    for (const Step& step : steps) {
        at(step.atMs);
        SCOPED_TRACE(step.atMs);
        EXPECT_EQ(player->seconds(), step.seconds);
        EXPECT_EQ(playlist(), step.playlist);
        EXPECT_EQ(current(), step.current);
        EXPECT_EQ(ended, step.ended);
    }
    EXPECT_FALSE(player->isRunning());
    // The end leaves the clip looping and the voice alone.
    EXPECT_TRUE(video().isPlaying());
    EXPECT_TRUE(audio().isPlaying());
}

TEST_F(ExercisePlayerTest, SevenSecondsSoundBothCuesAtThreeHalfWayFirst) {
    open(7);
    videoReady();
    audio().takeOutput();
    // Half of 7 is 3 in whole numbers, so both cues fall due when 3 first shows, at 3'001 ms. This
    // jump passes that moment, and both must still be queued.
    at(4'001);
    EXPECT_EQ(playlist(), (std::vector<std::string>{kName, kTip, kHalf, kCount}));
    EXPECT_EQ(current(), 3u);
    const auto output = audio().output();
    // Gives the position of the line that loads this source, or the size of the output when there
    // is none.
    const auto loaded = [&](const std::string& source) {
        return std::find(output.begin(), output.end(), "load " + source + " @0 playing") - output.begin();
    };
    EXPECT_LT(loaded(kHalf), loaded(kCount));
    // Needed beside the check above, which would also pass if the count-down cue had never loaded,
    // as its position would then be the output's size. Together they prove that both loaded, in
    // this order.
    EXPECT_LT(loaded(kCount), static_cast<std::ptrdiff_t>(output.size()));
}

// A timing cue appended to the playlist.
struct Cue {
    std::int64_t atMs; // since the count-down started
    std::string source;
    friend bool operator==(const Cue&, const Cue&) = default;
    // Lets GoogleTest print a readable cue when two lists differ.
    friend std::ostream& operator<<(std::ostream& out, const Cue& cue) {
        return out << cue.source << " at " << cue.atMs;
    }
};

// Only the seconds the display shows go to the cue check: the half-way cue when N / 2
// first shows, the count-down cue when 3 first shows, and nothing for a value the display
// never shows (the session's extra second, reported at the start and on every restart),
// which would cut into the spoken name and tip.
TEST_F(ExercisePlayerTest, TimingCuesFallDueOnlyOnTheSecondsShownAtEveryLength) {
    struct Row {
        int seconds;
        std::vector<Cue> prescription; // N seconds counted: N shows at once
        std::vector<Cue> session;      // N + 1 counted: N shows after 1 ms
    };
    // Half-way is the whole-number half of the length: 0 for one second, 1 for two or three, 3 for
    // six. Two seconds in a session count down from 3, but that 3 is the unshown extra second, so
    // no count-down cue is expected. At six seconds both cues share a moment, half-way first.
    // Session times are 1'000 ms later than prescribed ones, except that a prescribed 3 shows at 0
    // and a session's at 1 ms.
    const std::vector<Row> rows{
        {1, {{1, kHalf}}, {{1'001, kHalf}}},
        {2, {{1, kHalf}}, {{1'001, kHalf}}},
        // Three seconds are all count-down: it starts as soon as 3 shows.
        {3, {{0, kCount}, {1'001, kHalf}}, {{1, kCount}, {2'001, kHalf}}},
        {6, {{2'001, kHalf}, {2'001, kCount}}, {{3'001, kHalf}, {3'001, kCount}}},
        {30, {{14'001, kHalf}, {26'001, kCount}}, {{15'001, kHalf}, {27'001, kCount}}},
    };
    // The cues appended from now until the end, after the `kept` items already queued.
    const auto cuesUntilTheEnd = [this](std::size_t kept) {
        // Times are taken from the call, not from the clock's zero, so one row serves both the
        // first run and the run after a restart.
        const std::int64_t start = clock->now();
        const int endedBefore = ended;
        std::vector<Cue> cues;
        const auto note = [&] {
            const auto items = playlist();
            // Starts at the first item not yet noted: with two kept and one cue recorded, that is
            // index 3. Items queued together are thus each recorded once, in order.
            for (std::size_t i = kept + cues.size(); i < items.size(); ++i)
                cues.push_back({clock->now() - start, items[i]});
        };
        // Catches a cue that is due at 0, before any time passes, as in the prescribed
        // three-second row.
        note();
        // The longest run is 31 s, a 30-second exercise in a session, so the limit only stops a
        // loop whose end never comes.
        while (ended == endedBefore && clock->now() - start <= 40'000) {
            // Single milliseconds give each cue its exact time; a larger step would record it
            // late.
            clock->advance(1);
            note();
        }
        return cues;
    };
    for (const Row& row : rows) {
        for (const bool inSession : {false, true}) {
            SCOPED_TRACE(std::to_string(row.seconds) + (inSession ? " s in a session" : " s prescribed"));
            const auto& expected = inSession ? row.session : row.prescription;
            clock = std::make_shared<platform::FakeClock>();
            ended = 0;
            open(row.seconds, inSession ? workout::kSessionPlayerOptions : kPrescriptionPlayerOptions);
            videoReady();
            // The two items already queued are the name and the tip.
            EXPECT_EQ(cuesUntilTheEnd(2), expected);

            // From the start again: a session rebuilds name and tip, a prescription keeps
            // what it queued.
            player->restartExercise();
            QCoreApplication::processEvents();
            clock->advance(0);
            // For 30 prescribed seconds, the two recordings and two cues of the first run remain,
            // so 4 are kept and new cues count from index 4. A session starts over with 2.
            const std::size_t kept = inSession ? 2 : 2 + expected.size();
            EXPECT_EQ(cuesUntilTheEnd(kept), expected) << "after a restart";
            // Removes the old player before open() builds the next; assigning over it would
            // construct the new one while the old one still existed.
            player.reset();
        }
    }
}

TEST(CountdownAnnouncementTest, SpeaksAtTheStartHalfWayAndOnTheLastThreeSecondsOnly) {
    struct Row {
        int duration;
        std::vector<std::pair<int, std::string>> spoken; // from the top down
    };
    // The start phrase wins over the others, so 3 of 3 is "3 seconds". Half-way then wins over the
    // plain count: for 3 it falls on 1 and replaces "1". For 1 it would fall on 0, where nothing
    // is said.
    const std::vector<Row> rows{
        {30, {{30, "30 seconds"}, {15, "Half way, 15 seconds left"}, {3, "3"}, {2, "2"}, {1, "1"}}},
        {90, {{90, "1 minute 30 seconds"}, {45, "Half way, 45 seconds left"}, {3, "3"}, {2, "2"}, {1, "1"}}},
        {120, {{120, "2 minutes"}, {60, "Half way, 1 minute left"}, {3, "3"}, {2, "2"}, {1, "1"}}},
        // Half-way is said in place of the count it falls on.
        {6, {{6, "6 seconds"}, {3, "Half way, 3 seconds left"}, {2, "2"}, {1, "1"}}},
        {3, {{3, "3 seconds"}, {2, "2"}, {1, "Half way, 1 second left"}}},
        {1, {{1, "1 second"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.duration);
        std::vector<std::pair<int, std::string>> spoken;
        // Begins one above the length, as a session's count does, and goes down to 0. Both of
        // those values must give an empty text, so neither appears in the rows.
        for (int seconds = row.duration + 1; seconds >= 0; --seconds) {
            if (std::string words = countdownAnnouncement(seconds, row.duration); !words.empty())
                spoken.emplace_back(seconds, std::move(words));
        }
        EXPECT_EQ(spoken, row.spoken);
    }
}

// The player announces on the seconds it shows while counting: once each at the start,
// half-way and the last three seconds of a session's exercise (whose count starts a second
// above what it shows), and again from the start after a restart.
TEST_F(ExercisePlayerTest, AnnouncesTheCountdownOnlyWhileCountingOnTheSecondsShown) {
    for (const bool inSession : {false, true}) {
        SCOPED_TRACE(inSession ? "session" : "prescription");
        clock = std::make_shared<platform::FakeClock>();
        open(10, inSession ? workout::kSessionPlayerOptions : kPrescriptionPlayerOptions);
        std::vector<std::string> heard;
        int count = 0;
        // Compares the running number of announcements, not the words, so the same phrase
        // announced again is still heard.
        const auto listen = [&] {
            if (player->announcements() != count) {
                count = player->announcements();
                heard.push_back(player->announcement());
            }
        };
        QObject::connect(player.get(), &ExercisePlayer::changed, listen);
        clock->advance(5'000);
        EXPECT_TRUE(heard.empty()) << "nothing said before the clip plays";

        videoReady();
        // A session counts 11 seconds here and first shows 10 after one millisecond; a
        // prescription shows 10 at once. After this step both have spoken exactly once.
        clock->advance(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"10 seconds"}));
        player->togglePlay();
        clock->advance(20'000);
        EXPECT_EQ(heard, (std::vector<std::string>{"10 seconds"})) << "nothing said while paused";
        player->togglePlay();
        // The clock reads 25'001 at this point and at most 10'999 ms are left, so the limit
        // matters only if the end never comes.
        while (ended == 0 && clock->now() < 60'000)
            clock->advance(100);
        EXPECT_EQ(heard, (std::vector<std::string>{"10 seconds", "Half way, 5 seconds left", "3", "2", "1"}));

        heard.clear();
        player->restartExercise();
        QCoreApplication::processEvents();
        clock->advance(0);
        // Leaves 7 or 8 on the display, above the half-way 5, so only the start phrase can have
        // been spoken again.
        clock->advance(2'500);
        EXPECT_EQ(heard, (std::vector<std::string>{"10 seconds"})) << "after a restart";
        // The connected listener writes to `heard` and `count`, which belong to this pass of the
        // loop, so the player must not outlive them.
        player.reset();
        // The counting loop runs only while this is 0, so the second pass would skip it otherwise.
        ended = 0;
    }
}

TEST_F(ExercisePlayerTest, TimingCuesOffAppendNothingButStillResumeTheVoice) {
    settings.timingCues = false;
    open(30);
    videoReady();
    lifecycle->setState(AppLifecycleState::paused);
    ASSERT_FALSE(audio().isPlaying());
    // The half-way second arrives with cues switched off: nothing is queued, but that moment still
    // restarts the voice the background had stopped.
    at(14'001);
    EXPECT_EQ(playlist(), (std::vector<std::string>{kName, kTip}));
    EXPECT_TRUE(audio().isPlaying());
}

TEST_F(ExercisePlayerTest, NameAndTipsOffLeaveOnlyTheTimingCues) {
    settings.audioName = false;
    settings.formTips = false;
    open(30);
    videoReady();
    EXPECT_TRUE(playlist().empty());
    // One jump passes both cue times, 14'001 and 26'001, and both cues must be queued in order
    // although the list began empty.
    at(26'001);
    EXPECT_EQ(playlist(), (std::vector<std::string>{kHalf, kCount}));
    EXPECT_EQ(current(), 1u);
}

TEST_F(ExercisePlayerTest, ResumingWithARebuildTakesTheNewSettings) {
    open(30);
    videoReady();
    at(5'000);
    player->stopTimerVideo();
    EXPECT_FALSE(audio().isPlaying());
    EXPECT_FALSE(video().isPlaying());
    // Changed while the player is stopped; passing true to playTimerVideo() builds the list anew,
    // and that is when the switch is read.
    settings.audioName = false;
    player->playTimerVideo(true);
    clock->advance(0);
    EXPECT_EQ(playlist(), (std::vector<std::string>{kTip}));
    EXPECT_TRUE(audio().isPlaying());
    // The count-down resumes where it stopped.
    EXPECT_EQ(player->seconds(), 25);
}

TEST_F(ExercisePlayerTest, RestartKeepsOrRebuildsThePlaylistAsConfigured) {
    struct Case {
        const char* name;
        ExercisePlayerOptions options;
        int durationSeconds;
        std::int64_t bothCuesAtMs;
        std::vector<std::string> afterRestart;
        int secondsAfterRestart;
    };
    // The second case counts one second more, so its cues are both queued at 27'001 instead of
    // 26'001. Only that case rebuilds, which drops the cues from its list.
    const std::vector<Case> cases{
        {"kept", {}, 30, 26'001, {kName, kTip, kHalf, kCount}, 30},
        {"rebuilt",
         {.extraSecond = true, .stopAudioBeforeCue = true, .rebuildPlaylistOnRestart = true},
         30,
         27'001,
         {kName, kTip},
         // The extra second is counted but never shown.
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = std::make_shared<platform::FakeClock>();
        open(c.durationSeconds, c.options);
        videoReady();
        at(c.bothCuesAtMs);
        // Both cues must be in the list before the restart, or the check of what it keeps or drops
        // would prove nothing.
        ASSERT_EQ(playlist().size(), 4u);
        player->restartExercise();
        clock->advance(0);
        EXPECT_EQ(playlist(), c.afterRestart);
        // A kept list goes back to its first item too, although the old cues are still queued
        // behind the recordings.
        EXPECT_EQ(current(), 0u);
        EXPECT_TRUE(audio().isPlaying());
        EXPECT_TRUE(player->isRunning());
        EXPECT_EQ(player->seconds(), c.secondsAfterRestart);
        EXPECT_EQ(video().positionMs(), 0);
    }
}

TEST_F(ExercisePlayerTest, RestartWithAnEmptyPlaylistPlaysOn) {
    settings = {.audioName = false, .timingCues = false, .formTips = false};
    open(30);
    videoReady();
    at(20'000);
    // A restart normally returns to the first item, and here there is none to return to. That must
    // neither throw nor stop the count-down from starting over.
    EXPECT_NO_THROW(player->restartExercise());
    clock->advance(0);
    EXPECT_TRUE(player->isRunning());
    EXPECT_EQ(player->seconds(), 30);
    EXPECT_TRUE(playlist().empty());
}

TEST_F(ExercisePlayerTest, PlayingOnFromTheEndEndsAgain) {
    open(5);
    videoReady();
    at(5'000);
    ASSERT_EQ(ended, 1);
    // No time is left, so playing on reaches the end again without the clock moving. Whoever
    // handles the end has to expect more than one call for the same player.
    player->togglePlay();
    clock->advance(0);
    EXPECT_EQ(ended, 2);
}

TEST_F(ExercisePlayerTest, TheBackgroundStopsTheVoiceAndPausesTheClipWhileTheCountDownRuns) {
    open(30);
    videoReady();
    lifecycle->setState(AppLifecycleState::paused);
    EXPECT_FALSE(audio().isPlaying());
    EXPECT_FALSE(video().isPlaying());
    // Only sound and picture stop in the background: the ten seconds still come off the 30.
    at(10'000);
    EXPECT_TRUE(player->isRunning());
    EXPECT_EQ(player->seconds(), 20);

    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(video().isPlaying());
}

TEST_F(ExercisePlayerTest, TheTimerAloneTogglesForTheCueList) {
    open(30);
    videoReady();
    at(3'000);
    // Stops the count at 27 while clip and voice go on. The five seconds up to 8'000 are not
    // counted, so one second after the second toggle the display reads 26.
    player->toggleTimer();
    at(8'000);
    EXPECT_FALSE(player->isRunning());
    EXPECT_EQ(player->seconds(), 27);
    EXPECT_TRUE(video().isPlaying());
    EXPECT_TRUE(audio().isPlaying());
    player->toggleTimer();
    at(9'000);
    EXPECT_EQ(player->seconds(), 26);
}

TEST_F(ExercisePlayerTest, AwaitedAudioSetUpThatFailsStaysPreparing) {
    session = std::make_shared<RefusingAudioSession>();
    // With awaitAudioSetUp the start depends on the set-up succeeding, so its failure leaves the
    // count-down and the voice still even though the video is ready.
    open(30, {.extraSecond = true, .awaitAudioSetUp = true});
    videoReady();
    at(10'000);
    EXPECT_FALSE(player->isRunning());
    EXPECT_FALSE(audio().isPlaying());
}

TEST_F(ExercisePlayerTest, DestroyingThePlayerReleasesItsDevices) {
    open(30);
    videoReady();
    // Holding shared pointers to the devices keeps them alive past the player, so their state can
    // be read after it is destroyed.
    const auto video = videos->players().back();
    const auto audioPlayer = audios->players().back();
    player.reset();
    EXPECT_TRUE(video->isDisposed());
    EXPECT_FALSE(audioPlayer->isPlaying());
    // A timer left pending would call back into a player that no longer exists.
    EXPECT_EQ(clock->pendingTimers(), 0u);
    lifecycle->setState(AppLifecycleState::paused); // no listener left behind
}

TEST_F(ExercisePlayerTest, TheDisplayStaysOnFromTheMakingToTheEndPausedOrNot) {
    open(3);
    EXPECT_TRUE(keepAwake->isOn()); // still preparing: the video is not ready
    videoReady();
    player->togglePlay();
    ASSERT_FALSE(player->isRunning());
    EXPECT_TRUE(keepAwake->isOn());
    player->togglePlay();
    // The pause took no clock time, so the three seconds end at 3'000 and this is well past the
    // end.
    at(4'000);
    ASSERT_EQ(ended, 1);
    EXPECT_TRUE(keepAwake->isOn()); // counted down, still on screen
    player.reset();
    EXPECT_FALSE(keepAwake->isOn());
}

} // namespace
} // namespace kelo::components
