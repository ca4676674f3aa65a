#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::workout {

// The minis: "phase" (loading, error or data); with data, "layout" is "empty", "grid"
// (every mini, in "workouts") or "sections" ("recommended" and "categories", each
// {name, workouts}). A mini travels as its WorkoutTemplate, for WorkoutItemModel.
class SessionsPageModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

protected:
    QVariantMap buildState() override;
};

} // namespace kelo::workout
