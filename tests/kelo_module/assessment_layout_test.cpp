/*
 * Starts the whole module with a fake HTTP client, pushes an assessment route and measures where
 * texts and controls land in the real window. Each row of a table builds its own runtime, so no
 * layout or navigation state carries over to the next. Positions are polled with eventually(),
 * since a pushed screen is not laid out at once, and are compared only when the item has been
 * found.
 */
#include "kelo_api/models/assessments/assessment.h"
#include "kelo_components/assessment_fixture.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/repository_providers.h"
#include "kelo_components/view_model/module_context.h"
#include "kelo_module/eventually.h"
#include "kelo_module/module_runtime.h"
#include "kelo_module/my_app.h"
#include "scene_inspector.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <optional>

namespace kelo::components {
namespace {

using testing_support::eventually;

// The compact sizes start below 670: a phone of 660 gets them, one of 670 does not.
TEST(AssessmentLayoutTest, TheQuestionSitsHigherOnCompactScreens) {
    // Expected tops work out to 88 for the 660 phone and 112 for the 670 one, measured in scene
    // coordinates.
    const struct {
        int height;
        bool compact;
        qreal questionTop;
    } rows[] = {
        // The content starts 80 from the top; the gap above the question is 8 or 32.
        {660, true, 80 + 8},
        {670, false, 80 + 32},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        shell::RuntimeOptions options;
        options.windowSize = {390, row.height};
        options.overrides.push_back(
            httpClientProvider.overrideWithValue(std::make_shared<platform::FakeHttpClient>()));
        shell::ModuleRuntime runtime(std::move(options));
        const api::Assessment assessment{
            .id = 3, .label = "Shoulder reach", .assessmentQuestion = "How far?"};
        // The assessment travels in the route's arguments, so this screen needs no answers from
        // the fake client, and none are registered.
        runtime.app().navigator()->push(
            Route{.name = "assessment",
                  .screen = "AssessmentContent",
                  .arguments = {{"assessment", QVariant::fromValue(assessment)}}});
        // The question line comes first; the directions line repeats it below.
        const auto questionTop = [&]() -> std::optional<qreal> {
            // Takes the first match in the inspector's order. If the directions line were listed
            // before the question, its top would be measured instead.
            for (const auto& found : host::SceneInspector(*runtime.window()).visibleTexts()) {
                if (found.text == "How far?")
                    return found.sceneRect.top();
            }
            return std::nullopt;
        };
        ASSERT_TRUE(eventually([&] { return questionTop().has_value(); }));
        // Checked apart from the position, so a failure tells whether the size class or the
        // spacing is off.
        EXPECT_EQ(ModuleContext::ofEngine(&runtime.engine())->compact(), row.compact);
        EXPECT_EQ(questionTop(), row.questionTop);
        // Carries out pending deleteLater() calls now. Qt holds such deletions back for the event
        // loop, and they should be done before this row's runtime is destroyed and the next one is
        // built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The top controls stand 48 from the top, as on every layered page, also where the sheet
// starts higher than on the list.
TEST(AssessmentLayoutTest, TheTopRowStands48FromTheTop) {
    const api::Assessment assessment{.id = 3, .label = "Shoulder reach", .assessmentQuestion = "How far?"};
    // The assessment page and the series page have to agree on the height, and on the series page
    // the back and close controls are each measured.
    const struct {
        const char* what;
        Route route;
        QString control;
    } rows[] = {
        {"assessment",
         Route{.name = "assessment",
               .screen = "AssessmentContent",
               .arguments = {{"assessment", QVariant::fromValue(assessment)}}},
         "Back"},
        {"series, back", routes::assessmentSeries(9), "Back"},
        {"series, close", routes::assessmentSeries(9), "Close"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // One series (9) of one question.
        using nlohmann::json;
        using testing_support::kBase;
        using testing_support::okResult;
        // The id 9 links three places: the route, the assessment's series and the series listed
        // under the category. If one of them differed, the series page would not find its
        // question.
        auto http = std::make_shared<platform::FakeHttpClient>();
        http->respond("GET", kBase + "/api/v1/assessments",
                      okResult(json::array({testing_support::wireAssessment(4, false, 9)})));
        // The user id in this query has to equal the one given to updateModuleKeys() below, or the
        // request would not match this answer.
        http->respond("GET", kBase + "/api/v1/assessment_values?user_id=user-1", okResult(json::array()));
        http->respond(
            "GET", kBase + "/api/v1/assessments_dimensions",
            okResult(
                {{"assessment_series", json::array()},
                 {"assessment_categories",
                  json::array({{{"id", 2},
                                {"name", "Series"},
                                {"order", 1},
                                {"assessment_series", json::array({{{"id", 9},
                                                                    {"name", "Lower Body"},
                                                                    {"order", 1},
                                                                    {"description", "d"},
                                                                    {"thumbnail_url", "/s.png"}}})}}})}}));
        shell::RuntimeOptions options;
        options.overrides.push_back(httpClientProvider.overrideWithValue(http));
        shell::ModuleRuntime runtime(std::move(options));
        // The keys are set before the list is listened to and the page is pushed, because the
        // requests take their base address and user id from them.
        runtime.container()
            .notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = testing_support::kBase,
                                .apiKey = "key-1",
                                .startingPage = "splash-page",
                                .userId = "user-1"});
        // The series page reads the list the list page keeps.
        const auto list = runtime.container().listen(assessmentsProvider, [](const auto&, const auto&) {});
        // Pushed while `list` is still held. That subscription lives to the end of the row and
        // keeps the assessments available to the series page.
        runtime.app().navigator()->push(row.route);
        const auto controlTop = [&]() -> std::optional<qreal> {
            // Looks the control up by its accessible name, so renaming "Back" or "Close" for
            // screen readers also breaks this lookup.
            const auto found = host::SceneInspector(*runtime.window()).findAccessibleName(row.control);
            if (!found.item)
                return std::nullopt;
            return found.sceneRect.top();
        };
        // An assertion and not an expectation: if the control never appears, there is no position
        // worth comparing.
        ASSERT_TRUE(eventually([&] { return controlTop().has_value(); }));
        EXPECT_EQ(controlTop(), 48);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kelo::components
