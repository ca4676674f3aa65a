/*
 * Turns the keys' starting page into the route a new navigator begins with. MyApp::rebuild()
 * passes the keys it has just read, so page and ids come from one snapshot.
 */
#include "kelo_module/starting_page.h"

namespace kelo::shell {

namespace routes = components::routes;

components::Route firstRoute(const components::ModuleKeys& keys) {
    const std::string& page = keys.startingPage;
    if (page == "splash-page")
        return routes::splashPage();
    if (page == "assessments")
        return routes::assessments();
    // "assessment" with no assessmentId gives emptyKeys(); the check also keeps an empty optional
    // from being dereferenced.
    if (page == "assessment")
        return keys.assessmentId ? routes::assessment(*keys.assessmentId) : routes::emptyKeys();
    if (page == "prescriptions")
        return routes::prescriptions();
    if (page == "session-builder")
        return routes::sessionBuilder();
    if (page == "minis")
        return routes::minis();
    if (page == "workout")
        return routes::buildrSessionLoading();
    if (page == "movement-health-dashboard")
        return routes::movementHealthDashboard();
    if (page == "relief")
        return keys.reliefId ? routes::relief(*keys.reliefId) : routes::emptyKeys();
    // "Minis" ends here too, since case counts.
    return routes::directory();
}

} // namespace kelo::shell
