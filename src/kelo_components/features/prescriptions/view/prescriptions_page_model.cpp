/*
 * Builds the sectioned list of prescriptions and opens the one tapped. Each tile carries its index
 * in the flattened list; openPrescription takes that index back and looks it up in the list as it
 * stands at the tap.
 */
#include "kelo_components/features/prescriptions/view/prescriptions_page_model.h"

#include "kelo_components/features/prescription/provider/prescription_navigation.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/repository_providers.h"
#include "prescriptions_repository/prescriptions_repository.h"

namespace kelo::components {

QVariantMap PrescriptionsPageModel::buildState() {
    const auto list = watch(prescriptionsProvider);
    if (list.hasError())
        return {{"phase", "error"}};
    const auto* segments = shownPrescriptions(list);
    if (!segments)
        return {{"phase", "loading"}};

    // A tile's index is its position in the flattened list, the sequence the exercise pages
    // step through; the sections cut that sequence at the segments' borders.
    const auto sequence = prescriptions_repository::flattenPrescriptions(*segments);
    // Runs on across sections: segments of two and three exercises get indexes 0 and 1, then 2, 3
    // and 4.
    std::size_t index = 0;
    QVariantList sections;
    for (const api::BodySegmentExercise& segment : *segments) {
        QVariantList tiles;
        // Relies on the flattened list holding each segment's exercises in segment order with none
        // left out; otherwise tiles would land under the wrong label or the index would run past
        // the end.
        for (const std::size_t end = index + segment.prescribedExercises.size(); index < end; ++index) {
            const api::PrescribedExercise& exercise = sequence[index];
            tiles.append(QVariantMap{{"title", QString::fromStdString(exercise.name)},
                                     {"imageUrl", QString::fromStdString(exercise.exerciseImage)},
                                     {"index", static_cast<int>(index)},
                                     {"prescribedExerciseId", exercise.id}});
        }
        // A segment without exercises gets no section and does not advance the index, so "empty"
        // is also true when segments exist but none has exercises.
        if (!tiles.isEmpty())
            sections.append(
                QVariantMap{{"label", QString::fromStdString(segment.label).toUpper()}, {"tiles", tiles}});
    }
    return {{"phase", "data"}, {"empty", sections.isEmpty()}, {"sections", sections}};
}

void PrescriptionsPageModel::openPrescription(int index) {
    auto* stack = navigator();
    if (!stack || !isAttached())
        return;
    const auto list = read(prescriptionsProvider);
    const auto* segments = shownPrescriptions(list);
    if (!segments)
        return;
    const auto sequence = prescriptions_repository::flattenPrescriptions(*segments);
    // The list may have shrunk since the tiles were drawn, so the index is checked again.
    if (index < 0 || index >= static_cast<int>(sequence.size()))
        return;
    stack->push(routes::prescription(sequence[static_cast<std::size_t>(index)].id, index));
}

} // namespace kelo::components
