#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The health score screen: "phase" (loading, error or data) and, with data, "score" (the
// service's number as text), "progress" (the ring's filled share, 0 to 1), "seeAll",
// "canExpand" (more than four flags), "toggleText" and "toggleIcon" for the expand
// control, and "rows", one per flag shown, each {label, color, status (its word: "Red flag"), beige}.
//
// Whether the list is expanded belongs to the screen: a new load starts collapsed.
class HealthScorePageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // SEE ALL / SEE LESS: flips the layout at once, then asks the controller for the list.
    Q_INVOKABLE void toggleSeeAll();

protected:
    QVariantMap buildState() override;
    void onAttached() override;

private:
    bool m_seeAll = false;
};

} // namespace kelo::components
