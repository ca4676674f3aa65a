#pragma once

#include "assessments_repository/models/assessment_category.h"
#include "reactive/reactive.h"

#include <optional>
#include <vector>

namespace kelo::components {

struct AssessmentsCounter {
    int completed = 0;
    int total = 0;

    friend bool operator==(const AssessmentsCounter&, const AssessmentsCounter&) = default;
};

// The list as the screens treat it: the loaded value, kept while it reloads after a
// submission, and nothing while it first loads or when loading failed.
const std::vector<assessments_repository::AssessmentCategory>*
shownAssessments(const reactive::AsyncValue<std::vector<assessments_repository::AssessmentCategory>>& list);

// Completed entries out of all entries; a series counts as one entry, an assessment listed
// in two categories as two. 0 of 0 until a list is loaded.
extern const reactive::Provider<AssessmentsCounter> assessmentsCounterProvider;

// The individual assessment right after the given one in its category, if any. Never
// starts loading the list: without a list someone else loaded there is no next one.
extern const reactive::Family<int, reactive::Provider<std::optional<int>>> nextAssessmentIdProvider;

// The rule behind nextAssessmentIdProvider, on a loaded list.
std::optional<int> nextAssessmentId(const std::vector<assessments_repository::AssessmentCategory>& categories,
                                    int assessmentId);

} // namespace kelo::components
