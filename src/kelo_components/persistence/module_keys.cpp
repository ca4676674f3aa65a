/*
 * Turns a host configuration into the module's current keys and passes its workout on to the
 * selection. updateModuleKeys fills in missing dashboard items, has copyWith merge the update into
 * a copy of the current state, and publishes that copy in one step. Code that depends on the user
 * gets the id through watchUserId. A new key has to be added by hand to copyWith, toString and
 * updateModuleKeys, since each names the fields one by one.
 */
#include "kelo_components/persistence/module_keys.h"

#include "kelo_api/models/record.h"

#include <utility>

namespace kelo::components {

namespace {
std::string userIdOf(const ModuleKeys& keys) {
    return keys.userId;
}
} // namespace

// Serves both the initial keys and updates without a list, so the two cannot drift apart.
std::vector<std::string> defaultDashboardItems() {
    return {"assessments", "prescriptions", "session-builder", "minis", "health-score"};
}

ModuleKeys ModuleKeys::copyWith(ModuleKeysChanges changes) const {
    ModuleKeys next = *this;
    next.apiKey = std::move(changes.apiKey);
    next.userId = std::move(changes.userId);
    next.workoutCategories = std::move(changes.workoutCategories);
    next.dashboardItems = std::move(changes.dashboardItems);
    // From here on an absent value cannot clear a field: with assessmentId 7 held and none given,
    // the result still has 7.
    if (changes.apiBaseUrl)
        next.apiBaseUrl = std::move(*changes.apiBaseUrl);
    if (changes.assessmentId)
        next.assessmentId = changes.assessmentId;
    if (changes.colorTheme)
        next.colorTheme = std::move(changes.colorTheme);
    if (changes.fontFamily)
        next.fontFamily = std::move(*changes.fontFamily);
    // Tests presence, not the value, so a given false replaces an earlier true.
    if (changes.isAppBarTransparent)
        next.isAppBarTransparent = changes.isAppBarTransparent;
    if (changes.primaryColor)
        next.primaryColor = std::move(*changes.primaryColor);
    if (changes.reliefId)
        next.reliefId = changes.reliefId;
    if (changes.startingPage)
        next.startingPage = std::move(*changes.startingPage);
    if (changes.textTheme)
        next.textTheme = std::move(changes.textTheme);
    if (changes.workoutId)
        next.workoutId = changes.workoutId;
    return next;
}

std::string toString(const ModuleKeys& keys) {
    return TextForm("ModuleKeys")
        .field("apiKey", std::string(keys.apiKey.empty() ? "" : "***"))
        .field("userId", keys.userId)
        .field("assessmentId", keys.assessmentId)
        .field("isAppBarTransparent", keys.isAppBarTransparent)
        .field("fontFamily", keys.fontFamily)
        .field("primaryColor", keys.primaryColor)
        .field("startingPage", keys.startingPage)
        .field("apiBaseUrl", keys.apiBaseUrl)
        .field("textTheme", keys.textTheme)
        .field("colorTheme", keys.colorTheme)
        .field("workoutCategories", keys.workoutCategories)
        .field("reliefId", keys.reliefId)
        .field("dashboardItems", keys.dashboardItems)
        .field("workoutId", keys.workoutId)
        .text();
}

void ModuleKeysManager::updateModuleKeys(ModuleKeysUpdate update) {
    const std::optional<int> workoutId = update.workoutId;
    // copyWith would store an absent dashboardItems as none, so the defaults are put in before the
    // call. The new keys are in place before the selection below changes.
    setState(state().copyWith({
        .apiBaseUrl = std::move(update.apiBaseUrl),
        .apiKey = std::move(update.apiKey),
        .assessmentId = update.assessmentId,
        .colorTheme = std::move(update.colorTheme),
        .dashboardItems = update.dashboardItems ? std::move(update.dashboardItems) : defaultDashboardItems(),
        .fontFamily = std::move(update.fontFamily),
        .isAppBarTransparent = update.isAppBarTransparent,
        .primaryColor = std::move(update.primaryColor),
        .reliefId = update.reliefId,
        .startingPage = std::move(update.startingPage),
        .textTheme = std::move(update.textTheme),
        .userId = std::move(update.userId),
        .workoutCategories = std::move(update.workoutCategories),
        .workoutId = workoutId,
    }));
    // An id of 0 counts as given and is selected too.
    if (workoutId)
        ref().notifier(selectedWorkoutIdProvider)->set(workoutId);
}

std::string watchUserId(const reactive::Ref& ref) {
    // Selecting the id alone means that new keys with the same userId do not count as a change of
    // user.
    return ref.watchAfresh(moduleKeysManagerProvider.select(&userIdOf));
}

} // namespace kelo::components
