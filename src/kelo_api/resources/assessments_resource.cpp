/*
 * Fetches assessments, their dimensions and a user's values from the service, and posts new
 * values. Each public method passes its arguments to a coroutine above it, which awaits the HTTP
 * call and then decodes or checks the response under a label used for failure texts. The
 * coroutines are free functions that take the shared connection and strings by value, so a running
 * request keeps its own copies and does not depend on the resource object staying alive.
 */
#include "kelo_api/resources/assessments_resource.h"

#include "kelo_api/response_handling.h"

#include <utility>

namespace kelo::api {

namespace {

using Connection = std::shared_ptr<const ServiceConnection>;

// Two labels leave out the "/api/v1" prefix of the request path; failure texts keep
// them as the service's clients have always seen them.
constexpr std::string_view assessmentsLabel = "GET /assessments";
constexpr std::string_view dimensionsLabel = "GET /api/v1/assessments_dimensions";
constexpr std::string_view userValuesLabel = "GET /api/v1/assessment_values";
constexpr std::string_view submitLabel = "POST /api/v1/assessment_values";

QCoro::Task<std::vector<Assessment>> fetchAssessments(Connection connection) {
    const platform::HttpResponse response =
        co_await serviceGet(std::move(connection), "/api/v1/assessments", {});
    co_return decodeListResult<Assessment>(assessmentsLabel, response, "assessments");
}

// The path and the label share the id text, so id 7 requests "/api/v1/assessments/7" and is
// labelled "GET /assessments/7".
QCoro::Task<std::optional<Assessment>> fetchAssessment(Connection connection, int id) {
    const std::string idText = std::to_string(id);
    const platform::HttpResponse response =
        co_await serviceGet(std::move(connection), "/api/v1/assessments/" + idText, {});
    // This has to come before decoding, so that an unknown id gives none and the 404 response
    // never reaches decodeResult.
    if (response.status == 404)
        co_return std::nullopt;
    co_return decodeResult("GET /assessments/" + idText, response, [](const nlohmann::json& result) {
        // Wrapped in an optional so that the decoded type matches what the coroutine returns.
        return std::optional(Assessment::fromJson(result));
    });
}

QCoro::Task<AssessmentsDimensions> fetchDimensions(Connection connection) {
    const platform::HttpResponse response =
        co_await serviceGet(std::move(connection), "/api/v1/assessments_dimensions", {});
    co_return decodeResult(dimensionsLabel, response, [](const nlohmann::json& result) {
        return AssessmentsDimensions::fromJson(result);
    });
}

// userId is owned by the coroutine, which lets it be moved into the query without touching the
// caller's string.
QCoro::Task<std::vector<UserAssessmentValue>> fetchUserValues(Connection connection, std::string userId) {
    platform::QueryParams query{{"user_id", std::move(userId)}};
    const platform::HttpResponse response =
        co_await serviceGet(std::move(connection), "/api/v1/assessment_values", std::move(query));
    co_return decodeListResult<UserAssessmentValue>(userValuesLabel, response, "assessment values");
}

// The service gets an array holding a single entry, even for one user: values {"12": "40"} for
// user "u1" are sent as [{"user_id": "u1", "assessment_values": {"12": "40"}}]. The values are
// passed on as given, with no check of their shape here.
QCoro::Task<> postValues(Connection connection, nlohmann::ordered_json values, std::string userId) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["user_id"] = std::move(userId);
    entry["assessment_values"] = std::move(values);
    nlohmann::ordered_json body = nlohmann::ordered_json::array();
    body.push_back(std::move(entry));
    const platform::HttpResponse response =
        co_await servicePost(std::move(connection), "/api/v1/assessment_values", requestBody(body));
    // The task carries no result; the response is only checked, not decoded.
    requireOk(submitLabel, response);
}

} // namespace

QCoro::Task<std::vector<Assessment>> AssessmentsResource::getAssessments() const {
    return fetchAssessments(m_connection);
}

QCoro::Task<std::optional<Assessment>> AssessmentsResource::getAssessment(int id) const {
    return fetchAssessment(m_connection, id);
}

QCoro::Task<AssessmentsDimensions> AssessmentsResource::getAssessmenstDimensions() const {
    return fetchDimensions(m_connection);
}

QCoro::Task<std::vector<UserAssessmentValue>>
AssessmentsResource::getUserAssessmentsValues(std::string userId) const {
    return fetchUserValues(m_connection, std::move(userId));
}

// Both arguments are moved on, so a caller that passes temporaries pays for no deep copy of the
// JSON here.
QCoro::Task<> AssessmentsResource::submitAssessmentValue(nlohmann::ordered_json values,
                                                         std::string userId) const {
    return postValues(m_connection, std::move(values), std::move(userId));
}

} // namespace kelo::api
