/*
 * Waits for the generated workout and then swaps the loading page for the overview. buildState()
 * only reports the phase; the listener set up on attachment does the navigation, through a queued
 * call that runs once control is back in the event loop.
 */
#include "kelo_components/features/workout/presentation/workout_buildr/session_loading_page_model.h"

#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"
#include "kelo_components/navigation/routes.h"

namespace kelo::workout {

namespace {

// A reload can still carry the previous workout, so a value counts only when nothing is loading
// and nothing has failed.
bool holdsWorkout(const reactive::AsyncValue<Workout>& value) {
    return value.hasValue() && !value.isLoading() && !value.hasError();
}

} // namespace

void SessionLoadingPageModel::onAttached() {
    listen(buildrSessionLoadingControllerProvider,
           [this](const reactive::AsyncValue<Workout>&, const reactive::AsyncValue<Workout>& next) {
               if (!holdsWorkout(next))
                   return;
               // Not from inside the container's notification: the overview that takes this
               // page's place subscribes to the same provider as it is made.
               QMetaObject::invokeMethod(
                   this,
                   [this] {
                       // Other navigation may have happened before this queued call runs, so the
                       // stack is looked up now and replaced only if the loading page is still on
                       // top. A second queued call then finds the overview there and does nothing.
                       // Qt drops the call if this model is destroyed first.
                       auto* stack = navigator();
                       const auto loading = components::routes::buildrSessionLoading();
                       if (stack && stack->count() > 0 && stack->top().name == loading.name)
                           stack->replace(components::routes::buildrSessionOverview());
                   },
                   Qt::QueuedConnection);
           });
}

QVariantMap SessionLoadingPageModel::buildState() {
    const auto workout = watch(buildrSessionLoadingControllerProvider);
    if (workout.isLoading())
        return {{"phase", "loading"}};
    if (workout.hasError())
        return {{"phase", "error"}};
    return {{"phase", "data"}};
}

} // namespace kelo::workout
