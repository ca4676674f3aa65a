#pragma once

#include "kelo_components/view_model/view_model.h"
#include "platform/keep_awake.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::workout {

// SessionExercisesPage: which of the session's four screens shows. The display stays on
// for as long as the page is up, through every screen of the session. Every state the
// controller publishes is a new screen with fresh timers and players, even one of the
// same kind (going back from an exercise to the one before): `generation` counts them.
//
// state: {phase: "data" | "error", screen: "phase" | "comingUp" | "exercise" | "complete",
//         generation, videoUrl (the exercise's clip, for its cache lookup)}
class SessionExercisesPageModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    using ViewModel::ViewModel;

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    int m_generation = 0;
    platform::KeepAwake::Hold m_awake;
};

} // namespace kelo::workout
