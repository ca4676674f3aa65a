#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// One prescribed exercise by id: "phase" is loading, error or data; with data,
// "prescribedExercise" holds the record for PrescriptionScreen.
class PrescriptionPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int prescribedExerciseId MEMBER m_prescribedExerciseId)

protected:
    QVariantMap buildState() override;

private:
    int m_prescribedExerciseId = 0;
};

} // namespace kelo::components
