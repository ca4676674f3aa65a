#include "kelo_components/features/prescription/provider/prescription_navigation.h"

#include "kelo_api/models/record.h"
#include "kelo_components/services/repository_providers.h"
#include "prescriptions_repository/prescriptions_repository.h"

namespace kelo::components {

namespace {

using api::BodySegmentExercise;
using api::PrescribedExercise;

// The answer `step` gives on the flattened list and the position's index inside it; the
// absent answer without an index or a loaded list, and for an index the list does not
// reach: the list may have been refetched for another user while an exercise page taken
// from the old one is open.
template <typename Answer, typename Step>
Answer answerAt(reactive::Ref& ref, const PrescriptionPosition& position, Step step) {
    // A page opened without an index (inside the relief flow) has nothing to step to, and
    // must not make the list load for nothing.
    if (!position.index)
        return {};
    const auto list = ref.watch(prescriptionsProvider);
    const auto* segments = shownPrescriptions(list);
    if (!segments)
        return {};
    const auto sequence = prescriptions_repository::flattenPrescriptions(*segments);
    const int index = *position.index;
    if (index < 0 || index >= static_cast<int>(sequence.size()))
        return {};
    return step(sequence, static_cast<std::size_t>(index));
}

NextPrescription findNext(reactive::Ref& ref, const PrescriptionPosition& position) {
    return answerAt<NextPrescription>(
        ref, position, [](const std::vector<PrescribedExercise>& sequence, std::size_t index) {
            const std::size_t next = index + 1 == sequence.size() ? 0 : index + 1;
            return NextPrescription{static_cast<int>(next), sequence[next]};
        });
}

PreviousPrescription findPrevious(reactive::Ref& ref, const PrescriptionPosition& position) {
    return answerAt<PreviousPrescription>(
        ref, position, [](const std::vector<PrescribedExercise>& sequence, std::size_t index) {
            if (index == 0)
                return PreviousPrescription{};
            return PreviousPrescription{static_cast<int>(index - 1), sequence[index - 1]};
        });
}

} // namespace

const std::vector<BodySegmentExercise>*
shownPrescriptions(const reactive::AsyncValue<std::vector<BodySegmentExercise>>& list) {
    if (list.hasError())
        return nullptr;
    return list.valueOrNull();
}

const reactive::Family<PrescriptionPosition, reactive::Provider<NextPrescription>> nextPrescriptionProvider =
    reactive::Provider<NextPrescription>::family<PrescriptionPosition>(
        &findNext, {.autoDispose = true, .name = "nextPrescriptionProvider"});

const reactive::Family<PrescriptionPosition, reactive::Provider<PreviousPrescription>>
    previousPrescriptionProvider = reactive::Provider<PreviousPrescription>::family<PrescriptionPosition>(
        &findPrevious, {.autoDispose = true, .name = "previousPrescriptionProvider"});

} // namespace kelo::components

std::size_t std::hash<kelo::components::PrescriptionPosition>::operator()(
    const kelo::components::PrescriptionPosition& position) const noexcept {
    return kelo::hashValues(position.prescribedExerciseId, position.index);
}
