/*
 * Keeps running counts of what the user starts and finishes, and posts a usage event for each
 * increment. The increment methods read the current state, build a change set with a single raised
 * counter and hand it to count, which stores the new state before it sends anything. The event
 * takes its user id from the module keys and goes out through the shared API client. The counters
 * can also be turned into JSON, text or a hash.
 */
#include "kelo_components/persistence/usage_data.h"

#include "kelo_api/models/events/user_event.h"
#include "kelo_api/models/record.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "platform/async.h"

#include <utility>

namespace kelo::components {

UsageData UsageData::copyWith(UsageDataChanges changes) const {
    return {
        .assessmentsStarted = changes.assessmentsStarted.value_or(assessmentsStarted),
        .assessmentsSubmitted = changes.assessmentsSubmitted.value_or(assessmentsSubmitted),
        .exercisesViewed = 0,
        .workoutsStarted = changes.workoutsStarted.value_or(workoutsStarted),
        .workoutsCompleted = changes.workoutsCompleted.value_or(workoutsCompleted),
    };
}

nlohmann::ordered_json toJson(const UsageData& data) {
    // The ordered JSON type keeps keys in insertion order, so rearranging these pairs changes the
    // serialised report; plain nlohmann::json would sort them by name.
    return {
        {"assessmentsStarted", data.assessmentsStarted}, {"assessmentsSubmitted", data.assessmentsSubmitted},
        {"exercisesViewed", data.exercisesViewed},       {"workoutsStarted", data.workoutsStarted},
        {"workoutsCompleted", data.workoutsCompleted},
    };
}

std::string toString(const UsageData& data) {
    return TextForm("UsageData")
        .field("assessmentsStarted", data.assessmentsStarted)
        .field("assessmentsSubmitted", data.assessmentsSubmitted)
        .field("exercisesViewed", data.exercisesViewed)
        .field("workoutsStarted", data.workoutsStarted)
        .field("workoutsCompleted", data.workoutsCompleted)
        .text();
}

void UsageDataManager::incrementAssessmentsStarted() {
    // With 2 started and 1 submitted, this passes 3 for the first and nothing for the second, so
    // copyWith yields 3 and 1.
    count({.assessmentsStarted = state().assessmentsStarted + 1}, "assessment_started");
}

void UsageDataManager::incrementAssessmentsSubmitted() {
    count({.assessmentsSubmitted = state().assessmentsSubmitted + 1}, "assessment_submitted");
}

void UsageDataManager::incrementWorkoutsStarted() {
    count({.workoutsStarted = state().workoutsStarted + 1}, "workout_started");
}

void UsageDataManager::incrementWorkoutsCompleted() {
    count({.workoutsCompleted = state().workoutsCompleted + 1}, "workout_completed");
}

void UsageDataManager::count(UsageDataChanges changes, std::string eventName) {
    setState(state().copyWith(changes));

    // Reporting is best effort from here on: no client (nor a bad address, nor a failed
    // request) may undo the count or reach the user.
    try {
        api::UserEvent event{
            .userId = ref().read(moduleKeysManagerProvider).userId,
            .name = std::move(eventName),
        };
        // Read inside the try because building the client can throw: the default
        // httpClientProvider raises std::logic_error.
        const std::shared_ptr<api::KeloApi> api = ref().read(apiClientProvider);
        platform::fireAndForget(api->eventsResource().submitEvent(std::move(event)));
    } catch (const std::exception&) {
    }
}

} // namespace kelo::components

std::size_t
std::hash<kelo::components::UsageData>::operator()(const kelo::components::UsageData& data) const noexcept {
    // exercisesViewed is left out to match operator==, since two values that compare equal must
    // also hash alike.
    return kelo::hashValues(data.assessmentsStarted, data.assessmentsSubmitted, data.workoutsStarted,
                            data.workoutsCompleted);
}
