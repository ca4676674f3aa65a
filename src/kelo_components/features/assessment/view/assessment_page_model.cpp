/*
 * Turns the watched load of one assessment into a phase for the page, adding the record once it is
 * there.
 */
#include "kelo_components/features/assessment/view/assessment_page_model.h"

#include "kelo_components/services/repository_providers.h"

namespace kelo::components {

QVariantMap AssessmentPageModel::buildState() {
    const auto assessment = watch(getAssessmentProvider(m_assessmentId));
    // Checked first, so an error wins even if a value is also present.
    if (assessment.hasError())
        return {{"phase", "error"}};
    if (const auto* loaded = assessment.valueOrNull())
        return {{"phase", "data"}, {"assessment", QVariant::fromValue(*loaded)}};
    return {{"phase", "loading"}};
}

} // namespace kelo::components
