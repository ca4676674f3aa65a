/*
 * Checks when a module tells its host to keep awake and when it takes that back. Tests take holds
 * through the provider in the runtime's container, turn the event loop and compare the list of
 * what the host's handlers heard. Changes travel on a later turn, so a test has to pump events
 * before it looks; destroying the runtime is the exception.
 */
#include "kelo/kelo_module.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_module/eventually.h"
#include "kelo_module/module_runtime.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelo::shell {
namespace {

using testing_support::eventually;

// A runtime whose host writes down what it hears: "on", "off" and "closed".
class KeepAwakeRelayTest : public ::testing::Test {
protected:
    // The fake HTTP client goes in through the options, before the runtime is built. Both handlers
    // are set before a test takes its first hold.
    std::unique_ptr<ModuleRuntime> start(bool showWindow = true) {
        RuntimeOptions options;
        options.overrides.push_back(components::httpClientProvider.overrideWithValue(http));
        options.showWindow = showWindow;
        auto runtime = std::make_unique<ModuleRuntime>(std::move(options));
        listen(*runtime);
        runtime->hostPlatform()->setCloseHandler([this] { heard.push_back("closed"); });
        return runtime;
    }
    void listen(ModuleRuntime& runtime) {
        runtime.keepAwake().setHandler([this](bool on) { heard.push_back(on ? "on" : "off"); });
    }
    // The request lasts as long as the returned Hold; assigning {} to it lets go.
    static platform::KeepAwake::Hold hold(ModuleRuntime& runtime) {
        return runtime.container().read(components::keepAwakeProvider)->hold();
    }
    // The second pass picks up work that the first one sets off.
    static void nextTurns() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    // Both handlers write here, so the order of "off" and "closed" can be checked.
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(KeepAwakeRelayTest, TheHostHearsEachChangeOnALaterTurnAndNoFlicker) {
    auto runtime = start();
    auto first = hold(*runtime);
    EXPECT_EQ(heard, Heard{}) << "not from inside the screen's making";
    nextTurns();
    EXPECT_EQ(heard, Heard{"on"});

    // One timed screen giving way to the next within a turn.
    auto second = hold(*runtime);
    // First the holds overlap, then there is a short gap between them. Neither may reach the host,
    // because the state at the end of the turn is unchanged.
    first = {};
    nextTurns();
    second = {};
    second = hold(*runtime);
    nextTurns();
    EXPECT_EQ(heard, Heard{"on"});

    second = {};
    nextTurns();
    EXPECT_EQ(heard, (Heard{"on", "off"}));
}

TEST_F(KeepAwakeRelayTest, LeavingTurnsItOffBeforeTheCloseAndDestroyingSaysNothingMore) {
    auto runtime = start();
    const auto held = hold(*runtime);
    nextTurns();
    // The hold is still alive, so the "off" comes from closing and not from a release.
    runtime->hostPlatform()->closeScreenStack();
    ASSERT_TRUE(eventually([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard, (Heard{"on", "off", "closed"}));
    runtime.reset();
    EXPECT_EQ(heard, (Heard{"on", "off", "closed"}));
}

TEST_F(KeepAwakeRelayTest, DestroyingTheModuleWhileOnSaysOffBeforeItReturns) {
    auto runtime = start();
    const auto held = hold(*runtime);
    nextTurns();
    // No turn follows before the check, so "off" has to be delivered during destruction itself.
    runtime.reset();
    EXPECT_EQ(heard, (Heard{"on", "off"}));
    nextTurns();
    EXPECT_EQ(heard, (Heard{"on", "off"}));
}

TEST_F(KeepAwakeRelayTest, AChangeStillOnItsWayWhenTheModuleGoesIsNeverHeard) {
    auto runtime = start();
    const auto held = hold(*runtime);
    // The host never heard "on", so it is owed no "off" either.
    runtime.reset();
    nextTurns();
    EXPECT_EQ(heard, Heard{});
}

TEST_F(KeepAwakeRelayTest, AHiddenWindowKeepsNothingOnUntilItIsShown) {
    auto runtime = start(/*showWindow=*/false);
    const auto held = hold(*runtime);
    nextTurns();
    EXPECT_EQ(heard, Heard{});
    runtime->window()->show();
    nextTurns();
    EXPECT_EQ(heard, Heard{"on"});
}

TEST_F(KeepAwakeRelayTest, AHandlerSetWhileOnHearsOn) {
    auto runtime = start();
    const auto held = hold(*runtime);
    nextTurns();
    // The state has not changed, yet the new handler must be told, or it would take the module to
    // be off.
    listen(*runtime); // a new handler, told nothing yet
    nextTurns();
    EXPECT_EQ(heard, (Heard{"on", "on"}));
}

TEST(KeepAwakeCAbiTest, ANullModuleOrHandlerIsHarmless) {
    kelo_module_set_keep_awake_handler(
        nullptr, [](void*, int) {}, nullptr);
    kelo_module* module = kelo_module_create(320, 600);
    ASSERT_NE(module, nullptr);
    // A null handler is accepted on a live module too, which must still be destroyed normally
    // afterwards.
    kelo_module_set_keep_awake_handler(module, nullptr, nullptr);
    kelo_module_destroy(module);
}

} // namespace
} // namespace kelo::shell
