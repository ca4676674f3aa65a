/*
 * Backs the dialog shown after a submitted assessment: it works out whether the module is done or
 * which assessment comes next, and carries out the chosen way on. buildState publishes the next
 * id, and continueToNext reads it back from that state, so the button acts on what the dialog
 * shows.
 */
#include "kelo_components/features/assessment/view/assessment_complete_dialog_model.h"

#include "kelo_components/features/assessment/view/assessment_input_view.h"
#include "kelo_components/features/assessments/provider/assessments_providers.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"

namespace kelo::components {

namespace {
bool openedOnOneAssessment(const ModuleKeys& keys) {
    return keys.startingPage == "assessment";
}
} // namespace

void AssessmentCompleteDialogModel::setAssessment(const QVariant& assessment) {
    // A variant of another type is ignored and the previous assessment stays.
    if (assessment.canConvert<api::Assessment>())
        m_assessment = assessment.value<api::Assessment>();
}

QVariantMap AssessmentCompleteDialogModel::buildState() {
    const bool hasVideo = !m_assessment.assessmentVideo.empty();
    const bool done = watch(moduleKeysManagerProvider.select(&openedOnOneAssessment));
    std::optional<int> next;
    // Looked up only when the module goes on; otherwise next stays empty and is published as -1.
    if (!done)
        next = watch(nextAssessmentIdProvider(m_assessment.id));
    return {
        {"title", hasVideo ? qs(m_assessment.label).toUpper() : QString("Question ")},
        {"hasVideo", hasVideo},
        {"videoUrl", qs(m_assessment.assessmentVideo)},
        {"allDone", done},
        {"nextAssessmentId", next.value_or(-1)},
    };
}

void AssessmentCompleteDialogModel::allDone() {
    exitModule();
}

void AssessmentCompleteDialogModel::continueToNext() {
    const int next = state().value("nextAssessmentId", -1).toInt();
    auto* stack = navigator();
    if (next < 0 || !stack)
        return;
    container().notifier(usageDataManagerProvider)->incrementAssessmentsStarted();
    // This removes the dialog, so the replace below acts on the assessment page under it. The id
    // and the stack pointer were taken into locals beforehand.
    stack->pop();
    // The finished assessment gives way to the next one; the list stays beneath.
    stack->replace(routes::assessment(next));
}

void AssessmentCompleteDialogModel::seeAll() {
    if (auto* stack = navigator())
        stack->popUntil("assessments");
}

} // namespace kelo::components
