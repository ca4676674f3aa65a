/*
 * Follows a clip address until a player shows it: a cache lookup yields either the stored copy or
 * the network address, a player is made for that source, and view models publish the status. The
 * file cache is real but lives in a temporary directory, while network and players are fakes wired
 * in through container overrides. Results mostly arrive through the event loop, so tests act, let
 * it run, and then check. A subscription or an attached model keeps its player alive, and dropping
 * the last one must dispose it.
 */
#include "kelo_components/common_widgets/video_player/video_player_models.h"
#include "kelo_components/common_widgets/video_player/video_player_service.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/media_providers.h"
#include "platform/qt/qt_file_cache.h"
#include "support/fake_http_client.h"
#include "support/fake_video_player.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::platform {
// Failure messages show sources readably.
void PrintTo(const VideoSource& source, std::ostream* out);
// GoogleTest looks this up in the namespace of VideoSource, so it cannot move into the unnamed one
// below.
void PrintTo(const VideoSource& source, std::ostream* out) {
    *out << toString(source);
}
} // namespace kelo::platform

namespace {

using namespace kelo::components;
using kelo::platform::CachedFile;
using kelo::platform::FakeHttpClient;
using kelo::platform::FakeVideoPlayer;
using kelo::platform::FakeVideoPlayerFactory;
using kelo::platform::FileCache;
using kelo::platform::HttpResponse;
using kelo::platform::QtFileCache;
using kelo::platform::runTask;
using kelo::platform::VideoSource;
using kelo::reactive::Container;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string clip = "https://cdn.example.com/clips/squat.mp4";

// One result can queue further work, so several passes are made. Nothing here waits for a
// condition: callers that need one have to poll, as lookUp does.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A cache whose lookups fail: a disk that cannot be read.
class BrokenFileCache final : public FileCache {
public:
    // The unreachable co_return makes this a coroutine. The exception is therefore kept in the
    // task and reaches the caller on awaiting it, not at the call.
    QCoro::Task<std::optional<CachedFile>> lookup(std::string) override {
        throw kelo::platform::FileCacheError("unreadable");
        co_return std::nullopt;
    }
    QCoro::Task<CachedFile> getFile(std::string) override {
        throw kelo::platform::FileCacheError("unreadable");
        co_return CachedFile{};
    }
    void evict(const std::string&) override {}
};

// The real file cache over a fake network, and fake players.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        http->respond(
            "GET", clip,
            HttpResponse{200, {{"Content-Type", "video/mp4"}, {"Content-Length", "10"}}, "clip bytes"});
    }

    // Declaration order matters: the cache needs http and dir, and the container needs all of
    // http, cache and players. Destruction runs in reverse, so the container and the cache go
    // before the directory is deleted.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    QTemporaryDir dir;
    std::shared_ptr<QtFileCache> cache = std::make_shared<QtFileCache>(http, dir.filePath("media"), 1 << 20);
    std::shared_ptr<FakeVideoPlayerFactory> players = std::make_shared<FakeVideoPlayerFactory>();
    std::unique_ptr<Container> container = makeContainer(cache);

    std::unique_ptr<Container> makeContainer(std::shared_ptr<FileCache> files) {
        return std::make_unique<Container>(
            std::vector<kelo::reactive::Override>{fileCacheProvider.overrideWithValue(std::move(files)),
                                                  videoPlayerFactoryProvider.overrideWithValue(players),
                                                  httpClientProvider.overrideWithValue(http)});
    }

    // The answer of cachedFileProvider for url, watched until it has one, then dropped.
    std::optional<CachedFile> lookUp(const std::string& url) {
        // Without a subscription the provider could be dropped between two polls and begin again.
        // At most 50 rounds of 5 passes are made, so a lookup that stays loading cannot keep the
        // loop going forever.
        auto subscription = container->listen(cachedFileProvider(url), [](const auto&) {});
        for (int i = 0; i < 50 && container->read(cachedFileProvider(url)).isLoading(); ++i)
            settle();
        auto answer = container->read(cachedFileProvider(url)).value();
        return answer;
    }

    std::size_t downloads() const { return http->requests().size(); }
};

TEST_F(VideoPlayerTest, TheFirstShowingStreamsAndDownloadsTheSecondPlaysTheLocalCopy) {
    auto service = container->read(videoPlayerRepositoryProvider);

    auto first = runTask(service->getControllerForVideo(clip));
    EXPECT_EQ(first->source(), VideoSource::network(clip));
    EXPECT_EQ(first->options(), kPlayerOptions);
    // The service hands the player over uninitialised, so starting it is up to the caller.
    EXPECT_FALSE(first->isInitialized());
    settle();
    ASSERT_EQ(downloads(), 1U);

    auto second = runTask(service->getControllerForVideo(clip));
    const auto stored = runTask(cache->lookup(clip));
    ASSERT_TRUE(stored);
    EXPECT_EQ(second->source(), VideoSource::file(stored->path));
    EXPECT_EQ(downloads(), 1U);
}

TEST_F(VideoPlayerTest, TwoLookupsOfAMissedUrlDownloadItOnce) {
    http->holdNext(1);
    // A miss is answered at once, while the download it started is still held.
    EXPECT_EQ(lookUp(clip), std::nullopt);
    settle();
    // Asked again while the first download is still under way: it joins that download.
    EXPECT_EQ(lookUp(clip), std::nullopt);
    EXPECT_EQ(downloads(), 1U);

    http->release(0);
    settle();
    const auto hit = lookUp(clip);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->url, clip);
    EXPECT_EQ(downloads(), 1U);
}

TEST_F(VideoPlayerTest, AnEmptyUrlIsNoVideoAndTouchesNothing) {
    EXPECT_EQ(lookUp(""), std::nullopt);

    CachedVideoPlayerModel model;
    model.setUrl("");
    model.attach(*container);
    settle();
    EXPECT_EQ(model.state().value("status"), "empty");
    EXPECT_THAT(http->requests(), IsEmpty());
    EXPECT_THAT(players->players(), IsEmpty());
}

TEST_F(VideoPlayerTest, AFailedLookupIsAFailureToLoadTheVideo) {
    // Replaced before anything is read, so that the service and both models below get the failing
    // cache.
    container = makeContainer(std::make_shared<BrokenFileCache>());
    auto service = container->read(videoPlayerRepositoryProvider);
    try {
        runTask(service->getControllerForVideo(clip));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to load video");
    }

    CachedVideoPlayerModel lookupView;
    lookupView.setUrl(QString::fromStdString(clip));
    lookupView.attach(*container);
    CachedVideoPlayerWidgetModel playerView;
    playerView.setUrl(QString::fromStdString(clip));
    playerView.attach(*container);
    settle();
    EXPECT_EQ(lookupView.state().value("status"), "error");
    EXPECT_EQ(playerView.state().value("status"), "error");
    // The lookup fails before a source is chosen, so no player may be created.
    EXPECT_THAT(players->players(), IsEmpty());
}

TEST_F(VideoPlayerTest, TheNotifierPlaysItsPlayerMutedAndLoopingOnceInitialised) {
    auto subscription = container->listen(videoPlayerNotifierProvider(clip), [](const auto&) {});
    settle();
    ASSERT_EQ(players->players().size(), 1U);
    FakeVideoPlayer& player = players->last();
    EXPECT_THAT(player.calls(), ElementsAre("initialize"));
    // Creation alone is not enough: the provider stays loading until the player has initialised.
    EXPECT_TRUE(container->read(videoPlayerNotifierProvider(clip)).isLoading());

    player.finishInitialization();
    settle();
    // Looping and silence are set before play, so the clip does not start with sound.
    EXPECT_THAT(player.calls(), ElementsAre("initialize", "looping on", "volume 0", "play"));
    const auto state = container->read(videoPlayerNotifierProvider(clip));
    ASSERT_TRUE(state.hasValue());
    EXPECT_EQ(state.value().get(), &player);
}

TEST_F(VideoPlayerTest, ViewsOfOneUrlShareOnePlayerWhichGoesWithTheLastOfThem) {
    // Plain objects serve as sinks, as they are compared by address. They are declared before the
    // models and so outlive them.
    QObject firstSink;
    QObject secondSink;
    auto first = std::make_unique<CachedVideoPlayerWidgetModel>();
    first->setUrl(QString::fromStdString(clip));
    first->setVideoSink(&firstSink);
    first->attach(*container);
    auto second = std::make_unique<CachedVideoPlayerWidgetModel>();
    second->setUrl(QString::fromStdString(clip));
    second->setVideoSink(&secondSink);
    second->attach(*container);
    settle();
    ASSERT_EQ(players->players().size(), 1U);
    EXPECT_EQ(first->state().value("status"), "loading");

    FakeVideoPlayer& player = players->last();
    player.finishInitialization(4000, 0.5625);
    settle();
    EXPECT_EQ(first->state().value("status"), "ready");
    EXPECT_DOUBLE_EQ(second->state().value("aspectRatio").toDouble(), 0.5625);
    EXPECT_THAT(player.outputs(), ElementsAre(&firstSink, &secondSink));

    first.reset();
    settle();
    // One view is left, so only the sink of the departed one is removed.
    EXPECT_FALSE(player.isDisposed());
    EXPECT_THAT(player.outputs(), ElementsAre(&secondSink));
    second.reset();
    settle();
    EXPECT_TRUE(player.isDisposed());
    EXPECT_FALSE(container->exists(videoPlayerNotifierProvider(clip)));
}

TEST_F(VideoPlayerTest, AFailedInitialisationIsAnErrorAndTheProviderStillDisposesThePlayer) {
    auto view = std::make_unique<CachedVideoPlayerWidgetModel>();
    view->setUrl(QString::fromStdString(clip));
    view->attach(*container);
    settle();
    ASSERT_EQ(players->players().size(), 1U);
    FakeVideoPlayer& player = players->last();
    player.failInitialization();
    settle();
    EXPECT_EQ(view->state().value("status"), "error");
    // Failure alone does not dispose the player; the view still holds the provider until it is
    // reset.
    EXPECT_FALSE(player.isDisposed());

    view.reset();
    settle();
    EXPECT_TRUE(player.isDisposed());
}

TEST_F(VideoPlayerTest, APlayerDroppedBeforeItIsReadyIsDisposedAndNeverStarts) {
    {
        auto subscription = container->listen(videoPlayerNotifierProvider(clip), [](const auto&) {});
        settle();
    }
    settle();
    ASSERT_EQ(players->players().size(), 1U);
    FakeVideoPlayer& player = players->last();
    EXPECT_TRUE(player.isDisposed());
    player.finishInitialization();
    settle();
    // The late completion is ignored: after dispose there is no looping, volume or play call.
    EXPECT_THAT(player.calls(), ElementsAre("initialize", "dispose"));
}

TEST_F(VideoPlayerTest, TheCachedRouteShowsALookupThenAPlayerWithItsOwnSound) {
    struct Case {
        bool cachedBefore;
        VideoSource expected(const std::string& path) const {
            return cachedBefore ? VideoSource::file(path) : VideoSource::network(clip);
        }
    };
    // The order matters: the first case misses and its lookup starts the download, which the
    // second case then finds as a file.
    for (const Case c : {Case{false}, Case{true}}) {
        // The previous showing's lookup is dropped by now, so this one asks the cache again.
        settle();
        CachedVideoPlayerModel lookup;
        lookup.setUrl(QString::fromStdString(clip));
        lookup.attach(*container);
        settle();
        ASSERT_EQ(lookup.state().value("status"), "ready") << c.cachedBefore;
        const QVariant file = lookup.state().value("file");
        // A miss is still ready but carries an empty map, which makes the player stream from the
        // network.
        EXPECT_EQ(file.toMap().isEmpty(), !c.cachedBefore);

        auto view = std::make_unique<KeloVideoPlayerModel>();
        view->setUrl(QString::fromStdString(clip));
        view->setFile(file);
        view->attach(*container);
        // No settling is needed here: attach has already created the player by the time it
        // returns.
        FakeVideoPlayer& player = players->last();
        EXPECT_EQ(player.source(), c.expected(file.toMap().value("path").toString().toStdString()));
        // Unlike the notifier's player, this one is asked to play without waiting for
        // initialisation and gets no volume call, so its volume stays 1.0.
        EXPECT_THAT(player.calls(), ElementsAre("looping on", "initialize", "play"));
        EXPECT_EQ(view->state().value("initialized"), false);

        player.finishInitialization(4000, 0.5625);
        settle();
        EXPECT_EQ(view->state().value("initialized"), true);
        EXPECT_DOUBLE_EQ(view->state().value("aspectRatio").toDouble(), 0.5625);
        EXPECT_EQ(player.volume(), 1.0);

        view.reset();
        // Checked before the next event pass: resetting the model disposes its player directly.
        EXPECT_TRUE(player.isDisposed());
        settle();
    }
    // One download for both cases: the lookup of the first case made it, and the second is served
    // from disk.
    EXPECT_EQ(downloads(), 1U);
}

} // namespace
