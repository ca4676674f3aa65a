/*
 * Checks how the keys a host supplies become a route stack and a theme. Two tables pin the first
 * route for each starting page and the name, screen and arguments of each route builder.
 * AppRootTest then plays the host: it delivers getResult payloads on a fake channel, and the
 * container carries the resulting keys to MyApp and QmlTheme. Navigation is checked straight after
 * a delivery, while theme changes are read after the event loop has turned, because their signal
 * is batched.
 */
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/theme/qml_theme.h"
#include "kelo_module/my_app.h"
#include "kelo_module/starting_page.h"
#include "support/fake_http_client.h"
#include "support/fake_method_channel.h"

#include <QCoreApplication>
#include <QFont>
#include <QPointer>
#include <gtest/gtest.h>

namespace kelo::shell {
namespace {

using components::ModuleKeys;
using components::Route;
using nlohmann::json;

TEST(StartingPageTest, EachStartingPageOpensItsFirstScreen) {
    struct Case {
        std::string startingPage;
        std::optional<int> assessmentId;
        std::optional<int> reliefId;
        QString route;
        QVariantMap arguments;
    };
    // The id has to belong to the page: "assessment" with just a relief id of 4 ends at
    // "empty-keys", and so does "relief" with just an assessment id of 12. Names that are not
    // starting pages fall back to "directory". That includes "Assessments", since matching is
    // case-sensitive, and "health-score", which is a route but not a page the host can start on.
    const Case cases[] = {
        {"splash-page", {}, {}, "splash-page", {}},
        {"assessments", {}, {}, "assessments", {}},
        {"assessment", 12, {}, "assessment", {{"assessmentId", 12}}},
        {"assessment", {}, 4, "empty-keys", {}},
        {"prescriptions", {}, {}, "prescriptions", {}},
        {"session-builder", {}, {}, "session-builder", {}},
        {"minis", {}, {}, "minis", {}},
        {"workout", {}, {}, "buildr-session-loading", {}},
        {"movement-health-dashboard", {}, {}, "movement-health-dashboard", {}},
        {"relief", {}, 4, "relief", {{"reliefId", 4}}},
        {"relief", 12, {}, "empty-keys", {}},
        {"directory", {}, {}, "directory", {}},
        {"Assessments", {}, {}, "directory", {}},
        {"health-score", {}, {}, "directory", {}},
        {"", {}, {}, "directory", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startingPage);
        ModuleKeys keys;
        keys.startingPage = c.startingPage;
        keys.assessmentId = c.assessmentId;
        keys.reliefId = c.reliefId;
        const Route route = firstRoute(keys);
        EXPECT_EQ(route.name, c.route);
        EXPECT_EQ(route.arguments, c.arguments);
        // Looks the screen up again by name, so a route cannot carry a screen that differs from
        // the one in the route table.
        EXPECT_EQ(route.screen, components::screenOfRoute(c.route));
    }
}

TEST(RouteTableTest, EachRouteBuilderMakesItsNamedPageDrawnByItsScreen) {
    namespace routes = components::routes;
    const struct {
        Route route;
        const char* name;
        const char* screen;
        QVariantMap arguments;
    } rows[] = {
        {routes::splashPage(), "splash-page", "SplashPage", {}},
        {routes::emptyKeys(), "empty-keys", "ErrorEmptyKeysPage", {}},
        {routes::directory(), "directory", "DirectoryPage", {}},
        {routes::movementHealthDashboard(), "movement-health-dashboard", "HealthDashboardPage", {}},
        {routes::assessments(), "assessments", "AssessmentsPage", {}},
        {routes::assessment(3), "assessment", "AssessmentPage", {{"assessmentId", 3}}},
        {routes::assessmentSeries(9), "assessment-series", "AssessmentSeriesPage", {{"serieId", 9}}},
        {routes::prescriptions(), "prescriptions", "PrescriptionsPage", {}},
        {routes::prescription(5, 2),
         "prescription",
         "PrescriptionPage",
         {{"prescribedExerciseId", 5}, {"index", 2}}},
        {routes::relief(1), "relief", "ReliefPage", {{"reliefId", 1}}},
        {routes::reliefFlow(1), "relief-flow", "ReliefFlowPage", {{"reliefId", 1}}},
        {routes::healthScore(), "health-score", "HealthScorePage", {}},
        {routes::sessionBuilder(), "session-builder", "SessionBuilderPage", {}},
        {routes::minis(), "minis", "SessionsPage", {}},
        {routes::buildrSessionLoading(), "buildr-session-loading", "SessionLoadingPage", {}},
        {routes::buildrSessionOverview(), "buildr-session-overview", "SessionDetailsPage", {}},
        {routes::workoutSessionScreen(), "workout-session-screen", "SessionExercisesPage", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.route.name, row.name);
        EXPECT_EQ(row.route.screen, row.screen);
        // The builders in this table make full pages; dialogs and sheets get their kind from
        // routes::dialog instead.
        EXPECT_EQ(row.route.kind, components::RouteKind::page);
        EXPECT_EQ(row.route.arguments, row.arguments);
        EXPECT_EQ(components::screenOfRoute(row.name), row.screen);
    }
    // The loop checks that the table knows each row, and this count catches a table entry that has
    // no row here. A new route in the table therefore needs a row above.
    EXPECT_EQ(components::routeTable().size(), std::size(rows)) << "a route outside the module's table";
}

// The app root over a container whose host channel the test drives.
class AppRootTest : public ::testing::Test {
protected:
    // Member order matters here. The two fakes come before the container because its overrides use
    // them, and the app comes last so that it is destroyed first, while the container it was built
    // over still exists.
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::shared_ptr<platform::FakeMethodChannel> channel = std::make_shared<platform::FakeMethodChannel>();
    reactive::Container container{{components::httpClientProvider.overrideWithValue(http),
                                   components::methodChannelProvider.overrideWithValue(channel)}};
    std::unique_ptr<MyApp> app;

    void SetUp() override {
        // Read for its effect, as the value is dropped. It comes before any payload is delivered
        // because getResult expects the channel to answer.
        container.read(components::invokeMethodChannelProvider);
        app = std::make_unique<MyApp>(container, nullptr);
    }

    // Delivers one payload as the host would and requires a successful answer. A failed ASSERT
    // leaves just this helper, so the calling test records the failure and carries on.
    void getResult(const json& payload) {
        const auto delivery = channel->deliver("getResult", payload.dump());
        ASSERT_TRUE(delivery->answer && delivery->answer->success);
    }

    QStringList routes() const { return app->navigator()->routeNames(); }
};

TEST_F(AppRootTest, BeforeTheHostSpeaksTheModuleShowsTheSplash) {
    EXPECT_EQ(routes(), QStringList{"splash-page"});
    // The identity key is "key-" followed by the starting page, so it changes exactly when the
    // starting page does.
    EXPECT_EQ(app->identityKey(), "key-splash-page");
    EXPECT_EQ(app->title(), "KELO SDK Module");
}

TEST_F(AppRootTest, ANewStartingPageReplacesTheWholeStack) {
    getResult({{"startingPage", "minis"}});
    app->navigator()->push(components::routes::buildrSessionOverview());
    app->navigator()->push(components::routes::workoutSessionScreen());
    // A QPointer turns null when its object is destroyed, which lets the test see both that the
    // app has switched navigators and that the old one was freed.
    QPointer<components::Navigator> deepInAWorkout = app->navigator();

    getResult({{"startingPage", "assessments"}});

    EXPECT_EQ(routes(), QStringList{"assessments"});
    EXPECT_EQ(app->identityKey(), "key-assessments");
    EXPECT_NE(app->navigator(), deepInAWorkout.data());
    // The old navigator is released through deferred deletion, which waits for an event loop. None
    // runs here, so the pending deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(deepInAWorkout.isNull()) << "the old navigator goes with its stack";
}

TEST_F(AppRootTest, ChangesThatKeepTheStartingPageKeepTheStack) {
    getResult({{"startingPage", "assessments"}, {"assessmentId", 1}});
    app->navigator()->push(components::routes::assessment(1));
    const components::Navigator* navigator = app->navigator();

    struct Case {
        const char* name;
        json payload;
    };
    // The payloads are delivered one after another to the same app, so each case starts from the
    // keys the previous one left. The last one has no starting page, which must count as no change
    // rather than as a switch to another page.
    const Case cases[] = {
        {"primary colour", {{"startingPage", "assessments"}, {"primaryColor", "#FF0000"}}},
        {"host colours",
         {{"startingPage", "assessments"}, {"theme", {{"colors", {{"kelo_navy", "#000000"}}}}}}},
        {"assessment id", {{"startingPage", "assessments"}, {"assessmentId", 2}}},
        {"no starting page at all", {{"fontFamily", "Lato"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        getResult(c.payload);
        // The same pointer shows that the navigator was kept, and the two names show that the
        // route pushed on top survived as well.
        EXPECT_EQ(app->navigator(), navigator);
        EXPECT_EQ(routes(), (QStringList{"assessments", "assessment"}));
    }
}

TEST_F(AppRootTest, AColourChangeReachesTheThemeWithoutTouchingTheStack) {
    components::QmlTheme theme(&container);
    int themeChanges = 0;
    QObject::connect(&theme, &components::QmlTheme::themeChanged, [&] { ++themeChanges; });
    getResult({{"startingPage", "minis"}});
    // Lets the signal caused by the first payload arrive now, so that after the reset below the
    // counter sees just the second payload.
    QCoreApplication::processEvents();
    const components::Navigator* navigator = app->navigator();
    themeChanges = 0;

    // Three things change at once: the primary colour, one named colour and one text size. They
    // must lead to a single themeChanged once the event loop turns.
    getResult(
        {{"startingPage", "minis"},
         {"primaryColor", "#FF0000"},
         {"theme",
          {{"colors", {{"kelo_navy", "#010203"}}}, {"text_styles", {{"body_medium", {{"size", 20}}}}}}}});
    QCoreApplication::processEvents();

    EXPECT_EQ(app->navigator(), navigator);
    EXPECT_EQ(themeChanges, 1) << "one signal for everything that changed together";
    EXPECT_EQ(theme.primary(), QColor("#FF0000"));
    // Host keys in snake case are read back in camel case: "kelo_navy" becomes "keloNavy" and
    // "body_medium" becomes "bodyMedium".
    EXPECT_EQ(theme.colors().value("keloNavy").value<QColor>(), QColor("#010203"));
    EXPECT_EQ(theme.text().value("bodyMedium").value<QFont>().pixelSize(), 20);
    EXPECT_EQ(theme.appBar().value("background").value<QColor>(), QColor("#FF0000"));
}

TEST(QmlThemeTest, AppBarAndButtonsFollowTheHostChoices) {
    reactive::Container container;
    components::QmlTheme theme(&container);
    // These are the values without any host choice; the checks after the update show which of them
    // the host moved.
    EXPECT_EQ(theme.primary(), QColor("#3E66B9"));
    EXPECT_EQ(theme.buttons().value("radius").toDouble(), 50);
    EXPECT_EQ(theme.buttons().value("elevation").toInt(), 6);
    EXPECT_EQ(theme.appBar().value("foreground").value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(theme.colors().contains("sliderInputColor")) << "unset optional colours are absent";

    auto keys = container.notifier(components::moduleKeysManagerProvider);
    // The radius goes from 50 to 12.5, and hiding the drop shadow takes the elevation from 6 to 0.
    // The primary colour cannot be parsed, so it stays at #3E66B9.
    keys->updateModuleKeys({.colorTheme = json{{"cta_button_radius", 12.5},
                                               {"hide_drop_shadow", true},
                                               {"cta_button_activated", "#00FF00"}},
                            .isAppBarTransparent = true,
                            .primaryColor = "not a colour"});
    QCoreApplication::processEvents();

    EXPECT_EQ(theme.primary(), QColor("#3E66B9")) << "an unreadable primary colour keeps the module's own";
    EXPECT_EQ(theme.buttons().value("radius").toDouble(), 12.5);
    EXPECT_EQ(theme.buttons().value("elevation").toInt(), 0);
    EXPECT_FALSE(theme.shadowsVisible());
    EXPECT_EQ(theme.buttons().value("background").value<QColor>(), QColor("#00FF00"));
    EXPECT_EQ(theme.appBar().value("background").value<QColor>(), QColor(Qt::transparent));
    // On a transparent bar the foreground takes the primary colour instead of white. As the host's
    // primary was unreadable, that is the module's own #3E66B9.
    EXPECT_EQ(theme.appBar().value("foreground").value<QColor>(), QColor("#3E66B9"));
}

} // namespace
} // namespace kelo::shell
