#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The dashboard: "tiles", the areas the host chose in `dashboardItems`, each {name, icon,
// title, subtitle}. The dashboard keeps its own order: the host's order, repeated names
// and names without a tile make no difference.
class HealthDashboardPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // Opens the area of a shown tile over the dashboard.
    Q_INVOKABLE void openItem(const QString& name);

protected:
    QVariantMap buildState() override;
};

} // namespace kelo::components
