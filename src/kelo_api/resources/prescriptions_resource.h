/*
 * Declares read access to exercises over a connection shared with the requests it starts. A lookup
 * by id can come back empty, while the list call has no such case: a 404 there throws like any
 * other failure status.
 */
#pragma once

#include "kelo_api/models/prescriptions/body_segment_exercise.h"
#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_api/service_connection.h"

#include <optional>
#include <vector>

namespace kelo::api {

class PrescriptionsResource {
public:
    explicit PrescriptionsResource(std::shared_ptr<const ServiceConnection> connection)
        : m_connection(std::move(connection)) {}

    // None when the service does not know the id (404).
    QCoro::Task<std::optional<PrescribedExercise>> getPrescribedExercise(int id) const;
    QCoro::Task<std::vector<BodySegmentExercise>> getBodySegmentExercises(std::string userId) const;

private:
    std::shared_ptr<const ServiceConnection> m_connection;
};

} // namespace kelo::api
