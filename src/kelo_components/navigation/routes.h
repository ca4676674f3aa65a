#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace kelo::components {

// How a route is drawn: pages cover what lies below; dialogs and sheets are drawn over
// the route below them, which stays visible behind a barrier.
enum class RouteKind { page, fullScreenDialog, dialog, bottomSheet };

// One entry of the navigation stack. `screen` is the QML type that draws it; `arguments`
// become that type's initial properties.
struct Route {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString screen MEMBER screen)
    Q_PROPERTY(QVariantMap arguments MEMBER arguments)
    Q_PROPERTY(int kind READ kindValue)
    QML_VALUE_TYPE(route)

public:
    QString name;
    QString screen;
    QVariantMap arguments;
    RouteKind kind = RouteKind::page;

    int kindValue() const { return static_cast<int>(kind); }

    friend bool operator==(const Route&, const Route&) = default;
};

// The route table: every named route of the module and the screen that draws it.
struct RouteTableEntry {
    const char* name;
    const char* screen;
};
const std::vector<RouteTableEntry>& routeTable();

// The screen of a named route; empty for a name not in the table.
QString screenOfRoute(const QString& name);

// One builder per named route. Screens navigate with these, never by name.
namespace routes {
Route splashPage();
Route emptyKeys();
Route directory();
Route movementHealthDashboard();
Route assessments();
Route assessment(int assessmentId);
Route assessmentSeries(int serieId);
Route prescriptions();
Route prescription(int prescribedExerciseId, std::optional<int> index = std::nullopt);
Route relief(int reliefId);
Route reliefFlow(int reliefId);
Route healthScore();
Route sessionBuilder();
Route minis();
Route buildrSessionLoading();
Route buildrSessionOverview();
Route workoutSessionScreen();

// A dialog or bottom sheet drawing `screen`; its result comes back through the navigator.
Route dialog(QString screen, QVariantMap arguments = {}, RouteKind kind = RouteKind::dialog);
} // namespace routes

// The builders for QML: `Navigator.push(Routes.assessment(12))`.
class RouteBuilders : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Routes)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE kelo::components::Route splashPage() const { return routes::splashPage(); }
    Q_INVOKABLE kelo::components::Route emptyKeys() const { return routes::emptyKeys(); }
    Q_INVOKABLE kelo::components::Route directory() const { return routes::directory(); }
    Q_INVOKABLE kelo::components::Route movementHealthDashboard() const {
        return routes::movementHealthDashboard();
    }
    Q_INVOKABLE kelo::components::Route assessments() const { return routes::assessments(); }
    Q_INVOKABLE kelo::components::Route assessment(int assessmentId) const {
        return routes::assessment(assessmentId);
    }
    Q_INVOKABLE kelo::components::Route assessmentSeries(int serieId) const {
        return routes::assessmentSeries(serieId);
    }
    Q_INVOKABLE kelo::components::Route prescriptions() const { return routes::prescriptions(); }
    Q_INVOKABLE kelo::components::Route prescription(int prescribedExerciseId) const {
        return routes::prescription(prescribedExerciseId);
    }
    Q_INVOKABLE kelo::components::Route prescription(int prescribedExerciseId, int index) const {
        return routes::prescription(prescribedExerciseId, index);
    }
    Q_INVOKABLE kelo::components::Route relief(int reliefId) const { return routes::relief(reliefId); }
    Q_INVOKABLE kelo::components::Route reliefFlow(int reliefId) const {
        return routes::reliefFlow(reliefId);
    }
    Q_INVOKABLE kelo::components::Route healthScore() const { return routes::healthScore(); }
    Q_INVOKABLE kelo::components::Route sessionBuilder() const { return routes::sessionBuilder(); }
    Q_INVOKABLE kelo::components::Route minis() const { return routes::minis(); }
    Q_INVOKABLE kelo::components::Route buildrSessionLoading() const {
        return routes::buildrSessionLoading();
    }
    Q_INVOKABLE kelo::components::Route buildrSessionOverview() const {
        return routes::buildrSessionOverview();
    }
    Q_INVOKABLE kelo::components::Route workoutSessionScreen() const {
        return routes::workoutSessionScreen();
    }
    Q_INVOKABLE kelo::components::Route dialog(const QString& screen,
                                               const QVariantMap& arguments = {}) const {
        return routes::dialog(screen, arguments);
    }
    Q_INVOKABLE kelo::components::Route fullScreenDialog(const QString& screen,
                                                         const QVariantMap& arguments = {}) const {
        return routes::dialog(screen, arguments, RouteKind::fullScreenDialog);
    }
    Q_INVOKABLE kelo::components::Route bottomSheet(const QString& screen,
                                                    const QVariantMap& arguments = {}) const {
        return routes::dialog(screen, arguments, RouteKind::bottomSheet);
    }
};

} // namespace kelo::components
