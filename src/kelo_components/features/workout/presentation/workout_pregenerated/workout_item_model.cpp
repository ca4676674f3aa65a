/*
 * Gives each list item its own child container, in which currentMiniWorkoutProvider is overridden
 * with the item's template. On completion the item looks up the surrounding module context and
 * attaches through that child scope. After that, buildState and open both read the template from
 * the provider and not from the property.
 */
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_item_model.h"

#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/view_model/module_context.h"

namespace kelo::workout {

WorkoutItemModel::WorkoutItemModel(QObject* parent)
    : ViewModel(parent) {}

// The state reads the scope without subscribing (the template never changes), so the
// scope may go before the base class lets go of its subscriptions.
WorkoutItemModel::~WorkoutItemModel() = default;

void WorkoutItemModel::componentComplete() {
    const components::ModuleContext* context = components::ModuleContext::of(this);
    if (context && context->container())
        attachScoped(*context->container(), context->navigator());
}

void WorkoutItemModel::attachScoped(reactive::Container& container, components::Navigator* navigator) {
    // The scope is built once. A template set later changes only the property, not what is shown
    // or opened, and without a convertible template the model stays unattached.
    if (m_scope || !m_template.canConvert<WorkoutTemplate>())
        return;
    m_scope = std::make_unique<reactive::Container>(
        container, std::vector<reactive::Override>{
                       currentMiniWorkoutProvider.overrideWithValue(m_template.value<WorkoutTemplate>())});
    attach(*m_scope, navigator);
}

QVariantMap WorkoutItemModel::buildState() {
    const WorkoutTemplate workout = read(currentMiniWorkoutProvider);
    return {{"name", QString::fromStdString(workout.name)},
            {"imageUrl", QString::fromStdString(workout.linkToImage)},
            {"duration", QString::number(workout.duration) + " min"},
            {"description", QString::fromStdString(workout.description)}};
}

void WorkoutItemModel::open() {
    // An item that never got its scope has no provider to read from, so a tap on it does nothing.
    if (!isAttached())
        return;
    const WorkoutTemplate workout = read(currentMiniWorkoutProvider);
    // The id is stored before the push, so the loading page finds the selection when it opens.
    notifier(components::selectedWorkoutIdProvider)->set(workout.id);
    if (auto* stack = navigator())
        stack->push(components::routes::buildrSessionLoading());
}

} // namespace kelo::workout
