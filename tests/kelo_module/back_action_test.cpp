/*
 * Checks what going back does, at two levels. LeavingTest joins a container, a QML engine and a
 * navigator without a window, and shows how a back request goes to a BackAction on the top route,
 * else pops that route, else reports usage and closes the module. ModuleBackTest runs the whole
 * module with its window and follows the same request through a real screen, its confirmation
 * dialog and the keyboard. Both must delete removed items while the engine still lives, and the
 * windowed tests wait for a screen to be drawn before they act on it.
 */
#include "kelo_api/models/assessments/assessment.h"
#include "kelo_components/common_widgets/asset_image_providers.h"
#include "kelo_components/navigation/back_action.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/view_model/module_context.h"
#include "kelo_components/view_model/view_model.h"
#include "kelo_module/eventually.h"
#include "kelo_module/unbuilt_route.h"
#include "kelo_module/module_runtime.h"
#include "kelo_module/my_app.h"
#include "scene_inspector.h"
#include "support/fake_http_client.h"
#include "support/fake_method_channel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace kelo::components {
namespace {

using testing_support::eventually;

// Waits for a route's result and puts it in the slot. Both parameters are taken by value, so they
// live in the coroutine and stay valid after the caller has dropped the task. An empty slot means
// that the route has not completed.
QCoro::Task<> collect(QCoro::Task<QVariant> result, std::shared_ptr<std::optional<QVariant>> slot) {
    *slot = co_await std::move(result);
}

// Counts the closes and how many reports had gone to the host by then.
class ClosingPlatform final : public platform::AppPlatform {
public:
    // Shares the channel with the test, so the number of messages can be read at the very moment
    // of closing.
    explicit ClosingPlatform(std::shared_ptr<platform::FakeMethodChannel> channel)
        : m_channel(std::move(channel)) {}
    void lockPortrait() override {}
    void setStatusBarTransparent() override {}
    // Taking the count here, not afterwards, is what proves the order: a report sent after the
    // close would leave it at 0.
    void closeScreenStack() override {
        ++closes;
        reportsBeforeClose = m_channel->sent.size();
    }
    int closes = 0;
    std::size_t reportsBeforeClose = 0;

private:
    std::shared_ptr<platform::FakeMethodChannel> m_channel;
};

// The least a view model needs, used only to call closePage from a model attached to the
// navigator.
class PageModel final : public ViewModel {
protected:
    QVariantMap buildState() override { return {}; }
};

// One module without a window: its container, its QML engine, and a navigator that starts
// on the directory.
class LeavingTest : public ::testing::Test {
protected:
    LeavingTest() {
        // Read for its effect only, the result is not used.
        container.read(invokeMethodChannelProvider);
        // Lets the snippets below import Kelo.Components from the compiled-in resources. It has to
        // be set before the first of them is loaded.
        engine.addImportPath(QStringLiteral("qrc:/"));
        installAssetImageProviders(engine);
        context = ModuleContext::install(engine, container);
        context->setNavigator(&navigator);
    }
    // The body of a destructor runs before any member is destroyed, so the engine is still there
    // when the items go.
    ~LeavingTest() override { dropRoutes(); }

    // Left the way the module leaves: the usage report, then the close.
    bool left() const {
        // Exactly one close with exactly one message before it. The first message is looked at
        // only once the count has shown that there is one.
        return platform->closes == 1 && platform->reportsBeforeClose == 1 &&
               channel->sent.front().method == "receiveResult";
    }

    // Draws the navigator's routes as the module does.
    QQuickItem* drawRoutes() {
        QQmlComponent component(&engine);
        // A fixed size is given because no window supplies one.
        component.setData("import QtQuick\nimport Kelo.Components\nRouteStack { width: 390; height: 844 }",
                          QUrl(QStringLiteral("qrc:/test/Routes.qml")));
        routeStack.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(routeStack) << component.errorString().toStdString();
        // Once the navigator is set, later pushes and pops change the drawn screens too, so a test
        // can draw first and push afterwards.
        routeStack->setProperty("navigator", QVariant::fromValue(&navigator));
        return routeStack.get();
    }

    // The items of removed routes are deleted later, and must go while their engine lives.
    void dropRoutes() {
        routeStack.reset();
        // Deferred deletions normally wait for an event loop to come round. Sending them by hand
        // carries them out here and now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screen drawn for the route at this index of the stack.
    QQuickItem* screenOf(int index) const {
        // Children of other kinds are passed over. An absent "index" would read as 0 and look like
        // the bottom route, so the "content" property is checked as well.
        for (QQuickItem* holder : routeStack->childItems()) {
            if (holder->property("index").toInt() == index && holder->property("content").isValid())
                return holder->property("content").value<QQuickItem*>();
        }
        return nullptr;
    }

    // A BackAction made by QML, placed inside `parent`.
    BackAction* placeBackAction(QQuickItem* parent, bool enabled) {
        QQmlComponent component(&engine);
        component.setData("import Kelo.Components\nBackAction {}",
                          QUrl(QStringLiteral("qrc:/test/Back.qml")));
        // The enabled flag is given as an initial property, so the action does not exist in the
        // other state even for a moment.
        auto* action =
            qobject_cast<BackAction*>(component.createWithInitialProperties({{"enabled", enabled}}));
        EXPECT_NE(action, nullptr) << component.errorString().toStdString();
        // The parent ties the action to its screen and also deletes it along with that screen.
        action->setParent(parent);
        return action;
    }

    // Declared in the order of need: the platform takes the channel, and the container takes both
    // as overrides in place of the real services.
    std::shared_ptr<platform::FakeMethodChannel> channel = std::make_shared<platform::FakeMethodChannel>();
    std::shared_ptr<ClosingPlatform> platform = std::make_shared<ClosingPlatform>(channel);
    reactive::Container container{
        {methodChannelProvider.overrideWithValue(channel), appPlatformProvider.overrideWithValue(platform)}};
    QQmlEngine engine;
    ModuleContext* context = nullptr;
    Navigator navigator{routes::directory()};
    std::unique_ptr<QQuickItem> routeStack;
};

TEST_F(LeavingTest, ClosingAPagePopsItOrLeavesFromTheOnlyRoute) {
    struct Case {
        const char* name;
        // Empty means nothing is pushed and the directory stays the only route.
        std::optional<Route> pushed;
        bool leaves;
    };
    const Case cases[] = {
        {"a page over another pops", routes::assessments(), false},
        {"a dialog over the only page closes just the dialog", routes::dialog("KeloDialog"), false},
        {"the only page leaves the module", std::nullopt, true},
    };
    // Closing can be asked for through the module context or through a view model. Both ways run
    // through the same cases and must behave alike.
    const std::pair<const char*, std::function<void(const QVariant&)>> entries[] = {
        {"KeloModule.closePage", [this](const QVariant& result) { context->closePage(result); }},
        {"ViewModel::closePage",
         [this](const QVariant& result) {
             PageModel model;
             model.attach(container, &navigator);
             model.closePage(result);
         }},
    };
    for (const auto& [entry, close] : entries) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(entry) + ": " + c.name);
            // The fixture lives through all six runs, so counts left by one that closed the module
            // would spoil the next.
            channel->sent.clear();
            platform->closes = 0;
            auto result = std::make_shared<std::optional<QVariant>>();
            // The push starts waiting for the result here, and the slot is filled once the close
            // below has popped the route.
            if (c.pushed)
                (void)collect(navigator.pushForResult(*c.pushed), result);

            close(QVariant(true));
            QCoreApplication::processEvents();

            // The directory remains in every case: either it was uncovered by the pop, or it was
            // the only route and leaving does not pop it.
            EXPECT_EQ(navigator.routeNames(), QStringList{"directory"});
            EXPECT_EQ(left(), c.leaves);
            if (c.leaves)
                EXPECT_TRUE(channel->sent.front().argument.starts_with(R"({"assessmentsStarted":0,)"));
            else
                EXPECT_EQ(*result, QVariant(true)) << "the closed route completes with the result";
        }
    }
}

TEST_F(LeavingTest, TheBackActionGoesToTheTopRoutesBackActionOrClosesThePage) {
    // Where actions are placed: on the route at `route` (0 is the bottom), nested one item
    // deeper when `nested`.
    struct Placement {
        // A screen is reached by its place in the stack, so with one page pushed the directory is
        // 0 and the page is 1.
        int route;
        bool enabled = true;
        bool nested = false;
    };
    struct Case {
        const char* name;
        std::vector<Route> pushed;
        std::vector<Placement> actions;
        int triggered; // index into actions; -1 for none
        QStringList routesAfter;
        bool leaves = false;
    };
    // With two actions on route 1, both enabled, the later one at index 1 fires alone. If that
    // newer one is disabled, index 0 fires instead. An action on route 1 under a dialog stays
    // quiet, so the dialog closes and "assessments" remains. Whenever an action fires the stack is
    // left as it was, since the action replaces the pop.
    const Case cases[] = {
        {"no action: a page over another pops", {routes::assessments()}, {}, -1, {"directory"}},
        {"no action: a dialog closes", {routes::dialog("KeloDialog")}, {}, -1, {"directory"}},
        {"no action on the only route: the module leaves", {}, {}, -1, {"directory"}, true},
        {"the top route's action answers",
         {routes::assessments()},
         {{1, true, true}},
         0,
         {"directory", "assessments"}},
        {"the only route's action answers instead of leaving", {}, {{0}}, 0, {"directory"}},
        {"an action on a route below is left alone",
         {routes::assessments(), routes::dialog("KeloDialog")},
         {{1}},
         -1,
         {"directory", "assessments"}},
        {"a disabled action is passed over", {routes::assessments()}, {{1, false}}, -1, {"directory"}},
        {"of two, the one made last answers",
         {routes::assessments()},
         {{1}, {1, true, true}},
         1,
         {"directory", "assessments"}},
        {"a disabled newer one leaves the older to answer",
         {routes::assessments()},
         {{1}, {1, false}},
         0,
         {"directory", "assessments"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        channel->sent.clear();
        platform->closes = 0;
        // Brings the stack back to the directory, because a row whose action answered leaves its
        // pages in place.
        navigator.popUntil("directory");
        drawRoutes();
        for (const Route& route : c.pushed)
            navigator.push(route);

        // Collects the table index of each action that fires, so a second one firing would show as
        // an extra entry.
        std::vector<int> fired;
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            const Placement& at = c.actions[i];
            QQuickItem* screen = screenOf(at.route);
            ASSERT_NE(screen, nullptr);
            // An action need not sit directly on the screen: this one hangs one item deeper and
            // must still be found.
            if (at.nested) {
                auto* inner = new QQuickItem(screen);
                inner->setParentItem(screen);
                screen = inner;
            }
            BackAction* action = placeBackAction(screen, at.enabled);
            // The index is copied for each action, while the list is shared by reference. The
            // actions are gone before the list is, as the routes are dropped at the end of the
            // row.
            QObject::connect(action, &BackAction::triggered,
                             [&fired, i] { fired.push_back(static_cast<int>(i)); });
        }

        // The request goes in once, and the three checks that follow cover every way out: an
        // action, a pop or leaving.
        context->handleBack();
        QCoreApplication::processEvents();

        EXPECT_EQ(fired, c.triggered < 0 ? std::vector<int>{} : std::vector<int>{c.triggered});
        EXPECT_EQ(navigator.routeNames(), c.routesAfter);
        EXPECT_EQ(left(), c.leaves);
        // Removes this row's screens and actions before the next row draws its own.
        dropRoutes();
    }
}

// The module as the host runs it: real screens in a window.
class ModuleBackTest : public ::testing::Test {
protected:
    // The HTTP client has to be replaced before the runtime is built, as the overrides are handed
    // over with its options.
    ModuleBackTest() {
        shell::RuntimeOptions options;
        options.overrides.push_back(httpClientProvider.overrideWithValue(http));
        runtime = std::make_unique<shell::ModuleRuntime>(std::move(options));
    }
    // The items of popped routes are deleted later, and must go while their engine lives.
    ~ModuleBackTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Navigator& navigator() { return *runtime->app().navigator(); }
    // The scene is read anew on each call, so polling it sees screens that have been drawn since.
    QStringList texts() {
        QStringList shown;
        for (const auto& found : host::SceneInspector(*runtime->window()).visibleTexts())
            shown << found.text;
        return shown;
    }
    // Takes the same entry point as LeavingTest, but on the context that the runtime installed for
    // its engine.
    void back() { ModuleContext::ofEngine(&runtime->engine())->handleBack(); }

    // Declared before the runtime, so it exists when the constructor hands it over.
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::unique_ptr<shell::ModuleRuntime> runtime;
};

TEST_F(ModuleBackTest, AnAssessmentThatAsksBeforeLeavingAsksOnBack) {
    for (const bool asks : {true, false}) {
        SCOPED_TRACE(asks ? "asks first" : "plain back control");
        // The second round starts from the splash page whatever the first one left on the stack.
        navigator().popUntil("splash-page");
        const api::Assessment assessment{
            .id = 3, .label = "Shoulder reach", .assessmentQuestion = "How far?"};
        // The route names the screen and its arguments directly, so the content is shown without
        // loading an assessment first.
        navigator().push(Route{
            .name = "relief-flow",
            .screen = "AssessmentContent",
            .arguments = {{"assessment", QVariant::fromValue(assessment)}, {"showConfirmation", asks}}});
        // Waiting for the question matters: until the screen exists it has no say in what back
        // does, and the request would simply pop the route.
        ASSERT_TRUE(eventually([&] { return texts().contains("How far?"); }))
            << texts().join("|").toStdString();

        back();
        // Without the confirmation the same back request pops the page at once, and no dialog
        // comes up.
        if (!asks) {
            EXPECT_EQ(navigator().routeNames(), QStringList{"splash-page"});
            continue;
        }
        // The dialog's route is on the stack as soon as back returns. Its text takes longer to be
        // drawn, so that is polled for.
        EXPECT_EQ(navigator().routeNames(), (QStringList{"splash-page", "relief-flow", "KeloDialog"}));
        EXPECT_TRUE(eventually([&] { return texts().contains("Leave without finishing?"); }));

        back();
        EXPECT_EQ(navigator().routeNames(), (QStringList{"splash-page", "relief-flow"}))
            << "back on the question closes only the question, and the page stays";

        back();
        // The tap needs the button's place in the scene, which is known only once it has been
        // drawn.
        ASSERT_TRUE(eventually([&] { return texts().contains("Leave Anyway"); }));
        host::SceneInspector scene(*runtime->window());
        scene.tap(scene.findText("Leave Anyway").sceneRect.center());
        EXPECT_TRUE(eventually([&] { return navigator().routeNames() == QStringList{"splash-page"}; }))
            << "leaving pops the question, then closes the page";
    }
}

TEST_F(ModuleBackTest, LeavingTheReliefFlowRunsItsLeaveActionBeforeBothPops) {
    // An object without a parent that is wrapped for JavaScript belongs to the script engine,
    // which could then delete it. The navigator belongs to the module, so this must be said before
    // it is wrapped.
    QJSEngine::setObjectOwnership(&navigator(), QJSEngine::CppOwnership);
    QJSValue global = runtime->engine().globalObject();
    global.setProperty("navigator", runtime->engine().newQObject(&navigator()));
    // Created empty first, so the function below has a property to write to and a leave action
    // that does not run shows as an empty list.
    global.setProperty("routesWhenLeaving", QJSValue());
    // The function notes the route names at the moment it runs, and that snapshot is how its place
    // in the order is found out.
    const QJSValue leaveAction =
        runtime->engine().evaluate("(function () { routesWhenLeaving = navigator.routeNames })");
    const api::Assessment assessment{.id = 3, .label = "Shoulder reach", .assessmentQuestion = "How far?"};
    navigator().push(Route{.name = "relief-flow",
                           .screen = "AssessmentContent",
                           .arguments = {{"assessment", QVariant::fromValue(assessment)},
                                         {"showConfirmation", true},
                                         {"customLeaveAction", QVariant::fromValue(leaveAction)}}});
    ASSERT_TRUE(eventually([&] { return texts().contains("How far?"); }));

    back();
    ASSERT_TRUE(eventually([&] { return texts().contains("Leave Anyway"); }));
    host::SceneInspector scene(*runtime->window());
    scene.tap(scene.findText("Leave Anyway").sceneRect.center());
    EXPECT_TRUE(eventually([&] { return navigator().routeNames() == QStringList{"splash-page"}; }));
    // The dialog and the page are both still listed, so the action ran before either was popped.
    // After the pops the snapshot would hold less.
    EXPECT_EQ(global.property("routesWhenLeaving").toVariant().toStringList().join("|").toStdString(),
              "splash-page|relief-flow|KeloDialog");
}

TEST_F(ModuleBackTest, EscapeAndTheBackKeyAreTheBackAction) {
    // Asks for the keyboard focus, as the keys are sent to the window rather than to an item.
    runtime->window()->requestActivate();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        // A plain page with a known text is enough here, since only the way from key to pop is in
        // question.
        navigator().push(testing_support::unbuiltRoute());
        ASSERT_TRUE(eventually([&] { return texts().contains("not-built-yet"); }));
        // Sent once the page is drawn. Each key must bring back the splash page, which also sets
        // the start for the next one.
        QTest::keyClick(runtime->window(), key);
        EXPECT_TRUE(eventually([&] { return navigator().routeNames() == QStringList{"splash-page"}; }))
            << navigator().routeNames().join("|").toStdString();
    }
}

} // namespace
} // namespace kelo::components
