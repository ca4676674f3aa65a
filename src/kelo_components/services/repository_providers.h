#pragma once

#include "assessments_repository/assessments_repository.h"
#include "prescriptions_repository/prescriptions_repository.h"
#include "reactive/reactive.h"

#include <memory>
#include <vector>

namespace kelo::components {

// Rebuilt on the new client whenever apiClientProvider is (new module keys).
extern const reactive::Provider<std::shared_ptr<const assessments_repository::AssessmentsRepository>>
    assessmentsRepositoryProvider;

// The grouped list for the current user. Refetches only when the user id changes (from a
// plain loading state: the last user's list never stands in) or it is invalidated: new
// keys with the same user keep the loaded list.
extern const reactive::FutureProvider<std::vector<assessments_repository::AssessmentCategory>>
    assessmentsProvider;

// One assessment by id, fetched once per life of its page.
extern const reactive::Family<int, reactive::FutureProvider<api::Assessment>> getAssessmentProvider;

extern const reactive::Provider<std::shared_ptr<const prescriptions_repository::PrescriptionsRepository>>
    prescriptionsRepositoryProvider;

// The user's prescriptions, empty segments left out. Same refetch rule as assessmentsProvider.
extern const reactive::FutureProvider<std::vector<api::BodySegmentExercise>> prescriptionsProvider;

extern const reactive::Family<int, reactive::FutureProvider<api::PrescribedExercise>>
    getPrescribedExerciseProvider;

} // namespace kelo::components
