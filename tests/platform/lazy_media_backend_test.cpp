/*
 * Points the lazy back end at a library that cannot be loaded and checks how its players behave
 * without it. The first test takes a clip through creation, a failed initialize() and its change
 * signal, then lets a two-cue playlist run out on the event loop. The second stops a playlist
 * before the loop has turned and expects it to stay on its first cue.
 */
#include "platform/qt/lazy_media_backend.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace kelo::platform {
namespace {

// A back end that cannot be loaded costs the sound, never the screen: clips fail as clips
// that cannot be opened, with the reason, and cue playlists still run through in order.
TEST(LazyMediaBackendTest, WithoutItsLibraryClipsFailWithTheReasonAndCuesRunThroughSilently) {
    const auto media = std::make_shared<LazyMediaBackend>("libkelo_media_that_is_not_there.so");
    const auto videoPlayers = media->videoPlayers();
    const auto audioPlayers = media->audioPlayers();
    EXPECT_FALSE(media->failure()) << "nothing is loaded before the first player";

    const auto clip = videoPlayers->create(VideoSource::network("https://example.com/clip.mp4"), {});
    // Creating the first player is what triggers the load, so the reason exists from here on; the
    // assertion also guards the dereference below.
    ASSERT_TRUE(media->failure());
    EXPECT_NE(media->failure()->find("libkelo_media_that_is_not_there.so"), std::string::npos) << *media->failure();
    int changes = 0;
    QObject::connect(clip.get(), &VideoPlayer::changed, [&changes] { ++changes; });
    EXPECT_THROW(runTask(clip->initialize()), VideoPlayerError);
    EXPECT_EQ(clip->error(), media->failure());
    EXPECT_FALSE(clip->isInitialized());
    EXPECT_EQ(changes, 1) << "a view learns of the failure";

    const auto cues = audioPlayers->create();
    runTask(cues->append("assets/audio/audio-half-way.mp3"));
    runTask(cues->append("assets/audio/audio-half-way.mp3"));
    cues->play();
    QElapsedTimer waited;
    waited.start();
    // The playlist moves on from the event loop, so the test has to turn it; after 5000 ms a stuck
    // playlist fails the expectation below instead of hanging.
    while (cues->currentIndex() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(cues->currentIndex(), std::nullopt) << "both cues ended";
    EXPECT_TRUE(cues->isPlaying()) << "the playing intent stays, as for a real player";
}

TEST(LazyMediaBackendTest, APausedSilentPlaylistHoldsItsItem) {
    const auto media = std::make_shared<LazyMediaBackend>("libkelo_media_that_is_not_there.so");
    const auto cues = media->audioPlayers()->create();
    runTask(cues->append("assets/audio/audio-half-way.mp3"));
    cues->play();
    cues->stop();
    // Two turns give an end already queued by play() its chance to arrive; stop() must keep it
    // from moving the cursor.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(cues->currentIndex(), std::optional<std::size_t>(0)) << "a pause keeps the item from ending";
}

} // namespace
} // namespace kelo::platform
