/*
 * Derives two small facts from the shared assessments list: how many entries are complete, and
 * which assessment follows a given one. Both go through shownAssessments, which settles when a
 * list counts as present, so a failed or unfinished load gives 0 of 0 and no next assessment. The
 * search itself is a plain function on a loaded list, and the provider only adds the check that a
 * list exists.
 */
#include "kelo_components/features/assessments/provider/assessments_providers.h"

#include "kelo_components/services/repository_providers.h"

#include <algorithm>

namespace kelo::components {

namespace {

using assessments_repository::AssessmentCategory;
using assessments_repository::AssessmentInfo;

AssessmentsCounter countEntries(reactive::Ref& ref) {
    // Held in a local because shownAssessments returns a pointer, which must not outlive the value
    // it was taken from.
    const auto list = ref.watch(assessmentsProvider);
    const auto* categories = shownAssessments(list);
    AssessmentsCounter counter;
    if (!categories)
        return counter;
    for (const AssessmentCategory& category : *categories) {
        for (const AssessmentInfo& entry : category.assessmentInfos) {
            ++counter.total;
            if (entry.isComplete)
                ++counter.completed;
        }
    }
    return counter;
}

std::optional<int> findNext(reactive::Ref& ref, const int& assessmentId) {
    // Has to come before the watch, which would otherwise bring the list provider to life and
    // start a load.
    if (!ref.exists(assessmentsProvider))
        return std::nullopt;
    const auto list = ref.watch(assessmentsProvider);
    const auto* categories = shownAssessments(list);
    if (!categories)
        return std::nullopt;
    return nextAssessmentId(*categories, assessmentId);
}

} // namespace

const std::vector<AssessmentCategory>*
shownAssessments(const reactive::AsyncValue<std::vector<AssessmentCategory>>& list) {
    // Tested first, so an error hides the list even if the value still holds an earlier one.
    if (list.hasError())
        return nullptr;
    return list.valueOrNull();
}

// Works in two passes: find the entry by assessmentId, then find its place and look one further.
// Only the first category that holds it counts. With categories [1, 2] and [2, 3], where both 2s
// are equal entries, nothing follows 2, because it is last in the first category.
std::optional<int> nextAssessmentId(const std::vector<AssessmentCategory>& categories, int assessmentId) {
    const AssessmentInfo* entry = nullptr;
    for (const AssessmentCategory& category : categories) {
        const auto& infos = category.assessmentInfos;
        const auto it = std::find_if(infos.begin(), infos.end(), [&](const AssessmentInfo& info) {
            return info.assessmentId == assessmentId;
        });
        if (it != infos.end()) {
            entry = &*it;
            break;
        }
    }
    // An id that is no individual assessment of the list has nothing after it.
    if (!entry)
        return std::nullopt;

    // The first category holding an equal entry (the same assessment may be listed in
    // several), and there the first entry with that id.
    for (const AssessmentCategory& category : categories) {
        const auto& infos = category.assessmentInfos;
        if (std::find(infos.begin(), infos.end(), *entry) == infos.end())
            continue;
        // This lookup compares id, whereas the first pass compared assessmentId. No match, or a
        // match in last place, ends the search without trying later categories.
        const auto position = std::find_if(
            infos.begin(), infos.end(), [&](const AssessmentInfo& info) { return info.id == assessmentId; });
        if (position == infos.end() || std::next(position) == infos.end())
            return std::nullopt;
        // A series has no assessmentId: "Continue" never leads into one.
        return std::next(position)->assessmentId;
    }
    return std::nullopt;
}

const reactive::Provider<AssessmentsCounter>
    assessmentsCounterProvider(&countEntries, {.autoDispose = true, .name = "assessmentsCounterProvider"});

const reactive::Family<int, reactive::Provider<std::optional<int>>> nextAssessmentIdProvider =
    reactive::Provider<std::optional<int>>::family<int>(
        &findNext, {.autoDispose = true, .name = "nextAssessmentIdProvider"});

} // namespace kelo::components
