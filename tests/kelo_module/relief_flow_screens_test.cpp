/*
 * Runs a whole ModuleRuntime against a fake HTTP client and checks that an exercise whose clip
 * cannot be looked up still offers a way back, and that taking it hides the window without
 * starting the flow again. The fixture swaps in the client and a failing file cache, then sets the
 * module keys. The test queues replies, changes the route, waits with eventually() and taps
 * through a SceneInspector. What the module sent is judged by the request bodies the client
 * recorded.
 */
#include "kelo_components/features/relief/provider/relief_flow_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_module/eventually.h"
#include "kelo_module/module_runtime.h"
#include "kelo_module/my_app.h"
#include "scene_inspector.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelo::components {
namespace {

using testing_support::eventually;

constexpr int kRelief = 7;
const std::string kBase = "https://api.example.test";
// The 7 is kRelief written out; change the two together, or nextPageBodies() finds no match.
const std::string kNextPage = kBase + "/api/v1/relief/7/next_page";

platform::HttpResponse okResult(const nlohmann::json& value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = nlohmann::json{{"result", value}}.dump()};
}

// A cache that cannot say whether it holds a file.
class UnreadableFileCache final : public platform::FileCache {
public:
    // The co_return after the throw is never reached, but it makes the body a coroutine. The
    // exception is therefore kept in the task and thrown at the caller's co_await, not at the call
    // itself.
    QCoro::Task<std::optional<platform::CachedFile>> lookup(std::string) override {
        throw platform::FileCacheError("the cache directory cannot be read");
        co_return std::nullopt;
    }
    QCoro::Task<platform::CachedFile> getFile(std::string) override {
        throw platform::FileCacheError("the cache directory cannot be read");
        co_return platform::CachedFile{};
    }
    void evict(const std::string&) override {}
};

// The module as the host runs it, opened on a relief flow whose service is a
// FakeHttpClient.
class ReliefFlowScreensTest : public ::testing::Test {
protected:
    // The overrides have to be in the options before the runtime is built, so that the module
    // starts with them. http and cache are already set here, as their member initialisers run
    // before this body.
    ReliefFlowScreensTest() {
        shell::RuntimeOptions options;
        options.overrides.push_back(httpClientProvider.overrideWithValue(http));
        options.overrides.push_back(fileCacheProvider.overrideWithValue(cache));
        runtime = std::make_unique<shell::ModuleRuntime>(std::move(options));
        runtime->container()
            .notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = kBase,
                                .apiKey = "key-1",
                                .reliefId = kRelief,
                                .startingPage = "relief",
                                .userId = "user-1"});
    }
    // Members are destroyed after this body, so objects waiting on deleteLater() go while the
    // runtime still exists. The null receiver covers every object with such an event in this
    // thread.
    ~ReliefFlowScreensTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Navigator& navigator() { return *runtime->app().navigator(); }
    // Takes a fresh look at the scene on each call, so it can be polled with eventually(). The
    // whole text has to match.
    bool shows(const QString& text) {
        for (const auto& found : host::SceneInspector(*runtime->window()).visibleTexts()) {
            if (found.text == text)
                return true;
        }
        return false;
    }
    // The found item is not checked, so wait until shows(text) holds before calling this.
    void tap(const QString& text) {
        host::SceneInspector scene(*runtime->window());
        scene.tap(scene.findText(text).sceneRect.center());
    }
    std::vector<std::string> nextPageBodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : http->requests()) {
            if (request.method == "POST" && request.url == kNextPage)
                bodies.push_back(request.body);
        }
        return bodies;
    }

    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::shared_ptr<platform::FileCache> cache = std::make_shared<UnreadableFileCache>();
    std::unique_ptr<shell::ModuleRuntime> runtime;
};

TEST_F(ReliefFlowScreensTest, GoBackFromAnExerciseWhoseClipCannotBeLookedUpLeavesTheFlow) {
    // The first page names exercise 107; the GET reply below supplies its details and the clip
    // address that the cache then fails to look up.
    http->respondOnce("POST", kNextPage,
                      okResult({{"node_id", 1}, {"page", {{"type", "Prescription"}, {"id", 107}}}}));
    http->respond("GET", kBase + "/api/v1/partner_exercises/107",
                  okResult({{"id", 107},
                            {"name", "Cat cow"},
                            {"is_bilateral", false},
                            {"exercise_video", "https://media.example.test/cat_cow.mp4"},
                            {"exercise_cues", nlohmann::json::array()}}));
    // As "Get Started" does.
    navigator().replace(routes::reliefFlow(kRelief));
    ASSERT_TRUE(eventually([&] { return shows("GO BACK"); }));
    // Fixes the count at one before the tap, so that a later request stands out.
    ASSERT_EQ(nextPageBodies().size(), 1u);

    tap("GO BACK");
    ASSERT_TRUE(eventually([&] { return !runtime->window()->isVisible(); })) << "the module did not leave";
    EXPECT_EQ(nextPageBodies().size(), 1u) << "the page on its way out started the flow again";

    // Reset: the next look at the flow starts it again at its first page.
    http->respondOnce("POST", kNextPage,
                      okResult({{"node_id", 1}, {"page", {{"type", "Prescription"}, {"id", 107}}}}));
    (void)runtime->container().read(reliefFlowControllerProvider(kRelief));
    ASSERT_TRUE(eventually([&] { return nextPageBodies().size() == 2; }));
    // The earlier visit had been given node 1. Node 0 and empty assessment values show that
    // nothing of it was carried over.
    EXPECT_EQ(nextPageBodies().back(), R"({"current_node":0,"assessment_values":{}})");
}

} // namespace
} // namespace kelo::components
