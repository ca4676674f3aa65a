#pragma once

#include "kelo_api/models/assessments/assessment.h"
#include "kelo_api/models/assessments/assessments_dimensions.h"
#include "kelo_api/models/assessments/user_assessment_value.h"
#include "kelo_api/service_connection.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace kelo::api {

class AssessmentsResource {
public:
    explicit AssessmentsResource(std::shared_ptr<const ServiceConnection> connection)
        : m_connection(std::move(connection)) {}

    QCoro::Task<std::vector<Assessment>> getAssessments() const;
    // None when the service does not know the id (404).
    QCoro::Task<std::optional<Assessment>> getAssessment(int id) const;
    QCoro::Task<AssessmentsDimensions> getAssessmenstDimensions() const;
    QCoro::Task<std::vector<UserAssessmentValue>> getUserAssessmentsValues(std::string userId) const;
    // `values`: assessment id in decimal -> value text, or {"left_value", "right_value"}.
    QCoro::Task<> submitAssessmentValue(nlohmann::ordered_json values, std::string userId) const;

private:
    std::shared_ptr<const ServiceConnection> m_connection;
};

} // namespace kelo::api
