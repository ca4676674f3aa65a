#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::workout {

// The overview of the generated workout: "phase" (loading, error or data); with data,
// "areaOfBody" and "name" in title case, "infos" (the four boxes, each {icon, label}),
// "description" and "blocks", each {name, exercises: [{name, imageUrl, videoUrl}]} with
// every exercise once, however often its block repeats.
class SessionDetailsPageModel : public components::ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // Counts a started workout (every press) and opens the guided session.
    Q_INVOKABLE void getStarted();

protected:
    QVariantMap buildState() override;
};

} // namespace kelo::workout
