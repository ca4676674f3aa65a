#include "kelo_module/starting_page.h"

#include <algorithm>
#include <iterator>

namespace kelo::shell {

namespace routes = components::routes;
using components::ModuleKeys;
using components::Route;

namespace {

struct StartingPage {
    const char* name;
    Route (*open)(const ModuleKeys& keys);
};

const StartingPage startingPages[] = {
    {"splash-page", [](const ModuleKeys&) { return routes::splashPage(); }},
    {"assessments", [](const ModuleKeys&) { return routes::assessments(); }},
    {"assessment",
     [](const ModuleKeys& keys) {
         return keys.assessmentId ? routes::assessment(*keys.assessmentId) : routes::emptyKeys();
     }},
    {"prescriptions", [](const ModuleKeys&) { return routes::prescriptions(); }},
    {"session-builder", [](const ModuleKeys&) { return routes::sessionBuilder(); }},
    {"minis", [](const ModuleKeys&) { return routes::minis(); }},
    // The loading screen reads the selected workout itself, whether the host gave one or not.
    {"workout", [](const ModuleKeys&) { return routes::buildrSessionLoading(); }},
    {"movement-health-dashboard", [](const ModuleKeys&) { return routes::movementHealthDashboard(); }},
    {"relief",
     [](const ModuleKeys& keys) {
         return keys.reliefId ? routes::relief(*keys.reliefId) : routes::emptyKeys();
     }},
};

} // namespace

Route firstRoute(const ModuleKeys& keys) {
    const auto page =
        std::find_if(std::begin(startingPages), std::end(startingPages),
                     [&](const StartingPage& known) { return keys.startingPage == known.name; });
    return page == std::end(startingPages) ? routes::directory() : page->open(keys);
}

std::vector<std::string> startingPageNames() {
    std::vector<std::string> names;
    for (const StartingPage& page : startingPages)
        names.emplace_back(page.name);
    return names;
}

} // namespace kelo::shell
