#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The prescriptions list: "phase" (loading, error or data), "empty", and "sections", one
// per body segment in list order, each {label (upper case), tiles: [{title, imageUrl,
// index, prescribedExerciseId}]}. A tile's index is its prescription index. Keeps the
// list alive for the exercise pages opened over it, which step through the same list.
class PrescriptionsPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // Opens the exercise at this prescription index of the list as it is now.
    Q_INVOKABLE void openPrescription(int index);

protected:
    QVariantMap buildState() override;
};

} // namespace kelo::components
