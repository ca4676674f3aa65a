/*
 * Fetches prescriptions through the service client and turns its errors into the repository's own
 * failures. The public methods hand a shared pointer to the client to free coroutines, which await
 * the request, translate an ApiClientError and tidy the result. Other exception types pass through
 * unchanged. A separate function flattens segments into one list.
 */
#include "prescriptions_repository/prescriptions_repository.h"

#include "kelo_api/api_client_error.h"

#include <exception>
#include <optional>
#include <utility>

namespace kelo::prescriptions_repository {

namespace {

// A free function with parameters by value: the coroutine frame owns the client and the id, so it
// needs no repository object after it suspends.
QCoro::Task<std::vector<api::BodySegmentExercise>>
fetchBodySegmentExercises(std::shared_ptr<const api::KeloApi> api, std::string userId) {
    std::vector<api::BodySegmentExercise> received;
    try {
        received = co_await api->prescriptionsResource().getBodySegmentExercises(std::move(userId));
    } catch (const api::ApiClientError&) {
        std::throw_with_nested(GetBodySegmentExercisesFailure());
    }
    std::erase_if(received, [](const api::BodySegmentExercise& segment) {
        return segment.prescribedExercises.empty();
    });
    co_return received;
}

QCoro::Task<api::PrescribedExercise> fetchPrescribedExercise(std::shared_ptr<const api::KeloApi> api,
                                                             int id) {
    std::optional<api::PrescribedExercise> exercise;
    try {
        exercise = co_await api->prescriptionsResource().getPrescribedExercise(id);
    } catch (const api::ApiClientError&) {
        std::throw_with_nested(GetPrescribedExerciseFailure());
    }
    // An empty result raises the same failure, here with no nested exception.
    if (!exercise)
        throw GetPrescribedExerciseFailure();
    co_return std::move(*exercise);
}

} // namespace

PrescriptionsRepository::PrescriptionsRepository(std::shared_ptr<const api::KeloApi> apiClient)
    : m_apiClient(std::move(apiClient)) {}

QCoro::Task<std::vector<api::BodySegmentExercise>>
PrescriptionsRepository::getBodySegmentExercises(std::string userId) const {
    return fetchBodySegmentExercises(m_apiClient, std::move(userId));
}

QCoro::Task<api::PrescribedExercise> PrescriptionsRepository::getPrescribedExercise(int id) const {
    return fetchPrescribedExercise(m_apiClient, id);
}

std::vector<api::PrescribedExercise>
flattenPrescriptions(const std::vector<api::BodySegmentExercise>& segments) {
    std::vector<api::PrescribedExercise> exercises;
    // Segments of 2 and 3 exercises give 5 entries; the second segment starts at index 2.
    for (const auto& segment : segments)
        exercises.insert(exercises.end(), segment.prescribedExercises.begin(),
                         segment.prescribedExercises.end());
    return exercises;
}

} // namespace kelo::prescriptions_repository
