#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::workout {

// The workout being generated: "phase" is loading, error or data. As soon as a workout
// arrives the page gives its place to the overview.
class SessionLoadingPageModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

protected:
    QVariantMap buildState() override;
    void onAttached() override;
};

} // namespace kelo::workout
