#include "kelo/module_host.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/view_model/module_context.h"

#include <QFile>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace kelo {
namespace {

bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Qt Multimedia, its sound-server client and its codecs are not part of a module that has
// played nothing; the first player brings them, through the media back end.
TEST(MediaOnDemandTest, TheMediaStackIsLoadedByTheFirstPlayerAndNotBefore) {
    if (mapped("libQt6Multimedia.so"))
        GTEST_SKIP() << "an earlier test of this process has played media";
    ModuleHost host({.showWindow = false});
    const auto* context = components::ModuleContext::of(host.window());
    const auto videoPlayers = context->container()->read(components::videoPlayerFactoryProvider);
    const auto audioPlayers = context->container()->read(components::audioPlayerFactoryProvider);
    EXPECT_FALSE(mapped("libQt6Multimedia.so")) << "the module started with the media stack";
    EXPECT_FALSE(mapped("libkelo_media.so"));

    const auto clip = videoPlayers->create(platform::VideoSource::network("http://127.0.0.1:9/clip.mp4"), {});
    const auto cues = audioPlayers->create();
    EXPECT_TRUE(mapped("libkelo_media.so"));
    EXPECT_TRUE(mapped("libQt6Multimedia.so"));
    clip->dispose();
}

} // namespace
} // namespace kelo
