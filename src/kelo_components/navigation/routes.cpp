/*
 * Builds the Route values that go onto the navigation stack. The table pairs each route name with
 * the QML type that draws it, and the builders for named routes look their screen up there, so a
 * screen is changed in one place. Dialogs and sheets bypass the table and name their screen
 * directly. Arguments travel as a map that becomes the screen's initial properties, so their keys
 * must match the property names there.
 */
#include "kelo_components/navigation/routes.h"

#include <utility>

namespace kelo::components {

const std::vector<RouteTableEntry>& routeTable() {
    // Built on the first call and shared afterwards. The entries point to string literals, which
    // live as long as the program.
    static const std::vector<RouteTableEntry> table = {
        {"splash-page", "SplashPage"},
        {"empty-keys", "ErrorEmptyKeysPage"},
        {"directory", "DirectoryPage"},
        {"movement-health-dashboard", "HealthDashboardPage"},
        {"assessments", "AssessmentsPage"},
        {"assessment", "AssessmentPage"},
        {"assessment-series", "AssessmentSeriesPage"},
        {"prescriptions", "PrescriptionsPage"},
        {"prescription", "PrescriptionPage"},
        {"relief", "ReliefPage"},
        {"relief-flow", "ReliefFlowPage"},
        {"health-score", "HealthScorePage"},
        {"session-builder", "SessionBuilderPage"},
        {"minis", "SessionsPage"},
        {"buildr-session-loading", "SessionLoadingPage"},
        {"buildr-session-overview", "SessionDetailsPage"},
        {"workout-session-screen", "SessionExercisesPage"},
    };
    return table;
}

QString screenOfRoute(const QString& name) {
    for (const auto& entry : routeTable()) {
        // The match is exact and case-sensitive: "relief" gives "ReliefPage", while "Relief" gives
        // an empty string.
        if (name == QLatin1String(entry.name))
            return QString::fromLatin1(entry.screen);
    }
    return {};
}

namespace routes {

namespace {
// `kind` is left at its default, so named routes are pages. A name missing from the table would
// give a route with an empty screen, so builder and table must use the same spelling.
Route named(const char* name, QVariantMap arguments = {}) {
    return Route{.name = QString::fromLatin1(name),
                 .screen = screenOfRoute(QString::fromLatin1(name)),
                 .arguments = std::move(arguments)};
}
} // namespace

Route splashPage() {
    return named("splash-page");
}
Route emptyKeys() {
    return named("empty-keys");
}
Route directory() {
    return named("directory");
}
Route movementHealthDashboard() {
    return named("movement-health-dashboard");
}
Route assessments() {
    return named("assessments");
}
Route assessment(int assessmentId) {
    return named("assessment", {{"assessmentId", assessmentId}});
}
Route assessmentSeries(int serieId) {
    return named("assessment-series", {{"serieId", serieId}});
}
Route prescriptions() {
    return named("prescriptions");
}
Route prescription(int prescribedExerciseId, std::optional<int> index) {
    QVariantMap arguments{{"prescribedExerciseId", prescribedExerciseId}};
    // The key is left out when no index is given, so the screen keeps its own default.
    // prescription(5) passes just the id; prescription(5, 0) also passes index 0, which counts as
    // given.
    if (index)
        arguments.insert("index", *index);
    return named("prescription", std::move(arguments));
}
Route relief(int reliefId) {
    return named("relief", {{"reliefId", reliefId}});
}
Route reliefFlow(int reliefId) {
    return named("relief-flow", {{"reliefId", reliefId}});
}
Route healthScore() {
    return named("health-score");
}
Route sessionBuilder() {
    return named("session-builder");
}
Route minis() {
    return named("minis");
}
Route buildrSessionLoading() {
    return named("buildr-session-loading");
}
Route buildrSessionOverview() {
    return named("buildr-session-overview");
}
Route workoutSessionScreen() {
    return named("workout-session-screen");
}

Route dialog(QString screen, QVariantMap arguments, RouteKind kind) {
    // The screen's type name doubles as the route name, so popUntil() finds a dialog by that name.
    return Route{.name = screen, .screen = screen, .arguments = std::move(arguments), .kind = kind};
}

} // namespace routes

} // namespace kelo::components
