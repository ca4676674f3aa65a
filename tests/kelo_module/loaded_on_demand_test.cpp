#include "kelo/module_host.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/view_model/module_context.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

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
    host.deliverMethodCall("getResult", R"({"startingPage":"splash-page"})", {});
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

// The module's buttons are its own: Qt Quick Controls cost the first screen that loaded it
// about 20 ms and 4 MiB.
TEST(ControlsOnDemandTest, TheModulesButtonsLeaveQtQuickControlsUnloaded) {
    if (mapped("libQt6QuickTemplates2.so"))
        GTEST_SKIP() << "an earlier test of this process has loaded Qt Quick Controls";
    ModuleHost host({.showWindow = false});
    host.deliverMethodCall("getResult", R"({"startingPage":"splash-page"})", {});
    QQmlComponent buttons(qmlEngine(host.window()));
    buttons.setData(R"(import QtQuick
import Kelo.Components
Column {
    FilledButton { text: "Go" }
    OutlinedButton { text: "Skip" }
    PlainTextButton { text: "Later" }
    RoundedButton { svg: "assets/icon_info.svg"; name: "Info" }
    CloseSdkButton {}
})",
                    QUrl());
    const std::unique_ptr<QObject> made(buttons.create());
    ASSERT_NE(made, nullptr) << buttons.errorString().toStdString();
    EXPECT_FALSE(mapped("libQt6QuickTemplates2.so"));
}

} // namespace
} // namespace kelo
