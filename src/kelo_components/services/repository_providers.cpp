/*
 * Connects the API client to the lists and single items that the screens show. A client change
 * rebuilds the repositories, while the loaders take the current repository once per run and await
 * one request on it. The two list loaders also depend on the user id, which is what makes them run
 * again; the two by-id loaders depend on their argument alone.
 */
#include "kelo_components/services/repository_providers.h"

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"

#include <string>

namespace kelo::components {

namespace {

using assessments_repository::AssessmentCategory;
using assessments_repository::AssessmentsRepository;
using prescriptions_repository::PrescriptionsRepository;
using reactive::Ref;

// The lists read their repository without watching it: a repository rebuilt for a new
// API key must not refetch a list the user is looking at.

QCoro::Task<std::vector<AssessmentCategory>> loadAssessments(Ref ref) {
    // A reload after a submission keeps showing the list.
    const std::string userId = watchUserId(ref);
    const auto repository = ref.read(assessmentsRepositoryProvider);
    // The local shared pointer lives in the coroutine's frame, so the repository outlasts the
    // request even if its provider is rebuilt meanwhile.
    co_return co_await repository->getAssessmentCategories(userId);
}

// No user id is watched here: a change of user does not by itself fetch an open assessment again.
QCoro::Task<api::Assessment> loadAssessment(Ref ref, int assessmentId) {
    const auto repository = ref.read(assessmentsRepositoryProvider);
    co_return co_await repository->getAssessment(assessmentId);
}

QCoro::Task<std::vector<api::BodySegmentExercise>> loadPrescriptions(Ref ref) {
    // Watched before the first suspension, so the dependency is in place while the request is
    // still running.
    const std::string userId = watchUserId(ref);
    const auto repository = ref.read(prescriptionsRepositoryProvider);
    co_return co_await repository->getBodySegmentExercises(userId);
}

QCoro::Task<api::PrescribedExercise> loadPrescribedExercise(Ref ref, int prescribedExerciseId) {
    const auto repository = ref.read(prescriptionsRepositoryProvider);
    co_return co_await repository->getPrescribedExercise(prescribedExerciseId);
}

} // namespace

// The watch belongs here and not in the loaders: a new client replaces the repository, and the
// next load picks it up.
const reactive::Provider<std::shared_ptr<const AssessmentsRepository>> assessmentsRepositoryProvider(
    [](Ref& ref) { return std::make_shared<const AssessmentsRepository>(ref.watch(apiClientProvider)); },
    {.name = "assessmentsRepositoryProvider"});

const reactive::FutureProvider<std::vector<AssessmentCategory>>
    assessmentsProvider(&loadAssessments, {.autoDispose = true, .name = "assessmentsProvider"});

// Each id has its own provider and state, so loading assessment 7 leaves assessment 8 untouched.
const reactive::Family<int, reactive::FutureProvider<api::Assessment>> getAssessmentProvider =
    reactive::FutureProvider<api::Assessment>::family<int>(
        &loadAssessment, {.autoDispose = true, .name = "getAssessmentProvider"});

const reactive::Provider<std::shared_ptr<const PrescriptionsRepository>> prescriptionsRepositoryProvider(
    [](Ref& ref) { return std::make_shared<const PrescriptionsRepository>(ref.watch(apiClientProvider)); },
    {.name = "prescriptionsRepositoryProvider"});

const reactive::FutureProvider<std::vector<api::BodySegmentExercise>>
    prescriptionsProvider(&loadPrescriptions, {.autoDispose = true, .name = "prescriptionsProvider"});

const reactive::Family<int, reactive::FutureProvider<api::PrescribedExercise>> getPrescribedExerciseProvider =
    reactive::FutureProvider<api::PrescribedExercise>::family<int>(
        &loadPrescribedExercise, {.autoDispose = true, .name = "getPrescribedExerciseProvider"});

} // namespace kelo::components
