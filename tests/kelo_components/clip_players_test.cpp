/*
 * Exercises the players that ClipPlayers makes against fake videos, a fake file cache, the app
 * lifecycle and the keep-awake switch. A test sets the cache's answer for a URL first, then
 * creates a clip, and drives the underlying fake through last() while checking the returned player
 * or the shared devices. Between them the tests cover the move from stream to cached copy, the
 * eviction of a broken copy, pausing for the background and the display lock.
 */
#include "kelo_components/common_widgets/video_player/clip_players.h"
#include "support/fake_file_cache.h"
#include "support/fake_video_player.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelo::components {
namespace {

using platform::AppLifecycleState;
using platform::FakeFileCache;
using platform::VideoSource;

const std::string kClip = "https://cdn.example.com/clips/squat.mp4";

class ClipPlayersTest : public ::testing::Test {
protected:
    platform::FakeVideoPlayer& last() { return videos->last(); }

    std::shared_ptr<platform::FakeVideoPlayerFactory> videos =
        std::make_shared<platform::FakeVideoPlayerFactory>();
    std::shared_ptr<FakeFileCache> files = std::make_shared<FakeFileCache>();
    std::shared_ptr<platform::AppLifecycle> lifecycle = std::make_shared<platform::AppLifecycle>();
    std::shared_ptr<platform::KeepAwake> keepAwake = platform::KeepAwake::create();
    // Built from the four members above, so it has to stay declared after them: members initialise
    // in declaration order.
    ClipPlayers clips{videos, files, lifecycle, keepAwake};
};

TEST_F(ClipPlayersTest, AStreamedClipGoesOnFromItsCopyOnceTheCacheHoldsIt) {
    // Holding the download before create() keeps the request open, so the player can be seen
    // streaming first and switching only on release().
    files->hold(kClip);
    const auto player = clips.create(kClip, std::nullopt);
    EXPECT_EQ(player->source(), VideoSource::network(kClip));
    EXPECT_EQ(last().continuedFrom(), std::nullopt);

    files->release(kClip);
    EXPECT_EQ(last().continuedFrom(), VideoSource::file(FakeFileCache::localPath(kClip)));
}

TEST_F(ClipPlayersTest, AStreamedClipWhoseDownloadFailsOrOutlivesItsPlayerStaysAsItIs) {
    files->fail(kClip);
    clips.create(kClip, std::nullopt);
    EXPECT_EQ(last().continuedFrom(), std::nullopt);

    const std::string other = "https://cdn.example.com/clips/lunge.mp4";
    files->hold(other);
    clips.create(other, std::nullopt); // dropped at once
    files->release(other);             // must not reach the player that is gone
    // Shows that the second download really was asked for, so the release above had a request to
    // answer.
    EXPECT_EQ(files->requested().back(), other);
}

TEST_F(ClipPlayersTest, ACachedCopyThatDoesNotPlayIsEvictedOnce) {
    // A path as second argument means the copy already exists: the player opens the file and asks
    // the cache for nothing.
    const auto player = clips.create(kClip, FakeFileCache::localPath(kClip));
    EXPECT_EQ(player->source(), VideoSource::file(FakeFileCache::localPath(kClip)));
    EXPECT_TRUE(files->requested().empty()); // nothing to fetch

    last().failInitialization();
    QCoreApplication::processEvents();
    last().play(); // more changes of the failed player
    // Eviction names the clip by its URL, not by the path of the copy, and the later change from
    // play() must not add a second entry.
    EXPECT_EQ(files->evicted(), std::vector<std::string>{kClip});

    // A copy that plays stays.
    clips.create(kClip, FakeFileCache::localPath(kClip));
    last().finishInitialization();
    QCoreApplication::processEvents();
    EXPECT_EQ(files->evicted().size(), 1u);
}

TEST_F(ClipPlayersTest, TheBackgroundPausesAPlayingClipAndTheReturnPlaysItOn) {
    const auto playing = clips.create(kClip, std::nullopt);
    playing->play();
    // Never started, so it tells resuming what the background paused from resuming every clip.
    const auto paused = clips.create(kClip, std::nullopt);
    const auto background = clips.create(kClip, std::nullopt, {.allowBackgroundPlayback = true});
    background->play();

    lifecycle->setState(AppLifecycleState::paused);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_FALSE(paused->isPlaying());
    EXPECT_TRUE(background->isPlaying());

    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_FALSE(paused->isPlaying()); // was never the background's to resume
    EXPECT_TRUE(background->isPlaying());
}

TEST_F(ClipPlayersTest, AClipKeepsTheDisplayOnWhilePlayingOnly) {
    const auto first = clips.create(kClip, std::nullopt);
    const auto second = clips.create(kClip, std::nullopt);
    EXPECT_FALSE(keepAwake->isOn()); // made, not playing

    first->play();
    EXPECT_TRUE(keepAwake->isOn());
    first->pause();
    EXPECT_FALSE(keepAwake->isOn());

    // With two clips playing, the display may go off only when neither plays any more, so
    // disposing of one must not release it for the other.
    first->play();
    second->play();
    lifecycle->setState(AppLifecycleState::paused); // both pause for the background
    EXPECT_FALSE(keepAwake->isOn());
    lifecycle->setState(AppLifecycleState::resumed);
    EXPECT_TRUE(keepAwake->isOn());

    second->dispose();
    EXPECT_TRUE(keepAwake->isOn()); // the first still plays
    first->dispose();
    EXPECT_FALSE(keepAwake->isOn());
}

} // namespace
} // namespace kelo::components
