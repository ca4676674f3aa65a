#pragma once

#include "kelo_api/kelo_api.h"
#include "prescriptions_repository/failures.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <string>
#include <vector>

namespace kelo::prescriptions_repository {

// The user's prescriptions and single exercises, with the service client's errors turned
// into the failures of failures.h. Caches nothing. A running operation keeps the client
// it started with, so the repository may be replaced (new module keys) meanwhile.
class PrescriptionsRepository {
public:
    explicit PrescriptionsRepository(std::shared_ptr<const api::KeloApi> apiClient);

    // Segments without exercises are left out, so they take no prescription index.
    // Throws GetBodySegmentExercisesFailure.
    QCoro::Task<std::vector<api::BodySegmentExercise>> getBodySegmentExercises(std::string userId) const;

    // Never absent: an id the service does not know throws GetPrescribedExerciseFailure,
    // as does any service error.
    QCoro::Task<api::PrescribedExercise> getPrescribedExercise(int id) const;

private:
    std::shared_ptr<const api::KeloApi> m_apiClient;
};

// The prescription index: exercises in segment order, then in their order within the
// segment. The position in this list, from 0, is the index the list screen hands to the
// exercise page and the navigation steps through; both must count with this function.
std::vector<api::PrescribedExercise>
flattenPrescriptions(const std::vector<api::BodySegmentExercise>& segments);

} // namespace kelo::prescriptions_repository
