/*
 * Prepares the grouped assessments list for display and opens the entry that was tapped. The list
 * and the counter are both watched, so the page follows each of them, and the counter text is part
 * of every phase. Taps come back as a pair of positions, which are looked up in the list as it is
 * at that moment, so categories and entries must be passed on in list order with none left out.
 */
#include "kelo_components/features/assessments/view/assessments_page_model.h"

#include "kelo_components/features/assessment/view/assessment_input_view.h"
#include "kelo_components/features/assessments/provider/assessments_providers.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/repository_providers.h"

namespace kelo::components {

QVariantMap AssessmentsPageModel::buildState() {
    const auto list = watch(assessmentsProvider);
    const AssessmentsCounter counter = watch(assessmentsCounterProvider);
    const QString counterText = QString("%1/%2 complete").arg(counter.completed).arg(counter.total);
    // Checked on its own because shownAssessments gives null both for an error and for a first
    // load, and the page tells the two apart.
    if (list.hasError())
        return {{"phase", "error"}, {"counter", counterText}};
    const auto* categories = shownAssessments(list);
    if (!categories)
        return {{"phase", "loading"}, {"counter", counterText}};

    QVariantList shown;
    for (const auto& category : *categories) {
        QVariantList entries;
        for (const auto& entry : category.assessmentInfos) {
            entries.append(QVariantMap{{"title", qs(entry.name)},
                                       {"description", qs(entry.description)},
                                       {"imageUrl", qs(entry.thumbnailUrl)},
                                       {"isComplete", entry.isComplete}});
        }
        shown.append(QVariantMap{{"name", qs(category.name)}, {"entries", entries}});
    }
    return {{"phase", "data"}, {"counter", counterText}, {"categories", shown}};
}

void AssessmentsPageModel::openEntry(int categoryIndex, int entryIndex) {
    if (!isAttached())
        return;
    // Counted before the list and the positions are looked at, so the count does not depend on a
    // page being opened.
    container().notifier(usageDataManagerProvider)->incrementAssessmentsStarted();
    const auto list = read(assessmentsProvider);
    const auto* categories = shownAssessments(list);
    // The list may have changed since the page was drawn, so a position can be out of range.
    // Negative values are ruled out before the cast to size_t, which would turn them into huge
    // indexes.
    if (!categories || categoryIndex < 0 || categoryIndex >= static_cast<int>(categories->size()))
        return;
    const auto& entries = (*categories)[static_cast<std::size_t>(categoryIndex)].assessmentInfos;
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries.size()))
        return;
    const auto& entry = entries[static_cast<std::size_t>(entryIndex)];
    auto* stack = navigator();
    if (!stack)
        return;
    // assessmentId takes precedence if both ids are set; an entry with neither opens nothing.
    if (entry.assessmentId)
        stack->push(routes::assessment(*entry.assessmentId));
    else if (entry.serieId)
        stack->push(routes::assessmentSeries(*entry.serieId));
}

} // namespace kelo::components
