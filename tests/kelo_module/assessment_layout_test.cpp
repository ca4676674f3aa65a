#include "kelo_api/models/assessments/assessment.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/api_providers.h"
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
        runtime.app().navigator()->push(
            Route{.name = "assessment",
                  .screen = "AssessmentContent",
                  .arguments = {{"assessment", QVariant::fromValue(assessment)}}});
        // The question line comes first; the directions line repeats it below.
        const auto questionTop = [&]() -> std::optional<qreal> {
            for (const auto& found : host::SceneInspector(*runtime.window()).visibleTexts()) {
                if (found.text == "How far?")
                    return found.sceneRect.top();
            }
            return std::nullopt;
        };
        ASSERT_TRUE(eventually([&] { return questionTop().has_value(); }));
        EXPECT_EQ(ModuleContext::ofEngine(&runtime.engine())->compact(), row.compact);
        EXPECT_EQ(questionTop(), row.questionTop);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace kelo::components
