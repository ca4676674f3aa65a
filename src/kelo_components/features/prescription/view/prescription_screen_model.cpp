/*
 * Keeps the exercise record and points the inherited cache lookup at its video.
 */
#include "kelo_components/features/prescription/view/prescription_screen_model.h"

#include "kelo_api/models/prescriptions/prescribed_exercise.h"

namespace kelo::components {

void PrescriptionScreenModel::setPrescribedExercise(const QVariant& exercise) {
    m_exercise = exercise;
    // A variant that does not convert is still stored, but the URL stays as it was.
    if (exercise.canConvert<api::PrescribedExercise>())
        setUrl(QString::fromStdString(exercise.value<api::PrescribedExercise>().exerciseVideo));
}

} // namespace kelo::components
