/*
 * Drives the module through its embedding surfaces, the C++ ModuleHost and the C functions, and
 * checks what comes back out. A test creates a host, sends it a getResult configuration so that
 * screens exist, then reads the context, clock or navigator behind the window. Navigation and
 * closing need the Qt event loop, so those tests pump events under a time limit before they
 * compare results.
 */
#include "kelo/kelo_module.h"
#include "kelo/module_host.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/view_model/module_context.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelo {
namespace {

void runEventLoopFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The module's screens, made as the host's first configuration makes them.
components::ModuleContext* screens(ModuleHost& host) {
    // The configuration has to go in before the context is looked up on the window.
    host.deliverMethodCall("getResult", R"({"startingPage":"splash-page"})", {});
    return components::ModuleContext::of(host.window());
}

// The clock the module's screens read.
std::shared_ptr<platform::Clock> moduleClock(ModuleHost& host) {
    const auto* context = screens(host);
    return context->container()->read(components::clockProvider);
}

TEST(ModuleHostTimeTest, WithVirtualTimeTheModulesTimersRunOnAdvanceTimeAlone) {
    // The same steps run against both clocks. Under virtual time the 150 ms of event loop fire
    // nothing, advancing 29 fires the timer due at 10, and one more reaches 30 and fires the
    // other. Under real time both have fired before advanceTime is first called, and it returns
    // false.
    for (const bool virtualTime : {true, false}) {
        SCOPED_TRACE(virtualTime ? "virtual time" : "real time");
        ModuleHost host({.showWindow = false, .virtualTime = virtualTime});
        const auto clock = moduleClock(host);
        std::vector<std::string> fired;
        // The later timer is started first, so the expected order proves that due time decides,
        // not the order of starting.
        const auto late = clock->startTimer(30, [&fired] { fired.push_back("late"); });
        const auto early = clock->startTimer(10, [&fired] { fired.push_back("early"); });

        runEventLoopFor(150);
        EXPECT_EQ(fired.empty(), virtualTime) << "real time moves only a real clock";

        EXPECT_EQ(host.advanceTime(29), virtualTime);
        EXPECT_EQ(fired.size(), virtualTime ? 1u : 2u) << "only what fell due ran";
        EXPECT_EQ(host.advanceTime(1), virtualTime);
        EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
        // A negative step is refused under either clock.
        EXPECT_FALSE(host.advanceTime(-1));
    }
}

TEST(ModuleContextTest, ScreenComponentMakesOnlyTheModulesTypesByName) {
    ModuleHost host({.showWindow = false});
    auto* context = screens(host);
    EXPECT_NE(context->screenComponent(QStringLiteral("RoutePlaceholderPage")), nullptr);
    // In turn: empty, wrong case, a file suffix, a path, a space, a leading digit, a non-ASCII
    // letter, and a well-formed name that no screen has.
    for (const char* name : {"", "routePlaceholderPage", "RoutePlaceholderPage.qml", "../RoutePlaceholderPage",
                             "Route PlaceholderPage", "9Page", "Seite\u00c4", "NoSuchPage"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(context->screenComponent(QString::fromUtf8(name)), nullptr);
    }
}

// QML that is not compiled into the library is compiled when it is loaded and kept in the
// application's cache folder: a host would find the module's files there.
TEST(ModuleContextTest, TheWindowAndItsScreensAreCompiledAheadOfTime) {
    QTemporaryDir cache;
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    // Set before the host exists, so that whatever it caches while loading lands in the empty
    // folder.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    {
        ModuleHost host({.showWindow = false});
        host.deliverMethodCall("getResult", R"({"startingPage":"directory"})");
        auto* context = components::ModuleContext::of(host.window());
        QElapsedTimer waited;
        waited.start();
        while (context->navigator()->top().screen != QStringLiteral("DirectoryPage") && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(context->navigator()->top().screen, QStringLiteral("DirectoryPage"));
        EXPECT_NE(context->screenComponent(QStringLiteral("DirectoryPage")), nullptr);
    }
    // A null array means the variable was unset, which differs from set but empty, so each case is
    // put back in its own way.
    if (savedCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", savedCache);

    QStringList cached;
    for (QDirIterator files(cache.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        cached << files.next();
    EXPECT_TRUE(cached.isEmpty()) << cached.join(u' ').toStdString();
}

// Handed to the C callbacks as the user pointer, so it has to outlive the module. One list takes
// both reports and the close, which makes their order checkable.
struct BackHost {
    std::vector<std::string> heard;
};

TEST(ModuleHostBackTest, TheHostsBackButtonOnTheOnlyRouteLeavesWithTheUsageReport) {
    BackHost host;
    kelo_module* module = kelo_module_create(390, 844);
    ASSERT_NE(module, nullptr);
    kelo_module_set_outbound_handler(
        module,
        [](void* user, const char* method, const char*) {
            static_cast<BackHost*>(user)->heard.push_back(method);
        },
        &host);
    kelo_module_set_close_handler(
        module, [](void* user) { static_cast<BackHost*>(user)->heard.push_back("closed"); }, &host);
    kelo_module_deliver_method_call(module, "getResult", R"({"startingPage":"directory"})", nullptr, nullptr);

    kelo_module_handle_back(module);
    QElapsedTimer waited;
    waited.start();
    // Stops at two entries or after two seconds, so a missing close fails the comparison instead
    // of hanging.
    while (host.heard.size() < 2 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"receiveResult", "closed"}));

    kelo_module_destroy(module);
    kelo_module_handle_back(nullptr);
}

} // namespace
} // namespace kelo
