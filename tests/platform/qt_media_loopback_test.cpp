// Real media through Qt Multimedia, fetched from the sandbox service on a loopback port:
// the clips and recordings the module shows, the way it reaches them.
#include "kelo_sandbox/content.h"
#include "kelo_sandbox/sandbox_options.h"
#include "kelo_sandbox/sandbox_server.h"
#include "platform/qt/media_thread_player.h"
#include "platform/qt/qt_audio_player.h"
#include "platform/qt/qt_file_cache.h"
#include "platform/qt/qt_http_client.h"
#include "platform/qt/qt_video_player.h"
#include "support/run_task.h"
#include "support/wait_until.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::ElementsAre;

// Initialises, giving up (by disposing, which fails the initialisation) after a while so a
// broken backend fails the test rather than hanging it.
void initializeWithin(QtVideoPlayer& player, int timeoutMs) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &player, [&player] { player.dispose(); });
    guard.start(timeoutMs);
    runTask(player.initialize());
}

class QtMediaLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox::SandboxOptions options;
        options.port = 0;
        server = std::make_unique<sandbox::SandboxServer>(options, sandbox::Content::load(options.dataDir));
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
    }

    void TearDown() override {
        if (server)
            server->stop();
    }

    std::string media(const std::string& path) const { return server->baseUrl() + "/media/" + path; }

    std::unique_ptr<sandbox::SandboxServer> server;
};

TEST_F(QtMediaLoopbackTest, StreamsAClipAndLoopsItIntoEveryAttachedView) {
    QtVideoPlayer player(VideoSource::network(media("exercises/chin_tucks.mp4")), {});
    QVideoSink firstView;
    QVideoSink secondView;
    int firstFrames = 0;
    int secondFrames = 0;
    QObject::connect(&firstView, &QVideoSink::videoFrameChanged,
                     [&](const QVideoFrame& f) { firstFrames += f.isValid(); });
    QObject::connect(&secondView, &QVideoSink::videoFrameChanged,
                     [&](const QVideoFrame& f) { secondFrames += f.isValid(); });
    player.attachOutput(&firstView);
    player.attachOutput(&secondView);
    player.setLooping(true);
    EXPECT_FALSE(player.isInitialized());

    initializeWithin(player, 20000);

    ASSERT_TRUE(player.isInitialized());
    EXPECT_EQ(player.error(), std::nullopt);
    EXPECT_NEAR(player.durationMs(), 4000, 150);
    // The picture's size may come with the first frame, a moment after opening.
    player.play();
    EXPECT_TRUE(waitUntil([&] { return player.aspectRatio() != 1.0; }, 5000));
    EXPECT_NEAR(player.aspectRatio(), 360.0 / 640.0, 0.01);

    // Near the end, so the wrap comes soon: the position must fall back and go on.
    ASSERT_TRUE(waitUntil([&] { return player.positionMs() > 0; }, 10000)) << "playback never started";
    player.seekTo(3400);
    ASSERT_TRUE(waitUntil([&] { return player.positionMs() >= 3400; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return player.loopsCompleted() >= 1 && player.positionMs() < 3000; }, 15000))
        << "the clip did not wrap round; position " << player.positionMs();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(waitUntil([&] { return firstFrames > 0 && secondFrames > 0; }, 5000))
        << firstFrames << " and " << secondFrames << " frames";

    player.dispose();
}

// What a player learns about media it was told to drop never reaches its owner: a
// failure of the first source, replaced at once, must not fail the second.
TEST_F(QtMediaLoopbackTest, AReplacedPresentationReportsNothing) {
    MediaThreadPlayer player(MediaThreadPlayer::Options{.video = true});
    int opened = 0;
    int failed = 0;
    int frames = 0;
    QObject::connect(&player, &MediaThreadPlayer::opened, [&] { ++opened; });
    QObject::connect(&player, &MediaThreadPlayer::failed, [&] { ++failed; });
    QObject::connect(&player, &MediaThreadPlayer::frameChanged,
                     [&](const QVideoFrame& f) { frames += f.isValid(); });

    player.present(QUrl(QString::fromStdString(media("exercises/no_such_clip.mp4"))), 0, true);
    player.present(QUrl(QString::fromStdString(media("exercises/chin_tucks.mp4"))), 2000, false);
    ASSERT_TRUE(waitUntil([&] { return opened > 0; }, 10000)) << "the second source never opened";
    EXPECT_TRUE(player.isOpen());
    EXPECT_NEAR(player.durationMs(), 4000, 150);
    // Paused at its start position, the clip still shows its picture there.
    EXPECT_TRUE(waitUntil([&] { return frames > 0; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return player.positionMs() >= 1900; }, 5000)) << player.positionMs();
    waitUntil([] { return false; }, 300); // anything still on its way
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(QtMediaLoopbackTest, PlaysTheCopyTheFileCacheDownloaded) {
    QTemporaryDir dir;
    QtFileCache cache(std::make_shared<QtHttpClient>(), dir.filePath("media"), 16 << 20);
    const std::string url = media("exercises/push_up.mp4");
    const CachedFile file = runTask(cache.getFile(url));
    ASSERT_GT(file.sizeBytes, 0);

    QtVideoPlayer player(VideoSource::file(file.path), {});
    initializeWithin(player, 20000);

    EXPECT_TRUE(player.isInitialized());
    EXPECT_GT(player.durationMs(), 0);
}

TEST_F(QtMediaLoopbackTest, AClipThatCannotBeHadFailsInitialisation) {
    const std::vector<VideoSource> sources = {
        VideoSource::network(media("exercises/no_such_clip.mp4")),
        VideoSource::network(media("make_media.sh")),
        VideoSource::network("file:///etc/passwd"),
        VideoSource::network(""),
        VideoSource::file(""),
    };
    for (const VideoSource& source : sources) {
        QtVideoPlayer player(source, {});
        EXPECT_THROW(initializeWithin(player, 20000), VideoPlayerError) << toString(source);
        EXPECT_FALSE(player.isInitialized()) << toString(source);
        EXPECT_TRUE(player.error().has_value()) << toString(source);
    }
}

TEST_F(QtMediaLoopbackTest, PlaysASpokenRecordingFromTheService) {
    QtAudioPlayer player;
    std::vector<QtAudioPlayer::Outcome> outcomes;
    QObject::connect(&player, &QtAudioPlayer::itemFinished,
                     [&](const QString&, QtAudioPlayer::Outcome outcome) { outcomes.push_back(outcome); });

    runTask(player.append(media("exercises/push_up_name.mp3")));
    player.play();
    ASSERT_TRUE(waitUntil([&] { return !player.currentIndex().has_value(); }, 30000))
        << "the recording never finished";

    if (QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "decoded, but this machine has no audio output device to play it on";
    EXPECT_THAT(outcomes, ElementsAre(QtAudioPlayer::Outcome::played));
}

} // namespace
} // namespace kelo::platform
