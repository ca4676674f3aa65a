/*
 * Fetches prescribed exercises and body segment exercises from the service. Each method copies the
 * shared connection into a free coroutine, which sends a GET and converts the "result" member of
 * the answer, so a pending task does not depend on the resource object. An unknown exercise id
 * gives an empty optional; other unusable answers throw.
 */
#include "kelo_api/resources/prescriptions_resource.h"

#include "kelo_api/response_handling.h"

#include <utility>

namespace kelo::api {

namespace {

using Connection = std::shared_ptr<const ServiceConnection>;

// Names the path without its "/api/v1" prefix, unlike the request.
constexpr std::string_view bodySegmentsLabel = "GET /body_segments/body_segment_exercises";

QCoro::Task<std::optional<PrescribedExercise>> fetchPrescribedExercise(Connection connection, int id) {
    const std::string path = "/api/v1/partner_exercises/" + std::to_string(id);
    const platform::HttpResponse response = co_await serviceGet(std::move(connection), path, {});
    // Must come before decodeResult, whose requireOk would throw on 404 as on anything else but
    // 200.
    if (response.status == 404)
        co_return std::nullopt;
    co_return decodeResult("GET " + path, response, [](const nlohmann::json& result) {
        return std::optional(PrescribedExercise::fromJson(result));
    });
}

QCoro::Task<std::vector<BodySegmentExercise>> fetchBodySegmentExercises(Connection connection,
                                                                        std::string userId) {
    platform::QueryParams query{{"user_id", std::move(userId)}, {"exclude_all_equipment", "true"}};
    const platform::HttpResponse response = co_await serviceGet(
        std::move(connection), "/api/v1/body_segments/body_segment_exercises", std::move(query));
    // One record that fails to convert fails the whole call, so no partial list comes back.
    co_return decodeListResult<BodySegmentExercise>(bodySegmentsLabel, response, "body segment exercises");
}

} // namespace

QCoro::Task<std::optional<PrescribedExercise>> PrescriptionsResource::getPrescribedExercise(int id) const {
    return fetchPrescribedExercise(m_connection, id);
}

QCoro::Task<std::vector<BodySegmentExercise>>
PrescriptionsResource::getBodySegmentExercises(std::string userId) const {
    return fetchBodySegmentExercises(m_connection, std::move(userId));
}

} // namespace kelo::api
