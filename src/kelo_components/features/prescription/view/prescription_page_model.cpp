/*
 * Turns the load of one exercise into the phase the page draws.
 */
#include "kelo_components/features/prescription/view/prescription_page_model.h"

#include "kelo_components/services/repository_providers.h"

namespace kelo::components {

QVariantMap PrescriptionPageModel::buildState() {
    const auto exercise = watch(getPrescribedExerciseProvider(m_prescribedExerciseId));
    // Checked before the value, so an error wins even when an earlier value is still held.
    if (exercise.hasError())
        return {{"phase", "error"}};
    if (const auto* loaded = exercise.valueOrNull())
        return {{"phase", "data"}, {"prescribedExercise", QVariant::fromValue(*loaded)}};
    return {{"phase", "loading"}};
}

} // namespace kelo::components
