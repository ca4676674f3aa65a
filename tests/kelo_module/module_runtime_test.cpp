/*
 * Runs the module inside the test process and drives it at three levels: ModuleRuntime with a fake
 * HTTP client, the C functions of kelo_module.h, and the ModuleHost class. A test typically starts
 * a module, delivers a "getResult" call with a JSON configuration, and then looks at the routes,
 * the visible texts, the grabbed pictures or the messages sent back to the host. Routes and
 * answers are checked straight after the call, while anything drawn is awaited with eventually,
 * because screens are made later from the event loop. The second half pins down the calling rules:
 * which calls are refused, on which thread, with what text, and that a refused call leaves the
 * module as it was.
 */
#include "kelo/kelo_module.h"
#include "kelo/module_host.h"
#include "kelo_components/assessment_fixture.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/view_model/module_context.h"
#include "kelo_module/eventually.h"
#include "kelo_module/module_runtime.h"
#include "kelo_module/my_app.h"
#include "kelo_module/unbuilt_route.h"
#include "scene_inspector.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <span>
#include <thread>

namespace kelo::shell {
namespace {

using nlohmann::json;

using testing_support::eventually;

// Appends one word per call, so that comparing the whole vector checks the order and also that
// nothing else was asked for.
class RecordingPlatform final : public platform::AppPlatform {
public:
    void lockPortrait() override { calls.push_back("portrait"); }
    void setStatusBarTransparent() override { calls.push_back("status bar"); }
    void closeScreenStack() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// GoogleTest builds a new fixture for each test, so programmed responses and recorded requests do
// not carry over from one test to the next.
class ModuleRuntimeTest : public ::testing::Test {
protected:
    // Shared with the runtime through the provider override in start(), which lets a test program
    // responses, hold them and count requests while the runtime is using the same client.
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();

    // Without an argument appPlatform stays null; the tests that go through hostPlatform() start
    // the runtime this way.
    std::unique_ptr<ModuleRuntime> start(std::shared_ptr<platform::AppPlatform> platform = nullptr) {
        RuntimeOptions options;
        options.overrides.push_back(components::httpClientProvider.overrideWithValue(http));
        options.appPlatform = std::move(platform);
        return std::make_unique<ModuleRuntime>(std::move(options));
    }

    // Suits only payloads that are answered before deliver returns, because the callback writes
    // into a local of this function. When no answer has come, the expectation fails and the caller
    // gets an error with the code "pending" instead of reading an empty optional.
    static platform::MethodCallAnswer getResult(ModuleRuntime& runtime, const json& payload) {
        std::optional<platform::MethodCallAnswer> answer;
        runtime.channel().deliver({"getResult", payload.dump()}, [&](const auto& a) { answer = a; });
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(platform::MethodCallAnswer::error("pending", ""));
    }

    // The list holds visible texts only, so a test that compares it for equality also proves that
    // no other text is on the screen.
    static QStringList texts(ModuleRuntime& runtime) {
        QStringList shown;
        for (const auto& found : host::SceneInspector(*runtime.window()).visibleTexts())
            shown << found.text;
        return shown;
    }

    // The item drawing the top route.
    static QQuickItem* topScreen(ModuleRuntime& runtime, const QString& typeName) {
        // Each later match replaces the earlier one, so the result is the last visible match in a
        // depth-first walk. Among siblings of equal z that is the one painted on top. It stays
        // null when nothing matches.
        QQuickItem* found = nullptr;
        // A std::function rather than a plain lambda, because the search has to call itself by
        // name.
        std::function<void(QQuickItem*)> search = [&](QQuickItem* item) {
            // Compared by prefix, since the class name of a type defined in QML carries a
            // generated suffix after the type's own name.
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(typeName) &&
                item->isVisible())
                found = item;
            for (QQuickItem* child : item->childItems())
                search(child);
        };
        search(runtime.window()->contentItem());
        return found;
    }
};

TEST_F(ModuleRuntimeTest, StartUpAsksForThePortraitLookAndListensBeforeAnyScreen) {
    auto platform = std::make_shared<RecordingPlatform>();
    auto runtime = start(platform);
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"portrait", "status bar"}));
    EXPECT_TRUE(getResult(*runtime, {{"startingPage", "assessments"}}).success)
        << "a configuration sent right after start-up is taken";
    // Read without waiting: the navigator already has its new stack when the delivery returns,
    // although no screen has been made for it yet.
    EXPECT_EQ(runtime->app().navigator()->routeNames(), QStringList{"assessments"});
}

// The first screen's data is asked for with the configuration, before any screen is made,
// and answers that come while the screens are made are there when the screen is: it shows
// its list at once, never its loading placeholders.
TEST_F(ModuleRuntimeTest, TheFirstScreensDataIsAskedForBeforeTheScreensAreMade) {
    using testing_support::kBase;
    using testing_support::okResult;
    http->respond("GET", kBase + "/api/v1/assessments",
                  okResult(json::array({testing_support::wireAssessment(4)})));
    // json::array() is needed for an empty list; empty braces would make a JSON null.
    http->respond("GET", kBase + "/api/v1/assessment_values?user_id=user-1", okResult(json::array()));
    http->respond("GET", kBase + "/api/v1/assessments_dimensions",
                  okResult({{"assessment_series", json::array()},
                            {"assessment_categories",
                             json::array({{{"id", 2}, {"name", "Upper Body"}, {"order", 1}, {"assessment_series", json::array()}}})}}));
    auto runtime = start();
    // Held from before the configuration is delivered, so that the first request stays open and
    // the state in between can be examined.
    http->holdAll(true);
    getResult(*runtime, {{"startingPage", "assessments"},
                         {"apiBaseUrl", kBase},
                         {"apiKey", "key-1"},
                         {"userId", "user-1"}});
    // Only the list of assessments has been asked for. The other requests do not go out while its
    // answer is held.
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].url, kBase + "/api/v1/assessments");
    // No event loop has run since the delivery, so this shows that the request did not wait for
    // the screens.
    EXPECT_FALSE(runtime->screensLoaded());

    http->holdAll(false);
    http->releaseAll();
    // The one request from before plus three more makes 4. They are counted before any event loop
    // runs, so the follow-ups must have been sent from within releaseAll.
    EXPECT_EQ(http->requests().size(), 4u) << "the answers, the dimensions and the answers again";
    ASSERT_TRUE(eventually([&] { return runtime->screensLoaded(); }));
    const QStringList shown = texts(*runtime);
    EXPECT_TRUE(shown.contains("Assessments")) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.contains("Assessment 4")) << shown.join("|").toStdString();
    // Counted again once the screens are there: a screen that fetched its own data on creation
    // would raise the number above 4.
    EXPECT_EQ(http->requests().size(), 4u) << "the screen asks for nothing more";
}

// A service that does not answer keeps the launch screen a moment only.
TEST_F(ModuleRuntimeTest, AFirstScreenWhoseDataDoesNotComeShowsItsPlaceholders) {
    auto runtime = start();
    http->holdAll(true);
    getResult(*runtime, {{"startingPage", "assessments"},
                         {"apiBaseUrl", testing_support::kBase},
                         {"apiKey", "key-1"},
                         {"userId", "user-1"}});
    ASSERT_TRUE(eventually([&] { return runtime->screensLoaded(); }));
    // The first request is still unanswered at this point, so it was not an answer that made the
    // screens appear.
    EXPECT_EQ(http->heldCount(), 1u);
    EXPECT_FALSE(texts(*runtime).contains("Powered by")) << "the launch screen gave way";
    http->respond("GET", testing_support::kBase + "/api/v1/assessments", platform::HttpResponse{.status = 500});
    http->holdAll(false);
    http->releaseAll();
}

// Also fixes the window's title and its default size, for a runtime started without any size in
// its options.
TEST_F(ModuleRuntimeTest, TheSplashShowsUntilTheHostConfiguresTheModule) {
    auto runtime = start();
    EXPECT_EQ(runtime->window()->title(), "KELO SDK Module");
    EXPECT_EQ(runtime->window()->size(), QSize(390, 844));
    // Equality with a list of one rules out leftovers and early screens, which a mere contains
    // would let through.
    ASSERT_TRUE(eventually([&] { return texts(*runtime) == QStringList{"Powered by"}; }))
        << texts(*runtime).join("|").toStdString();

    // The payload names a page but carries neither an apiKey nor a userId, and the message about
    // them becomes the only text shown.
    getResult(*runtime, {{"startingPage", "assessment"}});
    EXPECT_TRUE(eventually([&] {
        return texts(*runtime) == QStringList{"apiKey & userId params are required"};
    })) << texts(*runtime).join("|").toStdString();
}

// The part of a picture that is not white: the box round it and its darkness.
struct Ink {
    // Starts as a null rectangle, which disappears in the first union, so the box is exactly the
    // first inked pixel and then grows. An area with no ink leaves it empty.
    QRect box;
    double darkness = 0;
};

// Both bounds are inclusive because QRect's right() and bottom() name the last pixel inside: an
// area 60 high that starts at 784 ends at 843.
Ink inkOf(const QImage& picture, const QRect& area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // White gives 0 and black 765. The threshold below drops near-white pixels: a grey of
            // 250 in all three channels gives 15 and is ignored, one of 240 gives 45 and counts.
            const int dark = 255 * 3 - pixel.red() - pixel.green() - pixel.blue();
            if (dark > 24) {
                ink.box |= QRect(x, y, 1, 1);
                ink.darkness += dark;
            }
        }
    }
    return ink;
}

// Start-up draws the splash page without the QML engine or a font, and the page the
// screens then show in its place looks the same.
TEST_F(ModuleRuntimeTest, TheLaunchScreenLooksLikeTheSplashPageItStandsFor) {
    auto runtime = start();
    ASSERT_TRUE(eventually([&] { return texts(*runtime) == QStringList{"Powered by"}; }));
    EXPECT_FALSE(runtime->screensLoaded());
    // qmlEngine returns null for an object that no QML engine made, so this shows that the launch
    // window was drawn without one.
    EXPECT_EQ(qmlEngine(runtime->window()), nullptr);
    // Grabbed before the configuration goes in, since the launch screen is gone once the splash
    // page has taken its place.
    const QImage launch = runtime->window()->grabWindow();

    getResult(*runtime, {{"startingPage", "splash-page"}});
    // Both screens show the same single text, so the text alone cannot tell that the switch has
    // happened. The page item is awaited first, and then the text.
    ASSERT_TRUE(eventually([&] { return topScreen(*runtime, "SplashPage") != nullptr; }));
    ASSERT_TRUE(eventually([&] { return texts(*runtime) == QStringList{"Powered by"}; }));
    const QImage page = runtime->window()->grabWindow();

    ASSERT_EQ(launch.size(), page.size());
    // The bottom strip, 60 pixels high, holds the text but not the spinner, which is compared
    // separately by its geometry.
    const QRect footer(0, launch.height() - 60, launch.width(), 60);
    const Ink launchFooter = inkOf(launch, footer);
    const Ink pageFooter = inkOf(page, footer);
    // Without ink in the page's footer the edges of two empty boxes would agree, and the darkness
    // ratio below would divide by zero.
    ASSERT_FALSE(pageFooter.box.isEmpty());
    // Text drawn by a painter and by the scene graph differ in their anti-aliasing only.
    for (const auto& [launchEdge, pageEdge] : {std::pair{launchFooter.box.left(), pageFooter.box.left()},
                                               {launchFooter.box.right(), pageFooter.box.right()},
                                               {launchFooter.box.top(), pageFooter.box.top()},
                                               {launchFooter.box.bottom(), pageFooter.box.bottom()}})
        EXPECT_NEAR(launchEdge, pageEdge, 1);
    // The total darkness may differ by a tenth. This catches another weight or colour of the text,
    // which can leave the edges of the box unchanged.
    EXPECT_NEAR(launchFooter.darkness / pageFooter.darkness, 1.0, 0.1);

    // Both spinners' dots lie on one ring round the middle, 80 across, dots 12 wide.
    for (const QImage* picture : {&launch, &page}) {
        // Halved as floating point, so a picture with an odd width or height keeps its centre in
        // the middle of a pixel.
        const QPointF centre(picture->width() / 2.0, picture->height() / 2.0);
        // A square of 120 around the centre is wider than the ring of 80, so ink outside the ring
        // is seen and counted too.
        const QRect middle = QRectF(centre - QPointF(60, 60), QSizeF(120, 120)).toRect();
        int inked = 0;
        int offRing = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x) {
                // An area of one pixel gives a non-empty box exactly when that pixel passes the
                // darkness threshold, so both measurements share one notion of ink.
                if (!inkOf(*picture, QRect(x, y, 1, 1)).box.isEmpty()) {
                    ++inked;
                    // The added 0.5 measures from the middle of the pixel instead of its top left
                    // corner.
                    const double distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                    // The ring's outer radius is 80 / 2 = 40 and its inner one 40 - 12 = 28. One
                    // pixel of tolerance on each side gives 27 to 41. The comparison adds 1 for a
                    // pixel outside that band and 0 otherwise.
                    offRing += distance < 27 || distance > 41;
                }
            }
        }
        // A blank middle would pass the ring check. A single dot of width 12 covers about 113
        // pixels, so one alone is not enough either.
        EXPECT_GT(inked, 200);
        EXPECT_EQ(offRing, 0);
    }
}

TEST_F(ModuleRuntimeTest, ScreensNotBuiltYetShowAPlaceholderNamingTheRoute) {
    auto runtime = start();
    getResult(*runtime, {{"startingPage", "directory"}});
    EXPECT_TRUE(eventually([&] { return texts(*runtime).contains("Test your moves"); }));

    // Pushed on the navigator directly, without a call through the channel, so the page lands on
    // top of the configured stack.
    runtime->app().navigator()->push(testing_support::unbuiltRoute());
    EXPECT_TRUE(eventually([&] {
        // Both conditions are tested on the way, because for a moment the new page and the one
        // below may be visible together.
        return texts(*runtime).contains("not-built-yet") && !texts(*runtime).contains("Test your moves");
    })) << "the page below is covered";
}

TEST_F(ModuleRuntimeTest, ANewStartingPageRebuildsTheDrawnStackAndAColourChangeRethemesItInPlace) {
    auto runtime = start();
    getResult(*runtime, {{"startingPage", "minis"}});
    runtime->app().navigator()->push(testing_support::unbuiltRoute());
    // A QPointer turns null when its item is destroyed. That is how the test tells a page that was
    // recoloured from one that was made anew.
    QPointer<QQuickItem> page;
    // The lambda stores each attempt in page, so after the wait it refers to the item that was
    // found.
    ASSERT_TRUE(eventually([&] { return (page = topScreen(*runtime, "RoutePlaceholderPage")) != nullptr; }));
    ASSERT_TRUE(eventually([&] { return texts(*runtime).contains("not-built-yet"); }));

    // Only the colour is new; the starting page is the same as before, which is what keeps the
    // pushed route on the stack.
    getResult(*runtime, {{"startingPage", "minis"}, {"primaryColor", "#FF0000"}});
    // Queued work gets a turn first, so that a rebuild which the call had merely scheduled could
    // begin before the page is checked.
    QCoreApplication::processEvents();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(runtime->app().navigator()->routeNames(), (QStringList{"minis", "not-built-yet"}));
    // value(0) gives null for a page without children, where indexing would be out of range. The
    // bar is the page's first child.
    const auto* bar = page->childItems().value(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(eventually([&] { return bar->property("color").value<QColor>() == QColor("#FF0000"); }))
        << "the open page takes the new primary colour";

    // A different starting page replaces the whole stack, the pushed route included, so the old
    // page item has to go.
    getResult(*runtime, {{"startingPage", "prescriptions"}});
    EXPECT_TRUE(eventually([&] { return page.isNull(); })) << "the old stack's screens are gone";
    EXPECT_TRUE(eventually([&] { return topScreen(*runtime, "PrescriptionsPage") != nullptr; }));
}

TEST_F(ModuleRuntimeTest, TheCloseControlReportsUsageAndClosesTheWindow) {
    auto runtime = start();
    std::vector<std::string> outbound;
    bool closed = false;
    // The expectation inside the handler checks the order at the moment of the report; after the
    // test both events would merely have happened.
    runtime->channel().setOutboundHandler([&](const std::string& method, const std::string& argument) {
        outbound.push_back(method + " " + argument);
        EXPECT_FALSE(closed) << "the report arrives before the close";
    });
    runtime->hostPlatform()->setCloseHandler([&] { closed = true; });
    getResult(*runtime, {{"startingPage", "movement-health-dashboard"}});
    ASSERT_TRUE(eventually([&] { return texts(*runtime).contains("Movement\nHealth Dashboard"); }));

    host::SceneInspector scene(*runtime->window());
    const auto close = scene.findAccessibleName("Close");
    // Stops here when the control is not found, since its rectangle would then give no meaningful
    // point to tap.
    ASSERT_NE(close.item, nullptr);
    scene.tap(close.sceneRect.center());

    ASSERT_TRUE(eventually([&] { return closed; }));
    // Comparing the whole vector shows that exactly one message was sent. The argument is compared
    // as text, so the order of the keys counts, and the counters are all 0 because nothing was
    // started or viewed.
    EXPECT_EQ(
        outbound,
        (std::vector<std::string>{
            R"(receiveResult {"assessmentsStarted":0,"assessmentsSubmitted":0,"exercisesViewed":0,"workoutsStarted":0,"workoutsCompleted":0})"}));
    // Closing hides the window but does not delete it: the runtime still owns it and it can be
    // asked.
    EXPECT_FALSE(runtime->window()->isVisible());
}

// Before any configuration the back action leaves the module, as on the splash page, and
// needs no screen for it.
TEST_F(ModuleRuntimeTest, TheBackKeysOnTheLaunchScreenLeaveTheModule) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        // Each key gets its own runtime, because the first key press closes the module.
        auto runtime = start();
        std::vector<std::string> outbound;
        runtime->channel().setOutboundHandler(
            [&](const std::string& method, const std::string&) { outbound.push_back(method); });
        bool closed = false;
        runtime->hostPlatform()->setCloseHandler([&] { closed = true; });
        runtime->window()->requestActivate();
        // Key events are sent only once the window is active, as items and shortcuts in an
        // inactive window may not receive them.
        ASSERT_TRUE(eventually([&] { return runtime->window()->isActive(); }));
        QTest::keyClick(runtime->window(), key);
        ASSERT_TRUE(eventually([&] { return closed; }));
        EXPECT_EQ(outbound, std::vector<std::string>{"receiveResult"});
        // Still false after the close: the back action was handled without making the screens.
        EXPECT_FALSE(runtime->screensLoaded());
    }
}

TEST_F(ModuleRuntimeTest, DialogsAreDrawnOverThePageBelow) {
    auto runtime = start();
    getResult(*runtime, {{"startingPage", "minis"}});
    runtime->app().navigator()->push(testing_support::unbuiltRoute());
    // A dialog leaves the page under it visible, unlike the pushed page in the placeholder test,
    // which hides the one below. An unknown dialog name is shown as text.
    runtime->app().navigator()->push(components::routes::dialog("NoSuchDialog"));
    EXPECT_TRUE(eventually([&] {
        const QStringList shown = texts(*runtime);
        return shown.count("not-built-yet") >= 1 && shown.contains("NoSuchDialog");
    })) << texts(*runtime).join("|").toStdString();
}

TEST_F(ModuleRuntimeTest, TheHostsLifecycleReachesTheModule) {
    auto runtime = start();
    // Four states are set but only two are heard: the second paused repeats the first and is not
    // reported, and the last one comes after the subscription was cancelled.
    std::vector<platform::AppLifecycleState> heard;
    auto subscription = runtime->container().read(components::appLifecycleProvider)->listen([&](auto state) {
        heard.push_back(state);
    });
    runtime->lifecycle().setState(platform::AppLifecycleState::paused);
    runtime->lifecycle().setState(platform::AppLifecycleState::paused);
    runtime->lifecycle().setState(platform::AppLifecycleState::resumed);
    subscription.cancel();
    runtime->lifecycle().setState(platform::AppLifecycleState::paused);
    EXPECT_EQ(heard,
              (std::vector{platform::AppLifecycleState::paused, platform::AppLifecycleState::resumed}));
}

// The C ABI, as a C host would use it.
struct CHost {
    // The C functions take plain function pointers and a user pointer, so the handlers write into
    // this struct instead of capturing variables.
    std::vector<std::string> answers;
    std::vector<std::string> outbound;
    int closes = 0;
};

TEST(ModuleCAbiTest, ARoundTripThroughTheCAbi) {
    CHost host;
    kelo_module* module = kelo_module_create(320, 600);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(kelo_module_window(module), nullptr);
    // Wrapped in a std::string to compare the characters; two char pointers would be compared by
    // address.
    EXPECT_EQ(std::string(kelo_module_channel_name()), "org.kelomodule.test_kelo_module/result");

    // A lambda without captures converts to a C function pointer. The host reaches it through the
    // user argument and is declared before the module, so it outlives it.
    kelo_module_set_outbound_handler(
        module,
        [](void* user, const char* method, const char* argument) {
            static_cast<CHost*>(user)->outbound.push_back(std::string(method) + " " + argument);
        },
        &host);
    kelo_module_set_close_handler(
        module, [](void* user) { ++static_cast<CHost*>(user)->closes; }, &host);
    // The code is read only for a failed call; a success is recorded as "ok" whatever the code
    // argument holds.
    const kelo_answer_fn record = [](void* user, int success, const char* code, const char*) {
        static_cast<CHost*>(user)->answers.push_back(success ? "ok" : code);
    };

    // Six calls follow but five answers are expected, since the last call passes no callback. In
    // order they are a valid payload, broken JSON, a null method, a null payload and bytes that
    // are not UTF-8. Broken content gives "invalid-payload", a missing argument "invalid-call".
    kelo_module_deliver_method_call(module, "getResult", R"({"startingPage":"minis"})", record, &host);
    kelo_module_deliver_method_call(module, "getResult", "{", record, &host);
    kelo_module_deliver_method_call(module, nullptr, "{}", record, &host);
    kelo_module_deliver_method_call(module, "getResult", nullptr, record, &host);
    kelo_module_deliver_method_call(module, "getResult", "\xff\xfe", record, &host);
    kelo_module_deliver_method_call(module, "getResult", "{}", nullptr, nullptr);
    EXPECT_EQ(host.answers, (std::vector<std::string>{"ok", "invalid-payload", "invalid-call", "invalid-call",
                                                      "invalid-payload"}));

    kelo_module_set_lifecycle_state(module, KELO_LIFECYCLE_PAUSED);
    kelo_module_destroy(module);
    // Gives a close that was only queued the chance to arrive before the count is checked.
    // Destroying the module does not count as closing it.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.closes, 0);
}

// What a host heard from one call: every answer that came before the call returned.
struct Answers {
    std::vector<std::string> codes;
    std::vector<std::string> messages;
};

// Copies the strings while the call is running, so the record does not depend on how long the
// pointers stay valid. A null message is stored as an empty string.
void recordAnswer(void* user, int success, const char* code, const char* message) {
    auto* answers = static_cast<Answers*>(user);
    answers->codes.push_back(success ? "ok" : code);
    answers->messages.push_back(message ? message : "");
}

// The Qt warnings logged, from any thread, while it lives.
class LoggedWarnings {
public:
    // Qt takes a plain function as its handler, so the state is static and only one object of this
    // class may live at a time. A second one would remember log itself as the previous handler.
    LoggedWarnings() { s_previous = qInstallMessageHandler(&LoggedWarnings::log); }
    ~LoggedWarnings() {
        // The old handler goes back in before the list is emptied, so the next object starts with
        // an empty list.
        qInstallMessageHandler(s_previous);
        const std::lock_guard lock(s_mutex);
        s_logged.clear();
    }
    // Returns a copy made under the lock, because another thread may log while the caller is
    // looking through it.
    std::vector<std::string> logged() const {
        const std::lock_guard lock(s_mutex);
        return s_logged;
    }

private:
    static void log(QtMsgType type, const QMessageLogContext&, const QString& message) {
        const std::lock_guard lock(s_mutex);
        // Messages of other types are dropped while the object lives; they are not passed on to
        // the previous handler.
        if (type == QtWarningMsg)
            s_logged.push_back(message.toStdString());
    }
    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_logged;
    static inline QtMessageHandler s_previous = nullptr;
};

// An entry point of the C ABI as a host calls it, and what it returns: a kelo_result, or
// KELO_INVALID_CALL standing for the NULL of a refused kelo_module_window or
// kelo_module_create.
struct EntryPoint {
    const char* name;
    // The common signature lets one loop run all the rows. A row that needs no module or no
    // answers ignores that parameter.
    int (*call)(kelo_module* module, Answers* answers);
    int refused = KELO_INVALID_CALL;
};

// Each row makes a call that is otherwise valid, so a refusal can come only from the module handle
// or the thread. The row that destroys the module comes last.
const EntryPoint kModuleEntryPoints[] = {
    {"kelo_module_deliver_method_call",
     [](kelo_module* module, Answers* answers) {
         return kelo_module_deliver_method_call(module, "getResult", R"({"startingPage":"directory"})",
                                                recordAnswer, answers);
     }},
    {"kelo_module_set_outbound_handler",
     [](kelo_module* module, Answers*) {
         return kelo_module_set_outbound_handler(module, nullptr, nullptr);
     }},
    {"kelo_module_set_close_handler",
     [](kelo_module* module, Answers*) { return kelo_module_set_close_handler(module, nullptr, nullptr); }},
    {"kelo_module_set_keep_awake_handler",
     [](kelo_module* module, Answers*) {
         return kelo_module_set_keep_awake_handler(module, nullptr, nullptr);
     }},
    {"kelo_module_set_lifecycle_state",
     [](kelo_module* module, Answers*) {
         return kelo_module_set_lifecycle_state(module, KELO_LIFECYCLE_PAUSED);
     }},
    {"kelo_module_handle_back",
     [](kelo_module* module, Answers*) { return kelo_module_handle_back(module); }},
    {"kelo_module_window",
     [](kelo_module* module, Answers*) -> int {
         // A window pointer does not fit the int result, so it is mapped to the two codes that the
         // check compares.
         return kelo_module_window(module) ? KELO_OK : KELO_INVALID_CALL;
     }},
    {"kelo_module_destroy", [](kelo_module* module, Answers*) { return kelo_module_destroy(module); }},
};

// These rows ignore the module and are used only by the test that calls from another thread. On a
// refusal kelo_app_exec returns -1 in place of KELO_INVALID_CALL.
const EntryPoint kApplicationEntryPoints[] = {
    {"kelo_app_exec", [](kelo_module*, Answers*) { return kelo_app_exec(); }, -1},
    {"kelo_app_quit", [](kelo_module*, Answers*) { return kelo_app_quit(3); }},
    {"kelo_app_process_events", [](kelo_module*, Answers*) { return kelo_app_process_events(0); }},
    {"kelo_app_destroy", [](kelo_module*, Answers*) { return kelo_app_destroy(); }},
    {"kelo_module_create",
     [](kelo_module*, Answers*) -> int { return kelo_module_create(0, 0) ? KELO_OK : KELO_INVALID_CALL; }},
};

// A refused call does nothing, says why in a warning that names it, and a delivered call
// is answered "invalid-call" with that reason before it returns.
void expectRefused(const EntryPoint& entry, kelo_module* module, const std::string& reason) {
    SCOPED_TRACE(entry.name);
    // Has to exist before the call, or the warning would go to the previous handler and be missed.
    const LoggedWarnings warnings;
    Answers answers;
    EXPECT_EQ(entry.call(module, &answers), entry.refused);
    // The name and the reason join into one text, for example "kelo_module_window: the module is
    // NULL". It is searched for as a part, so the log may add words around it.
    const std::string refusal = std::string(entry.name) + reason;
    EXPECT_THAT(warnings.logged(), testing::Contains(testing::HasSubstr(refusal)));
    // A string_view on one side makes this a comparison of characters and not of two pointers.
    if (entry.name == std::string_view("kelo_module_deliver_method_call")) {
        EXPECT_EQ(answers.codes, std::vector<std::string>{"invalid-call"});
        EXPECT_THAT(answers.messages, testing::ElementsAre(testing::HasSubstr(refusal)));
    } else {
        EXPECT_TRUE(answers.codes.empty());
    }
}

// Runs the 8 module entry points on a null handle and on a destroyed one, and then checks that a
// module made in between was not touched.
TEST(ModuleCAbiTest, ACallOnANullOrDestroyedModuleIsRefused) {
    kelo_module* destroyed = kelo_module_create(320, 600);
    ASSERT_NE(destroyed, nullptr);
    ASSERT_EQ(kelo_module_destroy(destroyed), KELO_OK);
    // Made right after, as by a host that replaces its module: the old handle must not reach it.
    kelo_module* next = kelo_module_create(320, 600);
    // The new module has to be alive during the refused calls, so that a mix-up of the two handles
    // would show in the checks at the end.
    ASSERT_NE(next, nullptr);

    const struct {
        const char* name;
        kelo_module* module;
        const char* reason;
    } cases[] = {
        {"NULL", nullptr, ": the module is NULL"},
        {"destroyed", destroyed, ": the module was destroyed"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        for (const EntryPoint& entry : kModuleEntryPoints)
            expectRefused(entry, row.module, row.reason);
        // A host that waits for no answer learns it from the result alone.
        EXPECT_EQ(kelo_module_deliver_method_call(row.module, "getResult", "{}", nullptr, nullptr),
                  KELO_INVALID_CALL);
    }

    Answers answers;
    // The refused calls included a destroy on the old handle. An "ok" here shows that it did not
    // hit this module.
    EXPECT_EQ(kelo_module_deliver_method_call(next, "getResult", R"({"startingPage":"directory"})",
                                              recordAnswer, &answers),
              KELO_OK);
    EXPECT_EQ(answers.codes, std::vector<std::string>{"ok"});
    EXPECT_NE(kelo_module_window(next), nullptr);
    EXPECT_EQ(kelo_module_destroy(next), KELO_OK);
}

// Runs the 8 module and 5 application entry points against one live module, each on a thread of
// its own.
TEST(ModuleCAbiTest, ACallFromAnotherThreadIsRefusedAndTheModuleCarriesOn) {
    kelo_module* module = kelo_module_create(320, 600);
    ASSERT_NE(module, nullptr);
    const std::string reason = " was called from another thread: every call on the module must come from the "
                               "thread that made the application object (the Qt GUI thread)";
    // The two arrays differ in length and so in type; as spans they fit into one list.
    for (const auto& entries : {std::span<const EntryPoint>(kModuleEntryPoints),
                                std::span<const EntryPoint>(kApplicationEntryPoints)}) {
        // Joined at once, so that only one thread runs at a time. The warning log is shared by the
        // whole process and could not tell two calls apart.
        for (const EntryPoint& entry : entries)
            std::thread([&] { expectRefused(entry, module, reason); }).join();
    }

    // Nothing was done: the module was neither closed nor destroyed, and takes its calls.
    Answers answers;
    EXPECT_EQ(kelo_module_deliver_method_call(module, "getResult", R"({"startingPage":"directory"})",
                                              recordAnswer, &answers),
              KELO_OK);
    EXPECT_EQ(answers.codes, std::vector<std::string>{"ok"});
    EXPECT_EQ(kelo_module_destroy(module), KELO_OK);
}

// The answer can come from inside the call that delivers it, and the host may act on it
// there, destroying the module included.
TEST(ModuleCAbiTest, AnAnswerInsideTheDeliveryMayDestroyTheModule) {
    // The callback gets the module's handle and the flag through this struct, as it cannot capture
    // them.
    struct Host {
        kelo_module* module = nullptr;
        bool delivering = false;
        std::vector<std::string> heard;
    } host;
    host.module = kelo_module_create(320, 600);
    ASSERT_NE(host.module, nullptr);
    kelo_module_set_outbound_handler(
        host.module,
        [](void* user, const char* method, const char*) {
            static_cast<Host*>(user)->heard.push_back(method);
        },
        &host);
    kelo_module_set_close_handler(
        host.module, [](void* user) { static_cast<Host*>(user)->heard.push_back("closed"); }, &host);

    // True only while the delivery is running, so the callback can record whether it was called
    // "inside" or "later".
    host.delivering = true;
    const int delivered = kelo_module_deliver_method_call(
        host.module, "getResult", R"({"startingPage":"directory"})",
        [](void* user, int success, const char* code, const char*) {
            auto* self = static_cast<Host*>(user);
            self->heard.push_back(std::string(success ? "ok" : code) +
                                  (self->delivering ? " inside" : " later"));
            EXPECT_EQ(kelo_module_destroy(self->module), KELO_OK);
        },
        &host);
    host.delivering = false;
    // The delivery still reports success although its module was destroyed before it returned.
    EXPECT_EQ(delivered, KELO_OK);
    // Neither an outbound message nor a close was heard, so a destroy from within the callback
    // sends no usage report.
    EXPECT_EQ(host.heard, std::vector<std::string>{"ok inside"});

    // The handle is refused from then on: the back action, which would leave with the usage
    // report and close, does nothing.
    Answers answers;
    // A refused call on a handle whose module is gone, made after the callback's destroy and
    // before the wait below.
    EXPECT_EQ(kelo_module_handle_back(host.module), KELO_INVALID_CALL);
    EXPECT_EQ(kelo_module_deliver_method_call(host.module, "getResult", "{}", recordAnswer, &answers),
              KELO_INVALID_CALL);
    EXPECT_EQ(answers.codes, std::vector<std::string>{"invalid-call"});
    QElapsedTimer waited;
    waited.start();
    // Keeps the event loop going for 200 ms in slices of at most 20 ms, so that a report or a
    // close queued earlier would arrive and lengthen the list.
    while (waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(host.heard, std::vector<std::string>{"ok inside"});
}

// Runs `call` on a thread of its own, as a host's worker would; what it threw.
std::string thrownOnAnotherThread(const std::function<void()>& call) {
    // Written by the thread and read after the join, which puts the two in order. It stays empty
    // when the call throws nothing.
    std::string thrown;
    std::thread([&] {
        try {
            call();
        } catch (const std::logic_error& refusal) {
            thrown = refusal.what();
        }
    }).join();
    return thrown;
}

TEST(ModuleHostTest, ACallFromAnotherThreadIsRefusedNamingTheRule) {
    kelo::ModuleHost host(kelo::ModuleHost::Options{.showWindow = false});
    const std::string rule = " was called from another thread: every call on the module must come from the "
                             "thread that made the application object (the Qt GUI thread)";
    // A row's name is also the member's name in the expected message: "window" gives
    // "kelo::ModuleHost::window" followed by the rule.
    const struct {
        const char* name;
        std::function<void()> call;
    } members[] = {
        {"ModuleHost", [] { kelo::ModuleHost another(kelo::ModuleHost::Options{.showWindow = false}); }},
        {"window", [&] { (void)host.window(); }},
        {"setOutboundHandler", [&] { host.setOutboundHandler({}); }},
        {"setCloseHandler", [&] { host.setCloseHandler({}); }},
        {"setKeepAwakeHandler", [&] { host.setKeepAwakeHandler({}); }},
        {"setLifecycleState", [&] { host.setLifecycleState(kelo::AppLifecycleState::paused); }},
        {"routeNames", [&] { (void)host.routeNames(); }},
        {"handleBack", [&] { host.handleBack(); }},
        {"advanceTime", [&] { (void)host.advanceTime(10); }},
    };
    // Members that return a value have no way to report a refusal in it, so the class throws,
    // where the C functions return a code.
    for (const auto& member : members) {
        SCOPED_TRACE(member.name);
        EXPECT_EQ(thrownOnAnotherThread(member.call), "kelo::ModuleHost::" + std::string(member.name) + rule);
    }

    // A delivered call is answered instead, at once.
    std::vector<kelo::MethodCallAnswer> answers;
    // The expected empty string means that nothing was thrown: this member reports the refusal
    // through its callback, which runs before the thread ends.
    EXPECT_EQ(thrownOnAnotherThread([&] {
                  host.deliverMethodCall(
                      "getResult", R"({"startingPage":"directory"})",
                      [&](const kelo::MethodCallAnswer& answer) { answers.push_back(answer); });
              }),
              "");
    // Stops the test before answers[0] is read from an empty vector.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].errorCode, "invalid-call");
    EXPECT_EQ(answers[0].errorMessage, "kelo::ModuleHost::deliverMethodCall" + rule);

    // Refused, not half done: the module is still on its splash screen.
    EXPECT_EQ(host.routeNames(), std::vector<std::string>{"splash-page"});
}

TEST(ModuleHostDeathTest, DestroyingTheModuleOnAnotherThreadStopsTheProcessNamingTheRule) {
    // In this style the death test starts the test program anew for the child process, instead of
    // going on in a forked copy of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The destructor ends the process rather than throwing like the other members. The expected
    // text is a regular expression matched against the error output; it stops before the rule's
    // parenthesis, which would be read as a group.
    EXPECT_DEATH(
        {
            auto host = std::make_unique<kelo::ModuleHost>(kelo::ModuleHost::Options{.showWindow = false});
            std::thread([&host] { host.reset(); }).join();
        },
        "kelo::ModuleHost::~ModuleHost was called from another thread: every call on the module must come "
        "from the thread that made the application object");
}

TEST(ModuleHostTest, AnAnswerDueAfterTheModuleIsGoneIsNotDelivered) {
    // Declared outside the inner block, because the callback would write to it after the host is
    // gone.
    bool answered = false;
    {
        kelo::ModuleHost host(kelo::ModuleHost::Options{.showWindow = false});
        host.deliverMethodCall(
            "getResult", R"({"fetchConfiguration":true,"apiBaseUrl":"http://127.0.0.1:9","apiKey":"k"})",
            [&](const kelo::MethodCallAnswer&) { answered = true; });
        // The configuration is still being fetched, so the splash page stays and the answer is
        // pending when the block ends and destroys the host.
        EXPECT_EQ(host.routeNames(), std::vector<std::string>{"splash-page"});
    }
    QElapsedTimer waited;
    waited.start();
    // Runs the event loop for 300 ms after the host is gone, time in which the failed fetch would
    // otherwise deliver its answer.
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace kelo::shell
