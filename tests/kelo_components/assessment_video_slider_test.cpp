/*
 * Tests the input that lets a user pick a second of a clip on a slider. The view model is given a
 * clip address, attaches to a container and obtains a player, which the fake factory exposes so
 * that a test can finish or fail its initialization. Once the clip is ready the slider gets its
 * range, and picks move the player without starting it. Video, HTTP and the cache are overridden,
 * but the cache is the real one, working in a temporary directory.
 */
#include "kelo_components/features/assessment/widgets/video_slider_values_model.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/media_providers.h"
#include "platform/qt/qt_file_cache.h"
#include "support/fake_http_client.h"
#include "support/fake_video_player.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kelo::components;
using kelo::platform::FakeHttpClient;
using kelo::platform::FakeVideoPlayerFactory;
using kelo::platform::HttpResponse;
using kelo::platform::QtFileCache;
using kelo::platform::VideoSource;
using kelo::reactive::Container;

const QString clip = "https://cdn.example.com/clips/toe_touch.mp4";

// One event may post another, as when a finished download leads to further work, so a single pass
// would not be enough.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class AssessmentVideoSliderTest : public ::testing::Test {
protected:
    AssessmentVideoSliderTest() {
        // The declared length matches the ten bytes of the body.
        http->respond(
            "GET", clip.toStdString(),
            HttpResponse{200, {{"Content-Type", "video/mp4"}, {"Content-Length", "10"}}, "clip bytes"});
    }

    std::unique_ptr<VideoSliderValuesModel> show() {
        auto model = std::make_unique<VideoSliderValuesModel>();
        // The address is set before attaching, so the model already knows its clip when it first
        // gets the container.
        model->setProperty("videoUrl", clip);
        model->attach(container);
        settle();
        return model;
    }

    // The container is declared last because its overrides are built from the members above it.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    QTemporaryDir dir;
    std::shared_ptr<FakeVideoPlayerFactory> players = std::make_shared<FakeVideoPlayerFactory>();
    Container container{{fileCacheProvider.overrideWithValue(
                             std::make_shared<QtFileCache>(http, dir.filePath("media"), 1 << 20)),
                         videoPlayerFactoryProvider.overrideWithValue(players),
                         httpClientProvider.overrideWithValue(http)}};
};

TEST_F(AssessmentVideoSliderTest, TheSliderSpansTheWholeSecondsAndNeverPlaysTheClip) {
    auto model = show();
    ASSERT_EQ(players->players().size(), 1u);
    const auto& player = players->players().front();
    EXPECT_EQ(player->source(), VideoSource::network(clip.toStdString())) << "nothing cached yet: stream it";
    EXPECT_FALSE(model->state().value("ready").toBool()) << "nothing shows before the clip is ready";

    // A length of 12900 ms is cut to 12 whole seconds, not rounded to 13. The pick of 7.6 below is
    // cut in the same way, giving the answer 7 and the position 7000 ms.
    player->finishInitialization(12900);
    settle();
    EXPECT_TRUE(model->state().value("ready").toBool());
    EXPECT_EQ(model->state().value("maxSeconds").toInt(), 12);

    EXPECT_EQ(model->pick(7.6), "7");
    EXPECT_EQ(player->positionMs(), 7000);
    EXPECT_FALSE(player->isPlaying());

    model.reset();
    EXPECT_TRUE(player->isDisposed()) << "the input releases its player";

    // The first showing filled the cache: the next one opens the file.
    auto again = show();
    // The factory still lists the disposed player, so the second showing brings the count to two
    // and its player is the last one.
    ASSERT_EQ(players->players().size(), 2u);
    EXPECT_EQ(players->players().back()->source().kind, VideoSource::Kind::file);
}

// A failed clip is never reported as ready and its range stays at zero, so no second can be
// offered as an answer.
TEST_F(AssessmentVideoSliderTest, AClipThatNeverOpensLeavesNothingToPick) {
    auto model = show();
    players->players().front()->failInitialization();
    settle();
    EXPECT_FALSE(model->state().value("ready").toBool());
    EXPECT_EQ(model->state().value("maxSeconds").toInt(), 0);
}

} // namespace
