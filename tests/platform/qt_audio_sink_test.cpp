// The spoken side of an exercise played into a real audio output: its name and its form
// tip as the module has them (fetched from the service into the file cache, played from
// disk), then a cue from the module's own assets. Without an output device the player
// passes over each item as soon as it has loaded, which proves nothing about playing;
// scripts/test gives the suite a null sink when no sound server runs.
#include "kelo_sandbox/content.h"
#include "kelo_sandbox/sandbox_options.h"
#include "kelo_sandbox/sandbox_server.h"
#include "platform/qt/qt_audio_player.h"
#include "platform/qt/qt_file_cache.h"
#include "platform/qt/qt_http_client.h"
#include "support/run_task.h"
#include "support/wait_until.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The exercise with the shortest tip, five seconds of speech.
constexpr char kName[] = "exercises/high_knees_name.mp3";
constexpr char kTip[] = "exercises/high_knees_tips.mp3";
constexpr char kCue[] = "assets/audio/audio-half-way.mp3";

TEST(QtAudioSinkTest, PlaysAnExercisesRecordingsFromTheCacheThenACueToTheEndOfThePlaylist) {
    if (QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP()
            << "this machine has no audio output device (scripts/test starts a null sink when no sound "
               "server runs)";

    sandbox::SandboxOptions options;
    options.port = 0;
    sandbox::SandboxServer server(options, sandbox::Content::load(options.dataDir));
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;

    QTemporaryDir dir;
    QtFileCache cache(std::make_shared<QtHttpClient>(), dir.filePath("media"), 16 << 20);
    std::vector<std::string> sources;
    for (const char* recording : {kName, kTip}) {
        const CachedFile file = runTask(cache.getFile(server.baseUrl() + "/media/" + recording));
        ASSERT_GT(file.sizeBytes, 0) << recording;
        sources.push_back(file.path);
    }
    sources.push_back(kCue);
    server.stop();

    QtAudioPlayer player;
    // Each item the cursor stood on, in turn; empty once past the end.
    std::vector<std::optional<std::size_t>> cursor;
    QObject::connect(&player, &QtAudioPlayer::playbackChanged, [&] {
        if (cursor.empty() || cursor.back() != player.currentIndex())
            cursor.push_back(player.currentIndex());
    });
    // The cursor moves on as well from an item that could not be opened; only this tells
    // an item heard to its end from one passed over.
    std::vector<std::pair<std::string, QtAudioPlayer::Outcome>> finished;
    QObject::connect(&player, &QtAudioPlayer::itemFinished,
                     [&](const QString& source, QtAudioPlayer::Outcome outcome) {
                         finished.emplace_back(source.toStdString(), outcome);
                     });
    for (const std::string& source : sources)
        runTask(player.append(source));
    player.play();

    ASSERT_TRUE(waitUntil([&] { return !player.currentIndex().has_value(); }, 20000))
        << "the playlist never ran to its end: it stands at item " << player.currentIndex().value_or(0);
    EXPECT_THAT(cursor, ElementsAre(std::optional<std::size_t>(0), std::optional<std::size_t>(1),
                                    std::optional<std::size_t>(2), std::nullopt));
    const auto played = QtAudioPlayer::Outcome::played;
    EXPECT_THAT(finished,
                ElementsAre(Pair(sources[0], played), Pair(sources[1], played), Pair(sources[2], played)));
    EXPECT_EQ(player.itemCount(), 3u);
    // Playing is the intent, kept past the end: an item appended now would start at once.
    EXPECT_TRUE(player.isPlaying());
}

} // namespace
} // namespace kelo::platform
