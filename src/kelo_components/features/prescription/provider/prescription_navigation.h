#pragma once

#include "kelo_api/models/prescriptions/body_segment_exercise.h"
#include "reactive/reactive.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kelo::components {

// The exercise being played and its prescription index, if the page was given one. The
// id only tells members apart: two pages at the same index are two members.
struct PrescriptionPosition {
    int prescribedExerciseId = 0;
    std::optional<int> index;

    friend bool operator==(const PrescriptionPosition&, const PrescriptionPosition&) = default;
};

// Both fields present or both absent.
struct NextPrescription {
    std::optional<int> nextIndex;
    std::optional<api::PrescribedExercise> nextPrescribedExercise;

    friend bool operator==(const NextPrescription&, const NextPrescription&) = default;
};

// Both fields present or both absent.
struct PreviousPrescription {
    std::optional<int> previousIndex;
    std::optional<api::PrescribedExercise> previousPrescribedExercise;

    friend bool operator==(const PreviousPrescription&, const PreviousPrescription&) = default;
};

// The list as the screens treat it: the loaded value, kept while it reloads, and nothing
// while it first loads or when loading failed.
const std::vector<api::BodySegmentExercise>*
shownPrescriptions(const reactive::AsyncValue<std::vector<api::BodySegmentExercise>>& list);

// The neighbours of the exercise at a position, in the order of
// prescriptions_repository::flattenPrescriptions over the loaded list. Without an index,
// without a loaded list, or for an index the list does not reach, both answers are
// absent; neither waits for the list.
//
// Going forward wraps from the last exercise to the first.
extern const reactive::Family<PrescriptionPosition, reactive::Provider<NextPrescription>>
    nextPrescriptionProvider;

// Absent at index 0: going back does not wrap.
extern const reactive::Family<PrescriptionPosition, reactive::Provider<PreviousPrescription>>
    previousPrescriptionProvider;

} // namespace kelo::components

template <>
struct std::hash<kelo::components::PrescriptionPosition> {
    std::size_t operator()(const kelo::components::PrescriptionPosition& position) const noexcept;
};
