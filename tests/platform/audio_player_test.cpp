/*
 * Checks the playlist rules on a fake player, the resolving of sources to URLs, and real playback
 * through Qt. Playlist cases are small scripts: runStep turns each line into a call, the fake logs
 * what it would do to the audio output, and the test compares that log, the current index and the
 * play intent. Running out clears the index but leaves the intent set, and the Qt test waits for
 * exactly that pair to know that playback is over.
 */
#include "platform/qt/qt_audio_player.h"
#include "support/fake_audio_player.h"
#include "support/run_task.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// One step of a script, as a screen would issue it:
//   "append <source>", "seek <index> <ms>", "play", "stop", "clear", and "finish" for the
//   current item reaching the end of its media.
void runStep(FakeAudioPlayer& player, const std::string& step) {
    // Words are split at white space, so a source in a script cannot contain any.
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    if (verb == "append") {
        std::string source;
        words >> source;
        runTask(player.append(source));
    } else if (verb == "seek") {
        std::size_t index = 0;
        // Signed, so that a script can pass a position before the start, as "seek 0 -20" does.
        std::int64_t positionMs = 0;
        words >> index >> positionMs;
        runTask(player.seek(index, positionMs));
    } else if (verb == "play") {
        player.play();
    } else if (verb == "stop") {
        player.stop();
    } else if (verb == "clear") {
        runTask(player.clear());
    } else if (verb == "finish") {
        player.finishCurrentItem();
    } else {
        // A misspelt step fails the test instead of being passed over and leaving a script that
        // checks less than it seems to.
        throw std::invalid_argument("unknown step: " + step);
    }
}

struct PlaylistCase {
    // Becomes the suffix of the test's name, so it may hold just letters, digits and underscores
    // and must be unique within the suite.
    const char* name;
    std::vector<std::string> steps;
    // The complete expected log, in order. A load entry gives the source, the start position in
    // milliseconds and whether it begins paused or playing.
    std::vector<std::string> output;
    // Zero-based; empty when the playlist has no items or has run past its last one.
    std::optional<std::size_t> currentIndex;
    // What was last asked for, not whether anything sounds: it stays true after the playlist has
    // run out.
    bool playing;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PlaylistCase& c, std::ostream* out) {
    *out << c.name;
}

class PlaylistTest : public ::testing::TestWithParam<PlaylistCase> {};

TEST_P(PlaylistTest, FollowsThePlaylistRules) {
    const PlaylistCase& c = GetParam();
    FakeAudioPlayer player;
    for (const std::string& step : c.steps) {
        runStep(player, step);
    }
    // Matches the whole log, so an additional load or pause fails the case just as a missing one
    // does.
    EXPECT_THAT(player.output(), ElementsAreArray(c.output));
    EXPECT_EQ(player.currentIndex(), c.currentIndex);
    EXPECT_EQ(player.isPlaying(), c.playing);
}

// In the first case, appending "name" loads it paused because play has not been called, and
// appending "tip" logs nothing as it waits behind. Play starts "name", the first finish loads
// "tip" already playing, and the second releases the output and clears the index while playing
// stays true. Finished items keep their places: after one item has run out, the next one appended
// gets index 1, and "seek 0 0" can start again from the first. Clear drops the items, so the next
// one appended is index 0.
INSTANTIATE_TEST_SUITE_P(
    AudioPlayer, PlaylistTest,
    ::testing::Values(
        PlaylistCase{"ItemsPlayOneAfterAnother",
                     {"append name", "append tip", "play", "finish", "finish"},
                     {"load name @0 paused", "play", "load tip @0 playing", "release"},
                     std::nullopt,
                     true},
        PlaylistCase{"AppendingWhileStoppedOnlyPreparesTheFirstItem",
                     {"append name", "append tip"},
                     {"load name @0 paused"},
                     0,
                     false},
        // The start-up playlist is filled while the screen has already said play.
        PlaylistCase{"ItemsAppendedWhilePlayingAnEmptyPlaylistStartAtOnce",
                     {"play", "append name", "append tip", "finish"},
                     {"load name @0 playing", "load tip @0 playing"},
                     1,
                     true},
        PlaylistCase{"AnItemAppendedAfterThePlaylistRanOutIsPlayed",
                     {"append name", "play", "finish", "append half-way"},
                     {"load name @0 paused", "play", "release", "load half-way @0 playing"},
                     1,
                     true},
        PlaylistCase{"AnItemAppendedWhileAnotherPlaysWaitsItsTurn",
                     {"append name", "play", "append half-way", "finish"},
                     {"load name @0 paused", "play", "load half-way @0 playing"},
                     1,
                     true},
        // A due timing cue: appended, then sought to, cutting the spoken tip short.
        PlaylistCase{"SeekingToTheLastItemJumpsToTheCue",
                     {"append name", "append tip", "play", "finish", "append half-way", "seek 2 0"},
                     {"load name @0 paused", "play", "load tip @0 playing", "load half-way @0 playing"},
                     2,
                     true},
        PlaylistCase{"StopKeepsItemAndPositionAndPlayResumes",
                     {"append name", "append tip", "play", "finish", "stop", "play"},
                     {"load name @0 paused", "play", "load tip @0 playing", "pause", "play"},
                     1,
                     true},
        PlaylistCase{"SeekingWhileStoppedHoldsTheItemPausedAtThePosition",
                     {"append name", "append tip", "seek 1 1500"},
                     {"load name @0 paused", "load tip @1500 paused"},
                     1,
                     false},
        PlaylistCase{"ANegativePositionCountsAsTheStart",
                     {"append name", "seek 0 -20"},
                     {"load name @0 paused", "load name @0 paused"},
                     0,
                     false},
        // Restarting an exercise: everything appended earlier plays again, in order.
        PlaylistCase{"RestartPlaysFromTheFirstItemThroughTheRest",
                     {"append name", "append half-way", "play", "finish", "finish", "stop", "seek 0 0",
                      "play", "finish"},
                     {"load name @0 paused", "play", "load half-way @0 playing", "release",
                      "load name @0 paused", "play", "load half-way @0 playing"},
                     1,
                     true},
        PlaylistCase{"ClearSilencesButKeepsPlaying",
                     {"append name", "play", "clear", "append tip"},
                     {"load name @0 paused", "play", "release", "load tip @0 playing"},
                     0,
                     true},
        PlaylistCase{"ARebuiltPlaylistWaitsForPlayWhenStopped",
                     {"append name", "clear", "append tip", "play"},
                     {"load name @0 paused", "release", "load tip @0 paused", "play"},
                     0,
                     true},
        PlaylistCase{"FinishingPastTheEndChangesNothing",
                     {"append name", "play", "finish", "finish", "stop", "play"},
                     {"load name @0 paused", "play", "release"},
                     std::nullopt,
                     true},
        PlaylistCase{
            "PlayAndStopOnAnEmptyPlaylistOnlyChangeTheIntent", {"play", "stop"}, {}, std::nullopt, false}),
    [](const ::testing::TestParamInfo<PlaylistCase>& param) { return std::string(param.param.name); });

TEST(AudioPlayerTest, SeekingToAMissingItemThrowsAndChangesNothing) {
    struct Case {
        std::vector<std::string> setup;
        std::size_t index;
    };
    // An empty playlist has no index 0, and one with two items ends at index 1, so 2 is the first
    // index past it.
    for (const Case& c : {Case{{}, 0}, Case{{"append name", "append tip", "play"}, 2}}) {
        FakeAudioPlayer player;
        for (const std::string& step : c.setup) {
            runStep(player, step);
        }
        // Taking the output also empties the log, which removes the loads and the play made by the
        // setup.
        player.takeOutput(); // only what the failed seek does counts
        const auto indexBefore = player.currentIndex();

        // The exception leaves the seek task and comes out through runTask.
        EXPECT_THROW(runTask(player.seek(c.index, 0)), std::out_of_range) << c.index;
        EXPECT_THAT(player.output(), IsEmpty());
        // Holds in both cases: the index stays empty for the empty playlist and stays at 0 for the
        // one that is playing.
        EXPECT_EQ(player.currentIndex(), indexBefore);
    }
}

TEST(AudioPlayerTest, SourcesResolveToModuleAssetsNetworkAddressesOrLocalFiles) {
    struct Case {
        std::string source;
        QUrl expected; // empty: the item is skipped
    };
    // Paths under "assets/" map to the module's resources, http and https addresses with a host
    // pass unchanged, and absolute paths become local files. The rest yields an empty URL: other
    // relative paths, other schemes such as ftp, and an https address without a host.
    const std::vector<Case> cases = {
        {"assets/audio/audio-half-way.mp3", QUrl("qrc:/assets/audio/audio-half-way.mp3")},
        {"https://media.example.com/cues/name.mp3?v=2", QUrl("https://media.example.com/cues/name.mp3?v=2")},
        {"http://127.0.0.1:8080/a.mp3", QUrl("http://127.0.0.1:8080/a.mp3")},
        {"/var/cache/kelo/0a1b", QUrl::fromLocalFile("/var/cache/kelo/0a1b")},
        // An exercise without a recording arrives as an empty address.
        {"", QUrl()},
        {"audio/name.mp3", QUrl()},
        {"ftp://media.example.com/name.mp3", QUrl()},
        {"https:///no-host.mp3", QUrl()},
        {"javascript:alert(1)", QUrl()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audioSourceUrl(c.source), c.expected) << c.source;
    }
}

// Plays a real cue file through Qt Multimedia, twice in a row. Machines without a sound
// card cannot prove audible output; there the player still opens and decodes each item and
// moves on, so the playlist runs through either way.
TEST(QtAudioPlayerTest, PlaysCueFilesOneAfterAnotherToTheEnd) {
    QtAudioPlayer player;
    // A throwaway player probes for a backend. Skipping returns from the test at once, so nothing
    // below runs without one.
    if (!QMediaPlayer().isAvailable()) {
        GTEST_SKIP() << "no Qt Multimedia backend available";
    }
    // Found relative to this source file rather than the working directory. The result should be
    // absolute, since audioSourceUrl turns down relative paths outside "assets/".
    const std::string cue =
        (std::filesystem::path(__FILE__).parent_path() / "../../assets/audio/audio-half-way.mp3")
            .lexically_normal();
    ASSERT_TRUE(std::filesystem::exists(cue)) << cue;

    std::vector<QtAudioPlayer::Outcome> outcomes;
    QEventLoop loop;
    bool ranOut = false;
    // The loop serves as context object and is declared after the player, so it is destroyed
    // first. That cuts these connections before the player goes, and the lambdas cannot run on
    // locals that are already gone.
    QObject::connect(&player, &QtAudioPlayer::itemFinished, &loop,
                     [&](const QString&, QtAudioPlayer::Outcome outcome) { outcomes.push_back(outcome); });
    QObject::connect(&player, &QtAudioPlayer::playbackChanged, &loop, [&] {
        // Still meant to play but without a current item: the playlist has run out. Checking the
        // index alone would also match a playlist that has not been filled yet.
        if (player.isPlaying() && !player.currentIndex()) {
            ranOut = true;
            loop.quit();
        }
    });
    // Guards against a hang only; how long playback takes is not under test.
    QTimer::singleShot(30000, &loop, [&] {
        // A non-fatal failure, so after quitting the checks below still run and show how far the
        // playlist got.
        ADD_FAILURE() << "the playlist never ran out";
        loop.quit();
    });

    runTask(player.append(cue));
    // The same file twice makes two separate entries, which proves the step from one item to the
    // next with a single asset.
    runTask(player.append(cue));
    player.play();
    // The playlist may run out before the loop starts. Quitting a loop that is not running has no
    // effect, so exec would then sit there until the 30-second guard fires.
    if (!ranOut) {
        loop.exec();
    }

    EXPECT_EQ(player.currentIndex(), std::nullopt);
    // Without an output device both items are expected to be reported as skipped, otherwise as
    // played.
    const auto heard = QMediaDevices::defaultAudioOutput().isNull() ? QtAudioPlayer::Outcome::skipped
                                                                    : QtAudioPlayer::Outcome::played;
    // Exactly two entries, so each item must report its outcome once.
    EXPECT_THAT(outcomes, ElementsAre(heard, heard));
}

} // namespace
} // namespace kelo::platform
