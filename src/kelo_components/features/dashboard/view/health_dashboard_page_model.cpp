/*
 * Shows the dashboard tiles that the host has chosen and opens the area behind a tapped one. A
 * fixed table holds each tile's texts and route, and the host's names only select from it. Drawing
 * and opening use the same selection, so a name that is not shown cannot be opened.
 */
#include "kelo_components/features/dashboard/view/health_dashboard_page_model.h"

#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kelo::components {

namespace {

// The name is both the key matched against the host's list and the one QML hands back on a tap.
// The route is a function pointer, so a Route is built only when its tile is opened.
struct DashboardItem {
    const char* name;
    const char* icon;
    const char* title;
    const char* subtitle;
    Route (*route)();
};

// The tiles in the order they always appear.
const std::array<DashboardItem, 5> kItems = {{
    {"assessments", "assets/icon_assessments.svg", "Assessments",
     "Assess your movement health with a short series of functional tests.", &routes::assessments},
    {"prescriptions", "assets/icon_prescriptions.svg", "Prescriptions",
     "See the best exercises for your body, based on your assessment results.", &routes::prescriptions},
    {"session-builder", "assets/icon_buildr.svg", "Session Builder",
     "Create a session custom-tailored to challenge you at the right level.", &routes::sessionBuilder},
    {"minis", "assets/icon_minis.svg", "Your Sessions",
     "Choose a short pre-made session to improve how you feel, fast.", &routes::minis},
    {"health-score", "assets/icon-health-score.svg", "kelo Health Score",
     "Check in on your movement health to see where to focus next.", &routes::healthScore},
}};

// An unset list counts as an empty one, which leaves the dashboard without tiles.
std::vector<std::string> dashboardItemsOf(const ModuleKeys& keys) {
    return keys.dashboardItems.value_or(std::vector<std::string>{});
}

// Looping over the table and not over the chosen names gives the fixed order and drops repeats:
// "minis", "assessments", "minis" gives Assessments, then Your Sessions. The pointers lead into
// kItems, not into chosen, so they stay valid after a temporary argument is gone.
std::vector<const DashboardItem*> shownItems(const std::vector<std::string>& chosen) {
    std::vector<const DashboardItem*> shown;
    for (const DashboardItem& item : kItems) {
        if (std::ranges::find(chosen, item.name) != chosen.end())
            shown.push_back(&item);
    }
    return shown;
}

} // namespace

QVariantMap HealthDashboardPageModel::buildState() {
    QVariantList tiles;
    for (const DashboardItem* item : shownItems(watch(moduleKeysManagerProvider.select(&dashboardItemsOf)))) {
        tiles.append(QVariantMap{{"name", QString::fromUtf8(item->name)},
                                 {"icon", QString::fromUtf8(item->icon)},
                                 {"title", QString::fromUtf8(item->title)},
                                 {"subtitle", QString::fromUtf8(item->subtitle)}});
    }
    return {{"tiles", tiles}};
}

void HealthDashboardPageModel::openItem(const QString& name) {
    auto* stack = navigator();
    if (!stack || !isAttached())
        return;
    const std::string wanted = name.toStdString();
    for (const DashboardItem* item : shownItems(dashboardItemsOf(read(moduleKeysManagerProvider)))) {
        if (wanted == item->name) {
            stack->push(item->route());
            return;
        }
    }
}

} // namespace kelo::components
